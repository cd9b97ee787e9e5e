/*
 * Keeps a control's style names, size and touch area in step. Style changes go through restyle,
 * which lets the theme act and then calls invalidate; size changes call invalidate directly.
 * invalidate settles the size, places the children and reports the change before it returns.
 */
#include "engine/controls/Control.h"

#include <algorithm>

#include "engine/controls/Theme.h"

namespace eng {

bool Control::hasStyleName(std::string_view name) const {
    return std::find(_styleNames.begin(), _styleNames.end(), name) != _styleNames.end();
}

void Control::addStyleName(const std::string& name) {
    if (hasStyleName(name))
        return;
    _styleNames.push_back(name);
    restyle();
}

void Control::removeStyleName(std::string_view name) {
    auto it = std::find(_styleNames.begin(), _styleNames.end(), name);
    if (it == _styleNames.end())
        return;
    _styleNames.erase(it);
    restyle();
}

// Drops repeats, keeping the first, and restyles once for the whole list.
void Control::setStyleNames(std::vector<std::string> names) {
    _styleNames.clear();
    for (auto& n : names)
        if (!hasStyleName(n))
            _styleNames.push_back(std::move(n));
    restyle();
}

// A theme that adds a new style name from styleControl comes back into this method.
void Control::restyle() {
    if (Theme* theme = Theme::current())
        theme->styleControl(*this);
    invalidate();
}

void Control::setSize(float width, float height) {
    // Zero is still an explicit size; only the clear methods return an axis to measuring.
    _explicitW = std::max(0.0f, width);
    _explicitH = std::max(0.0f, height);
    invalidate();
}

void Control::setWidth(float w) {
    _explicitW = std::max(0.0f, w);
    invalidate();
}

void Control::setHeight(float h) {
    _explicitH = std::max(0.0f, h);
    invalidate();
}

void Control::clearExplicitWidth() {
    _explicitW.reset();
    invalidate();
}

void Control::clearExplicitHeight() {
    _explicitH.reset();
    invalidate();
}

DisplayObject* Control::hitTest(Point local) {
    if (!visible() || !touchable())
        return nullptr;
    // A nested control (a button of an alert) takes its own touches; skins and texts are
    // parts of this control.
    DisplayObject* hit = DisplayObjectContainer::hitTest(local);
    // Walks up from the hit, so the innermost nested control wins.
    for (DisplayObject* n = hit; n && n != this; n = n->parent())
        if (dynamic_cast<Control*>(n))
            return n;
    if (hit || localBounds().contains(local))
        return this;
    // With a height of 20 and a reach of 6, y from -6 to just under 26 counts; the sides get no
    // extra.
    if (_touchReach > 0 && local.x >= 0 && local.x < _w && local.y >= -_touchReach &&
        local.y < _h + _touchReach)
        return this;
    return nullptr;
}

void Control::invalidate() {
    if (_inLayout)
        return;  // a layout step that resizes children must not start another
    _inLayout = true;
    // With an explicit width of 200 and a measured 150 by 24, the size is 200 by 24. During
    // measure(), _w and _h still hold the previous size.
    if (!_explicitW || !_explicitH) {
        Point natural = measure();
        _w = _explicitW ? *_explicitW : natural.x;
        _h = _explicitH ? *_explicitH : natural.y;
    } else {
        _w = *_explicitW;
        _h = *_explicitH;
    }
    layoutContent();
    _inLayout = false;
    markChanged();
}

}  // namespace eng
