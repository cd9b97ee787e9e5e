#include "webdata/WebDataFiles.h"

#include "general/Settings.h"
#include "helper/assetloader/AssetLoaderFile.h"
#include "model/Assets.h"

std::set<std::string> webDataFiles(int32_t topicId) {
    const bool ios = Settings::isIOs, web = Settings::isWeb, dev = Settings::isDev;
    const bool test = Settings::isTest;
    std::set<std::string> files;
    Settings::setPlatform(false, true);
    for (bool testing : {false, true}) {
        Settings::setTest(testing);
        // The missions file of the build's topic; the catalogue names the build's own one.
        const std::string builtMissions = Assets::missionsPath(Settings::WEB_SUB_GAME);
        for (const char* set : {"ld", "sd", "hd"}) {
            for (const Assets::QueuedFile& f : Assets::catalogue()) {
                if (f.path == builtMissions) {
                    files.insert(Assets::missionsPath(topicId));
                    continue;
                }
                AssetLoaderFile file(f.path, f.key, f.suffix ? std::string("_") + set : "",
                                     f.texture, f.atlas, f.atlasExtension);
                files.insert(file.getPath());
                if (f.atlas) {
                    file.setExtension(f.atlasExtension);
                    files.insert(file.getPath());
                }
            }
        }
    }
    Settings::setPlatform(ios, web);
    Settings::setDev(dev);
    Settings::setTest(test);
    return files;
}
