#pragma once

#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Image.h"
#include "engine/display/PixelMask.h"

// A display object that can touch another one: pixel by pixel through a hit mask made from
// its picture at the size it is shown, or by bounding boxes.
class CollisionObject : public eng::DisplayObjectContainer {
  public:
    static constexpr uint8_t ALPHA_THRESHOLD = 10;

    const std::string& textureName() const { return _textureName; }

    // Rebuilds the hit mask from the picture of _textureName at the picture's shown size.
    void setBitmapdata();
    // The picture's top-left corner in stage coordinates.
    eng::Point bitmapDataPos() const;
    const eng::PixelMask& bitmapData() const;

    // Both masks, each at its bitmapDataPos, share a pixel where both alphas reach 10.
    bool testCollision(const CollisionObject& other) const;
    // The same with both corners given (as bitmapDataPos gives them).
    bool testCollisionAt(eng::Point mine, const CollisionObject& other, eng::Point theirs) const;
    // This object's bounds and the sprite's, both in the sprite's parent's space, overlap
    // with a positive area.
    bool testBoundsCollision(const eng::DisplayObject& sprite) const;

  protected:
    std::string _textureName;
    std::shared_ptr<const eng::PixelMask> _bitmapData;
    eng::Image* _graphic = nullptr;
};
