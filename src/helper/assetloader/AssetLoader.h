#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "helper/assetloader/AssetLoaderFile.h"
#include "helper/assetloader/LoadedAssets.h"

namespace eng {
class Host;
}

// The platform services the loader reads through, one request at a time.
struct AssetLoaderPlatform {
    using Done = std::function<void(bool ok, std::vector<uint8_t> bytes)>;
    // Reads the file at an address (base path + file path); done runs later, once.
    std::function<void(const std::string& address, Done done)> loadFile;
    // Decodes a sound and keeps it under a name; false when it cannot be decoded.
    std::function<bool(const std::string& name, const std::vector<uint8_t>& bytes)> decodeSound;
    // Hands a decoded picture to the renderer; true when it keeps its own copy, so that the
    // decoded pixels can be let go. None: pictures keep their pixels.
    std::function<bool(const eng::PixelImage& picture)> uploadPicture;
    // The renderer drops its copy of a picture that will not be drawn again. None: nothing.
    std::function<void(const eng::PixelImage& picture)> forgetPicture;
    // Starts decoding the picture at an address on a worker (it is still requested through
    // loadFile in its turn, and its result taken then); an invalid future, or none, decodes
    // when the bytes arrive. A picture wider or taller than maxSide pixels (0: any) is not
    // decoded.
    std::function<std::future<std::optional<eng::PixelImage>>(const std::string& address,
                                                              int maxSide)>
        decodeAhead;
    // Starts decoding the sound at an address on a worker, for decodeSound of the same name
    // in its turn. None: sounds decode in their turn.
    std::function<void(const std::string& address, const std::string& name)> decodeSoundAhead;

    // The host's file loading and sounds. Addresses must begin with root (the data path that
    // names the host's data folder, "assets/"); other addresses fail.
    static AssetLoaderPlatform of(eng::Host& host, std::string root);
};

// Hands a decoded picture to the renderer through `upload` (may be empty): its pixels go where
// the renderer keeps its own copy; else the pixels stay and the encoded file they came from
// is let go.
void handOverPicture(const std::function<bool(const eng::PixelImage&)>& upload,
                     eng::PixelImage& picture);

// Loads a queue of data files strictly one after the other, turns each into the object the
// game uses, and stores it under its name. Failed files (missing, unreadable, or not parsing)
// are skipped; the completion function runs once after the last file.
class AssetLoader {
  public:
    explicit AssetLoader(AssetLoaderPlatform platform);
    ~AssetLoader();
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;

    void addFile(const std::string& path, const std::string& name, const std::string& suffix = "",
                 bool isTexture = false, bool isAtlas = false,
                 const std::string& atlasExtension = "xml");

    const std::string& basePath() const { return _basePath; }
    void setBasePath(std::string path) { _basePath = std::move(path); }

    const std::function<void()>& onComplete() const { return _onComplete; }
    void setOnComplete(std::function<void()> fn) { _onComplete = std::move(fn); }

    // Pictures wider or taller than this many pixels are refused before they are decoded
    // (0: no limit).
    void setMaxPictureSide(int pixels) { _maxPictureSide = pixels; }

    // Starts loading the queue (once).
    void loadFiles();
    bool loading() const { return _loading; }

    // The decoded pictures that were not made textures (kept for reading their pixels) go to
    // the renderer now, and their pixels are let go where it keeps a copy: call once they
    // have been read.
    void uploadKeptPictures();
    // The picture of the file of this name is kept rather than uploaded as it loads, until
    // uploadNextLaterPicture hands it over: what the first frames do not show need not keep
    // them waiting (set before loadFiles).
    void uploadLater(const std::string& name) { _later.insert(name); }
    // Hands the first picture kept for later over; false when none was left.
    bool uploadNextLaterPicture();

    const AssetTable& assets() const { return _assets; }
    AssetTable& assets() { return _assets; }

    struct Failure {
        std::string address;
        bool loaded = false;  // it was read but did not parse (else missing or unreadable)
        std::string reason;   // what was wrong with what was read, when known
    };
    // The files that did not load or did not parse, in loading order.
    const std::vector<Failure>& failedFiles() const { return _failed; }

  private:
    void step(bool ok, std::vector<uint8_t> bytes);
    // Turns the finished request into the current file's result; false to stay on the file.
    bool store(bool ok, const std::vector<uint8_t>& bytes);
    void request();
    // The picture to the renderer, and its pixels let go when the renderer keeps a copy.
    void upload(eng::PixelImage& picture) const;
    // Uploads the loaded picture of a file now, or keeps it for later (uploadLater).
    void handOver(const std::shared_ptr<eng::PixelImage>& picture, const std::string& name);
    // The picture of the file at address: decoded ahead, or from its bytes now; none when it
    // is not a picture or is too large (the reason in `why`). It carries the bytes (as its
    // encoded file) until its upload.
    std::optional<eng::PixelImage> decodePicture(const std::string& address,
                                                 const std::vector<uint8_t>& bytes,
                                                 std::string& why);

    std::string _basePath;
    std::function<void()> _onComplete;
    std::optional<AssetLoaderFile> _currentFile;
    std::deque<AssetLoaderFile> _filesToLoad;
    AssetLoaderPlatform _platform;
    AssetTable _assets;
    std::function<bool(const eng::PixelImage&)> _uploadPicture;  // outlives the platform
    std::shared_ptr<eng::PixelImage> _atlasPicture;              // between an atlas's two steps
    std::vector<std::shared_ptr<eng::PixelImage>> _keptPictures;
    std::set<std::string> _later;
    std::vector<std::shared_ptr<eng::PixelImage>> _laterPictures;
    std::map<std::string, std::future<std::optional<eng::PixelImage>>> _ahead;
    std::vector<Failure> _failed;
    bool _loading = false;
    int _maxPictureSide = 0;
    // Expires with the loader, so a late reply never reaches a destroyed loader.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
