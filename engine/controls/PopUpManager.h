#pragma once

#include <memory>
#include <vector>

#include "engine/display/ColorRect.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/render/Renderer.h"

namespace eng {

// Shows pop-ups above everything under a root container. A modal pop-up lies over a shade
// that covers the whole stage and takes every touch, so nothing beneath can be touched while
// it is open; pop-ups stack, the newest on top (a second modal pop-up also blocks the first).
// Centred pop-ups are placed in the middle of the stage. Pop-ups are owned by the manager
// while open; removing one hands it back.
class PopUpManager {
  public:
    PopUpManager() = default;
    PopUpManager(const PopUpManager&) = delete;
    PopUpManager& operator=(const PopUpManager&) = delete;
    ~PopUpManager();

    // The manager the game's dialogs use: the current run's (see StageServices).
    static PopUpManager& instance();

    // The container the pop-ups are added to (their layer is kept as its top child). Open
    // pop-ups move to a new root. When the root is destroyed, its pop-ups go with it.
    void setRoot(DisplayObjectContainer* root);
    DisplayObjectContainer* root() const { return _root; }

    // The shade under modal pop-ups.
    void setOverlayColor(Color c) { _overlayColor = c; }

    // Adds a pop-up on top of all others; null when there is no root (the pop-up is dropped).
    DisplayObject* addPopUp(std::unique_ptr<DisplayObject> popUp, bool isModal = true,
                            bool isCentered = true);
    // Removes a pop-up (and its shade) and hands it back; null when it is not open.
    std::unique_ptr<DisplayObject> removePopUp(DisplayObject* popUp);
    void removeAllPopUps();

    bool isPopUp(const DisplayObject* popUp) const;
    bool isTopLevelPopUp(const DisplayObject* popUp) const;
    int popUpCount() const;
    bool hasModalPopUp() const;
    // The newest pop-up (null when none is open).
    DisplayObject* topPopUp() const;
    // Centres a pop-up on the stage (for example after its content changed size).
    void centerPopUp(DisplayObject* popUp);

  private:
    struct Entry {
        DisplayObjectContainer* layer;  // holds the shade (if modal) and the pop-up
        DisplayObject* popUp;
        bool modal;
    };
    void ensureLayer();
    void prune() const;
    Rect stageInRoot() const;
    void coverStage(DisplayObject& shade) const;
    std::vector<Entry>::iterator find(const DisplayObject* popUp);

    bool rootAlive() const { return _root && !_rootLife.expired(); }

    DisplayObjectContainer* _root = nullptr;
    std::weak_ptr<void> _rootLife;
    mutable DisplayObjectContainer* _layer = nullptr;  // child of the root, above everything else
    std::unique_ptr<DisplayObjectContainer> _parked;   // the layer while there is no root
    mutable std::vector<Entry> _entries;
    Color _overlayColor{0, 0, 0, 128};
};

}  // namespace eng
