/*
 * The two models get the score in different precision: the high score row takes the full double,
 * while the player's progress takes it cut to a whole number, so 1250.75 counts as 1250 there.
 */
#include "model/MissionRecord.h"

#include <cstdint>
#include <vector>

#include "model/GameModel.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"

namespace missionrecord {

void recordCompleted(const GameModel& game, PlayerModel& player, HighScoresModel& scores) {
    const double score = game.score();
    scores.addScore(player.userName(), player.displayName(), player.subGameTypeId(),
                    game.missionId(), game.difficulty(),
                    player.getLevels().value_or(std::vector<int32_t>{}), score, game.calm());
    player.setGameProgress(game.missionId(), int64_t(score), game.stars());
}

}  // namespace missionrecord
