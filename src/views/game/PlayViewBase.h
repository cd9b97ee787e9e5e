/*
 * Gives the game screen a small base for views and one for the controller that holds them. The
 * controller's holder owns the views as display children, while a map finds them by name;
 * showView() and hideView() go through that map to the view's own show() and hide(). Each view
 * keeps its own showing flag.
 */
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display/DisplayObjectContainer.h"
#include "mvc/IModelListener.h"

// The few operations of the view framework that the game screen uses: views that are built
// once, start hidden and are shown and hidden by name in their controller's holder.
class PlayViewBase : public eng::DisplayObjectContainer, public IModelListener {
  public:
    PlayViewBase() { setVisible(false); }

    virtual void show() {
        setVisible(true);
        _showing = true;
    }
    virtual void hide() {
        setVisible(false);
        _showing = false;
    }
    bool showing() const { return _showing; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}
    void afterChangeEvent(BaseModel*, const std::string&) override {}

  private:
    bool _showing = false;
};

class PlayControllerBase : public eng::DisplayObjectContainer, public IModelListener {
  public:
    PlayControllerBase() { _holder = addChild(std::make_unique<eng::DisplayObjectContainer>()); }

    // Index 0 puts a new view behind those already added, so with the default the first one added
    // stays in front. The map keeps a plain pointer, valid as long as the holder keeps the view.
    template <class V>
    V* addView(const std::string& name, std::unique_ptr<V> view, int index = 0) {
        V* raw = _holder->addChildAt(std::move(view), index);
        _views[name] = raw;
        return raw;
    }
    PlayViewBase* view(const std::string& name) const {
        auto found = _views.find(name);
        return found == _views.end() ? nullptr : found->second;
    }
    // True only when this call made the view appear; an unknown name or a view already showing
    // gives false, and show() is not run twice.
    bool showView(const std::string& name) {
        PlayViewBase* v = view(name);
        if (v == nullptr || v->showing()) {
            return false;
        }
        v->show();
        return true;
    }
    void hideView(const std::string& name) {
        // An unknown name is ignored.
        if (PlayViewBase* v = view(name)) {
            v->hide();
        }
    }
    eng::DisplayObjectContainer& holder() { return *_holder; }

    void beforeChangeEvent(BaseModel*, const std::string&) override {}

  private:
    eng::DisplayObjectContainer* _holder = nullptr;
    std::map<std::string, PlayViewBase*> _views;
};
