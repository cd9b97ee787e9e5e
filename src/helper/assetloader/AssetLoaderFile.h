#pragma once

#include <cstdint>
#include <string>

// One queued data file: the path it is requested at (with the resolution suffix before the
// extension), the key its result is stored under, and what it is by its extension.
class AssetLoaderFile {
  public:
    static constexpr int32_t IMAGE_FILE = 1;
    static constexpr int32_t AUDIO_FILE = 2;
    static constexpr int32_t VIDEO_FILE = 3;
    static constexpr int32_t XML_FILE = 4;
    static constexpr int32_t JSON_FILE = 5;
    static constexpr int32_t MOVIE_FILE = 6;

    // Our own animation documents (the help animation).
    static constexpr const char* MOVIE_EXTENSION = "anim";

    AssetLoaderFile(const std::string& path, std::string name, const std::string& suffix = "",
                    bool isTexture = false, bool isAtlas = false,
                    std::string atlasExtension = "xml");

    const std::string& name() const { return _name; }
    std::string getPath() const;
    const std::string& extension() const { return _extension; }
    // Stores the extension and derives the kind and the font flag from it again.
    void setExtension(const std::string& extension);

    bool isAtlas() const { return _isAtlas; }
    bool isTexture() const { return _isTexture; }
    bool isFont() const { return _isFont; }
    const std::string& atlasExtension() const { return _atlasExtension; }
    int32_t kind() const { return _kind; }

    bool isImage() const { return _kind == IMAGE_FILE; }
    bool isAudio() const { return _kind == AUDIO_FILE; }
    bool isVideo() const { return _kind == VIDEO_FILE; }
    bool isXML() const { return _kind == XML_FILE; }
    bool isJson() const { return _kind == JSON_FILE; }
    bool isMovie() const { return _kind == MOVIE_FILE; }

  private:
    bool _isAtlas = false;
    bool _isFont = false;
    bool _isTexture = false;
    std::string _name;
    std::string _basePath;
    std::string _extension;
    int32_t _kind = 0;
    std::string _atlasExtension;
};
