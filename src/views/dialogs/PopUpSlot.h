#pragma once

#include <memory>

#include "engine/controls/PopUpManager.h"
#include "engine/display/DisplayObject.h"

// Keeps a pop-up dialog that is built once and reused: the slot owns it while it is closed, the
// pop-up manager while it is open. A dialog destroyed with the pop-ups' root (a test tearing
// down its stage) is noticed, and the next get() builds a fresh one.
template <class Dialog>
class PopUpSlot {
  public:
    template <class Make>
    Dialog& get(Make make) {
        if (!_raw || (!_owned && _life.expired())) {
            _owned = make();
            _raw = _owned.get();
            _life = _raw->lifeToken();
        }
        return *_raw;
    }

    bool isOpen() const { return _raw && !_owned && !_life.expired(); }

    // Opens the dialog as a modal, centred pop-up; false (and still closed) without a root.
    bool open() {
        if (isOpen()) {
            return true;
        }
        eng::PopUpManager& popUps = eng::PopUpManager::instance();
        if (!_owned || !popUps.root()) {
            return false;
        }
        popUps.addPopUp(std::move(_owned), true, true);
        return true;
    }

    void close() {
        if (!isOpen()) {
            return;
        }
        std::unique_ptr<eng::DisplayObject> back = eng::PopUpManager::instance().removePopUp(_raw);
        if (back) {
            _owned.reset(static_cast<Dialog*>(back.release()));  // it is _raw
        }
    }

    // Forgets the dialog (closing it first); for tests.
    void reset() {
        close();
        _owned.reset();
        _raw = nullptr;
        _life.reset();
    }

  private:
    std::unique_ptr<Dialog> _owned;
    Dialog* _raw = nullptr;
    std::weak_ptr<void> _life;
};
