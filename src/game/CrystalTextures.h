#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/display/PixelMask.h"
#include "engine/display/Texture.h"
#include "engine/display/TextureAtlas.h"
#include "engine/render/Renderer.h"

class CrystalAnimation;

// The pictures of mission play: textures of the game atlas, the frame pictures cut from it for
// contact tests (their alpha alone), the hit masks made from them, and the pools of breaking
// animations.
class CrystalTextures {
  public:
    using Bitmaps = std::map<std::string, std::shared_ptr<const eng::AlphaPlane>>;

    static CrystalTextures& instance();

    // The game atlas and its frames' alpha (not owned), as the asset catalogue holds them.
    void setAtlas(std::shared_ptr<eng::TextureAtlas> atlas, const Bitmaps* bitmaps);
    const std::shared_ptr<eng::TextureAtlas>& atlas() const { return _atlas; }

    // The game atlas's picture of that name (cached), null when absent.
    std::shared_ptr<eng::Texture> getTexture(const std::string& name);
    // The frame's own alpha, null when absent.
    const eng::AlphaPlane* getTextureBitmap(const std::string& name) const;
    // The alpha of the frame at width x height logical units, built once per name and size.
    std::shared_ptr<const eng::PixelMask> getMask(const std::string& name, float width,
                                                  float height);

    // An idle animation of that name (the last one returned), or a new one made of the
    // atlas's pictures whose names begin with name (atlas null: the game atlas).
    std::unique_ptr<CrystalAnimation> getCrystalAnimation(const std::string& name,
                                                          const eng::TextureAtlas* atlas = nullptr);
    void returnCrystalAnimation(std::unique_ptr<CrystalAnimation> animation);

    // How many animations were ever made (pools are proven with it).
    int animationsMade() const { return _animationsMade; }
    // Per animation name: how many were made, how many are out (taken and not yet returned)
    // and the most ever out at once. A pool that gets back all it gives makes no more than
    // its busiest moment needed.
    struct PoolCount {
        int made = 0;
        int out = 0;
        int mostOut = 0;
    };
    const std::map<std::string, PoolCount, std::less<>>& poolCounts() const { return _counts; }
    // Drops every cache and pool (tests, or new artwork).
    void clear();

  private:
    friend class ProgramRun;  // makes the one of each run
    CrystalTextures() = default;

    std::shared_ptr<eng::TextureAtlas> _atlas;
    const Bitmaps* _bitmaps = nullptr;
    std::map<std::string, std::shared_ptr<eng::Texture>, std::less<>> _textures;
    std::map<std::string, std::map<std::pair<int, int>, std::shared_ptr<const eng::PixelMask>>,
             std::less<>>
        _masks;
    std::map<std::string, std::vector<std::unique_ptr<CrystalAnimation>>, std::less<>>
        _crystalAnimations;
    int _animationsMade = 0;
    std::map<std::string, PoolCount, std::less<>> _counts;
};
