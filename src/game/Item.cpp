/*
 * Turns a cell of the staggered wall into something shown, marked, blasted or dropped. Pictures,
 * highlight frames and label are built once, on the first setKind or setValue, then re-dressed as
 * a pooled item gets new kinds and values. Neighbour and blast cells are pure arithmetic on
 * _posId, _row and _col, so those three must describe the same cell before either is asked for. On
 * reuse, reset comes before setKind, because reset allows dropping and exploding again while
 * setKind forbids both for iron. A fall begins with drop and moves on with forwardAnimation until
 * _dropping clears.
 */
#include "game/Item.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Host.h"
#include "engine/platform/Random.h"
#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"

namespace {

int gItemsMade = 0;

constexpr float PICTURE_W = 2 * Item::RADIUS;
constexpr float PICTURE_H = Item::RADIUS;
// One unit larger than the 40 by 20 picture on every side, so a highlight shows as a rim around
// it.
constexpr float FRAME_W = 42;
constexpr float FRAME_H = 22;
// A value's ink stays inside the narrowest crystal's face (the pointed lila one) at the
// digits' height; a longer value is scaled down to it.
constexpr float LABEL_MAX_W = 31;
// The narrow face's lighter rim leaves its ink this much more room.
constexpr float NARROW_MAX_W = 31.75f;
constexpr float LABEL_MAX_H = 13;
// White digits in a dark rim read on every crystal colour.
constexpr float LABEL_SIZE = 14;
constexpr eng::Color LABEL_COLOUR{255, 255, 255, 255};
// A wide row of 8 cells plus a narrow one of 7; ids run through the wide row first.
constexpr int32_t ROW_PAIR = 15;
constexpr int32_t WIDE_ROW = 8;

struct KindLook {
    int32_t kind;
    const char* picture;
    const char* breaking;
};

constexpr KindLook LOOKS[] = {
    {Item::IRON, "iron0000", ""},
    {Item::ROCK, "rock0000", ""},
    {1, "crystal_blue0000", "broken_crystal_blue"},
    {2, "crystal_green0000", "broken_crystal_green"},
    {3, "crystal_lila0000", "broken_crystal_lila"},
    {4, "crystal_yellow0000", "broken_crystal_yellow"},
    {5, "crystal_red0000", "broken_crystal_red"},
    {6, "crystal_turq0000", "broken_crystal_turq"},
    {7, "crystal_white0000", "broken_crystal_white"},
};

// Null for bombs and for kinds not in the table, so callers need a fallback.
const KindLook* lookOf(int32_t kind) {
    for (const KindLook& look : LOOKS) {
        if (look.kind == kind) {
            return &look;
        }
    }
    return nullptr;
}

std::unique_ptr<eng::Image> makePicture(const std::string& name) {
    auto image = std::make_unique<eng::Image>(CrystalTextures::instance().getTexture(name));
    image->setScale(PlayEnvironment::pictureScale());
    image->setTouchable(false);
    return image;
}

void addOnce(std::vector<int32_t>& out, int32_t id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) {
        out.push_back(id);
    }
}

}  // namespace

Item::Item() {
    ++gItemsMade;
    setTouchable(false);
}

// The pending timeout holds a pointer to this item and must not outlive it.
Item::~Item() {
    cancelAutoHide();
}

int Item::itemsMade() {
    return gItemsMade;
}

// Offsets 0 to 7 in a pair are the wide, even row and 8 to 14 the narrow, odd one. Id 23 is pair
// 1, offset 8, hence row 3, column 0.
int32_t Item::rowOf(int32_t posId) {
    const int32_t pair = posId / ROW_PAIR;
    const int32_t offset = posId - ROW_PAIR * pair;
    return offset < WIDE_ROW ? 2 * pair : 2 * pair + 1;
}

int32_t Item::colOf(int32_t posId) {
    const int32_t offset = posId % ROW_PAIR;
    return offset < WIDE_ROW ? offset : offset - WIDE_ROW;
}

