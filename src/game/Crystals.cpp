/*
 * Keeps a mission's items in a table indexed by cell id, with null for an empty cell, while the
 * item container owns the same items for display and a pool takes those removed. A hit gathers a
 * group, lets bombs widen it, removes it, then drops what nothing holds up any more. The effects
 * become entries in a running list; when the last one ends, the table is trimmed and the ceiling
 * gets a new target. init has to come first and startMission before any throw or question.
 */
#include "game/Crystals.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "game/CrystalTextures.h"
#include "game/PlayEnvironment.h"
#include "model/GameModel.h"
#include "util/RandomHelpers.h"

namespace {

constexpr float CELL_H = float(Item::RADIUS);
// The sweep: 28 directions from -0.85 pi to -0.175 pi, and the finer 140 over the same span.
constexpr int32_t SWEEP_DIRECTIONS = 28;
// Directions are multiples of pi with y growing downwards, so -0.5 is straight up. The coarse
// sweep ends at -0.85 + 27 * 0.025 = -0.175.
constexpr double SWEEP_FIRST = -0.85;
constexpr double SWEEP_STEP = 0.025;
constexpr int32_t FINE_DIRECTIONS = 140;
constexpr double FINE_STEP = 0.005;

// Passes ownership on under the concrete type. The cast is unchecked, so the caller must know what
// the node really is.
template <class T>
std::unique_ptr<T> ownedAs(std::unique_ptr<eng::DisplayObject> node) {
    return std::unique_ptr<T>(static_cast<T*>(node.release()));
}

}  // namespace

Crystals::Crystals() = default;

void Crystals::init() {
    if (_itemsHold != nullptr) {
        return;
    }
    _gameModel = &GameModel::model();
    _itemsHold = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _animHold = addChild(std::make_unique<eng::DisplayObjectContainer>());
    _explossionsHold = addChild(std::make_unique<eng::DisplayObjectContainer>());
    setTouchable(false);
    setClipRect(eng::Rect{0, 0, WIDTH, HEIGHT});
    _explossionsHold->reserveChildren(BLAST_SLOTS);
    _slots.reserve(BLAST_SLOTS);

    const eng::TextureAtlas* atlas = PlayEnvironment::instance().explossionAtlas.get();
    // A slot's blast is placed once over its cell and used again later. _explossions keeps a plain
    // pointer by slot number, while the owning pointer moves between _idleExplossions and the
    // blast container.
    for (int32_t slot = 0; slot < BLAST_SLOTS; ++slot) {
        std::unique_ptr<CrystalAnimation> blast =
            CrystalTextures::instance().getCrystalAnimation("explossion", atlas);
        const eng::Point centre = Item::cellPosition(Item::rowOf(slot), Item::colOf(slot));
        blast->setPosition(centre.x + 2 - blast->width() / 2, centre.y + 2 - blast->height() / 2);
        _explossions.push_back(blast.get());
        _idleExplossions.push_back(std::move(blast));
    }
}

// A pair of rows holds 15 cells, 8 and then 7, so an odd row starts 8 cells after its pair does.
// With the wall moved up by 3 * RADIUS, k is 3 and the result is 15 * 1 + 8 = 23.
int32_t Crystals::firstVisibleCell() const {
    const int32_t k = int32_t(std::floor(-offset() / CELL_H));
    return k % 2 == 0 ? 15 * k / 2 : 15 * (k / 2) + 8;
}

eng::Point Crystals::fieldPosition(const Item& item) const {
    return {item.x(), item.y() + offset()};
}

void Crystals::startMission() {
    while (_itemsHold->numChildren() > 0) {
        auto item = ownedAs<Item>(_itemsHold->removeChildAt(_itemsHold->numChildren() - 1));
        item->reset();
        _itemPool.push_back(std::move(item));
    }
    _items.clear();
    _availableValues.clear();
    _itemsHold->setY(0);
    for (const Entry& entry : _animations) {
        // Falling items went to the pool with the others above, so just the breaking and blast
        // animations still have to be handed back.
        if (entry.type != Running::Falling) {
            takeOff(entry);
        }
    }
    _animations.clear();
    _animatingCeil = false;
    _ceilTarget = 0;

    const std::vector<int32_t>& pattern = _gameModel->pattern();
    for (size_t id = 0; id < pattern.size(); ++id) {
        addItem(pattern[id], int32_t(id));
    }
    Item::preparePictures();
    reserveWorkLists();
    animateCeiling();
}

