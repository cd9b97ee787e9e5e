#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "game/CrystalAnimation.h"
#include "game/IAnimatableElement.h"
#include "game/Item.h"
#include "game/ThrowProbe.h"
#include "subgameslogic/BaseSublevelLogic.h"

class GameModel;

// The wall of items hanging from the mine ceiling: lays out a mission's pattern with values,
// finds what the pickaxe can hit, shatters, blasts and drops items, moves the ceiling as the
// wall shrinks, and applies streak rewards and penalties.
class Crystals : public eng::DisplayObjectContainer, public IAnimatableElement {
  public:
    static constexpr int32_t ITEMS_IN_FIRST_ROW = 8;
    // Blasts show over the first BLAST_PAIRS row pairs below the ceiling, one slot a cell.
    static constexpr int32_t BLAST_PAIRS = 5;
    static constexpr int32_t BLAST_SLOTS = 75;
    static constexpr float WIDTH = 321;
    static constexpr float HEIGHT = 287;
    static constexpr float CEILING_SPEED = 10;
    static constexpr size_t ROUTE_LIMIT = 6;
    static constexpr size_t OBSTACLE_CANDIDATES = 21;
    static constexpr int CONVERSION_PICKS = 101;

    Crystals();

    void init();
    void startMission();

    ValueSet& possibleValues() { return _possibleValues; }
    const std::vector<const ValueData*>& availableValues() const { return _availableValues; }
    const std::vector<Item*>& shootableCrystals() const { return _shootableCrystals; }
    // For each shootable crystal, a direction (radians) that reaches it; with a throw probe
    // the first one of the sweep whose throw touches it, else the line that found it.
    const std::vector<float>& shootableAngles() const { return _shootableAngles; }
    const std::vector<Item*>& items() const { return _items; }

    // The field's vertical offset (0 or negative).
    float offset() const { return _itemsHold->y(); }
    float ceilTarget() const { return _ceilTarget; }
    // The first cell whose row lies below the ceiling.
    int32_t firstVisibleCell() const;
    // An item's centre in the field's coordinates.
    eng::Point fieldPosition(const Item& item) const;

    // With a probe the sweep asks it what each direction's throw touches first; without one
    // (the field alone) it follows straight and mirrored lines.
    void setThrowProbe(ThrowProbe* probe) { _probe = probe; }
    const ValueList& getShootableValues(float x, float y, float radius);
    std::vector<Item*>& getItemsOnRoute(float x, float y, float vx, float vy, float radius,
                                        std::vector<Item*>& out);
    static float getAlignRotationRad(float x, float y, float ox = 0, float oy = 0);

    void explodeItem(const std::vector<Item*>& items, bool withSameKind = false);
    void convertRandomCrystalTo(int32_t mark);
    void addRandomObstacle(int32_t mark);

    // Adds an item with that cell code (0 adds nothing).
    void addItem(int32_t code, int32_t id);
    void removeItem(Item* item);
    void animateCeiling();

    void forwardAnimation() override;
    bool isAnimationCompleted() override;
    void resetAnimation() override {}

    // What shows the breaking and blast animations (tests and screenshots).
    const eng::DisplayObjectContainer& animHold() const { return *_animHold; }
    const eng::DisplayObjectContainer& explossionsHold() const { return *_explossionsHold; }

  private:
    enum class Running { Breaking, Blast, Falling };
    struct Entry {
        Running type;
        IAnimatableElement* element;
        int32_t slot;
    };

    void itemsOnRouteAngle(float x, float y, float angle, float radius, std::vector<Item*>& out);
    void sweepLines(float x, float y, float radius);
    void sweepThrows(int32_t directions, double first, double step);
    void addShootable(Item* item, float angle);
    bool inSight(const Item& item) const { return item.y() + offset() > 0; }
    Item* nearestOf(const std::vector<Item*>& candidates, float x, float y) const;
    bool listed(const std::vector<Item*>& list, const Item* item) const;
    void collectSameKind(Item* from);
    void collectAttached(Item* from);
    Item* itemAt(int32_t id) const;
    bool isFreeCell(int32_t id) const;
    void explodeBombs();
    void dropFloatingItems();
    void reserveWorkLists();
    void takeOff(const Entry& entry);
    void trimTable();
    // Where the ceiling goes for a wall whose items span rows highest to lowest.
    float ceilingTargetFor(int32_t highest, int32_t lowest) const;

    GameModel* _gameModel = nullptr;
    ValueSet _possibleValues;
    bool _animatingCeil = false;
    float _ceilTarget = 0;
    std::vector<Item*> _items;
    std::vector<std::unique_ptr<Item>> _itemPool;
    eng::DisplayObjectContainer* _itemsHold = nullptr;
    eng::DisplayObjectContainer* _animHold = nullptr;
    std::vector<Item*> _attachedItems;
    std::vector<Item*> _bombs;
    std::vector<const ValueData*> _availableValues;
    std::vector<Entry> _animations;
    ValueList _shootableValues;
    std::vector<Item*> _shootableCrystals;
    std::vector<float> _shootableAngles;
    ThrowProbe* _probe = nullptr;
    eng::DisplayObjectContainer* _explossionsHold = nullptr;
    std::vector<CrystalAnimation*> _explossions;
    // Blasts not on display are kept here; the blast container owns the others.
    std::vector<std::unique_ptr<CrystalAnimation>> _idleExplossions;

    // Work lists, kept to avoid allocating during play.
    std::vector<Item*> _candidates;
    std::vector<Item*> _victims;
    std::vector<int32_t> _slots;
    std::vector<int32_t> _ids;
    std::vector<int32_t> _freeIds;
};
