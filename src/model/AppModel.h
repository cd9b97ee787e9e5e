#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <type_traits>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "mvc/BaseModel.h"
#include "subgameslogic/SubGame.h"
#include "subgameslogic/SubGameGroup.h"

class AppLayer;  // a layer controller (controller/AppLayer.h): the model only points at them
class PlayerModel;

// The application status, the four layer controllers and the registry of the topics.
// Announces "status".
class AppModel : public BaseModel {
  public:
    static constexpr int32_t SUB_GAME_MENU = 1;
    static constexpr int32_t PLAYER_MENU = 2;
    static constexpr int32_t MISSION_MENU = 3;
    static constexpr int32_t GAME = 4;
    static constexpr int32_t INACTIVE = 5;

    // The four layers, in the order the start-up initialises them.
    enum class Layer { UiScreens = 0, UiButtons = 1, Game = 2, Dialogs = 3 };

    // One entry of the registry: a topic or a named group of topics.
    struct Entry {
        std::unique_ptr<SubGame> subGame;
        std::unique_ptr<SubGameGroup> group;
    };

    // A topic's generator, made once at registration.
    using LogicFactory = std::function<std::unique_ptr<BaseSublevelLogic>()>;

    static AppModel& model();

    // Replaces a topic's own generator of the current run at the next registration (tests try
    // screens with made-up objectives); reset() forgets the replacements.
    static void setLogicFactory(int32_t topicId, LogicFactory factory);

    // The objective ids a topic offers (its generator's, or its stand-in's); none when no topic
    // has the id. Stored records are checked against these, so a hand-edited id is dropped.
    static std::optional<std::set<int32_t>> objectiveIdsOf(int32_t topicId);

    // Registers the topics in id order, then opens the player store. Once.
    void init();

    int32_t appStatus() const { return _appStatus; }
    // Stores and announces a new status (the same status announces nothing); every status but
    // INACTIVE is also kept as lastStatus.
    void setAppStatus(int32_t status);
    // Stores and announces the status even when it is the current one; lastStatus unchanged.
    void forceStatus(int32_t status);
    int32_t lastStatus() const { return _lastStatus; }

    // Installs a layer controller: the model owns its display node until the root view takes it
    // into its holder (takeLayerNode). Replaces an earlier one.
    template <class C>
    C* setLayer(Layer which, std::unique_ptr<C> controller) {
        static_assert(std::is_base_of_v<eng::DisplayObject, C> && std::is_base_of_v<AppLayer, C>);
        C* raw = controller.get();
        Slot& slot = _layers[size_t(which)];
        slot.controller = raw;
        slot.node = std::move(controller);
        return raw;
    }
    AppLayer* layer(Layer which) const { return _layers[size_t(which)].controller; }
    AppLayer* uiScreens() const { return layer(Layer::UiScreens); }
    AppLayer* uiButtons() const { return layer(Layer::UiButtons); }
    AppLayer* game() const { return layer(Layer::Game); }
    AppLayer* dialogs() const { return layer(Layer::Dialogs); }
    // The layer's display node, handed over once (null when absent or already taken).
    std::unique_ptr<eng::DisplayObject> takeLayerNode(Layer which);

    const std::vector<Entry>& subGames() const { return _subGames; }
    // Adds an entry (the registry of this build has no group; tests add some).
    void addEntry(Entry entry) { _subGames.push_back(std::move(entry)); }
    SubGame* getSubgameById(int32_t id) const;

    // Back to the state before init, layers removed; for tests.
    void reset();

  private:
    friend class ModelRun;  // makes the one of each run
    explicit AppModel(PlayerModel& players) : _players(players) {}

    struct Slot {
        std::unique_ptr<eng::DisplayObject> node;
        AppLayer* controller = nullptr;
    };

    int32_t _appStatus = 0;
    int32_t _lastStatus = 0;
    PlayerModel& _players;
    PlayerModel* _playerModel = nullptr;
    std::array<Slot, 4> _layers;
    std::vector<Entry> _subGames;
    bool _initialised = false;
    // Generators that replace a topic's own one at the next init (tests use stand-ins).
    std::map<int32_t, LogicFactory> _overrides;
};
