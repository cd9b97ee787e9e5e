#pragma once

#include "controller/AppLayer.h"
#include "mvc/BaseController.h"

namespace eng {
class Host;
}
class UiButtons;

// The top bar's layer: one view, "buttons", hidden as a whole while a mission's loading banner
// shows.
class UiButtonsController : public BaseController, public AppLayer {
  public:
    // The host makes the promotion request and opens its link (none: no promotion).
    explicit UiButtonsController(eng::Host* host = nullptr);
    ~UiButtonsController() override;

    void init() override;
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    UiButtons* buttons() const { return _buttons; }

  private:
    eng::Host* _host;
    UiButtons* _buttons = nullptr;
};
