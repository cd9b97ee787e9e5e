/*
 * Shows five switches, a second page of access switches and a PIN page, all built once in init()
 * and swapped by visibility. A touched switch reaches store(), which either writes the setting or,
 * when the setting needs a PIN, puts the switch back, remembers the wish in _pendingKey and
 * _pendingOn and opens the PIN page; pinEntered() then carries it out or says why not. _filling
 * marks changes made by the code itself, so that they are not stored. showDialog() reloads the
 * switches from the settings each time, since the dialog is reused.
 */
#include "views/dialogs/SettingsDlg.h"

#include "engine/controls/FocusManager.h"
#include "engine/controls/Label.h"
#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/ClassroomModel.h"
#include "model/GameModel.h"
#include "model/UserSettingsModel.h"
#include "util/Layout.h"
#include "views/dialogs/AccessSwitches.h"
#include "views/dialogs/DialogFrame.h"
#include "views/dialogs/PopUpSlot.h"
#include "views/ui/components/PinPad.h"

namespace {

// The slot belongs to the current run, so the dialog is shared within that run and not across
// runs.
PopUpSlot<SettingsDlg>& slot() {
    return *currentRun("SettingsDlg").settingsDialog;
}

std::unique_ptr<eng::ToggleButton> makeSwitch(const std::string& label) {
    auto button = std::make_unique<eng::ToggleButton>(Translator::instance().translate(label));
    button->addStyleName("small-toggle");
    button->setSize(SettingsDlg::SWITCH_WIDTH, SettingsDlg::SWITCH_HEIGHT);
    return button;
}

}  // namespace

SettingsDlg& SettingsDlg::instance() {
    return slot().get([] { return BaseView::create<SettingsDlg>(); });
}

