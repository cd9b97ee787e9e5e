#pragma once

#include <string>
#include <vector>

#include "engine/geom/Geom.h"

namespace eng {
class DisplayObject;
class Stage;
}  // namespace eng

namespace e2e {

// What a screen shows, as boxes in stage units: every text by its laid-out glyphs, every
// control by its bounds, and the pictures that are scenery (not a control's skin, not a
// background covering much of the stage). A screen is laid out well when no text or control
// lies on another one or on scenery, a control's text stays inside it, and all of them lie in
// the part of the stage the window shows.
class LayoutMeter {
  public:
    enum class Kind { Text, Control, Scenery };
    struct Box {
        Kind kind;
        std::string what;  // the text, or the control's label or name
        eng::Rect rect;    // stage units
        const eng::DisplayObject* node;
        const eng::DisplayObject* owner;  // the control a text belongs to, or null
        float size = 0;  // a text's font size in stage units (after every scale above it)
    };

    // Looks at the tree under `root` (the stage, or the top pop-up).
    LayoutMeter(const eng::Stage& stage, const eng::DisplayObject& root);

    // A thing drawn inside a background picture (a lantern, a cart), in stage units.
    void addScenery(const std::string& what, const eng::Rect& stageRect);

    const std::vector<Box>& boxes() const { return _boxes; }
    // The stage rectangle the window shows.
    eng::Rect visible() const { return _visible; }
    // One line per fault; none when the screen is laid out well.
    std::vector<std::string> faults() const;

    static std::string describe(const Box& box);

  private:
    void walk(const eng::DisplayObject& node, const eng::DisplayObject* owner);

    const eng::Stage& _stage;
    eng::Rect _visible;
    float _stageArea = 0;
    std::vector<Box> _boxes;
};

}  // namespace e2e
