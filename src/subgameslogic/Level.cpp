/*
 * Pairs an objective's id and titles with its properties, and reads the years from those
 * properties whenever they are needed, so the menu title and the year test cannot disagree.
 */
#include "subgameslogic/Level.h"

#include <utility>

#include "util/NumberText.h"

Level::Level(int32_t id, std::string title, std::string shortTitle, LevelData data, int32_t tab)
    : _id(id),
      _title(std::move(title)),
      _shortTitle(std::move(shortTitle)),
      _data(std::move(data)),
      _tab(tab) {}

std::string Level::title() const {
    std::string text = std::to_string(_id) + ". " + _title;
    const std::size_t years = _data.size("year");
    if (years == 0) {
        return text;
    }
    text += " (";
    for (std::size_t i = 0; i < years; ++i) {
        // A single number counts as one entry, so 3 gives " (Y3)", while a list of 3 and 4 gives "
        // (Y3 & Y4)".
        text += i == 0 ? "Y" : " & Y";
        appendNumber(text, _data.entry("year", i));
    }
    return text + ")";
}

bool Level::hasYear(int32_t year) const {
    const std::size_t years = _data.size("year");
    for (std::size_t i = 0; i < years; ++i) {
        // The fallback of -1 keeps a non-numeric entry from passing as year 0.
        if (_data.entry("year", i, -1) == double(year)) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<Level> objective(int32_t id, const std::string& title,
                                 const std::string& shortTitle,
                                 nlohmann::json::initializer_list_t properties) {
    return std::make_unique<Level>(id, title, shortTitle, LevelData(properties));
}
