/*
 * Switches the global settings to a web build of the topic, collects the catalogue's paths under
 * them, then puts the caller's settings back.
 */
#include "webdata/WebDataFiles.h"

#include "general/Settings.h"
#include "model/Assets.h"

std::set<std::string> webDataFiles(int32_t topicId) {
    const bool ios = Settings::isIOs, web = Settings::isWeb, dev = Settings::isDev;
    const bool test = Settings::isTest;
    const int32_t topic = Settings::webTopic;
    std::set<std::string> files;
    Settings::setPlatform(false, true);
    Settings::setWebTopic(topicId);  // the catalogue of that web build (0: every topic's missions)
    for (bool testing : {false, true}) {
        Settings::setTest(testing);
        for (const char* set : {"ld", "sd", "hd"}) {
            // Two test modes times three resolution sets make six passes; a path that recurs
            // between them is kept once.
            for (const std::string& path : Assets::cataloguePaths(set)) {
                files.insert(path);
            }
        }
    }
    Settings::setPlatform(ios, web);
    Settings::setDev(dev);
    Settings::setTest(test);
    Settings::setWebTopic(topic);
    return files;
}
