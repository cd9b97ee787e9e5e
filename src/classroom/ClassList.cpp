/*
 * Turns a class list into JSON text and back, and builds one from plain typed names.
 * readClassListLink only unwraps a link and hands the JSON to readClassList. That reader and
 * namesFromText both pass their names through checkNames, which rewrites them in place as well as
 * judging them. The readers fill a local list and move it into the result after the last check, so
 * a refused input yields a message and no half-read list.
 */
#include "classroom/ClassList.h"

#include <set>

#include "classroom/ClassServerAddress.h"
#include "classroom/TeacherPin.h"
#include "engine/text/Nfc.h"
#include "records/JsonFields.h"
#include "records/TeacherSet.h"

namespace classroom {

namespace {

using Json = nlohmann::json;

// Cuts ASCII spaces, tabs and line ends only; other Unicode blanks stay. A text of nothing but
// these gives "".
std::string trimmed(const std::string& text) {
    const size_t begin = text.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return "";
    }
    const size_t end = text.find_last_not_of(" \t\r\n");
    return text.substr(begin, end - begin + 1);
}

// The key a name becomes on the player screen: spaces as "_" (two names of one key would be
// one player).
std::string keyOf(const std::string& name) {
    std::string key = name;
    for (char& c : key) {
        if (c == ' ') {
            c = '_';
        }
    }
    return key;
}

// The names checked one by one; the first refusal is the message.
bool checkNames(records::FieldReader& r, std::vector<std::string>& names) {
    if (names.empty()) {
        return r.failWith("This class list holds no names.");
    }
    if (names.size() > ClassList::MAX_NAMES) {
        return r.failWith("This class list holds more than " +
                          std::to_string(ClassList::MAX_NAMES) + " names.");
    }
    std::set<std::string> keys;
    // By reference, because the trimmed NFC form has to replace the name in the caller's list.
    for (std::string& name : names) {
        // Normalised before the checks below, so the byte limit applies to the form that is kept,
        // and an accented letter typed as one character or as letter plus accent makes the same
        // key.
        name = eng::toNfc(trimmed(name));
        if (!r.plainText(name, ClassList::MAX_NAME, true, "a name")) {
            return false;
        }
        if (name.find_first_of("<>") != std::string::npos) {
            return r.failWith("The name \"" + name + "\" holds < or >; use plain first names.");
        }
        // insert() reports false for a key already there: after "Ann B", the name "Ann_B" gives
        // the same key and is refused. Case still counts, so "ann" and "Ann" may both stand.
        if (!keys.insert(keyOf(name)).second) {
            return r.failWith("The name \"" + name + "\" is in the list twice.");
        }
    }
    return true;
}

}  // namespace

