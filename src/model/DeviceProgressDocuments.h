#pragma once

#include "model/SyncDocuments.h"

// The device's pupils as the class server's sync sends them: each pupil's progress file (the
// same document "Save my progress" writes), and a copy from the server merged in as "Load
// progress" merges a file (records::merge: nothing lost, nothing counted twice).
class DeviceProgressDocuments : public SyncDocuments {
  public:
    std::vector<std::string> pupils() const override;
    nlohmann::json document(const std::string& pupil) const override;
    bool mergeIn(const std::string& pupil, const nlohmann::json& server) override;
};
