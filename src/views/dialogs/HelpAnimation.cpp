/*
 * Turns a JSON document into display layers with key tracks, and poses them for a given time.
 * create() checks the document, builds the layers and poses them at time 0. After that each new
 * frame goes through showTime(), which brings the time into range, calls apply() and then the
 * frame callback. While playing, the object is on the main juggler, whose advanceTime() calls feed
 * showTime(). The tracks and sprite lists must stay sorted by time, because the lookups depend on
 * it.
 */
#include "views/dialogs/HelpAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/display/ColorRect.h"
#include "engine/display/Image.h"
#include "engine/display/TextField.h"

namespace {

using nlohmann::json;

constexpr const char* FORMAT = "shardmine-anim";

// A missing key and a value of another type both give the fallback, so get() is never asked for a
// type it would throw on.
double number(const json& j, const char* key, double fallback) {
    auto it = j.find(key);
    return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

// "#ffd454" gives 255, 212, 84 and keeps the preset alpha of 255; two more digits overwrite that
// alpha. The size test comes first, so an empty string is never indexed.
std::optional<eng::Color> parseHexColor(std::string_view s) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') {
        return std::nullopt;
    }
    uint8_t parts[4] = {0, 0, 0, 255};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]), lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        parts[i] = uint8_t(hi * 16 + lo);
    }
    return eng::Color{parts[0], parts[1], parts[2], parts[3]};
}

// Keys (0, 10) and (100, 30) at t 25 give f 0.25 and the value 15. The two early returns leave
// only times strictly between the first and last key, so upper_bound finds neither begin() nor
// end() and next - 1 is valid. Of two keys at the same time inside the track, the later one in the
// list holds from that time on, which makes a jump.
double HelpAnimation::Track::valueAt(double t, double fallback) const {
    if (keys.empty()) {
        return fallback;
    }
    if (t <= keys.front().first) {
        return keys.front().second;
    }
    if (t >= keys.back().first) {
        return keys.back().second;
    }
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](double v, const auto& k) { return v < k.first; });
    auto prev = next - 1;
    double span = next->first - prev->first;
    double f = span > 0 ? (t - prev->first) / span : 1;
    return prev->second + (next->second - prev->second) * f;
}

