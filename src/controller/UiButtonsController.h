#pragma once

#include "controller/AppLayer.h"
#include "mvc/BaseController.h"

class UiButtons;

// The top bar's layer: one view, "buttons", hidden as a whole while a mission's loading banner
// shows.
class UiButtonsController : public BaseController, public AppLayer {
  public:
    UiButtonsController();
    ~UiButtonsController() override;

    void init() override;
    void afterChangeEvent(BaseModel* model, const std::string& key) override;

    UiButtons* buttons() const { return _buttons; }

  private:
    UiButtons* _buttons = nullptr;
};