// Each work list holds an item (or a running animation of one) at most once, so room for
// the whole wall, made as the mission starts, means no throw grows them.
void Crystals::reserveWorkLists() {
    const size_t cells = _items.size();
    const size_t itemsMade = _itemPool.size() + size_t(_itemsHold->numChildren());
    _itemPool.reserve(itemsMade);
    _attachedItems.reserve(cells);
    _bombs.reserve(cells);
    _victims.reserve(cells);
    _animations.reserve(cells + BLAST_SLOTS);
    _animHold->reserveChildren(cells);
    _ids.reserve(Item::mostPatternIds(std::max(Item::rowPairsOf(cells), BLAST_PAIRS)));
}

// The cell must be empty, because its table entry is overwritten unseen. The reset comes before
// the setters so that it cannot undo them.
void Crystals::addItem(int32_t code, int32_t id) {
    if (code == 0 || id < 0) {
        return;
    }
    std::unique_ptr<Item> item;
    if (!_itemPool.empty()) {
        item = std::move(_itemPool.back());
        _itemPool.pop_back();
    } else {
        item = std::make_unique<Item>();
    }
    item->reset();
    item->setKind(code);
    item->setPosId(id);
    if (item->hasValidValue()) {
        // Values are drawn with repeats, and _availableValues gets one entry per crystal, so a
        // value may stand there several times. A negative index leaves the crystal without a
        // value.
        const int32_t index = randomIndex(_possibleValues.size());
        const ValueData* value = index >= 0 ? _possibleValues[size_t(index)].get() : nullptr;
        item->setValue(value);
        if (value != nullptr) {
            _availableValues.push_back(value);
        }
    } else {
        item->setValue(nullptr);
    }
    if (_items.size() < size_t(id) + 1) {
        _items.resize(size_t(id) + 1, nullptr);
    }
    _items[size_t(id)] = item.get();
    item->setRow(Item::rowOf(id));
    item->setCol(Item::colOf(id));
    const eng::Point p = Item::cellPosition(item->row(), item->col());
    item->setPosition(p.x, p.y);
    _itemsHold->addChild(std::move(item));
}

// Cell and value are read before reset. The item goes to the pool instead of being destroyed, so
// pointers to it in the work lists stay valid while an explosion is carried out.
void Crystals::removeItem(Item* item) {
    if (item == nullptr) {
        return;
    }
    const size_t id = size_t(item->posId());
    if (id < _items.size() && _items[id] == item) {
        _items[id] = nullptr;
    }
    if (item->hasValidValue()) {
        // One entry goes, not all equal ones, since other crystals may carry the same value.
        auto found = std::find(_availableValues.begin(), _availableValues.end(), item->value());
        if (found != _availableValues.end()) {
            _availableValues.erase(found);
        }
    }
    if (item->parent() == _itemsHold) {
        auto owned = ownedAs<Item>(item->removeFromParent());
        owned->reset();
        _itemPool.push_back(std::move(owned));
    }
}

Item* Crystals::itemAt(int32_t id) const {
    if (id < 0 || size_t(id) >= _items.size()) {
        return nullptr;
    }
    return _items[size_t(id)];
}

// Ids past the end of the table count as free, which lets an obstacle extend the wall downwards;
// negative ids do not.
bool Crystals::isFreeCell(int32_t id) const {
    return id >= 0 && itemAt(id) == nullptr;
}

bool Crystals::listed(const std::vector<Item*>& list, const Item* item) const {
    return std::find(list.begin(), list.end(), item) != list.end();
}

float Crystals::getAlignRotationRad(float x, float y, float ox, float oy) {
    return std::atan2(y - oy, x - ox);
}

