#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/display/DisplayObject.h"

namespace eng {

// A node that owns an ordered list of children (index 0 is drawn first, so the last child is
// on top) and may clip them to a rectangle of its own space.
class DisplayObjectContainer : public DisplayObject {
  public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    template <class T>
    T* addChild(std::unique_ptr<T> child) {
        static_assert(std::is_base_of_v<DisplayObject, T>);
        T* raw = child.get();
        insertChild(std::unique_ptr<DisplayObject>(std::move(child)), int(_children.size()));
        return raw;
    }
    // The index is clamped to [0, numChildren].
    template <class T>
    T* addChildAt(std::unique_ptr<T> child, int index) {
        static_assert(std::is_base_of_v<DisplayObject, T>);
        T* raw = child.get();
        insertChild(std::unique_ptr<DisplayObject>(std::move(child)), index);
        return raw;
    }

    // Hand ownership back; null when the node is not a child / the index is out of range.
    std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    std::unique_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();  // destroys them

    int numChildren() const { return int(_children.size()); }
    // Room for that many children: adding them up to there allocates nothing.
    void reserveChildren(size_t count) { _children.reserve(count); }
    DisplayObject* getChildAt(int index) const;
    int getChildIndex(const DisplayObject* child) const;  // -1 when not a child
    void setChildIndex(DisplayObject* child, int index);  // index clamped
    void swapChildren(DisplayObject* a, DisplayObject* b);
    DisplayObject* getChildByName(std::string_view name) const;
    bool contains(const DisplayObject* node) const;  // this node or a descendant
    // Children in order (non-owning pointers), a copy that stays valid while the list changes.
    std::vector<DisplayObject*> children() const;

    // Children are drawn (and hit) only inside this rectangle of local space. Under rotation the
    // clip is the rectangle's axis-aligned bounds in window pixels.
    const std::optional<Rect>& clipRect() const { return _clipRect; }
    void setClipRect(const std::optional<Rect>& r);

    Rect boundsUnder(const Matrix& m) const override;
    Rect localBounds() const override { return getBounds(this); }
    DisplayObject* hitTest(Point local) override;
    void render(RenderContext& ctx) override;

  private:
    void insertChild(std::unique_ptr<DisplayObject> child, int index);

    std::vector<std::unique_ptr<DisplayObject>> _children;
    std::optional<Rect> _clipRect;
};

using Sprite = DisplayObjectContainer;

}  // namespace eng
