#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

class GameSession;
class Pupil;

// What a soak did and what it cost.
struct SoakFigures {
    // Live and pooled objects at the end of a block of missions, on the missions screen.
    struct Sample {
        int missions = 0;
        int itemsMade = 0;       // crystal items ever made (the field's pool)
        int animationsMade = 0;  // breaking animations ever made (their pool)
        // Per animation name: made, out (not returned) and the most out at once.
        struct Pool {
            int made = 0, out = 0, mostOut = 0;
        };
        std::map<std::string, Pool> pools;
        int juggled = 0;  // animations the main juggler runs
        int nodes = 0;    // display objects on the stage
        long rssKb = 0;
        long heapKb = 0;  // heap blocks in use
        // Of it, what the topics' lists of candidate questions keep for the next question.
        long candidatesKb = 0;
    };
    int missions = 0, wins = 0, losses = 0, pauses = 0, retries = 0, screenChanges = 0;
    int deletedGames = 0;
    std::set<int32_t> topics;
    std::set<std::pair<int32_t, int32_t>> topicDifficulties;
    std::set<std::pair<int32_t, int32_t>> objectives;  // topic, level id
    // Per topic: its objectives in all, and how many choices of them the blocks made (an
    // objective chosen again counts again).
    std::map<int32_t, int> objectivesOfTopic, objectiveChoices;
    std::vector<Sample> samples;
    long peakRssKb = 0;
};

// A bot at the real program's screens, playing block after block: each block is a new saved
// game (topic, objectives, difficulty, start form), its first mission won with a pause in it,
// the next lost on purpose and retried, then back out to the entry screen and in again.
// Everything goes through touches at the buttons and the pupil's throws.
class SoakBot {
  public:
    SoakBot(GameSession& session, Pupil& pupil) : _session(session), _pupil(pupil) {}

    // Adds the player from the entry screen; false (with error) on failure.
    bool createPlayer(const std::string& name);
    // One block: block selects the topic (all thirteen in turn) and the difficulty (in turn).
    // The objectives are taken in turn, those not yet played first: one for a topic that takes
    // one, else a share that plays all of them within `rounds` blocks of the topic.
    bool playBlock(int block, int rounds);

    const SoakFigures& figures() const { return _figures; }
    std::string error;

    static long currentRssKb();
    static long heapInUseKb();
    static long peakRssKb();

  private:
    bool fail(const std::string& what);
    bool tap(const std::string& label);
    bool newSavedGame(int32_t topic);
    bool chooseObjectives(int rounds);
    bool playMission(bool win);
    bool pauseOnce();
    bool backIn();
    void sample();

    GameSession& _session;
    Pupil& _pupil;
    std::string _player;
    SoakFigures _figures;
    std::map<int32_t, size_t> _nextObjective;  // per topic, the first of the next block's
};

}  // namespace e2e
