/*
 * Keeps views by name, with the container owning them and the map holding plain pointers for
 * lookup.
 */
#include "mvc/BaseController.h"

BaseController::BaseController() {
    _viewsHold = addChild(std::make_unique<eng::DisplayObjectContainer>());
}

bool BaseController::showView(const std::string& name, const std::any& data) {
    BaseView* view = getView(name);
    if (!view || view->showing())
        return false;
    view->show(data);
    return true;
}

void BaseController::hideView(const std::string& name) {
    if (BaseView* view = getView(name))
        view->hide();
}

void BaseController::hideAllViews() {
    // addView() turns null away, so the entries need no check here.
    for (auto& [name, view] : _views)
        view->hide();
}

BaseView* BaseController::addView(const std::string& name, std::unique_ptr<BaseView> view,
                                  int32_t index) {
    if (!view)
        return nullptr;
    if (BaseView* old = getView(name); old && old != view.get()) {
        // The hook runs while the old view is still in the container. Removal comes before the
        // insertion, so index counts the children without the old view.
        viewRemoved(old);
        _viewsHold->removeChild(old);
    }
    view->setController(this);
    BaseView* raw = _viewsHold->addChildAt(std::move(view), index);
    _views[name] = raw;
    return raw;
}

BaseView* BaseController::getView(const std::string& name) const {
    auto it = _views.find(name);
    return it == _views.end() ? nullptr : it->second;
}
