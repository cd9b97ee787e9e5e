#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Button.h"
#include "engine/controls/Control.h"
#include "engine/controls/TextFormat.h"
#include "engine/controls/Theme.h"
#include "views/theme/ThemeAssets.h"

namespace eng {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace eng

// The game's look: warm wooden buttons with gold rims, ticked boxes for two-state buttons, dark
// input fields and cream text, given to each control by its style names:
//
//   frames   "big-yellow-border", "small-yellow-border" (buttons), "small-toggle",
//            "level-toggle" (two-state buttons), "small-grey-border" (text input)
//   texts    "h3-white", "body", "bm-big", "bm-medium", "bm-big-center", "bm-medium-center",
//            "arial-big-center", "mobile-ad"
//   modifiers "center", "left", "right" (alignment), "red" (colour)
//
// plus the alert box, its buttons and the tab bar's tabs. Every button shows up, hover,
// pressed and disabled apart, and two-state buttons their selected state.
class Korvane : public eng::Theme {
  public:
    explicit Korvane(ThemeAssets assets);

    // Makes the theme current for everything under `root`, and shades modal pop-ups.
    static std::shared_ptr<Korvane> install(ThemeAssets assets, eng::DisplayObject& root);

    void styleControl(eng::Control& control) override;

    // The text look of a set of style names (also for text fields outside the kit).
    eng::TextFormat textFormat(const std::vector<std::string>& styleNames,
                               eng::HAlign defaultAlign = eng::HAlign::Left) const;
    // The frame names of the look behind a style name, for the gallery.
    static const std::vector<std::string>& frameStyles();
    static const std::vector<std::string>& textStyles();

    const ThemeAssets& assets() const { return _assets; }

    // Colours of the theme.
    // The question on the game screen ("arial-big-center"): a short question's digits fill
    // about half of its 30-unit panel; longer ones are scaled down to fit.
    static constexpr float QUESTION_SIZE = 32;
    static constexpr eng::Color CREAM{250, 240, 218, 255};
    static constexpr eng::Color WHITE{255, 255, 255, 255};
    static constexpr eng::Color GOLD{255, 212, 84, 255};
    static constexpr eng::Color RED{255, 92, 76, 255};
    static constexpr eng::Color DIM{168, 160, 150, 255};

  private:
    void styleButton(eng::Button& b);
    // A nine-slice skin of the borders atlas; `center` in logical units.
    std::unique_ptr<eng::DisplayObject> skin(const std::string& frame, const eng::Rect& center,
                                             eng::Color tint = {255, 255, 255, 255}) const;

    ThemeAssets _assets;
};
