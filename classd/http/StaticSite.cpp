/*
 * Maps a request path to a file under one folder, or to nothing. The constructor fixes the
 * folder's real path in root_; resolve first checks the spelling of the path, raw and decoded,
 * then lets the file system follow links and checks where they ended. The result carries the real
 * path and a content type chosen from its ending.
 */
#include "classd/http/StaticSite.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <string_view>

namespace classd {

namespace {

std::optional<std::string> realPath(const std::string& path) {
    char buffer[PATH_MAX];
    if (realpath(path.c_str(), buffer) == nullptr) {
        return std::nullopt;
    }
    return std::string(buffer);
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Only text is folded to lower case, so needle must be given in lower case: "%2f" finds "%2F" too.
bool containsNoCase(std::string_view text, std::string_view needle) {
    for (size_t i = 0; i + needle.size() <= text.size(); ++i) {
        bool same = true;
        for (size_t j = 0; j < needle.size() && same; ++j) {
            char a = text[i + j];
            if (a >= 'A' && a <= 'Z') {
                a = static_cast<char>(a - 'A' + 'a');
            }
            same = a == needle[j];
        }
        if (same) {
            return true;
        }
    }
    return false;
}

// Every segment a plain name: no "", ".", ".." and no hidden files (".git", ".env").
bool plainSegments(std::string_view path) {
    // Skips the leading slash, which resolve has already required.
    size_t start = 1;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        std::string_view segment = path.substr(start, end - start);
        bool last = end == path.size();
        // An empty segment may only be the last one: "/" and "/docs/" pass, "/a//b" does not.
        if (segment.empty() ? !last : segment.front() == '.') {
            return false;
        }
        start = end + 1;
    }
    return true;
}

}  // namespace

// A root that is missing or not a folder leaves root_ empty; valid() is then false and resolve
// finds nothing.
StaticSite::StaticSite(const std::string& root) {
    auto real = realPath(root);
    if (real && isDirectory(*real)) {
        root_ = *real;
        while (root_.size() > 1 && root_.back() == '/') {
            root_.pop_back();
        }
    }
}

std::optional<StaticSite::File> StaticSite::resolve(const std::string& rawTarget,
                                                    const std::string& path) const {
    if (!valid() || path.empty() || path.front() != '/' || path.size() > 1024) {
        return std::nullopt;
    }
    // Escapes must be looked for in the raw target, since decoding has already replaced them in
    // path. The query is cut off first, so "?next=%2f" is not refused.
    std::string_view rawPath = std::string_view(rawTarget).substr(0, rawTarget.find('?'));
    if (containsNoCase(rawPath, "%2f") || containsNoCase(rawPath, "%5c") ||
        containsNoCase(rawPath, "%00") || containsNoCase(rawPath, "%2e")) {
        return std::nullopt;
    }
    for (char c : path) {
        if (c == '\\' || c == '\0' || static_cast<unsigned char>(c) < 0x20) {
            return std::nullopt;
        }
    }
    if (!plainSegments(path)) {
        return std::nullopt;
    }
    std::string wanted = root_ + path;
    // A folder stands for its index page, with or without the final slash: "/docs" and "/docs/"
    // both lead to docs/index.html.
    if (wanted.back() == '/') {
        wanted += "index.html";
    } else if (isDirectory(wanted)) {
        wanted += "/index.html";
    }
    // Fails when nothing exists there. The slash in the prefix compared below matters: with the
    // root /srv/site, a link to /srv/site2/a must not count as inside.
    auto real = realPath(wanted);
    // A link may point anywhere; what it points to must still lie under the root.
    if (!real || real->compare(0, root_.size() + 1, root_ + "/") != 0 || !isRegularFile(*real)) {
        return std::nullopt;
    }
    return File{*real, contentTypeOf(*real)};
}

std::string StaticSite::contentTypeOf(const std::string& path) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".json", "application/json"},
        {".wasm", "application/wasm"},
        {".png", "image/png"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"},
        {".webmanifest", "application/manifest+json"},
        {".mp3", "audio/mpeg"},
        {".ogg", "audio/ogg"},
        {".wav", "audio/wav"},
        {".txt", "text/plain; charset=utf-8"},
        {".xml", "application/xml"},
        {".data", "application/octet-stream"},
        {".woff2", "font/woff2"},
    };
    // The dot is part of the ending, so "a.mjs" does not match ".js". Case counts: "A.PNG" gets
    // the general type at the end.
    for (const auto& [ext, type] : kTypes) {
        if (path.size() >= ext.size() &&
            path.compare(path.size() - ext.size(), ext.size(), ext) == 0) {
            return std::string(type);
        }
    }
    return "application/octet-stream";
}

}  // namespace classd
