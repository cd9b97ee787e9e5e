#pragma once

#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "model/Assets.h"

namespace eng {
class TextField;
}

// The screen that ends loading when data files the game needs are missing or broken: it names
// the files and the folder they were looked for in, so a teacher can put things right,
// instead of the game failing later. It ignores every touch.
class LoadingErrorView : public eng::DisplayObjectContainer {
  public:
    static constexpr const char* TITLE = "Shard Mine cannot start";

    LoadingErrorView(const std::vector<Assets::Problem>& problems, const std::string& folder);

    // The lines shown, in order (for tests and the log).
    const std::vector<std::string>& lines() const { return _lines; }

  private:
    std::vector<std::string> _lines;
};
