#pragma once

#include <string>

#include "mvc/BaseModel.h"

// The web addresses the game asks for.
class Urls : public BaseModel {
  public:
    static constexpr const char* ADS_PATH = "/api/gamelinks";

    static Urls& model();

    // The links endpoint on the maker's server, "?android=1" on Android; empty when the build
    // names no maker's host (then nothing is requested).
    std::string getAdsUrl() const;

  private:
    friend class ModelRun;  // makes the one of each run
    Urls() = default;
};
