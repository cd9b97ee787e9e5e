/*
 * Starts each view hidden and marks it initialized before init() runs, so a nested runInit()
 * returns at once.
 */
#include "mvc/BaseView.h"

BaseView::BaseView() {
    setVisible(false);
}

void BaseView::runInit() {
    if (_initialized)
        return;
    _initialized = true;
    init();
}

void BaseView::show(const std::any&) {
    _showing = true;
    setVisible(true);
}

void BaseView::hide() {
    _showing = false;
    setVisible(false);
}
