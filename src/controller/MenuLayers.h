#pragma once

// Installs the menu screens and the top bar as layers of the application model (a slot that
// already holds a layer is left alone).
void installMenuLayers();
