/*
 * Builds a two-column grid of toggles from one table and links each to the user settings. A
 * pupil's change goes through the toggle's listener into the model; fill goes the other way, from
 * the model to the toggles, with _filling set so that the listeners store nothing. The constructor
 * does not read the stored values, so fill has to run before the toggles reflect them.
 */
#include "views/dialogs/AccessSwitches.h"

#include <memory>

#include "controller/SwitchScan.h"
#include "engine/platform/Host.h"
#include "general/RunMembers.h"
#include "general/Translator.h"
#include "model/UserSettingsModel.h"

namespace {

struct Entry {
    // For the first four entries this names a setting of its own. For the two switch modes it is a
    // value stored under SWITCH_MODE.
    const char* key;
    const char* label;
    const char* line;
};

// The order is fixed: the header's accessors reach the toggles by index, 0 for readAloudSwitch to
// 5 for twoSwitches.
constexpr Entry ENTRIES[] = {
    {UserSettingsModel::READ_ALOUD, "Read aloud", "The speaker button reads the question."},
    {UserSettingsModel::READ_EACH_QUESTION, "Read each question",
     "Every new question is read by itself."},
    {UserSettingsModel::CALM_MODE, "Calm mode", "No time limit; the clock is hidden."},
    {UserSettingsModel::LESS_MOTION, "Less motion", "Crystals vanish without breaking apart."},
    {SwitchScan::ONE, "One switch", "Space or a click; the choice moves itself."},
    {SwitchScan::TWO, "Two switches", "Tab moves the choice, Space presses."},
};

bool isSwitchMode(const std::string& key) {
    return key == SwitchScan::ONE || key == SwitchScan::TWO;
}

std::unique_ptr<eng::Label> smallLine(const std::string& text, float width) {
    auto label = std::make_unique<eng::Label>(text);
    label->addStyleName("body");
    label->addStyleName("left");
    label->setWidth(width);
    label->setTouchable(false);
    return label;
}

}  // namespace

AccessSwitches::AccessSwitches(float width) {
    const Translator& tr = Translator::instance();
    // A width of 400 gives columns of (400 - 16) / 2 = 192.
    const float column = (width - COLUMN_GAP) / 2;
    int index = 0;
    for (const Entry& entry : ENTRIES) {
        const float x = index % 2 == 0 ? 0 : column + COLUMN_GAP;
        // Integer division gives the row: index 3 is in row 1, at y = 25 + 22 + 4 = 51, and being
        // odd it goes in the right column.
        const float y = float(index / 2) * (SWITCH_HEIGHT + LINE_HEIGHT + ROW_GAP);
        auto toggle = std::make_unique<eng::ToggleButton>(tr.translate(entry.label));
        toggle->addStyleName("small-toggle");
        toggle->setSize(SWITCH_WIDTH, SWITCH_HEIGHT);
        toggle->setPosition(x + (column - SWITCH_WIDTH) / 2, y);
        const char* key = entry.key;
        toggle->addChangeListener([this, key](eng::Button& b) {
            if (_filling) {
                return;
            }
            if (isSwitchMode(key)) {
                // One choice of the two: the other switch goes off.
                UserSettingsModel::model().setSetting(UserSettingsModel::SWITCH_MODE,
                                                      b.isSelected() ? key : "");
                // Reads the stored mode back into both toggles: choosing "Two switches" while "One
                // switch" is on leaves only the second selected.
                fill();
            } else {
                UserSettingsModel::model().setSetting(key, b.isSelected());
            }
        });
        auto line = smallLine(tr.translate(entry.line), column);
        line->setPosition(x, y + SWITCH_HEIGHT + 2);
        // The children belong to the container; _switches keeps plain pointers to them for fill
        // and the accessors.
        _switches.push_back({key, addChild(std::move(toggle)), addChild(std::move(line))});
        ++index;
    }
    // index now holds the number of entries, and adding 1 rounds an odd count up. Six entries make
    // 3 rows, so _height is 3 * 47 + 2 * 4 = 149.
    const int rows = (index + 1) / 2;
    _height = float(rows) * (SWITCH_HEIGHT + LINE_HEIGHT) + float(rows - 1) * ROW_GAP;
    auto problem = smallLine("", width);
    problem->addStyleName("red");
    // The problem line sits below the grid and is not counted in _height.
    problem->setPosition(0, _height + 2);
    _voiceProblem = addChild(std::move(problem));
}

void AccessSwitches::fill() {
    UserSettingsModel& settings = UserSettingsModel::model();
    _filling = true;
    for (Switch& s : _switches) {
        const std::string key = s.key;
        if (isSwitchMode(key)) {
            const auto mode = settings.getSetting(UserSettingsModel::SWITCH_MODE, "");
            // A stored value that is not a string leaves both modes off instead of being read as
            // one.
            s.toggle->setSelected(mode.is_string() && mode.get<std::string>() == key);
        } else {
            // Less motion is read through lessMotion(), the others through isOptedIn().
            s.toggle->setSelected(key == UserSettingsModel::LESS_MOTION ? settings.lessMotion()
                                                                        : settings.isOptedIn(key));
            // What the class's set fixes is shown, not changed here.
            s.toggle->setEnabled(!UserSettingsModel::fixedByClassroom(key).has_value());
        }
    }
    _filling = false;
    const eng::Host* host = currentHostIfAny();
    _voiceProblem->setText(host != nullptr ? host->speechProblem() : "");
}
