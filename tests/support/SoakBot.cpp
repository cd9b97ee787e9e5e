/*
 * Plays the game through its touch controls and records what is still alive after each block.
 * createPlayer has to come first, because it stores the name that backIn taps to load the player
 * again. playBlock then runs the whole path: newSavedGame, chooseObjectives, playMission, sample
 * and backIn, which ends on the saved games where the next block starts. A step that goes wrong
 * sets the error through fail and returns false, and that ends the block. The counters in _figures
 * are also read back: the number of missions decides which one gets a pause.
 */
#include "support/SoakBot.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <fstream>

#include "controller/GameController.h"
#include "controller/UiScreensController.h"
#include "engine/display/Juggler.h"
#include "engine/display/Stage.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "game/CrystalTextures.h"
#include "game/Game.h"
#include "game/Item.h"
#include "model/AppModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/ScreensModel.h"
#include "subgameslogic/BaseSublevelLogic.h"
#include "subgameslogic/SubGame.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "views/dialogs/GameEnd.h"
#include "views/dialogs/SettingsDlg.h"
#include "views/ui/SelectLevel.h"
#include "views/ui/SelectMission.h"
#include "views/ui/SelectSubGameA.h"
#include "views/ui/UiButtons.h"
#include "views/ui/components/MissionButton.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count (its header is not installed with every compiler).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace e2e {

namespace {

const char* const DIFFICULTIES[] = {"easy", "medium", "genius"};
// Above every topic id of the game (thirteen topics, numbered from 1).
constexpr int32_t MAX_TOPIC_ID = 64;

// The cast is dereferenced without a check, so V has to be the real type of the view registered
// under this id.
template <class V>
V& screen(const char* id) {
    return *dynamic_cast<V*>(UiScreensController::instance()->getView(id));
}

std::string current() {
    return ScreensModel::model().currentScreen();
}

// Shown on the stage: the node and every parent visible.
bool onScreen(const eng::DisplayObject& node) {
    for (const eng::DisplayObject* n = &node; n != nullptr; n = n->parent()) {
        if (!n->visible()) {
            return false;
        }
    }
    return true;
}

// Counts the node itself and everything below it, hidden nodes included: a container with two
// leaves gives 3.
int countNodes(const eng::DisplayObject& node) {
    int n = 1;
    if (auto* c = dynamic_cast<const eng::DisplayObjectContainer*>(&node)) {
        for (eng::DisplayObject* child : c->children()) {
            n += countNodes(*child);
        }
    }
    return n;
}

}  // namespace

// The second number in statm is the resident set in pages. With 4096-byte pages the factor is 4,
// so 250 pages give 1000 KB. An unreadable file gives 0.
long SoakBot::currentRssKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

long SoakBot::heapInUseKb() {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's own count: blocks in use, not those it keeps in quarantine.
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    // Large blocks that malloc maps on their own are counted in hblkhd and not in uordblks, so
    // both are needed for the memory in use.
    const struct mallinfo2 info = mallinfo2();
    return long((info.uordblks + info.hblkhd) / 1024);
#endif
}

// Linux reports ru_maxrss in kilobytes. It is the highest value since the process started and does
// not fall when memory is freed.
long SoakBot::peakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Returns false in every case, so a caller can write "step || fail(...)". When a caller fails on
// top of a failed tap, its wider text replaces the tap's, while the pupil's last error stays at
// the end.
bool SoakBot::fail(const std::string& what) {
    error = what + " (on \"" + current() + "\", mission " + std::to_string(_figures.missions) +
            "): " + _pupil.lastError;
    return false;
}

bool SoakBot::tap(const std::string& label) {
    return _pupil.tap(label) || fail("tap \"" + label + "\"");
}

bool SoakBot::createPlayer(const std::string& name) {
    if (!tap("Add Player")) {
        return false;
    }
    _pupil.type(name);
    // The same label is tapped before and after typing. The name is kept only once the model shows
    // it, since backIn later uses it as a button label.
    if (!tap("Add Player") || PlayerModel::model().displayName() != name) {
        return fail("new player " + name);
    }
    _player = name;
    return true;
}

// Starts either on the list of saved games or already on the topics, and ends on the objectives.
// Only the list needs the "Start New Game" tap, and a full list loses its first row before that.
bool SoakBot::newSavedGame(int32_t topic) {
    if (current() == ScreensModel::SELECT_SUB_GAME_A) {
        SelectSubGameA& saved = screen<SelectSubGameA>(ScreensModel::SELECT_SUB_GAME_A);
        if (saved.listedRows() >= SelectSubGameA::MAX_GAMES) {
            // The oldest saved game goes, as the pupil is asked.
            if (!_pupil.tap(*saved.rows()[0]) || !tap("delete Game") || !tap("yes")) {
                return fail("delete a saved game");
            }
            ++_figures.deletedGames;
        }
        if (!tap("Start New Game")) {
            return false;
        }
    }
    if (current() != ScreensModel::SELECT_SUB_GAME_B) {
        return fail("the topics");
    }
    const SubGame* sub = AppModel::model().getSubgameById(topic);
    if (sub == nullptr || !tap(sub->name())) {
        return fail("topic " + std::to_string(topic));
    }
    return current() == ScreensModel::SELECT_LEVEL || fail("the objectives");
}

