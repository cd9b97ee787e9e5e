/*
 * Shows the state of the class sync as a short word, or for a while as a longer notice. Each
 * change of the sync runs update, which picks the text and passes it to showText to size and place
 * the label and its background. _noticeShowing and _noticeTimer keep the notice up until its time
 * is over, when the timer runs update again.
 */
#include "views/SyncMark.h"

#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "general/Settings.h"
#include "general/Translator.h"
#include "model/Assets.h"

namespace {
constexpr float FONT_SIZE = 10;
// Clear of the settings button in the top right corner, on the beam above the screens.
constexpr float RIGHT_GAP = 96;
constexpr float TOP = 1;
}  // namespace

SyncMark::SyncMark(ClassSync& sync) : _sync(sync) {
    setName("sync_mark");
    setTouchable(false);
    _back = addChild(std::make_unique<eng::ColorRect>(WIDTH, HEIGHT, eng::Color{20, 24, 40, 190}));
    auto label = std::make_unique<eng::TextField>(WIDTH - 6, HEIGHT, "", Assets::BIG_FONT_NAME,
                                                  FONT_SIZE, eng::Color{255, 255, 255, 255});
    label->setHAlign(eng::HAlign::Right);
    label->setVAlign(eng::VAlign::Center);
    label->setPosition(3, 0);
    label->setTouchable(false);
    _label = addChild(std::move(label));
    // Subscribing and the first update come last because update uses _back and _label.
    _sync.suscribe(this);
    update();
}

SyncMark::~SyncMark() {
    _sync.unsuscribe(this);
    // The pending callback captures this, so it must not outlive the mark.
    if (_noticeTimer != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_noticeTimer);
        }
    }
}

void SyncMark::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model == &_sync && key == ClassSync::KEY) {
        update();
    }
}

void SyncMark::showText(const std::string& text, float width) {
    _shown = text;
    // The width alone chooses the layout: NOTICE_WIDTH (240) wraps, WIDTH (100) stays on one line.
    const bool wrap = width > WIDTH;
    // Auto-size may still be on from a notice. It goes off first so that setSize fixes the box,
    // and comes back only for wrapped text.
    _label->setAutoSize(eng::AutoSize::None);
    _label->setWordWrap(wrap);
    _label->setSize(width - 6, HEIGHT);
    if (wrap) {
        _label->setAutoSize(eng::AutoSize::Vertical);
    }
    _label->setText(text);
    // Read after setText, since the text decides the wrapped height. A label 22 high gives a
    // background of 26, which leaves 2 above and 2 below.
    const float height = wrap ? std::max(HEIGHT, _label->height() + 4) : HEIGHT;
    _label->setY(wrap ? 2 : 0);
    _back->setSize(width, height);
    // On a stage 800 wide the short word starts at 800 - 96 - 100 = 604 and the notice at (800 -
    // 240) / 2 = 280.
    const float stage = float(Settings::getWidth());
    // The short word beside the settings button; the longer notice in the middle, for a while.
    setPosition(wrap ? (stage - width) / 2 : stage - RIGHT_GAP - width, TOP);
}

void SyncMark::update() {
    ClassSync::State state = _sync.state();
    setVisible(state != ClassSync::State::OFF);
    if (state == ClassSync::State::OFFLINE && _sync.takeOfflineNotice()) {
        // Said once, in full, then the short word stays.
        showText(tr(ClassSync::OFFLINE_MESSAGE), NOTICE_WIDTH);
        _noticeShowing = true;
        if (eng::Host* host = currentHostIfAny()) {
            // An older timer would end the new notice too early.
            if (_noticeTimer != 0) {
                host->clearTimeout(_noticeTimer);
            }
            _noticeTimer = host->setTimeout(NOTICE_MS, [this] {
                // The timer has fired, so its id is dropped. The flag must be cleared before
                // update, or the check for a showing notice would return before the short word is
                // set.
                _noticeTimer = 0;
                _noticeShowing = false;
                update();
            });
        }
        return;
    }
    if (_noticeShowing && state == ClassSync::State::OFFLINE) {
        return;
    }
    switch (state) {
        case ClassSync::State::OFF:
            _shown.clear();
            return;
        case ClassSync::State::SYNCED:
            showText(tr("Class: synced"), WIDTH);
            return;
        case ClassSync::State::WAITING:
            showText(tr("Class: sending"), WIDTH);
            return;
        case ClassSync::State::OFFLINE:
            showText(tr("Class: offline"), WIDTH);
            return;
        case ClassSync::State::NOT_JOINED:
            showText(tr("Class: not joined"), WIDTH);
            return;
    }
}
