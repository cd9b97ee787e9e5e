/*
 * Turns command-line arguments into a map from name to value in one pass, left to right; the argc
 * form drops the program name and delegates to the vector form.
 */
#include "engine/platform/StartParameters.h"

namespace eng {

StartParameters::StartParameters(int argc, const char* const* argv)
    : StartParameters(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc)) {}

StartParameters::StartParameters(const std::vector<std::string>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() <= 2 || arg.compare(0, 2, "--") != 0) {
            continue;
        }
        std::string body = arg.substr(2);
        // Only the first '=' splits, so "--a=b=c" stores "b=c" under "a".
        size_t eq = body.find('=');
        if (eq != std::string::npos) {
            _values[body.substr(0, eq)] = body.substr(eq + 1);
        } else if (i + 1 < args.size() && args[i + 1].compare(0, 2, "--") != 0) {
            // Advancing i consumes the value, so the loop does not look at it again.
            _values[body] = args[++i];
        } else {
            _values[body] = "true";
        }
    }
}

std::optional<std::string> StartParameters::get(const std::string& name) const {
    auto it = _values.find(name);
    if (it == _values.end()) {
        return std::nullopt;
    }
    return it->second;
}

}  // namespace eng
