#pragma once

#include "views/ui/ScreenView.h"

// Where the application opens: "Add Player", and "Load Player" once a player exists. With a
// teacher's set, "Today: <set>" comes first; with a class list, "Load Player" lists its names
// and "Add Player" goes when the list is locked. "Classroom" (progress files, sets, the class
// list) sits small at the bottom.
class EntryScreen : public ScreenView {
  public:
    void init() override;
    void show(const std::any& data = {}) override;

    eng::Button& addButton() const { return *_add; }
    eng::Button& loadButton() const { return *_load; }
    eng::Button& todayButton() const { return *_today; }
    eng::Button& classroomButton() const { return *_classroom; }
    eng::Label& message() const { return *_message; }

  private:
    eng::Button* _add = nullptr;
    eng::Button* _load = nullptr;
    eng::Button* _today = nullptr;
    eng::Button* _classroom = nullptr;
    eng::Label* _message = nullptr;
};
