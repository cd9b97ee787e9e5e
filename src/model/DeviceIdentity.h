#pragma once

#include <string>

// This device's id (or this browser's, in the web build), "d-" and 16 random hex digits, in the
// record "device" beside the game's own records. Facts are counted per device under it, so
// copies of a pupil's records from several devices add up. The record is made only when first
// needed (a progress file saved or loaded), never by play alone.
namespace deviceidentity {

static constexpr const char* RECORD = "device";

// The id, made and written when there is none yet.
std::string id();
// The id when there is one; "" when this device never needed one.
std::string idIfAny();

}  // namespace deviceidentity
