#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"

namespace eng {

// Base of the UI kit's controls: a container with style names (the theme's key to its look)
// and a size of its own. A control is as large as its explicit size, or, on an axis without
// one, as its content measures; its bounds and hit area are exactly that rectangle, whatever
// hidden state pictures it holds.
class Control : public DisplayObjectContainer {
  public:
    Control() = default;

    const std::vector<std::string>& styleNames() const { return _styleNames; }
    bool hasStyleName(std::string_view name) const;
    // Adding a name twice keeps one entry. Each change restyles the control.
    void addStyleName(const std::string& name);
    void removeStyleName(std::string_view name);
    void setStyleNames(std::vector<std::string> names);

    // Asks the current theme for the look of the current style names.
    void restyle();

    void setSize(float width, float height);
    void setWidth(float w) override;
    void setHeight(float h) override;
    // Back to measuring that axis from the content.
    void clearExplicitWidth();
    void clearExplicitHeight();
    const std::optional<float>& explicitWidth() const { return _explicitW; }
    const std::optional<float>& explicitHeight() const { return _explicitH; }

    // The control's own size (before its scale).
    float controlWidth() const { return _w; }
    float controlHeight() const { return _h; }

    Rect localBounds() const override { return {0, 0, _w, _h}; }
    Rect boundsUnder(const Matrix& m) const override { return m.transformRect(localBounds()); }
    // The control itself is the target of touches inside its rectangle (nested controls take
    // their own).
    DisplayObject* hitTest(Point local) override;
    // Touches up to this far outside the rectangle (in the control's units, above and below it)
    // still reach the control, so a short row can have a touch area as tall as a finger needs;
    // a neighbour drawn later still takes the touches on itself.
    float touchReach() const { return _touchReach; }
    void setTouchReach(float reach) { _touchReach = reach; }

  protected:
    // Natural size of the content, for the axes without an explicit size.
    virtual Point measure() { return {0, 0}; }
    // Places the children for the current size and state.
    virtual void layoutContent() {}
    // Re-measures and lays out at once (controls are cheap, so they stay current).
    void invalidate();

  private:
    std::vector<std::string> _styleNames;
    std::optional<float> _explicitW, _explicitH;
    float _w = 0, _h = 0;
    float _touchReach = 0;
    bool _inLayout = false;
};

}  // namespace eng
