/*
 * Keeps the set, class list and PIN a teacher chose on this device, and lays the computer's own
 * defaults over them. load restores what the record holds; readDefaults has to run after it,
 * because load resets the set and class list that the defaults replace. openSet, setClassList,
 * setPin and the two clearing methods refuse when the machine fixes their part; otherwise they
 * change memory and call save, which writes the record and announces the change. start drives the
 * same methods from the start parameters and keeps the first problem as the message to show.
 */
#include "model/ClassroomModel.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <system_error>

#include "engine/util/Log.h"
#include "general/RunMembers.h"
#include "model/AppModel.h"
#include "model/StoredRecord.h"
#include "model/UserSettingsModel.h"
#include "records/JsonFields.h"

using storedrecord::Json;

namespace {

std::optional<std::set<int32_t>> objectivesOf(int32_t topic) {
    return AppModel::objectiveIdsOf(topic);
}

}  // namespace

std::optional<std::string> ClassroomModel::readSmallFile(const std::string& path, size_t limit,
                                                         std::string& why) {
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
        // readDefaults compares why with this exact text to pass over a missing file in silence,
        // so the two strings must change together.
        why = "there is no such file";
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        why = "not a regular file";
        return std::nullopt;
    }
    // A size equal to the limit still passes. The division is whole: a limit of 65536 bytes is
    // reported as 64 KB.
    if (std::filesystem::file_size(path, error) > limit || error) {
        why = "larger than " + std::to_string(limit / 1024) + " KB";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through rdbuf does not touch the flags of in, so what shows here is a file that
    // could not be opened.
    if (!in.good() && !in.eof()) {
        why = "it cannot be read";
        return std::nullopt;
    }
    return text.str();
}

ClassroomModel& ClassroomModel::model() {
    return *currentRun("ClassroomModel::model()").classroom;
}

void ClassroomModel::load() {
    _set.reset();
    _classList.reset();
    _pin.clear();
    storedrecord::open(RECORD, [&](const Json& data) {
        if (!data.is_object()) {
            return false;
        }
        // Each part as its own file would be read: a part that no longer reads is dropped.
        if (data.contains("set") && data["set"].is_string()) {
            _set = records::readSet(data["set"].get<std::string>(), objectivesOf).set;
        }
        if (data.contains("classList") && data["classList"].is_string()) {
            _classList = classroom::readClassList(data["classList"].get<std::string>()).list;
        }
        // What is stored is the hash, not the PIN. A malformed one is left out, so pinHash falls
        // through to the class list's PIN instead of returning it.
        if (data.contains("pin") && data["pin"].is_string() &&
            classroom::TeacherPin::wellFormed(data["pin"].get<std::string>())) {
            _pin = data["pin"].get<std::string>();
        }
        return true;
    });
}

std::string ClassroomModel::readDefaults(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = readSmallFile(path, MAX_DEFAULTS_BYTES, why);
    if (!text) {
        // No defaults file is the usual case: nothing to say.
        if (why != "there is no such file") {
            why = "The defaults file " + path + " is not used (" + why + ").";
            eng::log::warning(why);
            return why;
        }
        return "";
    }
    records::FieldReader r("The defaults file " + path);
    const std::optional<Json> parsed = r.parse(*text, MAX_DEFAULTS_BYTES);
    // Each part is gathered in a local and reaches the members only when no part failed. A file
    // with a good set and a malformed PIN therefore changes nothing.
    std::optional<records::TeacherSet> set;
    std::optional<classroom::ClassList> list;
    std::map<std::string, bool> settings;
    bool kiosk = false;
    std::string pin;
    // A failed parse has to leave an error here: the checks below reach through parsed only while
    // error is empty.
    std::string error = r.error();
    if (parsed && (!parsed->is_object() || parsed->value("format", "") != "shardmine-defaults")) {
        error = "The defaults file " + path + " is not a Shard Mine defaults file.";
    }
    if (error.empty() && parsed->contains("set")) {
        // readSet takes text, so the parsed part is written out again and passes the same checks
        // as a set file.
        const records::SetRead read = records::readSet((*parsed)["set"].dump(), objectivesOf);
        set = read.set;
        error = read.error;
    }
    if (error.empty() && parsed->contains("classList")) {
        const classroom::ClassListRead read =
            classroom::readClassList((*parsed)["classList"].dump());
        list = read.list;
        error = read.error;
    }
    if (error.empty() && parsed->contains("pin")) {
        const Json& p = (*parsed)["pin"];
        if (!p.is_string() || !classroom::TeacherPin::wellFormed(p.get<std::string>())) {
            error = "The defaults file " + path + " holds a PIN not stored as the game stores one.";
        } else {
            pin = p.get<std::string>();
        }
    }
    if (error.empty() && parsed->contains("settings")) {
        const Json& s = (*parsed)["settings"];
        // The is_object test stands in the loop condition because key() throws on an iterator of
        // anything but an object. Values that are not booleans are skipped without refusing the
        // file.
        for (auto it = s.begin(); s.is_object() && it != s.end(); ++it) {
            if (it.value().is_boolean()) {
                settings[it.key()] = it.value().get<bool>();
            }
        }
    }
    if (error.empty() && parsed->contains("kiosk")) {
        kiosk = (*parsed)["kiosk"].is_boolean() && (*parsed)["kiosk"].get<bool>();
    }
    if (!error.empty()) {
        eng::log::warning(error);
        return error;
    }
    _machineSet = set;
    _machineClassList = list;
    _machinePin = pin;
    _machineSettings = settings;
    // The file can switch the kiosk on but not off, so a kiosk already set stays.
    _kiosk = _kiosk || kiosk;
    // The machine's set replaces the record's in memory; without one, the set that load found
    // stays open.
    if (_machineSet) {
        _set = _machineSet;
    }
    if (_machineClassList) {
        _classList = _machineClassList;
    }
    changed("classroom");
    return "";
}