// Lists the items whose centre is within reach of the line through (x, y), measured across it. At
// -pi / 2 the sine is -1 and the cosine about 0, so that distance is the horizontal gap p.x - x.
void Crystals::itemsOnRouteAngle(float x, float y, float angle, float radius,
                                 std::vector<Item*>& out) {
    out.clear();
    const float s = std::sin(angle);
    const float c = std::cos(angle);
    const float reach = radius + float(Item::RADIUS);
    // Runs from the highest id down, so the items lowest on the wall are the ones kept when
    // ROUTE_LIMIT stops the scan.
    for (size_t i = _items.size(); i-- > 0;) {
        Item* item = _items[i];
        if (item == nullptr) {
            continue;
        }
        const eng::Point p = fieldPosition(*item);
        const float across = -(p.x - x) * s + (p.y - y) * c;
        if (std::fabs(across) < reach) {
            out.push_back(item);
            if (out.size() >= ROUTE_LIMIT) {
                return;
            }
        }
    }
}

std::vector<Item*>& Crystals::getItemsOnRoute(float x, float y, float vx, float vy, float radius,
                                              std::vector<Item*>& out) {
    itemsOnRouteAngle(x, y, getAlignRotationRad(vx, vy), radius, out);
    return out;
}

Item* Crystals::nearestOf(const std::vector<Item*>& candidates, float x, float y) const {
    Item* best = nullptr;
    float bestDistance = 0;
    for (Item* item : candidates) {
        const eng::Point p = fieldPosition(*item);
        const float d = std::hypot(p.x - x, p.y - y);
        if (best == nullptr || d < bestDistance) {
            best = item;
            bestDistance = d;
        }
    }
    return best;
}

// A crystal is recorded with the first angle that finds it. Crystals and angles are pushed
// together because their indexes must match. One without a value is listed but adds nothing to ask
// about.
void Crystals::addShootable(Item* item, float angle) {
    if (item == nullptr || !inSight(*item) || !item->hasValidValue() ||
        listed(_shootableCrystals, item)) {
        return;
    }
    _shootableCrystals.push_back(item);
    _shootableAngles.push_back(angle);
    const ValueData* value = item->value();
    if (value == nullptr) {
        return;
    }
    SubGame* topic = _gameModel ? _gameModel->subGame() : nullptr;
    const bool known = topic ? topic->isInValueVector(_shootableValues, *value)
                             : std::find(_shootableValues.begin(), _shootableValues.end(), value) !=
                                   _shootableValues.end();
    if (!known) {
        _shootableValues.push_back(value);
    }
}

void Crystals::sweepLines(float x, float y, float radius) {
    for (int32_t i = 0; i < SWEEP_DIRECTIONS; ++i) {
        const float theta = float((SWEEP_FIRST + SWEEP_STEP * i) * std::numbers::pi);
        itemsOnRouteAngle(x, y, theta, radius, _candidates);
        // With nothing on the straight line, it is mirrored at the side wall. The line y = m * x +
        // c meets the left wall at height c and the right one at m * WIDTH + c. Going left at
        // -0.75 pi, the mirrored angle is 1.75 pi, the same direction as -0.25 pi.
        if (_candidates.empty()) {
            const float m = std::tan(theta);
            const float c = y - m * x;
            if (std::cos(theta) < 0) {
                itemsOnRouteAngle(0, c, float(std::numbers::pi) - theta, radius, _candidates);
            } else {
                itemsOnRouteAngle(WIDTH, m * WIDTH + c, float(-std::numbers::pi) - theta, radius,
                                  _candidates);
            }
        }
        addShootable(nearestOf(_candidates, x, y), theta);
    }
}

// The probe may refill its list on the next call, so the contacts are used up before another
// direction is tried.
void Crystals::sweepThrows(int32_t directions, double first, double step) {
    for (int32_t i = 0; i < directions; ++i) {
        const float theta = float((first + step * i) * std::numbers::pi);
        // Every crystal the pickaxe touches at its first contact is hit, and shatters when it
        // answers.
        for (Item* item : _probe->firstContact(theta)) {
            addShootable(item, theta);
        }
    }
}

