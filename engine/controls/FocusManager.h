#pragma once

#include <functional>
#include <string>

#include "engine/platform/Keys.h"

namespace eng {

class DisplayObject;
class Host;

// Something that takes typed text while it has the focus (the one-line text input).
class FocusTarget {
  public:
    virtual ~FocusTarget();
    // The node whose subtree counts as "inside" (a touch elsewhere takes the focus away).
    virtual DisplayObject* focusNode() = 0;
    virtual void focusIn() {}
    virtual void focusOut() {}
    virtual void textTyped(const std::string& utf8) = 0;
    virtual void keyPressed(Key key, KeyMods mods) = 0;
    virtual void textPasted(const std::string& utf8) = 0;
};

// Which control gets the keyboard. The host feeds it typed text, keys and pastes; it turns the
// host's text input (and with it an on-screen keyboard where there is one) on while something
// has the focus, and drops the focus when a touch begins outside the focused control.
class FocusManager {
  public:
    FocusManager() = default;
    FocusManager(const FocusManager&) = delete;
    FocusManager& operator=(const FocusManager&) = delete;
    ~FocusManager();

    // The manager that controls use unless given another: the current run's (see
    // StageServices).
    static FocusManager& instance();

    // Takes the host's text, key and paste callbacks and watches its stage's touches.
    void connect(Host& host);
    void disconnect();

    FocusTarget* focus() const { return _focus; }
    void setFocus(FocusTarget* target);
    void clearFocus() { setFocus(nullptr); }
    // A target that goes away must say so (FocusTarget's destructor does).
    void forget(FocusTarget* target);

    // Keys that no text field takes (every key while none has the focus; Tab, Escape, Up and
    // Down always) go here: moving between buttons, playing by keys.
    void setOtherKeysHandler(std::function<void(Key, KeyMods)> fn) { _otherKeys = std::move(fn); }

    // A key the focused target has no use for goes on as if nothing had the focus.
    void passOn(Key key, KeyMods mods) {
        if (_otherKeys)
            _otherKeys(key, mods);
    }

    void deliverText(const std::string& utf8);
    void deliverKey(Key key, KeyMods mods);
    void deliverPaste(const std::string& utf8);
    // A touch began on `target` (null: nothing): the focus stays only inside the focused node.
    void touchBegan(DisplayObject* target);

  private:
    Host* _host = nullptr;
    int _stageListener = 0;
    FocusTarget* _focus = nullptr;
    std::function<void(Key, KeyMods)> _otherKeys;
};

}  // namespace eng