void SettingsDlg::init() {
    setName("settings");
    addChild(createDialogFrame(DialogFrame::OPAQUE, WIDTH, HEIGHT));
    const Translator& tr = Translator::instance();

    auto title = std::make_unique<eng::Label>(tr.translate(TITLE));
    title->addStyleName("bm-big-center");
    title->setWidth(WIDTH);
    title->setY(TITLE_Y);
    title->setTouchable(false);
    _title = addChild(std::move(title));

    // Sound and music under the title, the one below the other; below them the three
    // switches of learning and feedback, each with a line that says what it does.
    auto sfx = makeSwitch("Sound FX");
    auto music = makeSwitch("Music");
    centerToNumberH(*sfx, WIDTH);
    centerToNumberH(*music, WIDTH);
    sfx->setY(SOUND_Y);
    outsideObjectBottom(*music, *sfx, SWITCH_GAP);
    // The listeners only pass on the key and the new state; whether the change is allowed is
    // decided in store().
    sfx->addChangeListener(
        [this](eng::Button& b) { store(UserSettingsModel::SFX_ACTIVE, b.isSelected()); });
    music->addChangeListener(
        [this](eng::Button& b) { store(UserSettingsModel::MUSIC_ACTIVE, b.isSelected()); });
    auto worked = makeSwitch("Show working");
    auto review = makeSwitch("Review");
    auto feedback = makeSwitch("Feedback");
    const float column = LEARNING_SWITCH_WIDTH + WORKED_GAP;
    // Centres three equal columns. If WIDTH were 300 and a column 90, the first would start at 150
    // - 135 = 15 and the last end at 285, leaving 15 on both sides.
    const float left = WIDTH / 2 - 1.5f * column;
    float x = left;
    for (auto* toggle : {worked.get(), review.get(), feedback.get()}) {
        toggle->setWidth(LEARNING_SWITCH_WIDTH);
        // Half of the gap goes on each side of the switch, so it sits in the middle of its column.
        toggle->setPosition(x + (column - LEARNING_SWITCH_WIDTH) / 2, LEARNING_Y);
        x += column;
    }
    worked->addChangeListener(
        [this](eng::Button& b) { store(UserSettingsModel::WORKED_LINES, b.isSelected()); });
    review->addChangeListener(
        [this](eng::Button& b) { store(UserSettingsModel::REVIEW_ACTIVE, b.isSelected()); });
    feedback->addChangeListener(
        [this](eng::Button& b) { store(UserSettingsModel::FEEDBACK_EFFECTS, b.isSelected()); });
    _sfx = addChild(std::move(sfx));
    _music = addChild(std::move(music));
    _worked = addChild(std::move(worked));
    _review = addChild(std::move(review));
    _feedback = addChild(std::move(feedback));
    // Back to the first column: the lines are matched to the switches by position alone, so both
    // lists must keep the same order.
    x = left;
    for (const char* text : {WORKED_LINE, REVIEW_LINE, FEEDBACK_LINE}) {
        auto line = std::make_unique<eng::Label>(tr.translate(text));
        line->addStyleName("body");
        line->addStyleName("center");
        eng::TextFormat format = line->textFormat();
        // Wrapping lets a sentence run over several lines inside its column, with 2 units clear on
        // each side.
        format.wordWrap = true;
        line->setTextFormat(format);
        line->setWidth(column - 4);
        line->setPosition(x + 2, LEARNING_Y + SWITCH_HEIGHT + 3);
        line->setTouchable(false);
        _lines.push_back(addChild(std::move(line)));
        x += column;
    }

    auto close = createBigButton(Translator::instance().translate("close"));
    centerToNumberH(*close, WIDTH);
    bottomToNumber(*close, HEIGHT, 10);
    close->addTriggeredListener([this](eng::Button&) { this->close(); });
    _close = addChild(std::move(close));

    auto access = std::make_unique<AccessSwitches>(WIDTH - 2 * PAGE_INSET);
    access->setPosition(PAGE_INSET, PAGE_TOP);
    access->setVisible(false);
    _access = addChild(std::move(access));
    auto page = createBigButton(Translator::instance().translate("More"), PAGE_BUTTON_WIDTH,
                                PAGE_BUTTON_HEIGHT);
    page->setPosition(WIDTH - PAGE_BUTTON_WIDTH - PAGE_INSET / 2, PAGE_INSET / 2);
    // One button leads both ways: it asks for the opposite of the page now shown, and
    // showAccessPage() changes its label to match.
    page->addTriggeredListener([this](eng::Button&) { showAccessPage(!_accessShown); });
    _page = addChild(std::move(page));

    // The PIN's page: a title, what went wrong, the keypad, "Cancel".
    auto pinPage = std::make_unique<eng::DisplayObjectContainer>();
    auto pinTitle = std::make_unique<eng::Label>(Translator::instance().translate(
        "This switch is the teacher's: the teacher's PIN, please"));
    pinTitle->addStyleName("bm-medium-center");
    pinTitle->setWidth(WIDTH - 2 * PAGE_INSET);
    pinTitle->setPosition(PAGE_INSET, PIN_TOP);
    pinPage->addChild(std::move(pinTitle));
    auto message = std::make_unique<eng::Label>("");
    message->addStyleName("bm-medium-center");
    message->addStyleName("red");
    message->setWidth(WIDTH - 2 * PAGE_INSET);
    message->setPosition(PAGE_INSET, PIN_TOP + 16);
    _pinMessage = pinPage->addChild(std::move(message));
    auto pad = std::make_unique<PinPad>([this](const std::string& pin) { pinEntered(pin); });
    pad->setPosition((WIDTH - pad->padWidth()) / 2, PIN_TOP + 30);
    _pinPad = pinPage->addChild(std::move(pad));
    auto cancel = createBigButton(Translator::instance().translate("Cancel"), PAGE_BUTTON_WIDTH,
                                  PAGE_BUTTON_HEIGHT);
    cancel->setPosition(WIDTH - PAGE_BUTTON_WIDTH - PAGE_INSET / 2,
                        HEIGHT - 10 - PAGE_BUTTON_HEIGHT);
    cancel->addTriggeredListener([this](eng::Button&) { showPinPage(false); });
    _pinCancel = pinPage->addChild(std::move(cancel));
    // The page's parts share this container, so one call shows or hides them together.
    pinPage->setVisible(false);
    _pinPage = addChild(std::move(pinPage));
}

