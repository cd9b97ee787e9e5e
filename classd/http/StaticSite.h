#pragma once

#include <optional>
#include <string>

namespace classd {

// The web site's folder, served read-only. Only files under the folder are ever read: a path
// with "..", ".", a backslash, a NUL, an encoded slash or backslash, or a link that leads out of
// the folder finds nothing.
class StaticSite {
  public:
    // root must be an existing folder; its real path is fixed now.
    explicit StaticSite(const std::string& root);

    bool valid() const { return !root_.empty(); }

    struct File {
        std::string path;  // real path under the root
        std::string contentType;
    };
    // rawTarget: the request's target as sent (before percent-decoding); path: decoded.
    std::optional<File> resolve(const std::string& rawTarget, const std::string& path) const;

    static std::string contentTypeOf(const std::string& path);

  private:
    std::string root_;  // real path, no trailing slash
};

}  // namespace classd
