#pragma once

#include <any>
#include <memory>
#include <string>
#include <utility>

#include "engine/display/DisplayObjectContainer.h"
#include "mvc/IModelListener.h"

class BaseController;

// A screen, dialog or part of a layer: a display container that is shown and hidden by its
// controller. It is hidden from its creation; its visibility and showing() always change
// together. Make views with create<V>(...), which runs init() once before handing the view
// over (a constructor cannot call the subclass's init).
class BaseView : public eng::DisplayObjectContainer, public IModelListener {
  public:
    BaseView();
    ~BaseView() override = default;

    template <class V, class... Args>
    static std::unique_ptr<V> create(Args&&... args) {
        static_assert(std::is_base_of_v<BaseView, V>);
        auto view = std::make_unique<V>(std::forward<Args>(args)...);
        view->runInit();
        return view;
    }
    // Runs init() unless it already ran.
    void runInit();

    // Builds the view's children; does nothing here.
    virtual void init() {}
    virtual void show(const std::any& data = {});
    virtual void hide();
    virtual void refresh(const std::any& data = {}) { (void)data; }

    BaseController* controller() const { return _controller; }
    void setController(BaseController* controller) { _controller = controller; }
    bool showing() const { return _showing; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel*, const std::string&) override {}

  private:
    bool _showing = false;
    bool _initialized = false;
    BaseController* _controller = nullptr;
};
