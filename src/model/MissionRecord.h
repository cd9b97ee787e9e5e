#pragma once

class GameModel;
class HighScoresModel;
class PlayerModel;

namespace missionrecord {

// What a won mission leaves in the player's records: a row of the high scores (the player, the
// topic and its levels, the mission, its difficulty, the score, calm or not) and the mission's
// best score and stars in the player's progress. Both models store themselves.
void recordCompleted(const GameModel& game, PlayerModel& player, HighScoresModel& scores);

}  // namespace missionrecord
