#pragma once

#include <any>
#include <string>

#include "mvc/BaseController.h"

// A controller that shows at most one of its views at a time: showing another hides the
// current one (after the new one is shown).
class SingleViewController : public BaseController {
  public:
    bool showView(const std::string& name, const std::any& data = {}) override;
    void hideView(const std::string& name) override;
    void hideAllViews() override;

    BaseView* currentView() const { return _currentView; }

  protected:
    void viewRemoved(BaseView* view) override;

  private:
    BaseView* _currentView = nullptr;
};
