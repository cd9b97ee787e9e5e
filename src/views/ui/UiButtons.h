#pragma once

#include "views/KVBaseView.h"

namespace eng {
class Image;
}  // namespace eng
class MobileAds;

// The top bar: the title, the exit, menu, settings and help buttons, the logo and the
// promotion; which of them show follows the application status.
class UiButtons : public KVBaseView {
  public:
    UiButtons() = default;
    ~UiButtons() override;

    void init() override;
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    // Shows the elements that belong to a status.
    void applyStatus(int32_t status);

    eng::Button& exitButton() const { return *_exit; }
    eng::Button& menuButton() const { return *_menu; }
    eng::Button& settingsButton() const { return *_settings; }
    eng::Button& helpButton() const { return *_help; }
    eng::Button& logo() const { return *_logo; }
    eng::DisplayObject& title() const { return *_title; }
    eng::Label* subtitle() const { return _subtitle; }
    MobileAds& promotion() const { return *_ads; }

  private:
    eng::DisplayObject* _title = nullptr;
    eng::Label* _subtitle = nullptr;
    eng::Button* _exit = nullptr;
    eng::Button* _menu = nullptr;
    eng::Button* _settings = nullptr;
    eng::Button* _help = nullptr;
    eng::Button* _logo = nullptr;
    MobileAds* _ads = nullptr;
};
