/*
 * Holds the id of the menu screen now shown and translates screen ids into application statuses.
 * The current screen belongs to the current run's model, while the translation depends on the id
 * alone.
 */
#include "model/ScreensModel.h"

#include <map>

#include "general/RunMembers.h"
#include "model/AppModel.h"

ScreensModel& ScreensModel::model() {
    return *currentRun("ScreensModel::model()").screens;
}

void ScreensModel::setCurrentScreen(const std::string& id) {
    if (id == _currentScreen) {
        return;
    }
    // Stored before the announcement, so a listener that asks for currentScreen() gets the new
    // one.
    _currentScreen = id;
    changed("");
}

int32_t ScreensModel::statusOf(const std::string& id) {
    // Several screens share a status: going from SELECT_LEVEL to SELECT_MISSION stays within
    // MISSION_MENU.
    static const std::map<std::string, int32_t> statuses{
        {ENTRY_SCREEN, AppModel::PLAYER_MENU},
        {NEW_USER, AppModel::PLAYER_MENU},
        {SELECT_USER, AppModel::PLAYER_MENU},
        {SELECT_SUB_GAME_A, AppModel::SUB_GAME_MENU},
        {SELECT_SUB_GAME_B, AppModel::SUB_GAME_MENU},
        {SELECT_LEVEL, AppModel::MISSION_MENU},
        {SELECT_DIFFICULTY, AppModel::MISSION_MENU},
        {SELECT_MISSION, AppModel::MISSION_MENU},
        {REVIEW, AppModel::MISSION_MENU},
        {CLASSROOM, AppModel::PLAYER_MENU},
        {FILES, AppModel::PLAYER_MENU},
        {PIN, AppModel::PLAYER_MENU},
        {CLASS_LIST, AppModel::PLAYER_MENU},
        {CLASS_NAMES, AppModel::PLAYER_MENU},
        {CLASS_SERVER, AppModel::PLAYER_MENU}};
    auto it = statuses.find(id);
    return it == statuses.end() ? 0 : it->second;
}
