/*
 * Shows a promotion button whose label and link arrive by HTTP. init must come first, because
 * takeReply writes to the button; request then fetches the reply, and open uses the stored link on
 * a press.
 */
#include "views/ui/MobileAds.h"

#include "engine/platform/Host.h"
#include "engine/platform/WebAddress.h"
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
    show();
}

void MobileAds::request(const std::string& url) {
    if (!_host || url.empty()) {
        return;
    }
    // The reply can arrive after this view is gone; the expired token stops the callback before it
    // touches any member.
    std::weak_ptr<void> alive = lifeToken();
    _host->httpGet(url, REQUEST_TIMEOUT_MS, [this, alive](eng::HttpResponse reply) {
        if (alive.expired()) {
            return;
        }
        // Set before the status is checked, so a failure counts as answered too.
        _replied = true;
        if (!reply.ok) {
            return;  // no network or a failing server: the frame stays empty
        }
        takeReply(reply.body);
    });
}

bool MobileAds::takeReply(const std::string& body) {
    std::optional<GameLink> link = parseLinksReply(body);
    // An unreadable reply leaves label and link as they were.
    if (!link) {
        return false;
    }
    _button->setLabel(link->text);
    _link = link->url;
    return true;
}

void MobileAds::open() {
    if (_host && !_link.empty() && eng::isOpenableWebAddress(_link)) {
        _host->openURL(_link);
    }
}
