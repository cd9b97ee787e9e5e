#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/geom/Geom.h"

namespace eng {

class DisplayObjectContainer;
class RenderContext;
class Stage;
class TouchEvent;

using TouchListener = std::function<void(TouchEvent&)>;

// A node of the display tree. Coordinates are logical units; a node's transform maps its local
// space into its parent's: translate(x, y) * rotate(rotation) * scale(scaleX, scaleY) *
// translate(-pivotX, -pivotY). "Global" space is the space the root node sits in (the stage's
// logical units, since the stage itself stays untransformed).
class DisplayObject {
  public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    float x() const { return _x; }
    float y() const { return _y; }
    float scaleX() const { return _scaleX; }
    float scaleY() const { return _scaleY; }
    float rotation() const { return _rotation; }  // radians
    float pivotX() const { return _pivotX; }
    float pivotY() const { return _pivotY; }
    float alpha() const { return _alpha; }
    bool visible() const { return _visible; }
    bool touchable() const { return _touchable; }
    const std::string& name() const { return _name; }

    void setX(float v);
    void setY(float v);
    void setPosition(float x, float y);
    void setScaleX(float v);
    void setScaleY(float v);
    void setScale(float v);
    void setRotation(float radians);
    void setPivotX(float v);
    void setPivotY(float v);
    void setPivot(float x, float y);
    void setAlpha(float v);  // clamped to [0, 1]
    void setVisible(bool v);
    void setTouchable(bool v);
    void setName(std::string name) { _name = std::move(name); }

    DisplayObjectContainer* parent() const { return _parent; }
    DisplayObject* root();
    Stage* stage();  // the stage this node is on, or null

    // Local -> parent space.
    Matrix transformationMatrix() const;
    // Local -> the space of `targetSpace` (null: global space).
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // Axis-aligned bounds in `targetSpace` (null: global). Hidden children count: a node's
    // bounds enclose all of its pictures whether shown or not, which is what collision boxes
    // and layout need. A container's clip rectangle does not shrink its bounds.
    Rect getBounds(const DisplayObject* targetSpace) const;
    // Bounds of this node after `m` (local -> some space).
    virtual Rect boundsUnder(const Matrix& m) const;
    // The node's own rectangle in local space (for leaves; containers return the union of their
    // children's bounds).
    virtual Rect localBounds() const { return {}; }

    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;

    // Top-most node under a point of local space that takes touches, or null. Hidden and
    // untouchable nodes (and their subtrees) are never hit.
    virtual DisplayObject* hitTest(Point local);
    // A finger near the node (not on anything that listens) is taken by it (see
    // Stage::hitTestStage): buttons.
    virtual bool growsTouchArea() const { return false; }

    // Size in the parent's space. setWidth/setHeight scale the node to the size; nodes with a
    // size of their own (nine-slice images, text fields, coloured rectangles) resize instead.
    float width() const;
    float height() const;
    virtual void setWidth(float w);
    virtual void setHeight(float h);

    virtual void render(RenderContext& ctx);

    // Detaches the node from its parent and hands ownership back (null when it has none).
    // Dropping the result destroys the node.
    std::unique_ptr<DisplayObject> removeFromParent();

    // Touch listeners receive events targeted at this node or bubbling up from its descendants.
    int addTouchListener(TouchListener fn);
    void removeTouchListener(int id);
    bool hasTouchListeners() const { return !_touchListeners.empty(); }
    // The listeners, each shared so that a snapshot (to call them while a listener adds or
    // removes others) copies no function.
    using SharedTouchListener = std::pair<int, std::shared_ptr<const TouchListener>>;
    const std::vector<SharedTouchListener>& touchListeners() const { return _touchListeners; }
    bool hasTouchListener(int id) const;

    // Token that expires when the node is destroyed; lets touch tracking hold nodes safely.
    std::weak_ptr<void> lifeToken() const { return _life; }

  protected:
    // Something that affects drawing changed: tells the root (the stage redraws on demand),
    // unless the node or one of its ancestors is hidden.
    void markChanged();
    virtual void onTreeChanged() {}

  private:
    friend class DisplayObjectContainer;
    // Tells the root unless an ancestor of n is hidden (n's own visibility is not asked).
    static void markChangedAbove(DisplayObject* n);

    float _x = 0, _y = 0, _scaleX = 1, _scaleY = 1, _rotation = 0, _pivotX = 0, _pivotY = 0;
    float _alpha = 1;
    bool _visible = true;
    bool _touchable = true;
    std::string _name;
    DisplayObjectContainer* _parent = nullptr;
    std::vector<SharedTouchListener> _touchListeners;
    int _nextListenerId = 1;
    std::shared_ptr<int> _life;
};

}  // namespace eng
