#pragma once

#include <string>

#include "mvc/BaseModel.h"

// Which menu screen is shown. Announces the empty key when the screen changes.
class ScreensModel : public BaseModel {
  public:
    static constexpr const char* NONE = "none";
    static constexpr const char* ENTRY_SCREEN = "entry";
    static constexpr const char* NEW_USER = "new_user";
    static constexpr const char* SELECT_USER = "select_user";
    static constexpr const char* SELECT_SUB_GAME_A = "select_sub_game_a";
    static constexpr const char* SELECT_SUB_GAME_B = "select_sub_game_b";
    static constexpr const char* SELECT_LEVEL = "select_level";
    static constexpr const char* SELECT_DIFFICULTY = "select_difficulty";
    static constexpr const char* SELECT_MISSION = "select_mission";
    // The review of what the player keeps missing (an addition to the menu chain).
    static constexpr const char* REVIEW = "review";
    // The classroom's screens (additions too): the teacher's and pupil's files, a file list,
    // the teacher's PIN, the class list's editor.
    static constexpr const char* CLASSROOM = "classroom";
    static constexpr const char* FILES = "files";
    static constexpr const char* PIN = "pin";
    static constexpr const char* CLASS_LIST = "class_list";
    static constexpr const char* CLASS_NAMES = "class_names";
    static constexpr const char* CLASS_SERVER = "class_server";

    static ScreensModel& model();

    // Nothing to prepare; kept so the controller's start-up reads like the others.
    void init() {}

    const std::string& currentScreen() const { return _currentScreen; }
    // The same screen again announces nothing.
    void setCurrentScreen(const std::string& id);

    // The application status a screen belongs to; 0 for "none" and unknown ids.
    static int32_t statusOf(const std::string& id);

    // Back to "none", without announcing; for tests.
    void reset() { _currentScreen = NONE; }

  private:
    friend class ModelRun;  // makes the one of each run
    ScreensModel() = default;

    std::string _currentScreen = NONE;
};
