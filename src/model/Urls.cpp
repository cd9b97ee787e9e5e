#include "model/Urls.h"

#include "general/Settings.h"

Urls& Urls::model() {
    static Urls instance;
    return instance;
}

std::string Urls::getAdsUrl() const {
    const std::string host = Settings::makerHost();
    if (host.empty()) {
        return "";
    }
    return "http://" + host + ADS_PATH + (Settings::isAndroid ? "?android=1" : "");
}
