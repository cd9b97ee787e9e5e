/*
 * Turns queued files into game objects, one file at a time, and stores them in a table by name.
 * loadFiles starts the decoding ahead and enters step, which stores the result that came in, takes
 * the next file and calls request; the reply enters step again until the queue is empty. An atlas
 * goes round twice on one queue entry, first for its picture, then for its descriptor. Pictures
 * kept back are uploaded by later calls, which still work after the run because the upload
 * function is held apart from the platform that the run's end clears.
 */
#include "helper/assetloader/AssetLoader.h"

#include <string_view>
#include <utility>

#include "engine/platform/Host.h"
#include "engine/platform/XmlReader.h"
#include "engine/render/ImageCodec.h"

// The functions hold the host by reference and the root by copy, so the host must outlive every
// copy of this platform.
AssetLoaderPlatform AssetLoaderPlatform::of(eng::Host& host, std::string root) {
    AssetLoaderPlatform platform;
    platform.loadFile = [&host, root](const std::string& address, Done done) {
        // A plain prefix test: with root "assets/", the address "assets/ui/a.png" reaches the host
        // as "ui/a.png".
        if (address.compare(0, root.size(), root) != 0) {
            // Not below our data folder: fails like a missing file, on a later tick.
            host.setTimeout(0, [done = std::move(done)] { done(false, {}); });
            return;
        }
        host.loadFile(address.substr(root.size()), std::move(done));
    };
    platform.decodeSound = [&host](const std::string& name, const std::vector<uint8_t>& bytes) {
        return host.loadSound(name, bytes);
    };
    platform.uploadPicture = [&host](const eng::PixelImage& picture) {
        return host.uploadPicture(picture);
    };
    platform.forgetPicture = [&host](const eng::PixelImage& picture) {
        host.forgetPicture(picture);
    };
    platform.decodeAhead = [&host, root](
                               const std::string& address,
                               int maxSide) -> std::future<std::optional<eng::PixelImage>> {
        if (address.compare(0, root.size(), root) != 0) {
            return {};
        }
        return host.decodePictureAhead(address.substr(root.size()), maxSide);
    };
    platform.decodeSoundAhead = [&host, root](const std::string& address, const std::string& name) {
        if (address.compare(0, root.size(), root) == 0) {
            host.decodeSoundAhead(address.substr(root.size()), name);
        }
    };
    return platform;
}

// The upload function is copied from the member, as the parameter has been moved from by then.
// This relies on _platform being declared before _uploadPicture.
AssetLoader::AssetLoader(AssetLoaderPlatform platform)
    : _platform(std::move(platform)), _uploadPicture(_platform.uploadPicture) {}

void handOverPicture(const std::function<bool(const eng::PixelImage&)>& upload,
                     eng::PixelImage& picture) {
    if (upload && upload(picture)) {
        picture.releasePixels();
    } else {
        picture.setEncoded(nullptr);  // the pixels stay, so nothing decodes the file again
    }
}

void AssetLoader::upload(eng::PixelImage& picture) const {
    handOverPicture(_uploadPicture, picture);
}

void AssetLoader::handOver(const std::shared_ptr<eng::PixelImage>& picture,
                           const std::string& name) {
    if (_later.count(name)) {
        _laterPictures.push_back(picture);
    } else {
        upload(*picture);
    }
}

void AssetLoader::uploadKeptPictures() {
    for (auto& picture : _keptPictures) {
        upload(*picture);
    }
    _keptPictures.clear();
}

// Pictures leave in the order they were loaded. With two waiting, three calls give true, true,
// false, so a caller can repeat it until it gives false.
bool AssetLoader::uploadNextLaterPicture() {
    if (_laterPictures.empty()) {
        return false;
    }
    upload(*_laterPictures.front());
    _laterPictures.erase(_laterPictures.begin());
    return true;
}

AssetLoader::~AssetLoader() = default;

// A file added during a run is still loaded, since step takes from this same queue, but it gets no
// decoding ahead.
void AssetLoader::addFile(const std::string& path, const std::string& name,
                          const std::string& suffix, bool isTexture, bool isAtlas,
                          const std::string& atlasExtension) {
    _filesToLoad.emplace_back(path, name, suffix, isTexture, isAtlas, atlasExtension);
}

