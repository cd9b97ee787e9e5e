/*
 * On a wrong hit afterChangeEvent() gets the text from lineFor(), and showLine() measures it, has
 * placePlate() find a spot and starts the reading timeout. The plate goes when two flags are both
 * set, _readingTimeOver by the timeout and _thrownSince by a throw, whichever comes last. Some
 * events skip that wait and hide it at once, such as a status outside play and pause. init() must
 * run before a line is shown.
 */
#include "views/game/WorkedLineView.h"

#include <algorithm>
#include <memory>

#include "engine/platform/Host.h"
#include "game/PlayEnvironment.h"
#include "general/RunMembers.h"
#include "learning/Fact.h"
#include "learning/WorkedLine.h"
#include "model/FactsModel.h"
#include "model/GameModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"

WorkedLineView::WorkedLineView() {
    setTouchable(false);
}

// The timeout's callback holds this view's pointer, so it must not outlive the view.
WorkedLineView::~WorkedLineView() {
    cancelHide();
}

void WorkedLineView::init() {
    _gameModel = &GameModel::model();
    // Opaque, with the gold edge of the game's panels, so it reads over the crystals.
    _plate = addChild(std::make_unique<eng::ColorRect>(10, 10, eng::Color{226, 176, 64, 255}));
    // The sizes given here do not last: placePlate() sets both rectangles to suit each text.
    _fill = addChild(std::make_unique<eng::ColorRect>(8, 8, eng::Color{48, 32, 22, 255}));
    auto label = std::make_unique<eng::TextField>(MAX_TEXT_WIDTH, 0, "", "", FONT_SIZE,
                                                  eng::Color{255, 246, 200, 255});
    label->setFont(PlayEnvironment::instance().questionFont);
    label->setHAlign(eng::HAlign::Center);
    label->setWordWrap(true);
    label->setAutoSize(eng::AutoSize::Vertical);
    label->setTouchable(false);
    _label = addChild(std::move(label));
}

void WorkedLineView::cancelHide() {
    if (_hideTimer != 0) {
        if (eng::Host* host = currentHostIfAny()) {
            host->clearTimeout(_hideTimer);
        }
        _hideTimer = 0;
    }
}

void WorkedLineView::hideLine() {
    cancelHide();
    hide();
}

// Counts the starts of words, with spaces, newlines and tabs between them, so a lone sign is a
// word too. "8 + 9 = 17" has five and gives 3000 + 5 * 300 = 4500 ms.
double WorkedLineView::readingMs(const std::string& text) {
    int words = 0;
    bool inWord = false;
    for (char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t';
        if (!space && !inWord) {
            ++words;
        }
        inWord = !space;
    }
    return MIN_SHOW_MS + MS_PER_WORD * words;
}

// Tries the band first, then below the panel, and takes the panel's top untested as the last
// resort. A plate 100 wide and 32 high starts at x 116.5, y 223 with the default places.
void WorkedLineView::placePlate(float w, float h) {
    const float left = _places.centreX - w / 2;
    std::vector<eng::Rect> right;
    if (_keepClear) {
        right = _keepClear();
    }
    // With no _keepClear set the list is empty, so every place counts as clear.
    auto clear = [&](float top) {
        const eng::Rect r{left, top, w, h};
        return std::none_of(right.begin(), right.end(),
                            [&](const eng::Rect& c) { return !r.intersection(c).empty(); });
    };
    float top = _places.bandBottom - h;
    if (!clear(top)) {
        top = clear(_places.belowPanel) ? _places.belowPanel : _places.panelTop;
    }
    _plate->setSize(w, h);
    _plate->setPosition(left, top);
    _fill->setSize(w - 2 * BORDER, h - 2 * BORDER);
    _fill->setPosition(left + BORDER, top + BORDER);
    const eng::Rect tb = _label->textBounds();
    // The text's own box is MAX_TEXT_WIDTH wide and centred; its ink sits at tb.
    _label->setPosition(_places.centreX - (tb.x + tb.width / 2), top + PADDING - tb.y);
}

void WorkedLineView::showLine(const std::string& text) {
    if (text.empty()) {
        hideLine();
        return;
    }
    // The text is set before it is measured, as the plate's size comes from its ink. The minimums
    // keep a very small text from shrinking the plate.
    _label->setText(text);
    const eng::Rect tb = _label->textBounds();
    const float w = std::max(tb.width, 20.0f) + 2 * PADDING;
    const float h = std::max(tb.height, FONT_SIZE) + 2 * PADDING;
    placePlate(w, h);
    show();
    // An earlier line's timeout must go before the flags are reset, or it would end the new line's
    // reading time early.
    cancelHide();
    _readingTimeOver = false;
    _thrownSince = false;
    if (eng::Host* host = currentHostIfAny()) {
        _hideTimer = host->setTimeout(readingMs(text), [this] {
            _hideTimer = 0;
            _readingTimeOver = true;
            // A throw made during the reading time left the plate up, so it is hidden now.
            // Otherwise it waits for onThrow().
            if (_thrownSince) {
                hide();
            }
        });
    }
}

void WorkedLineView::onThrow() {
    if (!showing()) {
        return;
    }
    _thrownSince = true;
    if (_readingTimeOver) {
        hideLine();
    }
}

std::string WorkedLineView::lineFor(SubGame& topic) const {
    const ValueData& question = _gameModel->question();
    // The objective asked decides the practised table, and so the method shown. A question with no
    // stored fact keeps the default working.
    const int32_t objective = topic.logic().questionLevelId();
    learning::WorkedFor how{learning::practisedTable(&topic, objective)};
    // A fact the pupil knows well gets the key step only.
    const learning::Fact* fact =
        FactsModel::model().findFact(PlayerModel::model().userName(), topic.id(), question.display);
    if (fact != nullptr && learning::knowsWell(*fact)) {
        how.working = learning::Working::KeyStep;
    }
    return learning::workedLine(topic.id(), question, _gameModel->lastValueHit(), how);
}

void WorkedLineView::afterChangeEvent(BaseModel* model, const std::string& key) {
    if (model != _gameModel) {
        return;
    }
    if (key == "throw") {
        onThrow();
    } else if (key == "hit") {
        // A right hit leaves a line already on show alone. A miss with no topic or with the switch
        // off removes it.
        if (_gameModel->lastHitRight()) {
            return;
        }
        SubGame* topic = _gameModel->subGame();
        if (topic == nullptr || !UserSettingsModel::model().isOn(UserSettingsModel::WORKED_LINES)) {
            hideLine();
            return;
        }
        showLine(lineFor(*topic));
    } else if (key == "status") {
        const int32_t status = _gameModel->status();
        if (status != GameModel::PAUSE && status != GameModel::CONTINUE &&
            status != GameModel::START) {
            hideLine();
        }
    }
}
