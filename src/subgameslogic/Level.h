#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "mvc/BaseModel.h"
#include "subgameslogic/LevelData.h"

// One objective of a topic (the menus call it a level). It sends no notifications.
class Level : public BaseModel {
  public:
    Level(int32_t id, std::string title, std::string shortTitle, LevelData data, int32_t tab = 1);

    int32_t id() const { return _id; }
    // The menu title: "9. Addition of pairs that make 100 (Y3 & Y4)".
    std::string title() const;
    // The title text alone, without id and years.
    const std::string& titleText() const { return _title; }
    const std::string& shortTitle() const { return _shortTitle; }
    const LevelData& data() const { return _data; }
    int32_t tab() const { return _tab; }

    bool hasYear(int32_t year) const;

  private:
    int32_t _id;
    std::string _title;
    std::string _shortTitle;
    LevelData _data;
    int32_t _tab;
};

// A new objective of the given properties, for a topic's table of objectives:
// objective(1, "Add numbers up to 10", "1d up to 10", {{"qType", 4}, {"max", {9, 9}}}).
std::unique_ptr<Level> objective(int32_t id, const std::string& title,
                                 const std::string& shortTitle,
                                 nlohmann::json::initializer_list_t properties);
