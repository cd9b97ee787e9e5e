#pragma once

// One of the four layers the application stacks (menu screens, top bar, game, dialogs): a
// controller the start-up initialises once loading is complete, and that the root controller
// switches on and off with the application status (only the menu and game layers react).
//
// A layer controller derives from its display base and from this interface, and is installed
// into AppModel (AppModel::setLayer) before the start-up; absent layers are skipped.
class AppLayer {
  public:
    virtual ~AppLayer() = default;

    // Builds and registers the layer's views; called once, after "load_complete".
    virtual void init() = 0;

    virtual bool active() const { return false; }
    virtual void setActive(bool active) { (void)active; }
};
