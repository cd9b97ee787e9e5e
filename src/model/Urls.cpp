/*
 * Joins the configured host and a fixed path into a plain http address, worked out afresh on each
 * call.
 */
#include "model/Urls.h"

#include "general/RunMembers.h"
#include "general/Settings.h"

Urls& Urls::model() {
    return *currentRun("Urls::model()").urls;
}

std::string Urls::getAdsUrl() const {
    const std::string host = Settings::makerHost();
    if (host.empty()) {
        return "";
    }
    return "http://" + host + ADS_PATH + (Settings::isAndroid ? "?android=1" : "");
}
