/*
 * Owns the children in drawing order and carries bounds, hit tests and drawing down through them.
 * A child's parent pointer is set and cleared together with ownership, and changes to the list or
 * clip are reported to the root. Drawing runs from index 0 upwards and hit testing from the last
 * child down, so the child on top is asked first. Drawing and hit tests respect visibility and the
 * clip rectangle, while bounds ignore both.
 */
#include "engine/display/DisplayObjectContainer.h"

#include <algorithm>

#include "engine/display/RenderContext.h"

namespace eng {

DisplayObjectContainer::~DisplayObjectContainer() {
    // Children must not reach a half-destroyed parent (for example through markChanged).
    for (auto& c : _children)
        c->_parent = nullptr;
}

void DisplayObjectContainer::insertChild(std::unique_ptr<DisplayObject> child, int index) {
    // A null child is ignored, and addChild() then returns null to its caller.
    if (!child)
        return;
    index = std::clamp(index, 0, int(_children.size()));
    child->_parent = this;
    _children.insert(_children.begin() + index, std::move(child));
    markChanged();
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChild(DisplayObject* child) {
    // For a node that is not a child the index is -1, which removeChildAt() answers with null.
    return removeChildAt(getChildIndex(child));
}

std::unique_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index) {
    if (index < 0 || index >= int(_children.size()))
        return nullptr;
    std::unique_ptr<DisplayObject> out = std::move(_children[index]);
    _children.erase(_children.begin() + index);
    out->_parent = nullptr;
    // Reported by this container, because the removed node no longer has a path to the root.
    markChanged();
    return out;
}

void DisplayObjectContainer::removeChildren() {
    // Removing from the end avoids shifting the rest. Each returned pointer is dropped at once,
    // which destroys the child.
    while (!_children.empty())
        removeChildAt(int(_children.size()) - 1);
}

DisplayObject* DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= int(_children.size()))
        return nullptr;
    return _children[index].get();
}

int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (size_t i = 0; i < _children.size(); ++i)
        if (_children[i].get() == child)
            return int(i);
    return -1;
}

void DisplayObjectContainer::setChildIndex(DisplayObject* child, int index) {
    int from = getChildIndex(child);
    if (from < 0)
        return;
    // The limit is one less than in insertChild(), as the child is already in the list.
    index = std::clamp(index, 0, int(_children.size()) - 1);
    if (index == from)
        return;
    auto owned = std::move(_children[from]);
    _children.erase(_children.begin() + from);
    // The index counts positions after the removal: moving A to 2 in A, B, C leaves B, C and then
    // gives B, C, A.
    _children.insert(_children.begin() + index, std::move(owned));
    markChanged();
}

void DisplayObjectContainer::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0 || ia == ib)
        return;
    std::swap(_children[ia], _children[ib]);
    markChanged();
}

DisplayObject* DisplayObjectContainer::getChildByName(std::string_view name) const {
    // Looks at direct children only; with duplicate names the lowest index wins.
    for (auto& c : _children)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

bool DisplayObjectContainer::contains(const DisplayObject* node) const {
    // Climbing from the node costs its depth, not the size of this subtree. A null node gives
    // false.
    for (; node; node = node->parent())
        if (node == this)
            return true;
    return false;
}

std::vector<DisplayObject*> DisplayObjectContainer::children() const {
    std::vector<DisplayObject*> out;
    out.reserve(_children.size());
    for (auto& c : _children)
        out.push_back(c.get());
    return out;
}

void DisplayObjectContainer::setClipRect(const std::optional<Rect>& r) {
    if (r == _clipRect)
        return;
    _clipRect = r;
    markChanged();
}

Rect DisplayObjectContainer::boundsUnder(const Matrix& m) const {
    if (_children.empty()) {
        // With no children the result is a zero-size rectangle at the transformed origin.
        Point o = m.transform({0, 0});
        return {o.x, o.y, 0, 0};
    }
    // The full matrix is passed down so that each leaf is boxed once. Boxing at every level would
    // inflate the result: a square of side 10 turned 45 degrees inside a parent turned back by 45
    // would measure 20, not 10. Starting from the first child keeps a default rectangle at (0, 0)
    // out of the union.
    Rect out = _children[0]->boundsUnder(m * _children[0]->transformationMatrix());
    for (size_t i = 1; i < _children.size(); ++i)
        out = out.united(_children[i]->boundsUnder(m * _children[i]->transformationMatrix()));
    return out;
}

DisplayObject* DisplayObjectContainer::hitTest(Point local) {
    if (!visible() || !touchable())
        return nullptr;
    if (_clipRect && !_clipRect->contains(local))
        return nullptr;
    // The test happens before the decrement, so the unsigned index ends cleanly at 0.
    for (size_t i = _children.size(); i-- > 0;) {
        DisplayObject* c = _children[i].get();
        if (!c->visible() || !c->touchable())
            continue;
        Matrix m = c->transformationMatrix();
        // A zero determinant, as with scaleX 0, means the matrix has no inverse to map the point
        // with.
        if (m.a * m.d - m.b * m.c == 0)
            continue;  // collapsed to nothing
        if (DisplayObject* hit = c->hitTest(m.inverted().transform(local)))
            return hit;
    }
    // The container itself is not a target, so a point between its children can still reach nodes
    // behind it.
    return nullptr;
}

void DisplayObjectContainer::render(RenderContext& ctx) {
    // Saved before clipping so that both exits can restore what the parent had set.
    RenderContext::State outer = ctx.state();
    if (_clipRect && !ctx.clipTo(*_clipRect)) {
        ctx.leave(outer);
        return;
    }
    for (size_t i = 0; i < _children.size(); ++i) {
        DisplayObject* c = _children[i].get();
        // Skipping here leaves out the child's whole subtree.
        if (!c->visible() || c->alpha() <= 0)
            continue;
        RenderContext::State saved = ctx.enter(c->transformationMatrix(), c->alpha());
        c->render(ctx);
        // Without this the next sibling would be drawn with this child's transform and alpha.
        ctx.leave(saved);
    }
    ctx.leave(outer);
}

}  // namespace eng
