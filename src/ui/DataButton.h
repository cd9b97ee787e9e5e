#pragma once

#include <any>
#include <string>

#include "engine/controls/Button.h"

// A push button that carries a value: a player record, a topic id, a topic group, a level id,
// a year, or -1 for the back button of the topic list.
class DataButton : public eng::Button {
  public:
    explicit DataButton(std::string label = "") : eng::Button(std::move(label)) {}

    const std::any& data() const { return _data; }
    void setData(std::any value) { _data = std::move(value); }

  private:
    std::any _data;
};