// Odd rows start half a cell further right, and rows are 20 apart. Row 3, column 0 has its centre
// at (40, 70).
eng::Point Item::cellPosition(int32_t row, int32_t col) {
    const float x =
        row % 2 == 0 ? float(col * 2 * RADIUS + RADIUS) : float(col * 2 * RADIUS + 2 * RADIUS);
    return {x, float(row * RADIUS + RADIUS / 2)};
}

// The bomb ranges are open upwards, so the highest must be tested first. A kind that is neither a
// bomb nor in the table shows as rock.
const char* Item::pictureName(int32_t kind) {
    if (kind >= BOMB_C) {
        return "bomb_c0000";
    }
    if (kind >= BOMB_B) {
        return "bomb_b0000";
    }
    if (kind >= BOMB_A) {
        return "bomb_a0000";
    }
    const KindLook* look = lookOf(kind);
    return look ? look->picture : "rock0000";
}

void Item::preparePictures() {
    CrystalTextures& textures = CrystalTextures::instance();
    auto prepare = [&](int32_t kind) {
        const std::string name = pictureName(kind);
        textures.getTexture(name);
        textures.getMask(name, PICTURE_W, PICTURE_H);
    };
    for (const KindLook& look : LOOKS) {
        prepare(look.kind);
    }
    for (int32_t bomb : {BOMB_A, BOMB_B, BOMB_C}) {
        prepare(bomb);
    }
}

// The order of adding is the drawing order: highlight frames behind, then the picture, then the
// label on top.
void Item::buildDisplay() {
    _hlR = addChild(makePicture("crystal_highlight_r0000"));
    _hlG = addChild(makePicture("crystal_highlight_g0000"));
    for (eng::Image* frame : {_hlR, _hlG}) {
        frame->setWidth(FRAME_W);
        frame->setHeight(FRAME_H);
        frame->setPosition(-FRAME_W / 2, -FRAME_H / 2);
        frame->setVisible(false);
    }
    _graphic = addChild(makePicture(pictureName(_kind)));
    auto label =
        std::make_unique<eng::TextField>(0, 0, "", "DesignosaurBM", LABEL_SIZE, LABEL_COLOUR);
    if (const auto& font = PlayEnvironment::instance().valueFont) {
        label->setFont(font);
    }
    label->setAutoSize(eng::AutoSize::Both);
    label->setWordWrap(false);
    label->setTouchable(false);
    _label = addChild(std::move(label));
}

void Item::setKind(int32_t kind) {
    _kind = kind;
    if (_graphic == nullptr) {
        buildDisplay();
    }
    _textureName = pictureName(kind);
    _graphic->setTexture(CrystalTextures::instance().getTexture(_textureName), true);
    _graphic->setWidth(PICTURE_W);
    _graphic->setHeight(PICTURE_H);
    // Centred on the item's own origin, which cellPosition places at the middle of the cell.
    _graphic->setPosition(-PICTURE_W / 2, -PICTURE_H / 2);
    setBitmapdata();

    const KindLook* look = lookOf(kind);
    _explodeAnimName = look ? look->breaking : "";
    _canDrop = kind != IRON;
    _canExplode = kind != IRON;
    // Text left from an earlier use stays hidden when the item becomes a rock, iron or a bomb.
    _label->setVisible(hasValidValue());
}

void Item::setValue(const ValueData* value) {
    // Only the pointer is kept, so the value must outlive its use here.
    _value = value;
    if (_label == nullptr) {
        buildDisplay();
    }
    _label->setText(value ? value->display : std::string());
    placeLabel();
}

