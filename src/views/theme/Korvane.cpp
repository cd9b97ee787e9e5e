/*
 * Turns a control's style names into skins, padding, text formats and colours. styleControl tests
 * the concrete control type branch by branch and stops at the first match; buttons go on to
 * styleButton. Pictures come from skin, which draws a flat rectangle when the atlas or frame is
 * missing, and text looks come from textFormat, which lays modifiers over a base look. The assets
 * given to the constructor are the only state an instance keeps, so the same names give the same
 * look on each call.
 */
#include "views/theme/Korvane.h"

#include <algorithm>

#include "engine/controls/Alert.h"
#include "engine/controls/Label.h"
#include "engine/controls/PopUpManager.h"
#include "engine/controls/TabBar.h"
#include "engine/controls/TextInput.h"
#include "engine/display/ColorRect.h"
#include "func/ImageMakers.h"

namespace {

using eng::ButtonState;
using eng::Color;
using eng::Rect;

// Stretchable centres of the skins (logical units of the 1x drawing). Corners hold the rims,
// the round ends and, for two-state buttons, the whole tick box, so nothing but flat face
// stretches.
constexpr Rect BIG_CENTER{10, 10, 20, 10};          // 40 x 30
// Here the margins match on both sides: 8 + 14 + 8 = 30 wide and 8 + 8 + 8 = 24 high. The flat
// rectangle in skin relies on that when it doubles the left and top margins.
constexpr Rect SMALL_CENTER{8, 8, 14, 8};           // 30 x 24
// The left margin does double duty: styleButton reads it as the width of the tick box and starts
// the label 2 units after it, so changing 20 here moves the text too.
constexpr Rect SMALL_TOGGLE_CENTER{20, 11, 14, 2};  // 40 x 24, box at the left
constexpr Rect LEVEL_TOGGLE_CENTER{13, 6, 11, 3};   // 30 x 15, box at the left
constexpr Rect INPUT_CENTER{6, 6, 18, 12};          // 30 x 24
constexpr Rect ALERT_CENTER{11, 11, 18, 18};        // 40 x 40

// Darkens the normal picture of inputs and toggles when they are disabled. Push buttons load a
// "disabled" frame instead.
constexpr Color DISABLED_TINT{150, 146, 140, 255};

// Compares whole names, so "center" is not found in a list that holds only "bm-big-center";
// textFormat therefore tests the compound names separately.
bool has(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

Korvane::Korvane(ThemeAssets assets) : _assets(std::move(assets)) {}

// The overlay colour goes to the pop-up manager's shared instance, not to root. Its alpha of 150
// out of 255 leaves about 41% of the screen behind showing through.
std::shared_ptr<Korvane> Korvane::install(ThemeAssets assets, eng::DisplayObject& root) {
    auto theme = std::make_shared<Korvane>(std::move(assets));
    eng::PopUpManager::instance().setOverlayColor({12, 6, 2, 150});
    eng::applyTheme(theme, root);
    return theme;
}

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference. It is separate from the tables in styleButton: a new button frame has to be entered
// in both.
const std::vector<std::string>& Korvane::frameStyles() {
    static const std::vector<std::string> names{"big-yellow-border", "small-yellow-border",
                                                "small-toggle", "level-toggle",
                                                "small-grey-border"};
    return names;
}

// Modifiers such as "left" and "red" are left out, as they alter a look rather than name one. A
// name added here also needs its case in textFormat, or it shows as plain text.
const std::vector<std::string>& Korvane::textStyles() {
    static const std::vector<std::string> names{
        "h3-white",         "body",     "bm-big", "bm-medium", "bm-big-center", "bm-medium-center",
        "arial-big-center", "mobile-ad"};
    return names;
}

// Starts from the plain look, applies at most one named style, then the modifiers. For example
// {"bm-big-center", "left", "red"} gives the display font at 20, centred at first, then moved
// left, coloured red and wrapping. "body" has no branch of its own because the starting look
// already is the body look.
eng::TextFormat Korvane::textFormat(const std::vector<std::string>& names,
                                    eng::HAlign defaultAlign) const {
    eng::TextFormat f;
    f.font = _assets.plainFont;
    f.size = 13;
    f.color = CREAM;
    f.align = defaultAlign;
    f.verticalAlign = eng::VAlign::Center;
    auto display = [&](float size) {
        f.font = _assets.displayFont;
        f.size = size;
        f.color = WHITE;
    };
    // The first match wins, whatever the order in the list: a control with both "h3-white" and
    // "bm-big" gets size 15.
    if (has(names, "h3-white")) {
        display(15);
    } else if (has(names, "bm-big") || has(names, "bm-big-center")) {
        display(20);
    } else if (has(names, "bm-medium") || has(names, "bm-medium-center")) {
        display(15);
    } else if (has(names, "arial-big-center")) {
        // The plain font set at the top stays; just size and colour change.
        f.size = QUESTION_SIZE;
        f.color = WHITE;
    } else if (has(names, "mobile-ad")) {
        f.size = 12;
        f.color = WHITE;
        f.wordWrap = true;
        f.align = eng::HAlign::Center;
    }
    // These tests run in a fixed order, so "right" beats "left" and "left" beats any centring,
    // including that of "mobile-ad". With none of them the caller's default stands.
    if (has(names, "bm-big-center") || has(names, "bm-medium-center") ||
        has(names, "arial-big-center") || has(names, "center"))
        f.align = eng::HAlign::Center;
    if (has(names, "left"))
        f.align = eng::HAlign::Left;
    if (has(names, "right"))
        f.align = eng::HAlign::Right;
    if (has(names, "red"))
        f.color = RED;
    // Labels wrap inside a width they are given; a label without one keeps to its own lines.
    if (has(names, "body") || has(names, "bm-big-center") || has(names, "bm-medium-center"))
        f.wordWrap = true;
    return f;
}

std::unique_ptr<eng::DisplayObject> Korvane::skin(const std::string& frame, const Rect& center,
                                                  Color tint) const {
    // A missing atlas and an unknown frame name both end as a null texture and take the same way
    // out below.
    auto texture = _assets.bordersAtlas ? _assets.bordersAtlas->getTexture(frame) : nullptr;
    if (!texture) {
        // A plain stand-in, so a missing picture still shows a readable control.
        Color c{110, 62, 28, 255};
        c.r = uint8_t(c.r * tint.r / 255);
        c.g = uint8_t(c.g * tint.g / 255);
        c.b = uint8_t(c.b * tint.b / 255);
        return std::make_unique<eng::ColorRect>(center.x * 2 + center.width,
                                                center.y * 2 + center.height, c);
    }
    // The centres are written for the 1x drawing, while the slice is cut in texture pixels. At a
    // scale of 2, SMALL_CENTER becomes {16, 16, 28, 16}.
    float f = texturesScale();
    auto image = createScale9Image(
        std::move(texture), {center.x * f, center.y * f, center.width * f, center.height * f});
    image->setColor(tint);
    return image;
}

// A control of a type not tested here is left as it was. Each skin is made afresh, because the
// control takes ownership of it.
void Korvane::styleControl(eng::Control& control) {
    if (auto* alert = dynamic_cast<eng::Alert*>(&control)) {
        alert->setBackgroundSkin(skin("skin_alert_box", ALERT_CENTER));
        alert->setPadding({18, 16, 18, 14});
        alert->setGap(12);
        alert->setMaxMessageWidth(320);
        alert->setButtonSize(70, 28);
        // This style wraps, which a long message needs to stay within the 320 units set above.
        alert->messageLabel().setTextFormat(textFormat({"bm-medium-center"}));
        return;
    }
    if (auto* bar = dynamic_cast<eng::TabBar*>(&control)) {
        // Only spacing and size are set on the bar; the tabs get their skins as buttons, found by
        // TAB_STYLE in styleButton.
        bar->setGap(3);
        bar->setTabSize(60, 22);
        return;
    }
    if (auto* button = dynamic_cast<eng::Button*>(&control)) {
        styleButton(*button);
        return;
    }
    if (auto* input = dynamic_cast<eng::TextInput*>(&control)) {
        const auto& names = input->styleNames();
        // The frame depends on the style name, but text format and caret colour are set on every
        // input.
        if (has(names, "small-grey-border")) {
            input->setBackgroundSkin(skin("skin_small_grey_border_up", INPUT_CENTER));
            input->setFocusedSkin(skin("skin_small_grey_border_focus", INPUT_CENTER));
            input->setDisabledSkin(skin("skin_small_grey_border_up", INPUT_CENTER, DISABLED_TINT));
        }
        input->setTextFormat(textFormat(names));
        input->setCaretColor(GOLD);
        return;
    }
    if (auto* label = dynamic_cast<eng::Label*>(&control)) {
        label->setTextFormat(textFormat(label->styleNames()));
        return;
    }
}

// Picks one frame family, push before toggle, then works out the label from the names and from
// whether a frame was found. A button with no frame style keeps its skins and padding and gets
// only label settings.
void Korvane::styleButton(eng::Button& b) {
    const auto& names = b.styleNames();
    struct Frames {
        const char* style;
        const char* prefix;
        Rect center;
    };
    // Order matters twice: an earlier row wins when a button has several of these styles, and tabs
    // take the row at index 1, so the small frame must stay second.
    static const Frames pushFrames[] = {
        {"big-yellow-border", "skin_big_yellow_border_", BIG_CENTER},
        {"small-yellow-border", "skin_small_yellow_border_", SMALL_CENTER},
        {eng::Alert::BUTTON_STYLE, "skin_small_yellow_border_", SMALL_CENTER},
    };
    static const Frames toggleFrames[] = {
        {"small-toggle", "skin_small_toggle_", SMALL_TOGGLE_CENTER},
        {"level-toggle", "skin_level_toggle_", LEVEL_TOGGLE_CENTER},
    };

    const bool tab = has(names, eng::TabBar::TAB_STYLE);
    const Frames* push = nullptr;
    for (const Frames& fr : pushFrames)
        if (!push && has(names, fr.style))
            push = &fr;
    if (!push && tab)
        push = &pushFrames[1];  // tabs are small framed buttons
    bool framed = false;
    if (push) {
        std::string p = push->prefix;
        const Rect& c = push->center;
        // Styling may run again on the same button; clearing first keeps skins of an earlier look
        // from lingering in slots not set below.
        b.clearSkins();
        b.setSkin(ButtonState::Up, skin(p + "up", c));
        b.setSkin(ButtonState::Hover, skin(p + "hover", c));
        b.setSkin(ButtonState::Down, skin(p + "down", c));
        b.setSkin(ButtonState::Disabled, skin(p + "disabled", c));
        if (tab) {
            // The chosen tab is lit like a big button.
            b.setSkin(ButtonState::Up, skin("skin_big_yellow_border_up", BIG_CENTER), true);
            b.setSkin(ButtonState::Hover, skin("skin_big_yellow_border_hover", BIG_CENTER), true);
        } else {
            // A push button used as a two-state button shows its selection as held down.
            b.setSkin(ButtonState::Up, skin(p + "down", c, GOLD), true);
            b.setSkin(ButtonState::Hover, skin(p + "down", c, GOLD), true);
        }
        b.setPadding({6, 2, 6, 3});
        framed = true;
    }
    for (const Frames& fr : toggleFrames) {
        // The framed test lets a push frame win over a toggle style and stops the second toggle
        // row from replacing the first.
        if (framed || !has(names, fr.style))
            continue;
        std::string p = fr.prefix;
        const float box = fr.center.x;  // the tick box lies in the left corner
        b.clearSkins();
        b.setSkin(ButtonState::Up, skin(p + "off", fr.center));
        b.setSkin(ButtonState::Hover, skin(p + "off_hover", fr.center));
        b.setSkin(ButtonState::Down, skin(p + "off_hover", fr.center, {225, 215, 200, 255}));
        b.setSkin(ButtonState::Disabled, skin(p + "off", fr.center, DISABLED_TINT));
        b.setSkin(ButtonState::Up, skin(p + "on", fr.center), true);
        b.setSkin(ButtonState::Hover, skin(p + "on_hover", fr.center), true);
        b.setSkin(ButtonState::Down, skin(p + "on_hover", fr.center, {225, 215, 200, 255}), true);
        b.setSkin(ButtonState::Disabled, skin(p + "on", fr.center, DISABLED_TINT), true);
        // The label begins 2 units past the box: at 22 for "small-toggle" and at 15 for
        // "level-toggle".
        b.setPadding({box + 2, 1, 4, 1});
        framed = true;
    }

    eng::HAlign align = framed && (has(names, "small-toggle") || has(names, "level-toggle"))
                            ? eng::HAlign::Left
                            : eng::HAlign::Center;
    // Works on a copy, since a framed button without a text style is given one here: "body" for
    // level toggles, "h3-white" for the rest. The button's own list stays unchanged.
    std::vector<std::string> textNames = names;
    if (framed && !has(names, "h3-white") && !has(names, "body") && !has(names, "bm-big") &&
        !has(names, "bm-medium") && !has(names, "mobile-ad"))
        textNames.push_back(has(names, "level-toggle") ? "body" : "h3-white");
    eng::TextFormat f = textFormat(textNames, align);
    // "body" switches wrapping on, which would break a button's label over two lines; only the
    // promotion text may wrap.
    if (!has(names, "mobile-ad"))
        f.wordWrap = false;
    // Objectives' labels at the body size: smaller, their digits fall under 8 pixels in the
    // smallest window.
    if (has(names, "level-toggle"))
        f.size = 12;
    b.setLabelFormat(f);
    b.clearLabelColors();
    b.setLabelColor(ButtonState::Disabled, DIM);
    if (has(names, "small-toggle") || tab)
        b.setLabelColor(ButtonState::Hover, GOLD);
    b.setDownLabelOffset(framed ? 1 : 0);
}
