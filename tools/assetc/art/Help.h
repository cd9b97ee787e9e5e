#pragma once

#include <nlohmann/json.hpp>

#include "art/Art.h"

namespace assetc {

// The help animation's timeline document (sprites of helpFrames, units of a 380 x 240 canvas).
nlohmann::json helpTimeline();

}  // namespace assetc