bool SoakBot::chooseObjectives(int rounds) {
    SelectLevel& levels = screen<SelectLevel>(ScreensModel::SELECT_LEVEL);
    std::vector<DataButton*> shown;
    for (DataButton* b : levels.levelButtons()) {
        if (onScreen(*b)) {
            shown.push_back(b);
        }
    }
    SubGame* topic = GameModel::model().subGame();
    if (shown.empty() || topic == nullptr) {
        return fail("no objectives shown");
    }
    // All of them count, shown or not: an objective the pupil cannot reach is never played.
    const int32_t topicId = topic->id();
    _figures.objectivesOfTopic[topicId] = int(topic->levels().size());
    const size_t n = shown.size();
    // A topic seen for the first time starts at 0. The reference writes back into the map, so the
    // position carries over to the topic's next block.
    size_t& next = _nextObjective[topicId];
    // With 10 objectives, 3 rounds, a minimum of at most 4 and no maximum, the share is (10 + 2) /
    // 3 = 4. The blocks tap 0 to 3, then 4 to 7, then 8, 9, 0 and 1, and leave next at 2.
    if (topic->multiselectLevels()) {
        // The next share in turn, at least as many as the topic asks for.
        size_t share = std::max<size_t>((n + size_t(rounds) - 1) / size_t(std::max(rounds, 1)),
                                        size_t(std::max(topic->minSelect(), 1)));
        if (topic->maxSelect() > 0) {
            share = std::min(share, size_t(topic->maxSelect()));
        }
        // Without this limit a minimum above the number shown would make the index wrap and tap
        // the same button twice in one block.
        share = std::min(share, n);
        for (size_t i = 0; i < share; ++i) {
            if (!_pupil.tap(*shown[(next + i) % n])) {
                return fail("objective");
            }
        }
        next = (next + share) % n;
        if (!_pupil.tap(levels.playButton())) {
            return fail("play");
        }
    } else {
        if (!_pupil.tap(*shown[next])) {
            return fail("objective");
        }
        next = (next + 1) % n;
    }
    // Both branches must arrive here on the difficulty screen. A topic that takes one objective
    // gets there by the objective's own tap, without the play button.
    const auto chosen = PlayerModel::model().getLevels();
    if (!chosen || current() != ScreensModel::SELECT_DIFFICULTY ||
        PlayerModel::model().subGameTypeId() != topicId) {
        return fail("the difficulty");
    }
    // The set keeps each objective once while the counter takes every choice: the same objective
    // in two blocks adds one to the set and two to the count.
    for (int32_t id : *chosen) {
        _figures.objectives.insert({topicId, id});
        ++_figures.objectiveChoices[topicId];
    }
    return true;
}

bool SoakBot::pauseOnce() {
    UiButtons* bar = _pupil.top<UiButtons>();
    if (bar == nullptr || !_pupil.tap(bar->settingsButton())) {
        return fail("settings in play");
    }
    if (GameModel::model().status() != GameModel::PAUSE || !SettingsDlg::instance().isOpen()) {
        return fail("no pause");
    }
    Game* g = _pupil.game();
    // Read only after the pause is confirmed, so an unchanged count after 60 steps shows that the
    // game's loop stood still.
    const int32_t loops = g->loopCount();
    _session.step(60);
    if (g->loopCount() != loops) {
        return fail("the game ran on under the pause");
    }
    if (!tap("close") || GameModel::model().status() != GameModel::CONTINUE) {
        return fail("continue");
    }
    ++_figures.pauses;
    return true;
}

bool SoakBot::playMission(bool win) {
    if (!_pupil.waitForMissionStart()) {
        return fail("the mission did not start");
    }
    // The count does not yet include this mission, so pauses fall on counts 0, 2, 4 and so on. A
    // retry straight after a paused mission finds an odd count and runs without one.
    if (win && _figures.missions % 2 == 0) {
        // A pause after the first throws.
        for (int i = 0; i < 2 && !Pupil::missionEnded(); ++i) {
            if (_session.host().stepUntil([&] { return _pupil.game()->takesTouches(); }, 900)) {
                _pupil.throwRight();
            }
        }
        _session.step(20);
        // The throws may already have ended the mission, and then there is nothing left to pause.
        if (!Pupil::missionEnded() && !pauseOnce()) {
            return false;
        }
    }
    const bool ended = win ? _pupil.playToWin() : _pupil.playToLose();
    if (!ended || !Pupil::missionEnded()) {
        return fail("the mission did not end");
    }
    ++_figures.missions;
    // Any end other than COMPLETE is a loss, also when the mission was played to win. The return
    // value says only that the mission ended and its dialog came up; playBlock reads the status
    // for the result.
    if (GameModel::model().status() == GameModel::COMPLETE) {
        ++_figures.wins;
    } else {
        ++_figures.losses;
    }
    _session.step(30);
    return _pupil.top<GameEnd>() != nullptr || fail("no mission-end dialog");
}

