// Missions files: the bytes are the file's text. The missions model takes the file or refuses
// it with a message; a file it takes is then used the way the game uses it: the mission
// screen's lists, and every mission made current on the rules model, laid out cell by cell
// and started on each difficulty.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "model/GameModel.h"
#include "model/MissionsModel.h"
#include "model/ModelRun.h"

namespace {

// At most this many missions are played through per input, so one input stays quick.
constexpr int32_t MAX_MISSIONS = 64;
constexpr int32_t ROW_PAIR = 15;  // a row of 8 cells and a row of 7
constexpr int32_t FIRST_ROW = 8;

bool validCell(int32_t code) {
    return (code >= -2 && code <= 7) || code == 100 || code == 200 || code == 300;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ModelRun run;  // every input meets fresh models
    MissionsModel& missions = MissionsModel::model();
    const bool taken = missions.loadText(text, "json/missions_2.json");
    FUZZ_CHECK(taken == missions.error().empty());
    if (!taken) {
        FUZZ_CHECK(missions.getMissionCount() == 0);
        FUZZ_CHECK(missions.error().rfind("json/missions_2.json: ", 0) == 0);
    }

    const int32_t count = missions.getMissionCount();
    FUZZ_CHECK(missions.getMission(-1) == nullptr && missions.getMission(count) == nullptr);
    FUZZ_CHECK(missions.getMissionsList(count > 2 ? count - 2 : 0, 10).size() ==
               static_cast<size_t>(count > 2 ? 2 : count));
    missions.enableAll();

    GameModel& game = GameModel::model();
    for (int32_t id = 0; id < count && id < MAX_MISSIONS; ++id) {
        const MissionData* mission = missions.getMission(id);
        FUZZ_CHECK(mission != nullptr);
        FUZZ_CHECK(mission->seconds || mission->bubbles);
        const std::vector<int32_t>* pattern = missions.getPattern(mission->patternKey);
        FUZZ_CHECK(pattern != nullptr);

        game.setMissionId(id);
        FUZZ_CHECK(game.mission() == mission && game.pattern() == *pattern);
        // The crystal field's grid: row and column of every cell.
        for (size_t posId = 0; posId < pattern->size(); ++posId) {
            FUZZ_CHECK(validCell((*pattern)[posId]));
            const auto p = static_cast<int32_t>(posId);
            const int32_t pair = p / ROW_PAIR, offset = p - pair * ROW_PAIR;
            const int32_t column = offset < FIRST_ROW ? offset : offset - FIRST_ROW;
            FUZZ_CHECK(column >= 0 && column < FIRST_ROW);
        }
        for (int32_t difficulty = 1; difficulty <= 3; ++difficulty) {
            game.startGame(difficulty);
            FUZZ_CHECK(game.timer() >= 0);
            FUZZ_CHECK(game.getNumberCount() > 0);
            game.getTimerString();
            game.timerLegend();
            for (double score : {0.0, 1600.0, 1e6}) {
                game.setScore(score);
                FUZZ_CHECK(game.stars() >= 0 && game.stars() <= 3);
            }
            game.addTimerSecond();
            game.addTimerBullet();
        }
    }
    game.reset();
    return 0;
}
