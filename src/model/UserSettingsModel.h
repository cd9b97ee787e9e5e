#pragma once

#include <optional>
#include <string>

#include "model/StoredRecord.h"
#include "mvc/BaseModel.h"
#include "records/PupilRecords.h"

// The player's switches (sound effects, music), stored in the record "userSettings" and
// written after every change. Both switches are on until turned off. Announces "settings".
class UserSettingsModel : public BaseModel {
  public:
    static constexpr const char* RECORD = "userSettings";
    static constexpr const char* SFX_ACTIVE = "sfxActive";
    static constexpr const char* MUSIC_ACTIVE = "musicActive";
    // The worked line shown after a miss (on until turned off; isOn reads a missing key as on).
    static constexpr const char* WORKED_LINES = "workedLines";
    // The facts record and its review screen and practice (on until turned off).
    static constexpr const char* REVIEW_ACTIVE = "reviewActive";
    // The game's feedback beyond its plain rules (on until turned off): a right hit's points
    // where the crystals broke, the mission-end stars arriving one by one, and why a mission
    // was lost.
    static constexpr const char* FEEDBACK_EFFECTS = "feedbackEffects";
    // Help for pupils who read less well, play with one switch, or find time pressure and
    // motion hard; each off until turned on (read with isOptedIn).
    // The speaker button beside the question and the R key read it aloud.
    static constexpr const char* READ_ALOUD = "readAloud";
    // Each new question is read aloud by itself.
    static constexpr const char* READ_EACH_QUESTION = "readEachQuestion";
    // No time limit in missions; results are marked calm in the high scores.
    static constexpr const char* CALM_MODE = "calmMode";
    // No shattering frames, no rising or arriving effects. Where nothing is stored, the
    // platform's own wish for less motion decides (lessMotion()).
    static constexpr const char* LESS_MOTION = "lessMotion";
    // Play with switches: "one" (the game moves the choice, Space presses) or "two" (Tab is
    // next, Space presses); anything else is off. SCAN_SECONDS: the one switch's pace.
    static constexpr const char* SWITCH_MODE = "switchMode";
    static constexpr const char* SCAN_SECONDS = "scanSeconds";

    // When each play-help switch was last changed here, kept beside the switches (written only
    // once one of them changes), so that the latest change wins when a pupil's progress file
    // brings them from another device.
    static constexpr const char* CHANGED_RECORD = "userSettingsChanged";

    using Value = storedrecord::Json;

    // The switches that help the pupil play (read aloud, switches, calm, less motion): they
    // move with the pupil's progress file.
    static bool isPlayHelp(const std::string& key);
    // The play-help switches stored here, each with when it was last changed ("" when before
    // dates were kept).
    records::Settings playHelps() const;
    // Takes the play-help switches of a merged copy where they differ from what is here (values
    // a switch cannot have are left out); true when any changed.
    bool adoptPlayHelps(const records::Settings& merged);

    static UserSettingsModel& model();

    // (Re)opens the record from the current store: start-up, and a restart in tests.
    void load();

    void setSetting(const std::string& key, const Value& value);
    // The stored value; when nothing (or null) is stored, on for the two switches and the
    // given default for any other key.
    Value getSetting(const std::string& key, const Value& defaultValue = nullptr) const;
    // A switch read as a flag; anything but a stored flag reads as on.
    bool isOn(const std::string& key) const;
    // A switch that is off until turned on: only a stored true reads as on (or one that the
    // classroom's set or defaults fix).
    bool isOptedIn(const std::string& key) const;
    // What the classroom fixes for this switch (a set, the machine's defaults), if anything.
    static std::optional<bool> fixedByClassroom(const std::string& key);
    // Less motion: the stored switch, or where none is stored the platform's wish.
    bool lessMotion() const;

  private:
    friend class ModelRun;  // makes the one of each run
    UserSettingsModel() = default;

    static bool possiblePlayHelp(const std::string& key, const Value& value);
    void storeChanged(const std::string& key, const std::string& at);

    Value _data = Value::object();
    Value _changed = Value::object();  // key -> "2027-01-04T18:40:05Z"
};
