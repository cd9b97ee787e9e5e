#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "classroom/ClassList.h"
#include "classroom/TeacherPin.h"
#include "engine/platform/Host.h"
#include "mvc/BaseModel.h"
#include "records/TeacherSet.h"

// What a teacher set up on this device: the set the class practises, the class list, the PIN
// that guards them, and for a computer room the machine's defaults (kiosk, locked settings).
// Kept in the record "classroom", written only when a teacher changes something, so without any
// of it the game is as it always was. Announces "classroom" after every change.
class ClassroomModel : public BaseModel {
  public:
    static constexpr const char* RECORD = "classroom";
    // The machine's defaults, for every user of it.
    static constexpr const char* DEFAULTS_PATH = "/etc/xdg/shardmine/classroom.json";
    static constexpr size_t MAX_DEFAULTS_BYTES = 64 * 1024;

    static ClassroomModel& model();

    // (Re)opens the record; the machine's defaults are read by readDefaults.
    void load();
    // Reads the machine's defaults file; "" when read or absent, else why it was not used (the
    // game then goes on without it).
    std::string readDefaults(const std::string& path);

    // Applies the start parameters: the machine's defaults ("defaults", else DEFAULTS_PATH on
    // the desktop), a set file ("set"), a class list file ("class"), "kiosk", "files-dir". What
    // could not be used is kept as startMessage(), for the first screen.
    void start(const eng::Host& host, bool web);
    const std::string& startMessage() const { return _startMessage; }
    // The folder offered first for progress files and sets ("" when none was given).
    const std::string& filesDir() const { return _filesDir; }
    void setFilesDir(const std::string& folder) { _filesDir = folder; }

    // A teacher's file as read for opening: its text when it is a regular file of at most
    // limit bytes; none and why otherwise.
    static std::optional<std::string> readSmallFile(const std::string& path, size_t limit,
                                                    std::string& why);

    // Opens a set from its text; "" when opened, else why not (nothing changed then).
    std::string openSet(const std::string& text);
    void closeSet();
    const std::optional<records::TeacherSet>& activeSet() const { return _set; }
    // The time limits of a mission of the topic: the set's while a set of that topic is open.
    records::TeacherSet::TimeLimits timeLimitsFor(int32_t topic) const {
        return _set && _set->topic == topic ? _set->timeLimits
                                            : records::TeacherSet::TimeLimits::NORMAL;
    }
    // The missions the open set offers for a saved game of the topic, in the set's order; empty
    // when no set of that topic names missions (then the pupil's stars open them).
    std::vector<int32_t> setMissionsFor(int32_t topic) const {
        return _set && _set->topic == topic ? _set->missions : std::vector<int32_t>{};
    }
    // Whether the set keeps its objectives (the pupil may not change them).
    bool objectivesLocked() const { return _set && !_set->pupilMayChangeObjectives; }

    // The class list; "" when taken, else why not.
    std::string setClassList(const classroom::ClassList& list);
    void clearClassList();
    const std::optional<classroom::ClassList>& classList() const { return _classList; }
    // Whether "new player" is offered: no class list, or one not locked.
    bool newPlayersAllowed() const { return !_classList || !_classList->locked; }

    // The PIN, stored as its hash; false for a PIN that cannot be one.
    bool setPin(const std::string& pin);
    bool hasPin() const { return !pinHash().empty(); }
    const std::string& pinHash() const;
    // A try of the PIN on the host's clock: right, wrong, or made while the wait lasts.
    enum class Try { RIGHT, WRONG, WAIT };
    Try tryPin(const std::string& pin, int64_t nowMs);
    int64_t pinWaitLeft(int64_t nowMs) const { return _attempts.waitLeft(nowMs); }

    bool kiosk() const { return _kiosk; }
    void setKiosk(bool on) { _kiosk = on; }
    // How the program ends when the teacher lets a kiosk go (set by the desktop's entry).
    void setQuit(std::function<void()> quit) { _quit = std::move(quit); }
    void quitNow() {
        if (_quit) {
            _quit();
        }
    }

    // A setting the set or the machine fixes (worked lines off ...), which the pupil's own
    // switch does not change; none when the pupil's switch counts.
    std::optional<bool> fixedSetting(const std::string& key) const;
    // Whether the settings dialog may change the setting without the PIN.
    bool settingLocked(const std::string& key) const;
    // Locked by the teacher's PIN only (the machine's defaults do not hold it): the settings
    // dialog asks for the PIN, then changes it.
    bool settingNeedsPin(const std::string& key) const {
        return settingLocked(key) && _machineSettings.count(key) == 0 && !fixedSetting(key);
    }

  private:
    friend class ModelRun;  // makes the one of each run
    ClassroomModel() = default;
    void save();

    std::optional<records::TeacherSet> _set;
    std::optional<classroom::ClassList> _classList;
    std::string _pin;
    // From the machine's defaults: they win over what the device's record holds.
    std::optional<records::TeacherSet> _machineSet;
    std::optional<classroom::ClassList> _machineClassList;
    std::string _machinePin;
    std::map<std::string, bool> _machineSettings;
    classroom::PinAttempts _attempts;
    bool _kiosk = false;
    std::string _startMessage;
    std::function<void()> _quit;
    std::string _filesDir;
};