const ValueList& Crystals::getShootableValues(float x, float y, float radius) {
    _shootableValues.clear();
    _shootableCrystals.clear();
    _shootableAngles.clear();
    if (_probe == nullptr) {
        sweepLines(x, y, radius);
    } else {
        // The straight lines of the field's geometry miss what the pickaxe's shape and its
        // bounces really meet (a lane wider than the contact, bounces a radius off the walls),
        // and a question about a crystal no throw can reach cannot be answered. So the sweep's
        // directions are thrown for real; when none of them reaches a crystal, finer ones are.
        sweepThrows(SWEEP_DIRECTIONS, SWEEP_FIRST, SWEEP_STEP);
        if (_shootableValues.empty()) {
            sweepThrows(FINE_DIRECTIONS, SWEEP_FIRST, FINE_STEP);
        }
    }
    // No direction reaches a crystal: every crystal in sight counts, so that the question is
    // about one the pupil can see; only with none in sight do the hidden ones count.
    for (const bool inSightOnly : {true, false}) {
        // The pass for hidden crystals adds something only if the first found none. Values are
        // pushed per crystal here, without addShootable's duplicate check, and the angle is the
        // direct line to the crystal.
        if (!_shootableValues.empty()) {
            break;
        }
        for (Item* item : _items) {
            if (item != nullptr && item->hasValidValue() && item->value() != nullptr &&
                (!inSightOnly || inSight(*item))) {
                const eng::Point p = fieldPosition(*item);
                _shootableValues.push_back(item->value());
                _shootableCrystals.push_back(item);
                _shootableAngles.push_back(getAlignRotationRad(p.x, p.y, x, y));
            }
        }
    }
    return _shootableValues;
}

// Flood fill through neighbours of one kind. _attachedItems is both the result and the visited
// mark that ends the recursion, and the caller lists the starting item itself.
void Crystals::collectSameKind(Item* from) {
    for (int32_t id : from->getNeighbourIds()) {
        Item* next = itemAt(id);
        if (next != nullptr && next->kind() == from->kind() && !listed(_attachedItems, next)) {
            _attachedItems.push_back(next);
            collectSameKind(next);
        }
    }
}

void Crystals::collectAttached(Item* from) {
    for (int32_t id : from->getNeighbourIds()) {
        Item* next = itemAt(id);
        if (next != nullptr && !listed(_attachedItems, next)) {
            _attachedItems.push_back(next);
            collectAttached(next);
        }
    }
}

// The whole set is gathered in _attachedItems before anything is removed, because the searches go
// through the table and would stop at cells already emptied.
void Crystals::explodeItem(const std::vector<Item*>& hit, bool withSameKind) {
    _bombs.clear();
    _attachedItems.clear();
    for (Item* item : hit) {
        if (item == nullptr) {
            continue;
        }
        if (!listed(_attachedItems, item)) {
            _attachedItems.push_back(item);
        }
        if (withSameKind) {
            collectSameKind(item);
        }
    }
    explodeBombs();

    bool bombWent = false;
    bool crystalBroke = false;
    CrystalTextures& textures = CrystalTextures::instance();
    for (Item* item : _attachedItems) {
        if (item->isBomb()) {
            bombWent = true;
        } else if (item->hasValidValue()) {
            std::unique_ptr<CrystalAnimation> breaking =
                textures.getCrystalAnimation(item->explodeAnimName());
            // Position and animation name have to be read before removeItem resets the item.
            const eng::Point p = fieldPosition(*item);
            breaking->setPosition(p.x - breaking->width() / 2, p.y - breaking->height() / 2);
            breaking->setCurrentFrame(0);
            CrystalAnimation* shown = _animHold->addChild(std::move(breaking));
            _animations.push_back({Running::Breaking, shown, -1});
            crystalBroke = true;
        }
        removeItem(item);
        _gameModel->addScore(100);
    }
    if (bombWent) {
        PlayEnvironment::instance().playSound(PlayEnvironment::Sound::EXPLODE);
    } else if (crystalBroke) {
        PlayEnvironment::instance().playSound(PlayEnvironment::Sound::CRASH);
    }
    // Has to follow the loop above: it reuses _attachedItems and looks for support in a table
    // without the removed items.
    dropFloatingItems();
}

