/*
 * Splits a path into a base and an extension, puts the suffix between them, and derives the file's
 * kind from the extension. getPath joins the parts again, so changing the extension later moves
 * the same entry to a sibling file.
 */
#include "helper/assetloader/AssetLoaderFile.h"

#include <utility>

AssetLoaderFile::AssetLoaderFile(const std::string& path, std::string name,
                                 const std::string& suffix, bool isTexture, bool isAtlas,
                                 std::string atlasExtension)
    : _isAtlas(isAtlas),
      _isTexture(isTexture),
      _name(std::move(name)),
      _atlasExtension(std::move(atlasExtension)) {
    // Only a point inside the last path element starts the extension.
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    // In "v1.2/hero" the dot lies before the slash, so there is no extension. "img/hero.png" with
    // suffix "-big" becomes "img/hero-big" and "png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        _basePath = path + suffix;
        setExtension("");
        return;
    }
    _basePath = path.substr(0, dot) + suffix;
    setExtension(path.substr(dot + 1));
}

std::string AssetLoaderFile::getPath() const {
    return _extension.empty() ? _basePath : _basePath + "." + _extension;
}

void AssetLoaderFile::setExtension(const std::string& extension) {
    _extension = extension;
    _isFont = false;
    if (extension == "png" || extension == "jpg" || extension == "gif") {
        _kind = IMAGE_FILE;
    } else if (extension == "mp3" || extension == "wav") {
        _kind = AUDIO_FILE;
    } else if (extension == "mp4" || extension == "mov") {
        _kind = VIDEO_FILE;
    } else if (extension == "xml") {
        _kind = XML_FILE;
    } else if (extension == "fnt") {
        // A font descriptor shares the XML kind; the flag alone tells it apart.
        _kind = XML_FILE;
        _isFont = true;
    } else if (extension == "json") {
        _kind = JSON_FILE;
    } else if (extension == MOVIE_EXTENSION) {
        _kind = MOVIE_FILE;
    }
    // Any other extension leaves the kind as it was.
}
