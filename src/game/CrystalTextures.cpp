/*
 * Serves textures, hit masks and animations by name and keeps what it has made. Textures and masks
 * are cached until clear, while animations move out to a caller and back into a pool under their
 * name. setAtlas has to come first for real pictures, since without an atlas lookups give null
 * textures, empty masks or animations without frames.
 */
#include "game/CrystalTextures.h"

#include <algorithm>
#include <cmath>

#include "game/CrystalAnimation.h"
#include "general/RunMembers.h"

CrystalTextures& CrystalTextures::instance() {
    return *currentRun("CrystalTextures::instance()").crystalTextures;
}

void CrystalTextures::setAtlas(std::shared_ptr<eng::TextureAtlas> atlas, const Bitmaps* bitmaps) {
    // The caches are keyed by name, not by atlas, so entries of the old atlas would otherwise be
    // served for the new one.
    clear();
    _atlas = std::move(atlas);
    _bitmaps = bitmaps;
}

// The counts stay, because animations taken out earlier still lower them when they come back.
void CrystalTextures::clear() {
    _textures.clear();
    _masks.clear();
    _crystalAnimations.clear();
    _atlas.reset();
    _bitmaps = nullptr;
}

std::shared_ptr<eng::Texture> CrystalTextures::getTexture(const std::string& name) {
    auto found = _textures.find(name);
    if (found != _textures.end()) {
        return found->second;
    }
    std::shared_ptr<eng::Texture> texture = _atlas ? _atlas->getTexture(name) : nullptr;
    // A name that is not found is not remembered, so the atlas is asked again next time.
    if (texture) {
        _textures.emplace(name, texture);
    }
    return texture;
}

const eng::AlphaPlane* CrystalTextures::getTextureBitmap(const std::string& name) const {
    if (!_bitmaps) {
        return nullptr;
    }
    auto found = _bitmaps->find(name);
    return found == _bitmaps->end() ? nullptr : found->second.get();
}

std::shared_ptr<const eng::PixelMask> CrystalTextures::getMask(const std::string& name, float width,
                                                               float height) {
    // Looked up without copying the name: a throw asks for masks it has already made.
    const std::pair<int, int> size{int(std::lround(width * 16)), int(std::lround(height * 16))};
    auto named = _masks.find(name);
    if (named != _masks.end()) {
        auto found = named->second.find(size);
        if (found != named->second.end()) {
            return found->second;
        }
    }
    std::shared_ptr<const eng::PixelMask> mask;
    // The frame's own alpha comes first, then the texture's; with neither, an empty mask is
    // stored, so the search is not repeated.
    if (const eng::AlphaPlane* bitmap = getTextureBitmap(name)) {
        mask = std::make_shared<eng::PixelMask>(*bitmap, width, height);
    } else if (auto texture = getTexture(name)) {
        mask =
            std::make_shared<eng::PixelMask>(eng::PixelMask::fromTexture(*texture, width, height));
    } else {
        mask = std::make_shared<eng::PixelMask>();
    }
    _masks[name].emplace(size, mask);
    return mask;
}

std::unique_ptr<CrystalAnimation> CrystalTextures::getCrystalAnimation(
    const std::string& name, const eng::TextureAtlas* atlas) {
    auto counted = _counts.find(name);
    if (counted == _counts.end()) {
        counted = _counts.emplace(name, PoolCount{}).first;
    }
    PoolCount& count = counted->second;
    // The taken animation is counted before the comparison: with 2 out and a peak of 2, this call
    // makes both 3.
    count.mostOut = std::max(count.mostOut, ++count.out);
    auto pool = _crystalAnimations.find(name);
    // A pooled animation comes back at whatever frame it was left, so the caller sets the frame.
    // The pool goes by name alone; atlas matters just when a new one is made.
    if (pool != _crystalAnimations.end() && !pool->second.empty()) {
        std::unique_ptr<CrystalAnimation> animation = std::move(pool->second.back());
        pool->second.pop_back();
        return animation;
    }
    const eng::TextureAtlas* source = atlas ? atlas : _atlas.get();
    std::vector<std::shared_ptr<eng::Texture>> frames;
    if (source) {
        frames = source->getTextures(name);
    }
    ++_animationsMade;
    ++count.made;
    return std::make_unique<CrystalAnimation>(std::move(frames), name);
}

void CrystalTextures::returnCrystalAnimation(std::unique_ptr<CrystalAnimation> animation) {
    if (!animation) {
        return;
    }
    // Found by reference: returning an animation to its pool copies no name.
    const std::string& name = animation->textureName();
    if (auto counted = _counts.find(name); counted != _counts.end()) {
        --counted->second.out;
    }
    auto pool = _crystalAnimations.find(name);
    if (pool == _crystalAnimations.end()) {
        pool = _crystalAnimations.emplace(name, decltype(pool->second){}).first;
    }
    // Added at the back, where getCrystalAnimation takes from, so the last one returned is the
    // first reused.
    pool->second.push_back(std::move(animation));
}
