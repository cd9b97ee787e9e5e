#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Juggler.h"
#include "engine/display/TextureAtlas.h"
#include "engine/render/Renderer.h"

namespace eng {
class Image;
class TextField;
}  // namespace eng

// Plays the help animation document that the asset compiler writes: a canvas (width, height,
// background colour) of layers, each a sprite of the help atlas or a line of text in a
// registered bitmap font, animated by keys. A key sets some of "x", "y", "alpha", "scale",
// "rotation" (degrees) and "sprite" at a time "t" in milliseconds; numbers move linearly from
// one key to the next that sets them and hold before the first and after the last; "sprite"
// switches at its key. "anchor" is the point of the layer that sits at (x, y), as fractions of
// its size (the centre by default). The animation loops over "duration" when "loop" is set.
//
// Local space is the canvas's units (a 380 x 240 canvas is 380 wide at scale 1). Atlas
// pictures hold pixelsPerUnit pixels per canvas unit (the resolution set's factor).
class HelpAnimation : public eng::DisplayObjectContainer, public eng::Animatable {
  public:
    // Null when the text is not a document of this format.
    static std::unique_ptr<HelpAnimation> create(std::string_view documentText,
                                                 std::shared_ptr<eng::TextureAtlas> atlas,
                                                 float pixelsPerUnit);

    float canvasWidth() const { return _width; }
    float canvasHeight() const { return _height; }
    double duration() const { return _duration; }
    bool loops() const { return _loop; }
    int numLayers() const { return int(_layers.size()); }

    // Starts (or goes on) playing on the main animation clock.
    void play();
    // Leaves the clock; the picture stays where it is.
    void stop();
    bool isPlaying() const { return _playing; }
    // Back to the first frame (t = 0), playing or not.
    void rewind() { showTime(0); }
    // Shows the frame at t milliseconds (wrapped when looping, else limited to the duration).
    void showTime(double ms);
    double currentTime() const { return _time; }

    void advanceTime(float seconds) override;

    // The layer with that id (its display node), or null.
    eng::DisplayObject* layerNode(std::string_view id) const;

    // Called after every frame shown (the owner may re-place the animation).
    void setOnFrame(std::function<void()> fn) { _onFrame = std::move(fn); }

  private:
    struct Track {
        std::vector<std::pair<double, double>> keys;  // time, value; sorted by time
        double valueAt(double t, double fallback) const;
    };
    struct Layer {
        std::string id;
        eng::DisplayObject* node = nullptr;
        eng::Image* image = nullptr;  // sprite layers
        eng::TextField* text = nullptr;
        float anchorX = 0.5f, anchorY = 0.5f;
        Track x, y, alpha, scale, rotation;
        std::vector<std::pair<double, std::shared_ptr<eng::Texture>>> sprites;  // sorted
        std::shared_ptr<eng::Texture> shownSprite;
    };

    HelpAnimation() = default;
    void apply();

    float _width = 0, _height = 0;
    double _duration = 0;
    bool _loop = false;
    float _pixelsPerUnit = 1;
    double _time = 0;
    bool _playing = false;
    std::shared_ptr<eng::TextureAtlas> _atlas;
    std::vector<Layer> _layers;
    std::function<void()> _onFrame;
};

// "#rrggbb" or "#rrggbbaa"; none for anything else.
std::optional<eng::Color> parseHexColor(std::string_view text);
