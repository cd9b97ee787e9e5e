/*
 * Gives display objects a hit mask and tests them for contact. The mask is a snapshot:
 * setBitmapdata has to run again after the picture, its name or its size changes. Positions are
 * read afresh at each testCollision, so moving needs no rebuild.
 */
#include "game/CollisionObject.h"

#include "game/CrystalTextures.h"

void CollisionObject::setBitmapdata() {
    _bitmapData.reset();
    if (_graphic == nullptr) {
        return;
    }
    // Measured in this object's own space, so a scale set on the object itself does not enter the
    // mask's size.
    const eng::Rect shown = _graphic->getBounds(this);
    _bitmapData = CrystalTextures::instance().getMask(_textureName, shown.width, shown.height);
}

eng::Point CollisionObject::bitmapDataPos() const {
    if (_graphic == nullptr) {
        return localToGlobal({0, 0});
    }
    return _graphic->localToGlobal({0, 0});
}

const eng::PixelMask& CollisionObject::bitmapData() const {
    // Lets a reference be returned when there is no mask; the tests take an empty mask as no
    // contact.
    static const eng::PixelMask empty;
    return _bitmapData ? *_bitmapData : empty;
}

bool CollisionObject::testCollision(const CollisionObject& other) const {
    if (bitmapData().empty() || other.bitmapData().empty()) {
        return false;
    }
    return testCollisionAt(bitmapDataPos(), other, other.bitmapDataPos());
}

bool CollisionObject::testCollisionAt(eng::Point mine, const CollisionObject& other,
                                      eng::Point theirs) const {
    const eng::PixelMask& myMask = bitmapData();
    const eng::PixelMask& theirMask = other.bitmapData();
    if (myMask.empty() || theirMask.empty()) {
        return false;
    }
    return eng::masksTouch(myMask, mine, theirMask, theirs, ALPHA_THRESHOLD);
}

bool CollisionObject::testBoundsCollision(const eng::DisplayObject& sprite) const {
    const eng::DisplayObject* space = sprite.parent();
    const eng::Rect mine = getBounds(space);
    const eng::Rect theirs = sprite.getBounds(space);
    const eng::Rect overlap = mine.intersection(theirs);
    // Edges that merely touch overlap with zero width or height and do not count.
    return overlap.width > 0 && overlap.height > 0;
}