void Crystals::explodeBombs() {
    const int32_t first = firstVisibleCell();
    _slots.clear();
    // Indexed because the list grows inside the loop: a bomb caught in another's blast is appended
    // and gets its own turn. _bombs keeps one from going off twice.
    for (size_t i = 0; i < _attachedItems.size(); ++i) {
        Item* bomb = _attachedItems[i];
        if (!bomb->isBomb() || listed(_bombs, bomb)) {
            continue;
        }
        bomb->getSpecialPatterIds(BLAST_PAIRS, first, _ids);
        for (int32_t slot : _ids) {
            if (slot >= 0 && slot < BLAST_SLOTS &&
                std::find(_slots.begin(), _slots.end(), slot) == _slots.end()) {
                _slots.push_back(slot);
            }
        }
        bomb->getSpecials(_items, _ids, _victims);
        for (Item* victim : _victims) {
            if (!listed(_attachedItems, victim) && victim->canExplode()) {
                _attachedItems.push_back(victim);
            }
        }
        _bombs.push_back(bomb);
    }
    for (int32_t slot : _slots) {
        CrystalAnimation* blast = _explossions[size_t(slot)];
        blast->setCurrentFrame(0);
        // An idle blast goes on display with a new entry. One still showing already has its entry,
        // so rewinding it to frame 0 is enough.
        if (_idleExplossions[size_t(slot)]) {
            _explossionsHold->addChild(std::move(_idleExplossions[size_t(slot)]));
            _animations.push_back({Running::Blast, blast, slot});
        }
    }
}

// Support starts from the first row and from items that cannot drop, and spreads through
// neighbours; whatever it does not reach falls.
void Crystals::dropFloatingItems() {
    if (_items.size() < size_t(ITEMS_IN_FIRST_ROW)) {
        return;
    }
    _attachedItems.clear();
    for (int32_t id = 0; id < ITEMS_IN_FIRST_ROW; ++id) {
        if (Item* item = itemAt(id)) {
            _attachedItems.push_back(item);
        }
    }
    for (Item* item : _items) {
        if (item != nullptr && !item->canDrop() && !listed(_attachedItems, item)) {
            _attachedItems.push_back(item);
        }
    }
    // Only the anchors need a fill, as items appended by a fill are expanded already. The count is
    // taken before the list grows.
    const size_t anchors = _attachedItems.size();
    for (size_t i = 0; i < anchors; ++i) {
        collectAttached(_attachedItems[i]);
    }
    for (Item* item : _items) {
        // A falling item can stay in the table until its animation ends; isDropping keeps it from
        // a second entry and another 100 points.
        if (item == nullptr || item->isDropping() || listed(_attachedItems, item)) {
            continue;
        }
        item->drop();
        _animations.push_back({Running::Falling, item, -1});
        _gameModel->addScore(100);
    }
}

void Crystals::takeOff(const Entry& entry) {
    switch (entry.type) {
        case Running::Falling: {
            Item* item = static_cast<Item*>(entry.element);
            if (item->toRemove()) {
                removeItem(item);
            }
            break;
        }
        case Running::Breaking: {
            auto* animation = static_cast<CrystalAnimation*>(entry.element);
            CrystalTextures::instance().returnCrystalAnimation(
                ownedAs<CrystalAnimation>(animation->removeFromParent()));
            break;
        }
        case Running::Blast: {
            auto* blast = static_cast<CrystalAnimation*>(entry.element);
            if (blast->parent() == _explossionsHold) {
                _idleExplossions[size_t(entry.slot)] =
                    ownedAs<CrystalAnimation>(blast->removeFromParent());
            }
            break;
        }
    }
}

void Crystals::trimTable() {
    while (!_items.empty() && _items.back() == nullptr) {
        _items.pop_back();
    }
}

void Crystals::forwardAnimation() {
    for (size_t i = _animations.size(); i-- > 0;) {
        // Copied, since erase would invalidate a reference. The loop runs backwards so that
        // erasing does not shift entries still to be visited.
        const Entry entry = _animations[i];
        if (entry.element->isAnimationCompleted()) {
            _animations.erase(_animations.begin() + std::ptrdiff_t(i));
            takeOff(entry);
            if (_animations.empty()) {
                trimTable();
                animateCeiling();
            }
        } else {
            entry.element->forwardAnimation();
        }
    }
    if (_animatingCeil) {
        const float now = offset();
        // The last step lands exactly on the target instead of passing it: from -35 to -8 the
        // offset goes -25, -15, -8.
        if (std::fabs(now - _ceilTarget) < CEILING_SPEED) {
            _itemsHold->setY(_ceilTarget);
            _animatingCeil = false;
        } else {
            _itemsHold->setY(now + (_ceilTarget > now ? CEILING_SPEED : -CEILING_SPEED));
        }
    }
}

bool Crystals::isAnimationCompleted() {
    return !_animatingCeil && _animations.empty();
}

