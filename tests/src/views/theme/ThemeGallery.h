#pragma once

#include <memory>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Texture.h"
#include "views/theme/Korvane.h"

// A review sheet of the theme: every control in every state and every style name, laid out on
// one canvas of GALLERY_WIDTH x GALLERY_HEIGHT logical units. The theme must be current.
constexpr float GALLERY_WIDTH = 1060;
constexpr float GALLERY_HEIGHT = 660;

// `title` heads the sheet; `background` (the menu background, optional) lies under the right column
// so the looks can be judged on the screens' real backdrop.
std::unique_ptr<eng::Sprite> buildThemeGallery(const Korvane& theme, const std::string& title,
                                               std::shared_ptr<eng::Texture> background = nullptr);
