#pragma once

#include <memory>

#include "engine/display/BitmapFont.h"
#include "engine/display/TextureAtlas.h"

// What the Korvane theme draws with: the borders atlas (button, toggle, input and alert skins),
// the UI atlas, the UI buttons atlas and the two bitmap fonts. Missing pieces are drawn plainly.
struct ThemeAssets {
    std::shared_ptr<eng::TextureAtlas> uiAtlas;
    std::shared_ptr<eng::TextureAtlas> bordersAtlas;
    std::shared_ptr<eng::TextureAtlas> buttonsAtlas;
    std::shared_ptr<eng::BitmapFont> displayFont;  // the "bm-" styles and big button texts
    std::shared_ptr<eng::BitmapFont> plainFont;    // ordinary text

    // From the asset catalogue, once loading is complete.
    static ThemeAssets fromCatalogue();
};
