#include "views/ui/PinScreen.h"

#include "classroom/TeacherPin.h"
#include "general/Translator.h"
#include "util/Layout.h"

namespace {
constexpr float KEY = 44;
constexpr float GAP = 5;
}  // namespace

void PinScreen::init() {
    _title = addChild(createNotice(STAGE_W - 40));
    _title->setPosition(20, 44 + headDrop());
    _dots = addChild(createNotice(STAGE_W - 40));
    _dots->setPosition(20, 62 + headDrop());
    _message = addChild(createNotice(STAGE_W - 40, true));
    _message->setPosition(20, 80 + headDrop());
    // 1 2 3 / 4 5 6 / 7 8 9 / < 0 OK, as on a telephone.
    const char* const layout[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", "OK"};
    const float left = (STAGE_W - 3 * KEY - 2 * GAP) / 2;
    for (int i = 0; i < 12; ++i) {
        const std::string name = layout[i];
        eng::Button* b = addChild(createBigButton(name == "<" ? tr("Del") : name, KEY, KEY - 10));
        b->setX(left + float(i % 3) * (KEY + GAP));
        b->setY(102 + headDrop() + float(i / 3) * (KEY - 10 + GAP));
        b->addTriggeredListener([this, name](eng::Button&) {
            _typed = false;
            press(name);
        });
        _keys.emplace_back(name, b);
    }
    _cancel = addChild(createBigButton(tr("Cancel"), 120, 30));
    centerToNumberH(*_cancel, STAGE_W);
    _cancel->setY(STAGE_H - 38);
    _cancel->addTriggeredListener([this](eng::Button&) {
        _entered.clear();
        if (auto* c = screens()) {
            c->pinCancelled();
        }
    });
}

eng::Button& PinScreen::key(const std::string& name) const {
    for (const auto& [k, b] : _keys) {
        if (k == name) {
            return *b;
        }
    }
    return *_keys.front().second;
}

void PinScreen::press(const std::string& key) {
    if (key == "OK") {
        const std::string pin = _entered;
        _entered.clear();
        _typed = false;
        _dots->setText("");
        if (auto* c = screens()) {
            c->pinEntered(pin);
        }
        return;
    }
    if (key == "<") {
        if (!_entered.empty()) {
            _entered.pop_back();
        }
    } else if (_entered.size() < classroom::TeacherPin::MAX_DIGITS) {
        _entered += key;
    }
    std::string dots;
    for (size_t i = 0; i < _entered.size(); ++i) {
        dots += i == 0 ? "*" : " *";
    }
    _dots->setText(dots);
}

void PinScreen::textTyped(const std::string& utf8) {
    for (char c : utf8) {
        if (c >= '0' && c <= '9') {
            press(std::string(1, c));
            _typed = true;
        }
    }
}

void PinScreen::keyPressed(eng::Key key, eng::KeyMods mods) {
    if (key == eng::Key::Backspace || key == eng::Key::Delete) {
        press("<");
    } else if (key == eng::Key::Enter && _typed) {
        press("OK");
    } else {
        // Enter on a key reached with Tab presses that key; the arrows move between them.
        eng::FocusManager::instance().passOn(key, mods);
    }
}

void PinScreen::hide() {
    if (eng::FocusManager::instance().focus() == this) {
        eng::FocusManager::instance().clearFocus();
    }
    ScreenView::hide();
}

void PinScreen::show(const std::any& data) {
    using Mode = UiScreensController::PinMode;
    const Mode mode = screens() != nullptr ? screens()->pinMode() : Mode::CHECK;
    _title->setText(tr(mode == Mode::CHECK ? "Teacher's PIN, please"
                       : mode == Mode::NEW ? "Choose a PIN of 4 to 8 digits"
                                           : "The same PIN again"));
    _message->setText(screens() != nullptr ? screens()->pinMessage() : "");
    _entered.clear();
    _typed = false;
    _dots->setText("");
    ScreenView::show(data);
    eng::FocusManager::instance().setFocus(this);
}
