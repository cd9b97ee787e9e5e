#pragma once

namespace eng {
class Host;
}

// Installs the menu screens and the top bar as layers of the application model (a slot that
// already holds a layer is left alone) and gives the keyboard focus service the host.
void installMenuLayers(eng::Host& host);