void AssetLoader::loadFiles() {
    if (_loading) {
        return;
    }
    // Set before step: a platform that answers at once can finish the whole run inside that call
    // and clear the flag again.
    _loading = true;
    // Every picture and sound starts decoding now, while the files are read in turn.
    for (const AssetLoaderFile& file : _filesToLoad) {
        // This address is the key into _ahead, and store builds it again from the base path. If
        // the base path changes during a run, the entry is not found and the picture is decoded
        // from its bytes.
        std::string address = _basePath + file.getPath();
        if (file.isAudio() && _platform.decodeSoundAhead) {
            _platform.decodeSoundAhead(address, file.name());
        } else if (file.isImage() && _platform.decodeAhead) {
            auto picture = _platform.decodeAhead(address, _maxPictureSide);
            if (picture.valid()) {
                // For an address queued twice the first future stays; once a file has used it, the
                // other decodes from its own bytes.
                _ahead.emplace(std::move(address), std::move(picture));
            }
        }
    }
    step(false, {});
}

void AssetLoader::step(bool ok, std::vector<uint8_t> bytes) {
    // On the first call there is no current file, so the empty arguments from loadFiles are not
    // taken for a failed read.
    if (_currentFile && !store(ok, bytes)) {
        request();  // the same file's next part (an atlas's descriptor)
        return;
    }
    _currentFile.reset();
    if (_filesToLoad.empty()) {
        _filesToLoad.clear();
        _ahead.clear();
        // Lets go of everything the platform's functions captured. Files queued after this point
        // find no loadFile and end up among the failed ones.
        _platform = {};
        _loading = false;
        if (_onComplete) {
            auto done = _onComplete;  // the call may replace the function
            // Stays the last step: no member is touched once the callback has returned.
            done();
        }
        return;
    }
    _currentFile.emplace(std::move(_filesToLoad.front()));
    _filesToLoad.pop_front();
    request();
}

void AssetLoader::request() {
    // Weak, because a shared copy inside the pending reply would itself keep the token from
    // expiring.
    std::weak_ptr<int> alive = _alive;
    std::string address = _basePath + _currentFile->getPath();
    // A copy: a platform that answers at once ends the run inside this call and clears it.
    auto load = _platform.loadFile;
    if (!load) {
        step(false, {});  // nothing to read with: every file fails
        return;
    }
    load(address, [this, alive](bool ok, std::vector<uint8_t> bytes) {
        if (!alive.expired()) {
            step(ok, std::move(bytes));
        }
    });
}

std::optional<eng::PixelImage> AssetLoader::decodePicture(const std::string& address,
                                                          const std::vector<uint8_t>& bytes,
                                                          std::string& why) {
    // The header first: a small file can hold a picture of gigabytes. (A picture decoded
    // ahead was held to the same limit.)
    std::optional<eng::PictureSize> size = eng::pictureSize(bytes);
    // Either side alone is enough to refuse: at a limit of 4096, 8192 x 16 fails and 4096 x 4096
    // passes. When no size can be read, the decoding itself decides.
    if (size && _maxPictureSide > 0 &&
        (size->width > _maxPictureSide || size->height > _maxPictureSide)) {
        why = "picture too large (" + std::to_string(size->width) + " x " +
              std::to_string(size->height) + " pixels, at most " + std::to_string(_maxPictureSide) +
              " a side)";
        _ahead.erase(address);
        return std::nullopt;
    }
    std::optional<eng::PixelImage> picture;
    if (auto ahead = _ahead.find(address); ahead == _ahead.end()) {
        picture = eng::decodeImage(bytes, _maxPictureSide);
    } else {
        // Waits for the worker if it is still busy. A future gives its value only once, so the
        // entry goes, and an empty result counts as a failure without a second try from the bytes.
        picture = ahead->second.get();
        _ahead.erase(ahead);
    }
    // A renderer that may lose its copy (a lost GPU context) decodes the file again then.
    if (picture && _uploadPicture) {
        picture->setEncoded(std::make_shared<const std::vector<uint8_t>>(bytes));
    }
    return picture;
}

