#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The class list a teacher types or pastes: first names or pseudonyms, shown on the player screen
// as large buttons, each with its own colour and picture. A locked list hides "new player". The
// file and the link are what the teacher's page writes (docs/class-list.md).
namespace classroom {

struct ClassList {
    static constexpr const char* FORMAT = "shardmine-class";
    static constexpr int VERSION = 1;
    static constexpr size_t MAX_BYTES = 16 * 1024;
    static constexpr size_t MAX_NAMES = 60;
    static constexpr size_t MAX_NAME = 40;  // bytes of UTF-8
    // Colours and pictures of the buttons: name i takes colour i % COLOURS and picture
    // (i / COLOURS + i) % PICTURES, so no two of the first COLOURS x PICTURES look alike.
    static constexpr size_t COLOURS = 8;
    static constexpr size_t PICTURES = 8;

    std::vector<std::string> names;  // in the teacher's order, NFC, trimmed
    bool locked = false;
    std::string pin;  // the teacher's PIN as stored (TeacherPin), or ""
    // The class server the class's devices join, as an origin (ClassServerAddress), and the
    // class's code: both optional, in a link or file only. A device keeps neither with its
    // list: the code becomes a token when the device joins.
    std::string server;
    std::string code;

    static size_t colourOf(size_t index) { return index % COLOURS; }
    static size_t pictureOf(size_t index) { return (index / COLOURS + index) % PICTURES; }
    bool operator==(const ClassList&) const = default;
};

struct ClassListRead {
    std::optional<ClassList> list;
    std::string error;
};

std::string writeClassList(const ClassList& list);
ClassListRead readClassList(const std::string& text);
// "#class=" and the list's JSON in base64url, as the teacher's page links it.
ClassListRead readClassListLink(const std::string& fragment);
// Names typed or pasted by the teacher: one a line, or separated by commas or semicolons;
// blank ones left out. Refused like a file's names.
ClassListRead namesFromText(const std::string& text);

}  // namespace classroom
