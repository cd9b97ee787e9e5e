#pragma once

#include <vector>

#include "views/ui/ScreenView.h"

// The classroom's screen: a pupil loads a progress file; a teacher opens or closes a set, edits
// the class list, sets the PIN and deletes a player (those through the PIN screen once a PIN is
// set); in a kiosk,
// the teacher ends the program. The outcome of the last action is shown above the buttons.
class ClassroomScreen : public ScreenView {
  public:
    void init() override;
    void show(const std::any& data = {}) override;

    eng::Button& loadProgressButton() const { return *_loadProgress; }
    eng::Button& openSetButton() const { return *_openSet; }
    eng::Button& closeSetButton() const { return *_closeSet; }
    eng::Button& classListButton() const { return *_classList; }
    eng::Button& pinButton() const { return *_pin; }
    eng::Button& deletePlayerButton() const { return *_deletePlayer; }
    eng::Button& quitButton() const { return *_quit; }
    eng::Button& classServerButton() const { return *_classServer; }
    eng::Button& backButton() const { return *_back; }
    eng::Label& message() const { return *_message; }

  private:
    // The buttons of each column, top to bottom (the hidden ones leave no gap).
    std::vector<eng::Button*> leftColumn() const;
    std::vector<eng::Button*> rightColumn() const;

    eng::Button* _loadProgress = nullptr;
    eng::Button* _deletePlayer = nullptr;
    eng::Button* _openSet = nullptr;
    eng::Button* _closeSet = nullptr;
    eng::Button* _classList = nullptr;
    eng::Button* _pin = nullptr;
    eng::Button* _quit = nullptr;
    eng::Button* _classServer = nullptr;
    eng::Button* _back = nullptr;
    eng::Label* _message = nullptr;
};
