#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// The read-only properties of an objective: numbers, lists of numbers and flags under short
// keys ("min", "max", "step", "year", ...). A property may be one number or a list; the
// accessors read both shapes so generators need not care which one a table row used.
class LevelData {
  public:
    LevelData() : _json(nlohmann::json::object()) {}
    explicit LevelData(nlohmann::json json);
    // LevelData({{"min", {1, 1}}, {"max", {9, 9}}, {"maxRes", 10}})
    LevelData(nlohmann::json::initializer_list_t properties)
        : LevelData(nlohmann::json(properties)) {}

    bool has(const std::string& key) const;
    // The number, the first entry of a list, or fallback.
    double number(const std::string& key, double fallback = 0) const;
    // Entry index of a list; a single number counts as a list of one; else fallback.
    double entry(const std::string& key, std::size_t index, double fallback = 0) const;
    // Entries of a list, 1 for a single number, 0 when absent.
    std::size_t size(const std::string& key) const;
    // True for a true flag or a non-zero number.
    bool flag(const std::string& key) const;

    const nlohmann::json& json() const { return _json; }

  private:
    const nlohmann::json* find(const std::string& key) const;

    nlohmann::json _json;
};