std::unique_ptr<HelpAnimation> HelpAnimation::create(std::string_view documentText,
                                                     std::shared_ptr<eng::TextureAtlas> atlas,
                                                     float pixelsPerUnit) {
    // With false as the third argument, a syntax error comes back as a discarded value instead of
    // an exception.
    json doc = json::parse(documentText, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || text(doc, "format") != FORMAT) {
        return nullptr;
    }
    auto layers = doc.find("layers");
    double width = number(doc, "width", 0), height = number(doc, "height", 0);
    if (layers == doc.end() || !layers->is_array() || width <= 0 || height <= 0) {
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<HelpAnimation> anim(new HelpAnimation());
    anim->_width = float(width);
    anim->_height = float(height);
    anim->_duration = std::max(0.0, number(doc, "duration", 0));
    auto loop = doc.find("loop");
    anim->_loop = loop != doc.end() && loop->is_boolean() && loop->get<bool>();
    // apply() divides by this factor, so zero and negative values become 1.
    anim->_pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
    anim->_atlas = std::move(atlas);

    // Added before the layers so that it lies beneath them. No colour, or one that does not parse,
    // means no background.
    if (auto bg = parseHexColor(text(doc, "background"))) {
        anim->addChild(std::make_unique<eng::ColorRect>(anim->_width, anim->_height, *bg));
    }
    // Clipped to the canvas, as the document's author drew it.
    anim->setClipRect(eng::Rect{0, 0, anim->_width, anim->_height});

    for (const json& l : *layers) {
        if (!l.is_object()) {
            continue;
        }
        Layer layer;
        layer.id = text(l, "id");
        if (auto a = l.find("anchor"); a != l.end() && a->is_array() && a->size() == 2 &&
                                       (*a)[0].is_number() && (*a)[1].is_number()) {
            layer.anchorX = (*a)[0].get<float>();
            layer.anchorY = (*a)[1].get<float>();
        }
        // A name that finds no picture is still listed, as null; apply() passes over it, so the
        // picture before it stays.
        auto lookUp = [&](const std::string& name) {
            return anim->_atlas && !name.empty() ? anim->_atlas->getTexture(name) : nullptr;
        };
        std::string sprite = text(l, "sprite");
        if (!sprite.empty()) {
            // The layer's own sprite sorts before any key, even one with a negative time, and so
            // counts as set from the start.
            layer.sprites.push_back({-INFINITY, lookUp(sprite)});
        }
        if (auto keys = l.find("keys"); keys != l.end() && keys->is_array()) {
            for (const json& k : *keys) {
                if (!k.is_object() || !k.contains("t") || !k["t"].is_number()) {
                    continue;
                }
                double t = k["t"].get<double>();
                // Only the values a key names enter their tracks: a key with just "x" leaves the
                // other tracks running on across it. The factor turns degrees into radians, 90
                // becoming about 1.571.
                auto put = [&](Track& track, const char* key, double factor = 1) {
                    if (auto v = k.find(key); v != k.end() && v->is_number()) {
                        track.keys.push_back({t, v->get<double>() * factor});
                    }
                };
                put(layer.x, "x");
                put(layer.y, "y");
                put(layer.alpha, "alpha");
                put(layer.scale, "scale");
                put(layer.rotation, "rotation", std::numbers::pi / 180);
                if (std::string s = text(k, "sprite"); !s.empty()) {
                    layer.sprites.push_back({t, lookUp(s)});
                }
            }
        }
        // Keys may stand in any order in the document. The stable sort keeps those of equal time
        // in document order, which decides which value wins in valueAt().
        for (Track* track : {&layer.x, &layer.y, &layer.alpha, &layer.scale, &layer.rotation}) {
            std::stable_sort(track->keys.begin(), track->keys.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        std::stable_sort(layer.sprites.begin(), layer.sprites.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });

        if (!layer.sprites.empty()) {
            // The image needs a texture to be created with, so the earliest one that was found
            // serves until apply() picks by time.
            std::shared_ptr<eng::Texture> first;
            for (const auto& s : layer.sprites) {
                if (s.second) {
                    first = s.second;
                    break;
                }
            }
            if (!first) {
                continue;  // no picture of the atlas: nothing to show
            }
            auto image = std::make_unique<eng::Image>(first);
            // The raw pointer is taken before the move and stays good after it, since moving a
            // unique_ptr does not move the object. The container owns the node; the Layer only
            // points to it.
            layer.image = image.get();
            layer.shownSprite = first;
            layer.node = anim->addChild(std::move(image));
        } else if (l.contains("text")) {
            eng::Color colour =
                parseHexColor(text(l, "color")).value_or(eng::Color{255, 255, 255, 255});
            auto field = std::make_unique<eng::TextField>(0, 0, text(l, "text"), text(l, "font"),
                                                          float(number(l, "size", 12)), colour);
            field->setWordWrap(false);
            // The field starts at 0 x 0 and grows with its text; apply() reads the resulting box
            // to place the anchor.
            field->setAutoSize(eng::AutoSize::Both);
            field->setHAlign(eng::HAlign::Center);
            layer.text = field.get();
            layer.node = anim->addChild(std::move(field));
        } else {
            continue;
        }
        layer.node->setName(layer.id);
        layer.node->setTouchable(false);
        anim->_layers.push_back(std::move(layer));
    }
    anim->setTouchable(false);
    // Poses the layers at time 0, so the animation shows its first frame even if it is never
    // played.
    anim->apply();
    return anim;
}

void HelpAnimation::play() {
    // A second call while playing must not add the object to the clock again. The time is left
    // alone, so playing goes on from the frame last shown.
    if (_playing) {
        return;
    }
    _playing = true;
    eng::Juggler::main().add(this);
}

void HelpAnimation::stop() {
    _playing = false;
    if (juggler()) {
        juggler()->remove(this);
    }
}

// With a duration of 3000, a time of 7500 becomes 1500 when looping and 3000 when not. A looping
// time of exactly 3000 wraps to 0. Negative, infinite and NaN times count as 0, and without a
// duration there is only the frame at 0.
void HelpAnimation::showTime(double ms) {
    if (!std::isfinite(ms) || ms < 0) {
        ms = 0;
    }
    if (_duration <= 0) {
        ms = 0;
    } else if (_loop) {
        ms = std::fmod(ms, _duration);
    } else {
        ms = std::min(ms, _duration);
    }
    _time = ms;
    apply();
    // Called after apply(), so the owner sees the layers already in their new places.
    if (_onFrame) {
        _onFrame();
    }
}

void HelpAnimation::advanceTime(float seconds) {
    if (!_playing) {
        return;
    }
    double next = _time + double(seconds) * 1000;
    // Decided on the unlimited time, because showTime() cuts it down to the duration. The last
    // frame is shown before the clock is left; a document without duration or loop stops on its
    // first tick.
    bool ended = !_loop && next >= _duration;
    showTime(next);
    if (ended) {
        stop();
    }
}

// Layers left out by create(), such as those with no picture found, are not here. If an id is used
// twice, the first in document order is returned.
eng::DisplayObject* HelpAnimation::layerNode(std::string_view id) const {
    for (const Layer& l : _layers) {
        if (l.id == id) {
            return l.node;
        }
    }
    return nullptr;
}

void HelpAnimation::apply() {
    const double t = _time;
    for (Layer& l : _layers) {
        // A track without keys gives its fallback: alpha 1, scale 1, rotation 0 and position 0.
        // Alpha is limited to 0 to 1, and a layer at 0 is hidden altogether.
        float alpha = float(std::clamp(l.alpha.valueAt(t, 1), 0.0, 1.0));
        l.node->setVisible(alpha > 0);
        l.node->setAlpha(alpha);
        float scale = float(l.scale.valueAt(t, 1));
        float w = 0, h = 0;
        if (l.image) {
            std::shared_ptr<eng::Texture> shown;
            // The list is sorted, so the search can end at the first key still to come; the last
            // picture found before it wins.
            for (const auto& s : l.sprites) {
                if (s.first > t) {
                    break;
                }
                if (s.second) {
                    shown = s.second;
                }
            }
            if (shown && shown != l.shownSprite) {
                l.image->setTexture(shown, true);
                l.shownSprite = shown;
            }
            // Atlas pictures are drawn at the set's factor, so the canvas keeps its units.
            scale /= _pixelsPerUnit;
            // Measured after a texture change, so the pivot fits the picture now shown. The pivot
            // is in unscaled local units: a picture 80 wide with anchor 0.5 turns about 40,
            // whatever its scale.
            eng::Rect b = l.image->localBounds();
            w = b.width;
            h = b.height;
        } else {
            w = l.text->boxWidth();
            h = l.text->boxHeight();
        }
        l.node->setPivot(w * l.anchorX, h * l.anchorY);
        l.node->setScale(scale);
        l.node->setRotation(float(l.rotation.valueAt(t, 0)));
        l.node->setPosition(float(l.x.valueAt(t, 0)), float(l.y.valueAt(t, 0)));
    }
}
