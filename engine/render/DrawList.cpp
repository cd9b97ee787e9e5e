#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

// Entries looked ahead for the match of one that moved: a quad added, removed or changed
// costs its own pixels only, as long as the lists meet again within this many (enough for a
// panel with a line of outlined text, two quads a glyph, coming or going).
constexpr size_t LOOK_AHEAD = 32;

// Renderers fill the pixels whose centres lie inside a quad; a pixel more on every side keeps
// the damage clear of any rasteriser's rounding.
constexpr float MARGIN = 1;

void clipTo(Renderer& out, std::optional<Rect>& current, const std::optional<Rect>& want) {
    if (current != want) {
        current = want;
        out.setClip(want);
    }
}

}  // namespace

bool DrawList::Entry::sameAs(const Entry& o) const {
    return imageId == o.imageId && imageVersion == o.imageVersion && clip == o.clip &&
           quad.source == o.quad.source && quad.tint == o.quad.tint &&
           std::equal(quad.corners.begin(), quad.corners.end(), o.quad.corners.begin(),
                      [](const Point& a, const Point& b) { return a.x == b.x && a.y == b.y; });
}

void DrawList::beginFrame(int widthPx, int heightPx, Color clear) {
    _width = std::max(widthPx, 0);
    _height = std::max(heightPx, 0);
    _clear = clear;
    _clip.reset();
    _entries.clear();
}

void DrawList::setClip(const std::optional<Rect>& clipPx) {
    _clip = clipPx;
}

void DrawList::drawQuad(const Quad& quad) {
    if (quad.tint.a == 0 || !drawable(quad)) {
        return;  // no renderer draws these
    }
    const Rect box = boundsOf(quad);
    Rect area{0, 0, float(_width), float(_height)};
    if (_clip) {
        area = area.intersection(*_clip);
    }
    const float l = std::max(std::floor(box.x) - MARGIN, std::floor(area.x));
    const float t = std::max(std::floor(box.y) - MARGIN, std::floor(area.y));
    const float r = std::min(std::ceil(box.right()) + MARGIN, std::ceil(area.right()));
    const float b = std::min(std::ceil(box.bottom()) + MARGIN, std::ceil(area.bottom()));
    if (r <= l || b <= t || area.empty()) {
        return;  // nothing of it can show
    }
    Entry& e = _entries.emplace_back();
    e.quad = quad;
    e.imageId = quad.image ? quad.image->id() : 0;
    e.imageVersion = quad.image ? quad.image->version() : 0;
    e.clip = _clip;
    e.pixels = Rect{l, t, r - l, b - t};
}

void DrawList::replay(Renderer& out) const {
    std::optional<Rect> clip;
    out.setClip(clip);
    for (const Entry& e : _entries) {
        clipTo(out, clip, e.clip);
        out.drawQuad(e.quad);
    }
    clipTo(out, clip, std::nullopt);
}

void DrawList::replayInside(Renderer& out, const Rect& area) const {
    std::optional<Rect> clip = area;
    out.setClip(clip);
    Quad fill;
    fill.corners = {Point{area.x, area.y}, Point{area.right(), area.y},
                    Point{area.right(), area.bottom()}, Point{area.x, area.bottom()}};
    fill.tint = _clear;
    out.drawQuad(fill);
    for (const Entry& e : _entries) {
        const Rect& p = e.pixels;
        if (p.right() <= area.x || p.x >= area.right() || p.bottom() <= area.y ||
            p.y >= area.bottom()) {
            continue;
        }
        // Pixels inside both rectangles are those inside their intersection.
        clipTo(out, clip, e.clip ? e.clip->intersection(area) : area);
        out.drawQuad(e.quad);
    }
    clipTo(out, clip, std::nullopt);
}

void DrawList::addDamageSince(const DrawList& before, DamageRegion& out) const {
    // Any pixel's colour follows from the entries that touch it, in order. Entries matched in
    // both lists keep their order, so a pixel touched by none of the unmatched ones looks the
    // same in both frames.
    const std::vector<Entry>& a = before._entries;
    const std::vector<Entry>& b = _entries;
    size_t i = 0, j = 0;
    auto aheadIn = [](const std::vector<Entry>& list, size_t from, const Entry& e) -> size_t {
        for (size_t k = 1; k <= LOOK_AHEAD && from + k < list.size(); ++k) {
            if (list[from + k].sameAs(e)) {
                return k;
            }
        }
        return 0;
    };
    while (i < a.size() && j < b.size()) {
        if (a[i].sameAs(b[j])) {
            ++i;
            ++j;
            continue;
        }
        const size_t dropped = aheadIn(a, i, b[j]);  // a[i .. i + dropped) are gone
        const size_t added = aheadIn(b, j, a[i]);    // b[j .. j + added) are new
        if (dropped && (!added || dropped <= added)) {
            for (size_t k = 0; k < dropped; ++k) {
                out.add(a[i++].pixels);
            }
        } else if (added) {
            for (size_t k = 0; k < added; ++k) {
                out.add(b[j++].pixels);
            }
        } else {
            out.add(a[i++].pixels);
            out.add(b[j++].pixels);
        }
    }
    for (; i < a.size(); ++i) {
        out.add(a[i].pixels);
    }
    for (; j < b.size(); ++j) {
        out.add(b[j].pixels);
    }
}

}  // namespace eng