std::string writeClassList(const ClassList& list) {
    Json out = {{"format", ClassList::FORMAT},
                {"version", ClassList::VERSION},
                {"names", list.names},
                {"locked", list.locked}};
    if (!list.pin.empty()) {
        out["pin"] = list.pin;
    }
    if (!list.server.empty()) {
        out["server"] = list.server;
    }
    if (!list.code.empty()) {
        out["code"] = list.code;
    }
    // Without the replace handler dump() throws on invalid UTF-8; with it the bad bytes become the
    // replacement character. The -1 keeps the JSON on one line.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Checks run from the outside in: size and syntax, format, version, names, then the optional
// fields. Up to the names each failure returns at once; from checkNames on, ok carries the result
// and a false skips the remaining checks, so the first refusal is the one reported.
ClassListRead readClassList(const std::string& text) {
    ClassListRead result;
    records::FieldReader r("This class list");
    const std::optional<Json> data = r.parse(text, ClassList::MAX_BYTES);
    if (!data) {
        result.error = r.error();
        return result;
    }
    // contains() has to come before the lookup: on a const Json, operator[] with a missing key is
    // undefined behaviour.
    if (!data->is_object() || !data->contains("format") || (*data)["format"] != ClassList::FORMAT) {
        result.error = "This is not a Shard Mine class list.";
        return result;
    }
    int32_t version = 0;
    // The upper bound is INT32_MAX and not VERSION, so that a newer list reaches the check below
    // and gets its own message.
    if (!r.integer(*data, "version", version, 1, INT32_MAX)) {
        result.error = r.error();
        return result;
    }
    if (version > ClassList::VERSION) {
        result.error = "This class list was made for a newer Shard Mine; update the game.";
        return result;
    }
    ClassList list;
    // A missing "names" becomes a null value, which the array test refuses just as it does a wrong
    // type. The conditional yields a temporary, kept alive by the reference.
    const Json& names = data->contains("names") ? (*data)["names"] : Json();
    if (!names.is_array()) {
        result.error = "This class list holds no names.";
        return result;
    }
    for (const Json& name : names) {
        if (!name.is_string()) {
            result.error = "This class list is damaged (a name is not a text).";
            return result;
        }
        list.names.push_back(name.get<std::string>());
        // One name past the limit is enough for checkNames to refuse the list, so a huge array is
        // not copied to its end: with MAX_NAMES at 60 the loop stops at 61.
        if (list.names.size() > ClassList::MAX_NAMES) {
            break;
        }
    }
    bool ok = checkNames(r, list.names);
    if (ok && data->contains("locked")) {
        if (!(*data)["locked"].is_boolean()) {
            ok = r.fail("\"locked\" is not true or false");
        } else {
            list.locked = (*data)["locked"].get<bool>();
        }
    }
    ok = ok && r.text(*data, "pin", list.pin, 300, false);
    if (ok && !list.pin.empty() && !TeacherPin::wellFormed(list.pin)) {
        ok = r.fail("the PIN is not stored as this game stores one");
    }
    ok = ok && r.text(*data, "server", list.server, 300, false) &&
         r.text(*data, "code", list.code, 32, false);
    if (ok && !list.server.empty()) {
        if (std::optional<std::string> origin = classServerOrigin(list.server)) {
            // The normalised origin replaces the address as written, so later comparisons work on
            // one spelling.
            list.server = *origin;
        } else {
            ok = r.fail("the class server's address is not a web address of a server");
        }
    }
    // Comes after the server has been settled, since a code means nothing without one. A server
    // without a code is accepted.
    if (ok && !list.code.empty() && (list.server.empty() || !isClassCodeText(list.code))) {
        ok = r.fail(list.server.empty() ? "it holds a class code but no class server"
                                        : "the class code is not one a teacher is given");
    }
    if (!ok) {
        result.error = r.error();
        return result;
    }
    result.list = std::move(list);
    return result;
}

ClassListRead readClassListLink(const std::string& fragment) {
    std::string text = fragment;
    if (!text.empty() && text[0] == '#') {
        text.erase(0, 1);
    }
    if (text.rfind("class=", 0) != 0) {
        return {std::nullopt, "This link holds no class list."};
    }
    std::optional<std::string> json = records::fromBase64url(text.substr(6));
    // Checked on the decoded size, so that an oversized link is reported as a damaged link before
    // any parsing.
    if (!json || json->size() > ClassList::MAX_BYTES) {
        return {std::nullopt, "This link's class list is damaged (it was cut or changed)."};
    }
    return readClassList(*json);
}

// Only the names come from the text; locked, PIN, server and code keep their defaults. For "Ann,,
// Ben\r\n" the pieces kept are "Ann" and " Ben\r", and checkNames trims the second to "Ben".
ClassListRead namesFromText(const std::string& text) {
    ClassListRead result;
    records::FieldReader r("This class list");
    if (text.size() > ClassList::MAX_BYTES) {
        result.error = "These names are too many to be one class.";
        return result;
    }
    ClassList list;
    std::string current;
    auto take = [&] {
        if (!trimmed(current).empty()) {
            list.names.push_back(current);
        }
        current.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == ',' || c == ';') {
            take();
        } else {
            current.push_back(c);
        }
    }
    // The last name usually has no separator after it, so it is taken here; after a final line
    // break this adds nothing.
    take();
    if (!checkNames(r, list.names)) {
        result.error = r.error();
        return result;
    }
    result.list = std::move(list);
    return result;
}

}  // namespace classroom
