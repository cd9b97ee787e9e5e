/*
 * Builds one sprite tree by hand and returns it to the caller. Rows are placed by running cursors:
 * x and y walk down the left side, while rx and ry walk down the right column. Sheet puts each
 * finished control into the root and hands back a plain pointer, so its measured size can move the
 * cursor on. States are forced on the controls, so the sheet needs no pointer input to show hover
 * or pressed looks. Pictures from the theme's atlases are left out when an atlas or texture is
 * missing, and the rest is still laid out.
 */
#include "tests/src/views/theme/ThemeGallery.h"

#include <string>
#include <vector>

#include "engine/controls/Alert.h"
#include "engine/controls/Label.h"
#include "engine/controls/TabBar.h"
#include "engine/controls/TextInput.h"
#include "engine/controls/ToggleButton.h"
#include "engine/display/ColorRect.h"
#include "func/ImageMakers.h"
#include "ui/DataButton.h"
#include "util/Layout.h"
#include "views/KVBaseView.h"

namespace {

using eng::ButtonState;

// Left edge of the right column. The rows on the left have to end before the backdrop, which
// starts 8 units earlier, at 652.
constexpr float RIGHT_COLUMN = 660;

// Holds the root by reference, so a Sheet must not outlive the sprite it fills.
struct Sheet {
    eng::Sprite& root;
    float y = 0;

    // Ownership goes to the root, and the returned pointer stays usable while the root keeps the
    // child. It has the concrete type, so callers can still ask for width() or setFocus() after
    // their unique_ptr has been moved from.
    template <class T>
    T* add(std::unique_ptr<T> node, float x, float y) {
        node->setPosition(x, y);
        return root.addChild(std::move(node));
    }
    void caption(const std::string& text, float x, float y) {
        auto l = std::make_unique<eng::Label>(text);
        l->addStyleName("body");
        add(std::move(l), x, y);
    }
};

// One picture of a button: the label it carries, the state to force and whether it is selected.
struct StateShot {
    const char* name;
    ButtonState state;
    bool selected;
};

// Selection is separate from the state, so "Selected" is the Up look of a selected button.
const StateShot PUSH_STATES[] = {{"Up", ButtonState::Up, false},
                                 {"Hover", ButtonState::Hover, false},
                                 {"Pressed", ButtonState::Down, false},
                                 {"Disabled", ButtonState::Disabled, false},
                                 {"Selected", ButtonState::Up, true}};
const StateShot TOGGLE_STATES[] = {
    {"Off", ButtonState::Up, false},           {"Off hover", ButtonState::Hover, false},
    {"Off pressed", ButtonState::Down, false}, {"On", ButtonState::Up, true},
    {"On hover", ButtonState::Hover, true},    {"Disabled", ButtonState::Disabled, false}};

// Disabled goes through setEnabled, as on a live control; the other states are forced with
// showState. Push buttons are made toggles too, since the "Selected" shot needs a selection to
// show.
void shoot(eng::Button& b, const StateShot& s) {
    b.setIsToggle(true);
    b.setSelected(s.selected);
    if (s.state == ButtonState::Disabled)
        b.setEnabled(false);
    else
        b.showState(s.state);
}

}  // namespace