void ClassroomModel::save() {
    Json data = Json::object();
    // A set equal to the machine's is left out, so it is not kept as the teacher's own choice once
    // the defaults file changes. With no machine set, an open set is always written.
    if (_set && _set != _machineSet) {
        data["set"] = records::writeSet(*_set);
    }
    if (_classList && _classList != _machineClassList) {
        data["classList"] = classroom::writeClassList(*_classList);
    }
    if (!_pin.empty()) {
        data["pin"] = _pin;
    }
    storedrecord::write(RECORD, data);
    changed("classroom");
}

std::string ClassroomModel::openSet(const std::string& text) {
    if (_machineSet) {
        return "This computer's set is fixed by the school; it cannot be changed here.";
    }
    const records::SetRead read = records::readSet(text, objectivesOf);
    if (!read.set) {
        return read.error;
    }
    _set = read.set;
    save();
    return "";
}

void ClassroomModel::closeSet() {
    if (_machineSet || !_set) {
        return;
    }
    _set.reset();
    save();
}

std::string ClassroomModel::setClassList(const classroom::ClassList& list) {
    if (_machineClassList) {
        return "This computer's class list is fixed by the school; it cannot be changed here.";
    }
    _classList = list;
    // The list's PIN becomes the device's own, replacing an earlier one, and so it stays in force
    // after clearClassList.
    if (!list.pin.empty()) {
        _pin = list.pin;
    }
    save();
    return "";
}

void ClassroomModel::clearClassList() {
    if (_machineClassList || !_classList) {
        return;
    }
    _classList.reset();
    save();
}

bool ClassroomModel::setPin(const std::string& pin) {
    const std::optional<std::string> hashed = classroom::TeacherPin::hash(pin);
    // Refused when the text gives no hash or the machine brings its own PIN, which pinHash would
    // return ahead of this one anyway.
    if (!hashed || !_machinePin.empty()) {
        return false;
    }
    _pin = *hashed;
    save();
    return true;
}

const std::string& ClassroomModel::pinHash() const {
    // The machine's PIN comes first, then the device's, then the class list's. An empty result
    // means that there is no PIN, which is what hasPin tests.
    if (!_machinePin.empty()) {
        return _machinePin;
    }
    if (!_pin.empty()) {
        return _pin;
    }
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    return _classList ? _classList->pin : none;
}

ClassroomModel::Try ClassroomModel::tryPin(const std::string& pin, int64_t nowMs) {
    // A try made during the wait is neither compared nor recorded, so even the right PIN gives
    // WAIT and the wait is not altered by it.
    if (_attempts.waitLeft(nowMs) > 0) {
        return Try::WAIT;
    }
    const bool right = classroom::TeacherPin::matches(pin, pinHash());
    _attempts.record(right, nowMs);
    return right ? Try::RIGHT : Try::WRONG;
}

std::optional<bool> ClassroomModel::fixedSetting(const std::string& key) const {
    // The machine's value is looked up first and so wins over the open set's.
    if (auto it = _machineSettings.find(key); it != _machineSettings.end()) {
        return it->second;
    }
    if (_set && key == UserSettingsModel::WORKED_LINES) {
        return _set->workedLines;
    }
    // Read aloud for the whole class turns each pupil's reading on, never off.
    if (_set && _set->readAloud &&
        (key == UserSettingsModel::READ_ALOUD || key == UserSettingsModel::READ_EACH_QUESTION)) {
        return true;
    }
    return std::nullopt;
}

bool ClassroomModel::settingLocked(const std::string& key) const {
    return _machineSettings.count(key) != 0 ||
           (hasPin() && key == UserSettingsModel::REVIEW_ACTIVE);
}

void ClassroomModel::start(const eng::Host& host, bool web) {
    _startMessage.clear();
    const std::optional<std::string> defaults = host.startParameter("defaults");
    // A "defaults" parameter with a path reads that file, an empty one reads none, and without the
    // parameter DEFAULTS_PATH is read except on the web.
    if (defaults ? !defaults->empty() : !web) {
        _startMessage = readDefaults(defaults.value_or(DEFAULTS_PATH));
    }
    auto note = [&](const std::string& message) {
        // Only the first message is kept, so a problem with the defaults is not replaced by a
        // later one about the set or class list.
        if (!message.empty() && _startMessage.empty()) {
            _startMessage = message;
        }
    };
    // Handled after the defaults, so a set fixed by the machine is already in place and openSet
    // turns this one down with a message.
    if (const std::optional<std::string> path = host.startParameter("set")) {
        std::string why;
        const std::optional<std::string> text =
            readSmallFile(*path, records::TeacherSet::MAX_BYTES * 64, why);
        note(text ? openSet(*text) : "The set " + *path + " cannot be opened (" + why + ").");
    }
    if (const std::optional<std::string> path = host.startParameter("class")) {
        std::string why;
        const std::optional<std::string> text =
            readSmallFile(*path, classroom::ClassList::MAX_BYTES * 64, why);
        if (!text) {
            note("The class list " + *path + " cannot be opened (" + why + ").");
        } else {
            const classroom::ClassListRead read = classroom::readClassList(*text);
            note(read.list ? setClassList(*read.list) : read.error);
        }
    }
    if (host.startParameter("kiosk")) {
        _kiosk = true;
    }
    _filesDir = host.startParameter("files-dir").value_or("");
    if (!_startMessage.empty()) {
        eng::log::warning(_startMessage);
    }
    changed("classroom");
}
