/*
 * Implements the tree node's shared behaviour. Setters compare, store and report a change up the
 * parent chain to the root. Matrices are computed from the stored fields on request and multiplied
 * along that chain, so nothing needs invalidating when a field changes, but a global query costs
 * more the deeper the node is. Bounds, sizes and point conversions are all built on these
 * matrices.
 */
#include "engine/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Stage.h"

namespace eng {

// The node keeps this pointer and hands out only weak copies, which expire with it. The number
// itself is not used.
DisplayObject::DisplayObject() : _life(std::make_shared<int>(0)) {}

DisplayObject::~DisplayObject() = default;

void DisplayObject::markChanged() {
    if (_visible)
        markChangedAbove(this);
}

void DisplayObject::markChangedAbove(DisplayObject* n) {
    // A change inside a hidden subtree shows nothing: the picture is redrawn when the subtree
    // is shown again (that is a change of its own).
    while (n->_parent) {
        n = n->_parent;
        if (!n->_visible)
            return;
    }
    // Here n is the root. In a detached subtree that is its own top node, and the default handler
    // does nothing.
    n->onTreeChanged();
}

// The comparison keeps repeated calls with an unchanged value from asking for a redraw.
#define ENG_SETTER(fn, field)         \
    void DisplayObject::fn(float v) { \
        if (field != v) {             \
            field = v;                \
            markChanged();            \
        }                             \
    }
ENG_SETTER(setX, _x)
ENG_SETTER(setY, _y)
ENG_SETTER(setScaleX, _scaleX)
ENG_SETTER(setScaleY, _scaleY)
ENG_SETTER(setRotation, _rotation)
ENG_SETTER(setPivotX, _pivotX)
ENG_SETTER(setPivotY, _pivotY)
#undef ENG_SETTER

void DisplayObject::setPosition(float x, float y) {
    setX(x);
    setY(y);
}

void DisplayObject::setScale(float v) {
    setScaleX(v);
    setScaleY(v);
}

void DisplayObject::setPivot(float x, float y) {
    setPivotX(x);
    setPivotY(y);
}

void DisplayObject::setAlpha(float v) {
    // Clamping comes before the comparison, so setting 1.5 on an opaque node counts as no change.
    v = std::clamp(v, 0.0f, 1.0f);
    if (v != _alpha) {
        _alpha = v;
        markChanged();
    }
}

void DisplayObject::setVisible(bool v) {
    if (v != _visible) {
        _visible = v;
        // markChanged() would not do here: when hiding, _visible is already false, so it would
        // stay silent and the node would remain in the picture.
        markChangedAbove(this);
    }
}

void DisplayObject::setTouchable(bool v) {
    // No change is reported, since this does not affect drawing.
    _touchable = v;
}

DisplayObject* DisplayObject::root() {
    DisplayObject* n = this;
    while (n->_parent)
        n = n->_parent;
    return n;
}

Stage* DisplayObject::stage() {
    // The cast gives null when the topmost node is not a Stage, as in a detached tree.
    return dynamic_cast<Stage*>(root());
}

Matrix DisplayObject::transformationMatrix() const {
    Matrix m;
    if (_rotation == 0) {
        m = {_scaleX, 0, 0, _scaleY, _x, _y};
    } else {
        float c = std::cos(_rotation), s = std::sin(_rotation);
        // (a, b) is where the local x axis goes and (c, d) the y axis. At a quarter turn and scale
        // 1 they are (0, 1) and (-1, 0).
        m = {c * _scaleX, s * _scaleX, -s * _scaleY, c * _scaleY, _x, _y};
    }
    if (_pivotX != 0 || _pivotY != 0) {
        // Shifts the origin so that the pivot lands on (x, y). With x 100, scale 2 and pivotX 10,
        // tx is 80, and local 10 maps to 80 + 20 = 100.
        m.tx -= m.a * _pivotX + m.c * _pivotY;
        m.ty -= m.b * _pivotX + m.d * _pivotY;
    }
    return m;
}

namespace {
Matrix toGlobal(const DisplayObject* n) {
    Matrix m;
    for (; n; n = n->parent())
        m = n->transformationMatrix() * m;
    return m;
}
}  // namespace

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this)
        return Matrix{};
    // The direct parent needs neither a walk to the root nor an inverse.
    if (targetSpace == _parent && _parent)
        return transformationMatrix();
    Matrix mine = toGlobal(this);
    if (!targetSpace)
        return mine;
    // Goes through global space, so both nodes should be in the same tree for the result to mean
    // anything.
    return toGlobal(targetSpace).inverted() * mine;
}

Rect DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsUnder(getTransformationMatrix(targetSpace));
}

Rect DisplayObject::boundsUnder(const Matrix& m) const {
    return m.transformRect(localBounds());
}

Point DisplayObject::localToGlobal(Point local) const {
    return toGlobal(this).transform(local);
}

Point DisplayObject::globalToLocal(Point global) const {
    return toGlobal(this).inverted().transform(global);
}

DisplayObject* DisplayObject::hitTest(Point local) {
    if (!_visible || !_touchable)
        return nullptr;
    return localBounds().contains(local) ? this : nullptr;
}

float DisplayObject::width() const {
    // For a root the parent is null, which getBounds() takes as global space.
    return getBounds(_parent).width;
}
float DisplayObject::height() const {
    return getBounds(_parent).height;
}

void DisplayObject::setWidth(float w) {
    // From scale 0 no ratio can bring the size back, so it restarts at 1.
    if (_scaleX == 0)
        setScaleX(1);
    float current = width();
    // Scaling by the ratio keeps the sign: at scale -2 and width 50, asking for 100 gives -4. A
    // node with no width keeps its scale.
    if (current > 0)
        setScaleX(_scaleX * w / current);
}

void DisplayObject::setHeight(float h) {
    if (_scaleY == 0)
        setScaleY(1);
    float current = height();
    if (current > 0)
        setScaleY(_scaleY * h / current);
}

void DisplayObject::render(RenderContext&) {}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    if (!_parent)
        return nullptr;
    return _parent->removeChild(this);
}

int DisplayObject::addTouchListener(TouchListener fn) {
    // Ids are unique within this node only and are not reused after removal.
    int id = _nextListenerId++;
    _touchListeners.emplace_back(id, std::make_shared<const TouchListener>(std::move(fn)));
    return id;
}

void DisplayObject::removeTouchListener(int id) {
    std::erase_if(_touchListeners, [id](const auto& e) { return e.first == id; });
}

bool DisplayObject::hasTouchListener(int id) const {
    // Lets a caller walking a snapshot of the listeners find out whether one has been removed
    // since.
    return std::any_of(_touchListeners.begin(), _touchListeners.end(),
                       [id](const auto& e) { return e.first == id; });
}

}  // namespace eng