// The offset stays while the wall's lower edge, offset plus h, is between 6 and 10 RADIUS.
// Otherwise the edge goes to 8 RADIUS if h holds an even number of whole RADIUS, else to 7: a wall
// of 12.5 moves to -4.5, one of 13.5 to -6.5. The cap at 0 keeps a short wall from hanging away
// from the ceiling.
float Crystals::ceilingTargetFor(int32_t highest, int32_t lowest) const {
    const float now = offset();
    const float h = highest < 0 ? 0 : float((lowest - highest) * Item::RADIUS + 22);
    const float bottom = now + h;
    if (bottom <= 10 * Item::RADIUS && bottom >= 6 * Item::RADIUS) {
        return now;
    }
    const int32_t n = int32_t(std::floor(h / CELL_H));
    const float target = n % 2 == 0 ? 8 * Item::RADIUS - h : 7 * Item::RADIUS - h;
    return std::min(target, 0.0f);
}

void Crystals::animateCeiling() {
    int32_t highest = -1;
    int32_t lowest = -1;
    int32_t lowestCrystal = -1;
    for (Item* item : _items) {
        if (item == nullptr) {
            continue;
        }
        if (highest < 0 || item->row() < highest) {
            highest = item->row();
        }
        lowest = std::max(lowest, item->row());
        if (item->hasValidValue()) {
            lowestCrystal = std::max(lowestCrystal, item->row());
        }
    }
    // The wall is placed by its lowest crystal. Obstacles that cannot fall (iron, and whatever
    // hangs from it) may be left far below the crystals; placing the wall by them would keep
    // the crystals above the ceiling, out of sight and out of reach, for the rest of the
    // mission. Obstacles below the lowest crystal hang lower instead.
    const float target = ceilingTargetFor(highest, lowestCrystal >= 0 ? lowestCrystal : lowest);
    _ceilTarget = target;
    // This only sets the goal. forwardAnimation does the moving, so the wall must be in the game's
    // running list.
    if (target != offset()) {
        _animatingCeil = true;
    }
}

void Crystals::convertRandomCrystalTo(int32_t mark) {
    int crystals = 0;
    for (Item* item : _items) {
        if (item != nullptr && item->hasValidValue()) {
            ++crystals;
        }
    }
    // The last crystal is not converted, as that would leave no value to ask about.
    if (crystals < 2) {
        return;
    }
    Item* pick = nullptr;
    // A random cell may be empty or hold an obstacle, so the tries are limited; if none finds a
    // crystal, nothing changes.
    for (int attempt = 0; attempt < CONVERSION_PICKS; ++attempt) {
        const int32_t index = randomIndex(_items.size());
        pick = index >= 0 ? _items[size_t(index)] : nullptr;
        if (pick != nullptr && pick->hasValidValue()) {
            break;
        }
    }
    if (pick == nullptr || !pick->hasValidValue()) {
        return;
    }
    // The value leaves the list now, because removeItem takes it off only while hasValidValue is
    // true. A mark of 2 gives kind 200.
    auto found = std::find(_availableValues.begin(), _availableValues.end(), pick->value());
    if (found != _availableValues.end()) {
        _availableValues.erase(found);
    }
    pick->setKind(mark * 100);
}

// Candidates are items with a free cell beside them, taken from the highest ids, so the obstacle
// appears near the wall's lower end. One item is drawn first, then one of its free cells.
void Crystals::addRandomObstacle(int32_t mark) {
    _candidates.clear();
    for (size_t i = _items.size(); i-- > 0 && _candidates.size() < OBSTACLE_CANDIDATES;) {
        Item* item = _items[i];
        if (item == nullptr) {
            continue;
        }
        for (int32_t id : item->getNeighbourIds()) {
            if (isFreeCell(id)) {
                _candidates.push_back(item);
                break;
            }
        }
    }
    const std::optional<Item*> chosen = randomElement(_candidates);
    if (!chosen) {
        return;
    }
    _freeIds.clear();
    for (int32_t id : (*chosen)->getNeighbourIds()) {
        if (isFreeCell(id)) {
            _freeIds.push_back(id);
        }
    }
    const std::optional<int32_t> cell = randomElement(_freeIds);
    if (cell) {
        addItem(mark, *cell);
    }
}
