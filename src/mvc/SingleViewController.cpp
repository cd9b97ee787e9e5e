/*
 * Keeps a pointer to the current view beside the base controller's own showing and hiding, so that
 * showing one view can hide the one before it.
 */
#include "mvc/SingleViewController.h"

bool SingleViewController::showView(const std::string& name, const std::any& data) {
    // A refused show, for an unknown name or a view already showing, leaves the current view
    // untouched.
    if (!BaseController::showView(name, data))
        return false;
    BaseView* next = getView(name);
    if (_currentView && _currentView != next)
        _currentView->hide();
    _currentView = next;
    return true;
}

void SingleViewController::hideView(const std::string& name) {
    BaseController::hideView(name);
    _currentView = nullptr;
}

void SingleViewController::hideAllViews() {
    BaseController::hideAllViews();
    _currentView = nullptr;
}

void SingleViewController::viewRemoved(BaseView* view) {
    // The view is about to be destroyed, so a pointer kept to it would dangle.
    if (view == _currentView)
        _currentView = nullptr;
}
