#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "mvc/BaseView.h"
#include "mvc/IModelListener.h"

// Owns named views, stacked in a holder that is its first child, and shows or hides them by
// name. Subclasses may put children of their own below the holder or above it.
class BaseController : public eng::DisplayObjectContainer, public IModelListener {
  public:
    BaseController();
    ~BaseController() override = default;

    // False when no view has the name or the view is already showing (its show is then not
    // called); otherwise shows it with the data.
    virtual bool showView(const std::string& name, const std::any& data = {});
    // Unknown names are ignored.
    virtual void hideView(const std::string& name);
    virtual void hideAllViews();
    // Registers the view under the name, inserts it into the holder at the child position
    // (the default 0 puts it beneath the views added before) and becomes its controller. A view
    // already registered under the name is removed and destroyed.
    BaseView* addView(const std::string& name, std::unique_ptr<BaseView> view, int32_t index = 0);
    template <class V>
    V* addView(const std::string& name, std::unique_ptr<V> view, int32_t index = 0) {
        return static_cast<V*>(addView(name, std::unique_ptr<BaseView>(std::move(view)), index));
    }

    BaseView* getView(const std::string& name) const;
    eng::DisplayObjectContainer& viewsHold() { return *_viewsHold; }
    const std::map<std::string, BaseView*>& views() const { return _views; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel*, const std::string&) override {}

  protected:
    // A registered view is about to be destroyed (replaced under its name).
    virtual void viewRemoved(BaseView* view) { (void)view; }

  private:
    std::map<std::string, BaseView*> _views;  // owned by the holder
    eng::DisplayObjectContainer* _viewsHold;
};
