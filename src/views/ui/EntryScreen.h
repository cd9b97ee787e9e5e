#pragma once

#include "views/ui/ScreenView.h"

// Where the application opens: "Add Player", and "Load Player" once a player exists.
class EntryScreen : public ScreenView {
  public:
    void init() override;
    void show(const std::any& data = {}) override;

    eng::Button& addButton() const { return *_add; }
    eng::Button& loadButton() const { return *_load; }

  private:
    eng::Button* _add = nullptr;
    eng::Button* _load = nullptr;
};