namespace {

// The label's ink box (rim included), not its line box.
eng::Rect inkOf(const eng::TextField& label) {
    // Needs at least one glyph; placeLabel returns early when there is none.
    const auto& glyphs = label.glyphs();
    float l = glyphs.front().local.x, t = glyphs.front().local.y;
    float r = glyphs.front().local.right(), b = glyphs.front().local.bottom();
    for (const auto& g : glyphs) {
        l = std::min(l, g.local.x);
        t = std::min(t, g.local.y);
        r = std::max(r, g.local.right());
        b = std::max(b, g.local.bottom());
    }
    return {l, t, r - l, b - t};
}

// Shrinks but never enlarges. Ink of 62 by 10 gives the smallest of 1, 0.5 and 1.3, so 0.5. The
// tiny lower bound avoids dividing by zero.
float fitScale(const eng::Rect& ink, float maxWidth = LABEL_MAX_W) {
    return std::min(
        {1.0f, maxWidth / std::max(ink.width, 1e-3f), LABEL_MAX_H / std::max(ink.height, 1e-3f)});
}

// Whether the font draws every character of the text (a face lacking one would drop it).
bool drawsAll(const eng::BitmapFont& font, const std::string& text) {
    for (char32_t cp : eng::decodeUtf8(text)) {
        if (cp != U' ' && font.glyph(cp) == nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Starts again from full size and the normal face, since a pooled label may still carry the scale
// and narrow face of its last value.
void Item::placeLabel() {
    _label->setScale(1);
    const PlayEnvironment& env = PlayEnvironment::instance();
    if (env.valueFont) {
        _label->setFont(env.valueFont);
    }
    if (_label->glyphs().empty()) {
        _label->setPosition(-_label->width() / 2, -_label->height() / 2);
        return;
    }
    // Fitted and centred by its ink. A value too wide for the face at full size takes the
    // narrow face when that keeps it taller (both faces have the same digit height).
    eng::Rect ink = inkOf(*_label);
    float scale = fitScale(ink);
    // True when width, not height, limits the scale; only then can a narrower face help. Ink of 40
    // by 12 compares 520 with 372 and would shrink to 0.775. Narrow ink 34 wide fits at about 0.93
    // and wins.
    const bool tooWide = ink.width * LABEL_MAX_H > ink.height * LABEL_MAX_W;
    if (scale < 1 && tooWide && env.narrowValueFont &&
        drawsAll(*env.narrowValueFont, _label->text())) {
        _label->setFont(env.narrowValueFont);
        const eng::Rect narrowInk = inkOf(*_label);
        if (fitScale(narrowInk, NARROW_MAX_W) > scale) {
            ink = narrowInk;
            scale = fitScale(narrowInk, NARROW_MAX_W);
        } else if (env.valueFont) {
            _label->setFont(env.valueFont);
        }
    }
    _label->setScale(scale);
    // The ink was measured unscaled, so its centre is multiplied by the scale before being moved
    // onto the origin.
    _label->setPosition(-(ink.x + ink.width / 2) * scale, -(ink.y + ink.height / 2) * scale);
}

// Kind, value and cell are left as they were; the caller sets them anew.
void Item::reset() {
    _toRemove = false;
    _canDrop = true;
    _canExplode = true;
    _dropping = false;
    _speed = {};
    highlight(false);
}

void Item::cancelAutoHide() {
    if (_autoHideTimeout != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_autoHideTimeout);
        }
        _autoHideTimeout = 0;
    }
}

void Item::highlight(bool on, bool autoHide, int colour) {
    // Comes first so that an older timeout can't hide a highlight switched on after it.
    cancelAutoHide();
    if (_hlR == nullptr) {
        return;
    }
    if (!on) {
        _hlR->setVisible(false);
        _hlG->setVisible(false);
        return;
    }
    if (colour == 1) {
        _hlR->setVisible(true);
        _hlG->setVisible(false);
    } else if (colour == 2) {
        _hlG->setVisible(true);
        _hlR->setVisible(false);
    }
    eng::Host* host = currentHostIfAny();
    if (autoHide && host != nullptr) {
        _autoHideTimeout = host->setTimeout(HIGHLIGHT_MS, [this] {
            // The timeout has fired, so its id is forgotten before a later cancel could use it.
            _autoHideTimeout = 0;
            _hlR->setVisible(false);
            _hlG->setVisible(false);
        });
    }
}

// Upper and side cells off the grid give -1, but lower ids aren't checked against the table's end,
// so callers must. Cell 23 (row 3, column 0) gives 15, 16, -1, 24, 30, 31.
std::array<int32_t, 6> Item::getNeighbourIds() const {
    const bool odd = _row % 2 == 1;
    const int32_t width = odd ? WIDE_ROW - 1 : WIDE_ROW;
    std::array<int32_t, 6> ids{};
    ids[0] = _row > 0 && (odd || _col > 0) ? _posId - 8 : -1;
    ids[1] = _row > 0 && (odd || _col < 7) ? _posId - 7 : -1;
    ids[2] = _col > 0 ? _posId - 1 : -1;
    ids[3] = _col < width - 1 ? _posId + 1 : -1;
    ids[4] = odd || _col > 0 ? _posId + 7 : -1;
    ids[5] = odd || _col < 7 ? _posId + 8 : -1;
    return ids;
}

void Item::getSpecialPatterIds(int32_t pairs, int32_t offset, std::vector<int32_t>& out) const {
    out.clear();
    if (_kind < BOMB_A) {
        return;
    }
    const bool odd = _row % 2 == 1;
    // Takes a zigzag column through all pairs: the cells in the bomb's own column position plus
    // those half a cell beside it. For cell 23 the first pair gives 0, 8 and 1. These ids count
    // from the first pair and ignore offset.
    if (_kind >= BOMB_B && _kind < BOMB_C) {
        for (int32_t k = 0; k < pairs; ++k) {
            const int32_t base = ROW_PAIR * k + _col;
            addOnce(out, base);
            if (_col < 7) {
                addOnce(out, base + 8);
            }
            if (!odd && _col > 0) {
                addOnce(out, base + 7);
            }
            if (odd) {
                addOnce(out, base + 1);
            }
        }
    } else if (_kind >= BOMB_C) {
        // The bomb's whole row: cell 23 gives 23 to 29.
        const int32_t first = _posId - offset - _col;
        const int32_t width = odd ? WIDE_ROW - 1 : WIDE_ROW;
        for (int32_t id = first; id < first + width; ++id) {
            addOnce(out, id);
        }
    }
    addOnce(out, _posId - offset);
    for (int32_t id : getNeighbourIds()) {
        // Also drops the -1 entries. Ids beyond the table remain and are filtered in getSpecials.
        if (id - offset >= 0) {
            addOnce(out, id - offset);
        }
    }
}

std::vector<int32_t> Item::getSpecialPatterIds(int32_t pairs, int32_t offset) const {
    std::vector<int32_t> out;
    getSpecialPatterIds(pairs, offset, out);
    return out;
}

// Rounds up, so a part-filled pair counts: 16 cells span 2 pairs, none span 0.
int32_t Item::rowPairsOf(size_t cells) {
    return int32_t((cells + ROW_PAIR - 1) / ROW_PAIR);
}

size_t Item::mostPatternIds(int32_t pairs) {
    // A negative count is taken as zero, which keeps the cast from wrapping.
    return size_t(3 * std::max(pairs, 0) + 7);
}

// Skips ids outside the table and empty cells. The bomb itself is in the result when it stands in
// the table.
void Item::getSpecials(const std::vector<Item*>& items, std::vector<int32_t>& ids,
                       std::vector<Item*>& out) const {
    out.clear();
    const int32_t size = int32_t(items.size());
    getSpecialPatterIds(rowPairsOf(items.size()), 0, ids);
    for (int32_t id : ids) {
        if (id >= 0 && id < size && items[size_t(id)] != nullptr) {
            out.push_back(items[size_t(id)]);
        }
    }
}

void Item::drop() {
    if (!_canDrop) {
        return;
    }
    // Stays set after the fall has ended, until reset.
    _toRemove = true;
    // The drift only shows: it comes from the effects stream, never shifting the next wall.
    const double sign = eng::effectUniform() > 0.5 ? 1 : -1;
    _speed.x = float(sign * (5 + 10 * eng::effectUniform()));
    // Upwards first: with 5 added per step the item rises 75 in five steps and is back at its
    // starting height after eleven.
    _speed.y = -25;
    _dropping = true;
}

void Item::forwardAnimation() {
    if (!_dropping) {
        return;
    }
    setPosition(x() + _speed.x, y() + _speed.y);
    _speed.y += 5;
    // The limit applies to the height in the parent's surroundings, so a shifted wall container
    // still ends falls at the same level.
    const float parentY = parent() ? parent()->y() : 0;
    if (y() + parentY > FALL_END_Y) {
        _dropping = false;
    }
}
