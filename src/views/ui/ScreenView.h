#pragma once

#include <functional>
#include <vector>

#include "controller/UiScreensController.h"
#include "engine/controls/Label.h"
#include "general/Settings.h"
#include "model/Assets.h"
#include "views/KVBaseView.h"

// A menu screen: reports the pupil's choice to the screens controller that shows it.
class ScreenView : public KVBaseView {
  protected:
    static constexpr float STAGE_W = float(Settings::stageRect.width);
    static constexpr float STAGE_H = float(Settings::stageRect.height);

    // An icon button of the UI atlas (frames "0000", "0001", "0002").
    static std::unique_ptr<eng::Button> uiIcon(const std::string& name) {
        auto atlas = Assets::model().uiAtlas();
        return atlas ? createIconButtonFrom(name, *atlas) : std::make_unique<eng::Button>();
    }

    // Shrinks the button's text, from the theme's size, until it fits inside the button (long
    // objective titles, topic names and saved-game summaries).
    static void fitLabel(eng::Button& button);
    // The same for the buttons of one list at one size: that of the longest label, so that a
    // long row is not drawn smaller than its neighbours.
    static void fitLabels(const std::vector<eng::Button*>& buttons);

    // The paging controls of a paged screen: arrows at the left and right edges, centred
    // vertically, that call turn(-1) and turn(+1), and the page label below `content`.
    struct PageControls {
        eng::Button* left;
        eng::Button* right;
        eng::Label* label;
    };
    PageControls addPageControls(const eng::DisplayObject& content, float gap,
                                 std::function<void(int)> turn);

    // How far the classroom's screens move their tops down: on the page, the topic's name sits
    // under the game's title.
    static float headDrop() { return Settings::isWeb ? 16.0f : 0.0f; }

    // A line of text for the pupil or teacher (what happened, what to do), in the display font,
    // centred, wrapping inside the width; red for what went wrong.
    static std::unique_ptr<eng::Label> createNotice(float width, bool red = false) {
        auto label = std::make_unique<eng::Label>("");
        label->addStyleName("bm-medium-center");
        if (red) {
            label->addStyleName("red");
        }
        label->setWidth(width);
        return label;
    }

    // The controller that registered this screen (null before registration).
    UiScreensController* screens() const {
        return dynamic_cast<UiScreensController*>(controller());
    }
};