std::unique_ptr<eng::Sprite> buildThemeGallery(const Korvane& theme, const std::string& title,
                                               std::shared_ptr<eng::Texture> background) {
    auto root = std::make_unique<eng::Sprite>();
    Sheet sheet{*root};
    // Added first so that everything else is drawn over it.
    root->addChild(std::make_unique<eng::ColorRect>(GALLERY_WIDTH, GALLERY_HEIGHT,
                                                    eng::Color{46, 30, 22, 255}));
    if (background) {
        // The right column on the menu backdrop.
        auto bg = createImage(background);
        // 1060 - 660 + 8 = 408 units wide; placed at 652, it ends exactly at the canvas edge of
        // 1060.
        bg->setWidth(GALLERY_WIDTH - RIGHT_COLUMN + 8);
        bg->setHeight(GALLERY_HEIGHT);
        sheet.add(std::move(bg), RIGHT_COLUMN - 8, 0);
    }
    auto heading = std::make_unique<eng::Label>(title);
    heading->addStyleName("bm-big");
    sheet.add(std::move(heading), 10, 6);

    // Push buttons: the big and the small frame in every state.
    float y = 36;
    for (const char* style : {"big-yellow-border", "small-yellow-border"}) {
        sheet.caption(style, 10, y);
        float x = 10;
        for (const StateShot& s : PUSH_STATES) {
            auto b = std::make_unique<DataButton>(s.name);
            b->addStyleName(style);
            // The std::string makes this a comparison of text; two const char* would compare
            // addresses.
            b->addStyleName(style == std::string("big-yellow-border") ? "h3-white" : "body");
            b->setSize(style == std::string("big-yellow-border") ? 120 : 80, 30);
            shoot(*b, s);
            // Reading the width after placing gives the next x. Big buttons step by 120 + 6, so
            // five of them start at 10, 136, 262, 388 and 514 and end at 634, clear of the right
            // column.
            x += sheet.add(std::move(b), x, y + 14)->width() + 6;
        }
        y += 52;
    }
    // Two-state buttons.
    for (const char* style : {"small-toggle", "level-toggle"}) {
        sheet.caption(style, 10, y);
        float x = 10;
        bool small = style == std::string("small-toggle");
        for (const StateShot& s : TOGGLE_STATES) {
            // The level toggle's label imitates a numbered entry, such as " 3: Off". Six buttons
            // of 100 units with gaps of 6 end at 640.
            auto b =
                std::make_unique<eng::ToggleButton>(small ? s.name : std::string(" 3: ") + s.name);
            b->addStyleName(style);
            b->setSize(100, small ? 25 : 15);
            shoot(*b, s);
            x += sheet.add(std::move(b), x, y + 14)->width() + 6;
        }
        y += small ? 46 : 36;
    }
    // Text input: empty, filled, focused (caret), disabled.
    sheet.caption("small-grey-border + h3-white", 10, y);
    {
        float x = 10;
        // The accented names also show whether the font has those letters.
        const char* texts[] = {"", "Amélie", "Zoë Ödegård", "Disabled"};
        for (int i = 0; i < 4; ++i) {
            auto in = KVBaseView::createInputText(120, 30);
            in->setText(texts[i]);
            if (i == 3)
                in->setEnabled(false);
            auto* placed = sheet.add(std::move(in), x, y + 14);
            // Focus is requested through the placed pointer, because `in` is empty after the move.
            if (i == 2)
                placed->setFocus();
            x += 126;
        }
    }
    y += 52;
    // Icon buttons of the UI atlas (frame-number form) and the logo (".png" form).
    sheet.caption("icon buttons: normal, hover, pressed, disabled", 10, y);
    {
        float x = 10;
        const char* icons[] = {"play_btn", "left_arrow", "right_arrow", "high_scores",
                               "help_btn", "menu_btn",   "exit_btn",    "settings_btn"};
        const auto& ui = theme.assets().uiAtlas;
        int n = 0;
        for (const char* name : icons) {
            // The counter is compared before it is raised, so the fifth icon, "help_btn", starts
            // the second row 50 units lower.
            if (n++ == 4) {
                x = 10;
                y += 50;
            }
            float w = 0;
            for (ButtonState st :
                 {ButtonState::Up, ButtonState::Hover, ButtonState::Down, ButtonState::Disabled}) {
                // Without the UI atlas no icon is made; w stays 0 and the rows below keep their
                // places.
                if (!ui)
                    break;
                auto b = KVBaseView::createIconButtonFrom(name, *ui);
                if (st == ButtonState::Disabled)
                    b->setEnabled(false);
                else
                    b->showState(st);
                // Read before the move, which leaves b empty. The four states of an icon stand 2
                // units apart, and the next icon follows after 6 more.
                w = b->width();
                sheet.add(std::move(b), x, y + 14);
                x += w + 2;
            }
            x += 6;
        }
        if (const auto& buttons = theme.assets().buttonsAtlas) {
            auto logo = KVBaseView::createIconButtonFrom("kv_logo", *buttons);
            auto empty = createImage(buttons->getTexture("empty_star.png"));
            auto full = createImage(buttons->getTexture("full_star.png"));
            // y is already that of the second icon row here, so 64 more clears its buttons, which
            // start at y + 14.
            float lx = 10, ly = y + 64;
            // Each picture is optional: a missing one takes no space and the next moves up to its
            // place.
            if (logo)
                lx += sheet.add(std::move(logo), lx, ly)->width() + 8;
            if (empty)
                lx += sheet.add(std::move(empty), lx, ly)->width() + 4;
            if (full)
                sheet.add(std::move(full), lx, ly);
        }
    }
    y += 100;

    // Right column: text styles, modifiers, the tab bar, the promotion button, an alert and a
    // dialog frame.
    const float rx = RIGHT_COLUMN + 4;
    float ry = 8;
    for (const std::string& style : Korvane::textStyles()) {
        // This style is shown further down, on the promotion button.
        if (style == "mobile-ad")
            continue;
        auto l = std::make_unique<eng::Label>(style + ": Mission 3, 1/2 = 0.5");
        l->addStyleName(style);
        // Centring shows only in a label wider than its text, so these get 1060 - 664 - 12 = 384
        // units.
        if (style.find("center") != std::string::npos)
            l->setWidth(GALLERY_WIDTH - rx - 12);
        ry += sheet.add(std::move(l), rx, ry)->height() + 3;
    }
    for (const char* modifier : {"left", "center", "right"}) {
        // The guide is as wide as the label and lies beneath it, so the alignment can be judged
        // against its edges.
        auto guide = std::make_unique<eng::ColorRect>(200, 16, eng::Color{0, 0, 0, 90});
        sheet.add(std::move(guide), rx, ry);
        auto l = std::make_unique<eng::Label>(std::string("body ") + modifier);
        l->addStyleName("body");
        l->addStyleName(modifier);
        l->setWidth(200);
        ry += sheet.add(std::move(l), rx, ry)->height() + 3;
    }
    {
        auto err = KVBaseView::createFormErrorMessage("Please enter a valid name");
        ry += sheet.add(std::move(err), rx, ry)->height() + 6;
    }
    {
        auto bar = std::make_unique<eng::TabBar>();
        bar->setTabs({{"Tab 1", 1}, {"Tab 2", 2}, {"Tab 3", 3}});
        bar->setSelectedIndex(1);
        ry += sheet.add(std::move(bar), rx, ry)->height() + 6;
    }
    {
        auto ad = std::make_unique<eng::Button>(
            "Try our other maths games!\nFree on every tablet and in the browser");
        ad->addStyleName("big-yellow-border");
        ad->addStyleName("mobile-ad");
        // Padding of 10 on each side leaves 230 x 17 units of the 250 x 37 button for the two
        // lines of text.
        ad->setPadding(eng::Padding::all(10));
        ad->setSize(250, 37);
        ry += sheet.add(std::move(ad), rx, ry)->height() + 8;
    }
    {
        // Placed as an ordinary child, so it takes its turn in the column instead of opening over
        // the sheet.
        auto alert = std::make_unique<eng::Alert>(
            "You can only have 5 games active.\nTo play a new one please delete one of the old "
            "ones",
            std::vector<std::string>{"yes", "no"});
        ry += sheet.add(std::move(alert), rx, ry)->height() + 8;
    }
    if (const auto& borders = theme.assets().bordersAtlas) {
        float fx = rx;
        for (const char* frame : {"thin_border0000", "thin_border_opaque0000"}) {
            auto tex = borders->getTexture(frame);
            // A missing frame is skipped before fx moves, so the other one takes its place.
            if (!tex)
                continue;
            auto box = createScale9Image(tex, createBorderScale9Rect());
            // Two frames of 190 units, 200 apart, start at 664 and 864 and end at 1054, just
            // inside the canvas.
            box->setSize(190, 60);
            auto* placed = sheet.add(std::move(box), fx, ry);
            auto msg = std::make_unique<eng::Label>(frame);
            msg->addStyleName("bm-medium-center");
            msg->setWidth(180);
            // The position given to add is only provisional: centring needs both objects placed,
            // and replaces it.
            centerToObject(*sheet.add(std::move(msg), fx, ry), *placed);
            fx += 200;
        }
    }
    return root;
}
