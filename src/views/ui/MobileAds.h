#pragma once

#include <string>

#include "views/KVBaseView.h"

// The promotion button at the bottom of the first menu screens: its text and link come from
// the maker's server once per start, through the run's host; without them it stays hidden.
class MobileAds : public KVBaseView {
  public:
    static constexpr int REQUEST_TIMEOUT_MS = 10000;

    void init() override;

    // Asks the links endpoint (nothing without a host or an address).
    void request(const std::string& url);
    // Takes a reply body; false when it was ignored.
    bool takeReply(const std::string& body);

    const std::string& link() const { return _link; }
    // The request has been answered (or has failed).
    bool replied() const { return _replied; }
    eng::Button& button() const { return *_button; }

  private:
    void open();

    eng::Button* _button = nullptr;
    std::string _link;
    bool _replied = false;
};