// Finds the switch that shows a setting, so that store() and pinEntered() can correct it from the
// key alone. A key without a switch here gives null, which both callers check.
eng::ToggleButton* SettingsDlg::switchOf(const std::string& key) const {
    if (key == UserSettingsModel::SFX_ACTIVE) {
        return _sfx;
    }
    if (key == UserSettingsModel::MUSIC_ACTIVE) {
        return _music;
    }
    if (key == UserSettingsModel::WORKED_LINES) {
        return _worked;
    }
    if (key == UserSettingsModel::REVIEW_ACTIVE) {
        return _review;
    }
    return key == UserSettingsModel::FEEDBACK_EFFECTS ? _feedback : nullptr;
}

void SettingsDlg::showPinPage(bool on) {
    // Set before anything else because showAccessPage(), called at the end, reads it: were it
    // still true there, the five switches and their lines would stay hidden.
    _pinShown = on;
    if (on) {
        for (eng::ToggleButton* first : {_sfx, _music, _worked, _review, _feedback}) {
            first->setVisible(false);
        }
        for (eng::Label* line : _lines) {
            line->setVisible(false);
        }
        _access->setVisible(false);
        _close->setVisible(false);
        _page->setVisible(false);
        // The message and the digits of an earlier visit must not greet the next one.
        _pinMessage->setText("");
        _pinPad->clear();
        _pinPage->setVisible(true);
        eng::FocusManager::instance().setFocus(_pinPad);
        return;
    }
    // Leaving the page drops the waiting change, so "Cancel" leaves the setting as it was, and a
    // later PIN cannot apply an old wish.
    _pendingKey.clear();
    // The focus is given up only when the keypad holds it; another control's focus is left alone.
    if (eng::FocusManager::instance().focus() == _pinPad) {
        eng::FocusManager::instance().clearFocus();
    }
    _pinPage->setVisible(false);
    _close->setVisible(true);
    _page->setVisible(true);
    // Returns to the first page, also when the access page was the last one shown.
    showAccessPage(false);
}

// Hands the PIN to the classroom model, which judges it and counts the wait; this method only acts
// on the answer. A right PIN applies the waiting change and leaves the page, while the other two
// answers keep the page open with a message.
void SettingsDlg::pinEntered(const std::string& pin) {
    ClassroomModel& room = ClassroomModel::model();
    const eng::Host* host = currentHostIfAny();
    const int64_t now = host != nullptr ? static_cast<int64_t>(host->nowMs()) : 0;
    switch (room.tryPin(pin, now)) {
        case ClassroomModel::Try::RIGHT: {
            const std::string key = _pendingKey;
            const bool on = _pendingOn;
            // With no change waiting, a right PIN just closes the page.
            if (!key.empty()) {
                UserSettingsModel::model().setSetting(key, on);
                if (eng::ToggleButton* button = switchOf(key)) {
                    // The setting is already written; without the flag, a change reported by
                    // setSelected() would go through store() again and could ask for the PIN a
                    // second time.
                    _filling = true;
                    button->setSelected(on);
                    _filling = false;
                }
            }
            // Comes after the change is applied, because it clears _pendingKey.
            showPinPage(false);
            return;
        }
        case ClassroomModel::Try::WRONG:
            // The wait is asked for after the try, so the wrong PIN that starts a wait is answered
            // with the wait message at once.
            _pinMessage->setText(Translator::instance().translate(
                room.pinWaitLeft(now) > 0 ? "Five wrong tries: wait a minute, then try again."
                                          : "That PIN is not right. Try again."));
            return;
        case ClassroomModel::Try::WAIT:
            // Milliseconds are rounded up to whole seconds: 1 gives 1, 1000 gives 1 and 1001 gives
            // 2, so the text does not say 0 while time is left.
            _pinMessage->setText(Translator::instance().translate("Please wait ") +
                                 std::to_string((room.pinWaitLeft(now) + 999) / 1000) +
                                 Translator::instance().translate(" seconds, then try again."));
            return;
    }
}