bool AssetLoader::store(bool ok, const std::vector<uint8_t>& bytes) {
    AssetLoaderFile& file = *_currentFile;
    std::string address = _basePath + file.getPath();
    // Returns true, as a failed file is finished too and the run must go on. The recorded ok tells
    // a file that was read but not usable (true) from one that could not be read (false).
    auto fail = [&](std::string reason = "") {
        _failed.push_back({address, ok, std::move(reason)});
        return true;
    };
    if (!ok) {
        return fail();
    }
    const std::string& name = file.name();
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    std::string why;
    if (file.isAtlas() && file.isImage()) {
        auto picture = decodePicture(address, bytes, why);
        if (!picture) {
            return fail(why);  // no descriptor without its picture
        }
        _atlasPicture = std::make_shared<eng::PixelImage>(std::move(*picture));
        _assets[name] = std::shared_ptr<const eng::PixelImage>(_atlasPicture);
        // Changes the file's kind from picture to descriptor, so the repeated request asks for the
        // other file and its reply takes the branch below.
        file.setExtension(file.atlasExtension());
        return false;
    }
    if (file.isAtlas() && file.isXML()) {
        auto picture = assetOf<const eng::PixelImage>(_assets, name);
        // Empty when the entry was queued as a descriptor from the start. The picture then came
        // from another entry, which has already dealt with its upload, and the comparisons below
        // leave it alone.
        std::shared_ptr<eng::PixelImage> own = std::move(_atlasPicture);
        if (!picture) {
            return fail();
        }
        if (file.isFont()) {
            if (auto font = eng::BitmapFont::create(picture, text)) {
                _assets[name] = font;
                if (own == picture) {
                    handOver(own, name);
                }
                return true;
            }
            // The bare picture stays under the name.
            return fail(eng::xmlDepth(text) > eng::XML_MAX_DEPTH
                            ? eng::describe(eng::XmlRead::TooDeep)
                            : "");
        }
        auto atlas = std::make_shared<eng::TextureAtlas>(picture, text);
        if (std::string problem = atlas->problem(); !problem.empty()) {
            return fail(problem);  // the bare picture stays under the name
        }
        _assets[name] = atlas;
        // The upload waits for a good descriptor, so the picture of a failed atlas stays in the
        // table with its pixels.
        if (own == picture) {
            handOver(own, name);
        }
        return true;
    }
    switch (file.kind()) {
        case AssetLoaderFile::IMAGE_FILE: {
            auto picture = decodePicture(address, bytes, why);
            if (!picture) {
                return fail(why);
            }
            auto shared = std::make_shared<eng::PixelImage>(std::move(*picture));
            if (file.isTexture()) {
                handOver(shared, name);
                _assets[name] = eng::Texture::fromImage(shared);
            } else {
                _keptPictures.push_back(shared);
                _assets[name] = std::shared_ptr<const eng::PixelImage>(shared);
            }
            return true;
        }
        case AssetLoaderFile::JSON_FILE: {
            // The false turns exceptions off: malformed text gives a discarded value instead of a
            // throw.
            auto json = nlohmann::json::parse(text, nullptr, false);
            if (json.is_discarded()) {
                return fail();
            }
            // The const is part of the stored type, and assetOf matches that type exactly, so this
            // is found as const nlohmann::json.
            _assets[name] = std::shared_ptr<const nlohmann::json>(
                std::make_shared<nlohmann::json>(std::move(json)));
            return true;
        }
        case AssetLoaderFile::XML_FILE: {
            eng::XmlRead read = eng::XmlRead::Parsed;
            auto doc = XmlDocument::parse(text, &read);
            if (!doc) {
                return fail(eng::describe(read));
            }
            _assets[name] = doc;
            return true;
        }
        case AssetLoaderFile::AUDIO_FILE:
            if (!_platform.decodeSound || !_platform.decodeSound(name, bytes)) {
                return fail();
            }
            _assets[name] =
                std::shared_ptr<const SoundAsset>(std::make_shared<SoundAsset>(SoundAsset{name}));
            return true;
        case AssetLoaderFile::MOVIE_FILE:
            // The text is copied because the view ends with the reply's bytes. It is not parsed
            // here, so a malformed document does not count as failed.
            _assets[name] = std::shared_ptr<const AnimationDocument>(
                std::make_shared<AnimationDocument>(AnimationDocument{address, std::string(text)}));
            return true;
        default:
            return true;  // a video or an unknown kind: read, but nothing is kept
    }
}
