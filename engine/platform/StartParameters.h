#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace eng {

// Start parameters given on the command line:
//   --name=value    the value (may be empty)
//   --name value    when the next argument does not begin with "--"
//   --name          "true"
// A later occurrence replaces an earlier one. Arguments that do not begin with "--" and are
// no value are ignored.
class StartParameters {
  public:
    StartParameters() = default;
    StartParameters(int argc, const char* const* argv);
    explicit StartParameters(const std::vector<std::string>& args);

    std::optional<std::string> get(const std::string& name) const;
    void set(const std::string& name, std::string value) { _values[name] = std::move(value); }

  private:
    std::map<std::string, std::string> _values;
};

}  // namespace eng