void SettingsDlg::showAccessPage(bool on) {
    _accessShown = on;
    for (eng::ToggleButton* first : {_sfx, _music, _worked, _review, _feedback}) {
        // The PIN page wins: the first page's switches appear only when neither other page is
        // shown. "close" is not touched here and so stays available on both pages.
        first->setVisible(!on && !_pinShown);
    }
    for (eng::Label* line : _lines) {
        line->setVisible(!on && !_pinShown);
    }
    _access->setVisible(on);
    if (on) {
        _access->fill();
    }
    _page->setLabel(Translator::instance().translate(on ? "Back" : "More"));
}

// Takes each change of the five switches. For example, music is off and guarded: touching it calls
// this with on = true, the switch goes back to off, and the wish "music, true" waits. The right
// PIN stores it and turns the switch on; "Cancel" forgets it, and the switch already shows the
// truth.
void SettingsDlg::store(const char* key, bool on) {
    if (_filling) {
        return;
    }
    if (ClassroomModel::model().settingNeedsPin(key)) {
        // Back as it was until the PIN says otherwise.
        if (eng::ToggleButton* button = switchOf(key)) {
            _filling = true;
            button->setSelected(!on);
            _filling = false;
        }
        showPinPage(true);
        _pendingKey = key;
        _pendingOn = on;
        return;
    }
    UserSettingsModel::model().setSetting(key, on);
}

void SettingsDlg::showDialog(bool startForm) {
    UserSettingsModel& settings = UserSettingsModel::model();
    // Loading the stored values must not write them back or bring up the PIN page, so store() is
    // muted meanwhile.
    _filling = true;
    _sfx->setSelected(settings.isOn(UserSettingsModel::SFX_ACTIVE));
    _music->setSelected(settings.isOn(UserSettingsModel::MUSIC_ACTIVE));
    _worked->setSelected(settings.isOn(UserSettingsModel::WORKED_LINES));
    _review->setSelected(settings.isOn(UserSettingsModel::REVIEW_ACTIVE));
    _feedback->setSelected(settings.isOn(UserSettingsModel::FEEDBACK_EFFECTS));
    _filling = false;
    // Switches the machine's defaults or a set hold are shown, but not changed here; one the
    // teacher's PIN guards asks for the PIN when it is touched.
    const ClassroomModel& room = ClassroomModel::model();
    const std::pair<eng::ToggleButton*, const char*> switches[] = {
        {_sfx, UserSettingsModel::SFX_ACTIVE},
        {_music, UserSettingsModel::MUSIC_ACTIVE},
        {_worked, UserSettingsModel::WORKED_LINES},
        {_review, UserSettingsModel::REVIEW_ACTIVE},
        {_feedback, UserSettingsModel::FEEDBACK_EFFECTS}};
    for (const auto& [button, key] : switches) {
        // A lock that a PIN can lift leaves the switch touchable, since the touch is what asks for
        // the PIN. A fixed value locks it in any case, PIN or not.
        const bool locked = (room.settingLocked(key) && !room.settingNeedsPin(key)) ||
                            room.fixedSetting(key).has_value();
        // Both properties are set either way, because a switch dimmed at an earlier opening may be
        // free now.
        button->setTouchable(!locked);
        button->setAlpha(locked ? 0.5f : 1.0f);
    }
    // The same button serves both uses, so its text is set at each opening.
    _close->setLabel(Translator::instance().translate(startForm ? "Play" : "close"));
    // Starts on the first page with nothing waiting, wherever the dialog was left.
    showPinPage(false);
    show();
    if (!slot().open()) {
        hide();
    }
    // Only a running mission pauses; elsewhere the rules model refuses it.
    GameModel::model().setStatus(GameModel::PAUSE);
}

void SettingsDlg::close() {
    // Done while the dialog is still open, so that the keypad gives up the focus before the pop-up
    // is removed.
    showPinPage(false);
    slot().close();
    hide();
    // Accepted only after a pause, so closing on a menu starts nothing.
    GameModel::model().setStatus(GameModel::CONTINUE);
}

bool SettingsDlg::isOpen() const {
    // Open means that the pop-up manager holds the dialog; which page is showing plays no part.
    return slot().isOpen();
}
