#include "views/ui/components/PinPad.h"

#include "classroom/TeacherPin.h"
#include "general/Translator.h"
#include "views/KVBaseView.h"

PinPad::PinPad(std::function<void(const std::string& pin)> entered)
    : _onEntered(std::move(entered)) {
    auto dots = std::make_unique<eng::Label>("");
    dots->addStyleName("bm-medium-center");
    dots->setWidth(padWidth());
    _dots = addChild(std::move(dots));
    // 1 2 3 / 4 5 6 / 7 8 9 / Del 0 OK, as on a telephone.
    const char* const layout[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "<", "0", "OK"};
    for (int i = 0; i < 12; ++i) {
        const std::string name = layout[i];
        eng::Button* b = addChild(KVBaseView::createBigButton(
            name == "<" ? Translator::instance().translate("Del") : name, KEY, KEY_H));
        b->setX(float(i % 3) * (KEY + GAP));
        b->setY(DOTS_H + GAP + float(i / 3) * (KEY_H + GAP));
        b->addTriggeredListener([this, name](eng::Button&) {
            _typed = false;
            press(name);
        });
        _keys.emplace_back(name, b);
    }
}

eng::Button& PinPad::key(const std::string& name) const {
    for (const auto& [k, b] : _keys) {
        if (k == name) {
            return *b;
        }
    }
    return *_keys.front().second;
}

void PinPad::clear() {
    _entered.clear();
    _typed = false;
    _dots->setText("");
}

void PinPad::press(const std::string& key) {
    if (key == "OK") {
        const std::string pin = _entered;
        clear();
        if (_onEntered) {
            _onEntered(pin);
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
    std::string stars;
    for (size_t i = 0; i < _entered.size(); ++i) {
        stars += i == 0 ? "*" : " *";
    }
    _dots->setText(stars);
}

void PinPad::textTyped(const std::string& utf8) {
    for (char c : utf8) {
        if (c >= '0' && c <= '9') {
            press(std::string(1, c));
            _typed = true;
        }
    }
}

void PinPad::keyPressed(eng::Key key, eng::KeyMods mods) {
    if (key == eng::Key::Backspace || key == eng::Key::Delete) {
        press("<");
    } else if (key == eng::Key::Enter && _typed) {
        press("OK");
    } else {
        // Enter on a key reached with Tab presses that key; the arrows move between them.
        eng::FocusManager::instance().passOn(key, mods);
    }
}
