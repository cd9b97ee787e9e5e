#include "views/ui/MobileAds.h"

#include "engine/platform/Host.h"
#include "engine/platform/WebAddress.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "model/LinksReply.h"
#include "util/Layout.h"

void MobileAds::init() {
    auto button = std::make_unique<eng::Button>();
    button->addStyleName("big-yellow-border");
    button->addStyleName("mobile-ad");
    button->setSize(250, 37);
    button->setPadding(eng::Padding::all(10));
    _button = addChild(std::move(button));
    centerToNumberH(*_button, float(Settings::getWidth()));
    bottomToNumber(*_button, float(Settings::getHeight()));
    _button->addTriggeredListener([this](eng::Button&) { open(); });
    // A promotion without text or link would be a blank bar that does nothing when tapped:
    // it stays hidden until a good reply gives it both.
    _button->setVisible(false);
    show();
}

void MobileAds::request(const std::string& url) {
    eng::Host* host = currentHostIfAny();
    if (!host || url.empty()) {
        return;
    }
    std::weak_ptr<void> alive = lifeToken();
    host->httpGet(url, REQUEST_TIMEOUT_MS, [this, alive](eng::HttpResponse reply) {
        if (alive.expired()) {
            return;
        }
        _replied = true;
        if (!reply.ok) {
            return;  // no network or a failing server: the frame stays empty
        }
        takeReply(reply.body);
    });
}

bool MobileAds::takeReply(const std::string& body) {
    std::optional<GameLink> link = parseLinksReply(body);
    if (!link) {
        return false;
    }
    _button->setLabel(link->text);
    _link = link->url;
    _button->setVisible(true);
    return true;
}

void MobileAds::open() {
    eng::Host* host = currentHostIfAny();
    if (host && !_link.empty() && eng::isOpenableWebAddress(_link)) {
        host->openURL(_link);
    }
}