// Leaves for the entry screen and loads the same player again. It must end on the saved games, one
// of the two screens newSavedGame can start from.
bool SoakBot::backIn() {
    UiButtons* bar = _pupil.top<UiButtons>();
    if (bar == nullptr || !_pupil.tap(bar->exitButton()) ||
        current() != ScreensModel::ENTRY_SCREEN) {
        return fail("exit");
    }
    if (!tap("Load Player") || !tap(_player)) {
        return false;
    }
    ++_figures.screenChanges;
    return current() == ScreensModel::SELECT_SUB_GAME_A || fail("saved games");
}

bool SoakBot::playBlock(int block, int rounds) {
    // Block 0 is topic 1 on easy, and block 13 is topic 1 again on medium, as 13 % 3 + 1 = 2.
    // Since 13 and 3 share no divisor, 39 blocks in a row meet each pair of topic and difficulty
    // once.
    const int32_t topic = block % 13 + 1;
    const int difficulty = block % 3 + 1;
    if (!newSavedGame(topic) || !chooseObjectives(rounds) || !tap(DIFFICULTIES[difficulty - 1])) {
        return false;
    }
    if (block % 4 == 0) {
        // Sound off and on again on the start form.
        if (!_pupil.tap(SettingsDlg::instance().sfxSwitch()) ||
            !_pupil.tap(SettingsDlg::instance().sfxSwitch())) {
            return fail("the sound switch");
        }
    }
    if (!tap("Play")) {
        return false;
    }
    // Entered only after "Play" was tapped, so a block that fails on the way here leaves no trace
    // in these two sets.
    _figures.topics.insert(topic);
    _figures.topicDifficulties.insert({topic, difficulty});

    SelectMission& missions = screen<SelectMission>(ScreensModel::SELECT_MISSION);
    if (!_pupil.tap(missions.tiles()[0]->button())) {
        return fail("mission 1");
    }
    // Won (tried again until it is), with a pause in it.
    bool won = false;
    // Three losses are not a failure of the block: won stays false, and the block leaves through
    // "exit" below. Each attempt counts as a mission, and those after the first also as retries.
    for (int attempt = 0; attempt < 3 && !won; ++attempt) {
        if (attempt > 0) {
            ++_figures.retries;
            if (!tap("retry")) {
                return false;
            }
        }
        if (!playMission(true)) {
            return false;
        }
        won = GameModel::model().status() == GameModel::COMPLETE;
    }
    if (won && _pupil.button("next mission") != nullptr) {
        // The next one lost on purpose, tried again and left through the menu button.
        if (!tap("next mission") || !playMission(false)) {
            return false;
        }
        // This retry is left unfinished and does not go through playMission, so it adds to the
        // retries but not to missions, wins or losses.
        ++_figures.retries;
        if (!tap("retry") || !_pupil.waitForMissionStart()) {
            return fail("retry");
        }
        _pupil.throwWrong();
        _session.step(40);
        UiButtons* bar = _pupil.top<UiButtons>();
        if (bar == nullptr || !_pupil.tap(bar->menuButton())) {
            return fail("menu in play");
        }
        ++_figures.screenChanges;
    } else if (!tap("exit")) {
        return false;
    }
    if (current() != ScreensModel::SELECT_MISSION) {
        return fail("back on the missions");
    }
    // The sample is taken before backIn, after the same number of settling steps and on the same
    // screen in every block, so that the samples can be compared with each other.
    _session.step(30);
    sample();
    return backIn();
}

void SoakBot::sample() {
    SoakFigures::Sample s;
    s.missions = _figures.missions;
    s.itemsMade = Item::itemsMade();
    s.animationsMade = CrystalTextures::instance().animationsMade();
    for (const auto& [name, count] : CrystalTextures::instance().poolCounts()) {
        s.pools.emplace(name, SoakFigures::Sample::Pool{count.made, count.out, count.mostOut});
    }
    s.juggled = eng::Juggler::main().size();
    s.nodes = countNodes(_session.host().stage());
    // The host's log of sounds is the test's, not the game's.
    _session.host().forgetSoundLog();
    // Memory is read after the sound log is dropped, so the log's growth over the block does not
    // show in the heap figure.
    s.rssKb = currentRssKb();
    s.heapKb = heapInUseKb();
    size_t candidates = 0;
    // Ids without a topic return null and are skipped. The bytes are summed first and divided
    // once, so that small lists are not each rounded down to 0 KB.
    for (int32_t topic = 1; topic <= MAX_TOPIC_ID; ++topic) {
        if (const SubGame* game = AppModel::model().getSubgameById(topic)) {
            candidates += game->logic().compatibleAnswers().bytesKept();
        }
    }
    s.candidatesKb = static_cast<long>(candidates / 1024);
    _figures.samples.push_back(s);
    // The peak cannot fall, so overwriting it with each sample leaves the highest value.
    _figures.peakRssKb = peakRssKb();
}

}  // namespace e2e
