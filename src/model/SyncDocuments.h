#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// What the class server's sync needs of the device's records: one JSON document per pupil (the
// pupil's progress, as a progress file holds it) and a way to merge the server's copy in.
class SyncDocuments {
  public:
    virtual ~SyncDocuments() = default;

    // The keys of the pupils who have records on this device.
    virtual std::vector<std::string> pupils() const = 0;
    // The pupil's progress as it is on this device now.
    virtual nlohmann::json document(const std::string& pupil) const = 0;
    // Merges the server's copy into the device's records with the merge code (nothing either
    // side had is lost, nothing counted twice); false, and nothing changed, when the copy is
    // damaged or not the pupil's.
    virtual bool mergeIn(const std::string& pupil, const nlohmann::json& server) = 0;
};
