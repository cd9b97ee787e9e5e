#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mvc/BaseModel.h"
#include "subgameslogic/SubGame.h"

// Several topics shown as one entry of the topic screen. The topics are not owned.
class SubGameGroup : public BaseModel {
  public:
    explicit SubGameGroup(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }
    const std::vector<SubGame*>& subGames() const { return _subGames; }

    void addSubGame(SubGame* subGame);
    SubGame* getSubGameById(int32_t id) const;
    // What a group's button carries: the group itself.
    SubGameGroup* getData() { return this; }

  private:
    std::string _name;
    std::vector<SubGame*> _subGames;
};
