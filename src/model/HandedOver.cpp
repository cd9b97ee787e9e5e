#include "model/HandedOver.h"

#include <utility>

#include "classroom/ClassList.h"
#include "model/AppModel.h"
#include "model/ClassJoinModel.h"
#include "model/ClassroomModel.h"
#include "model/ProgressTransfer.h"
#include "records/JsonFields.h"
#include "records/ProgressFile.h"
#include "records/TeacherSet.h"

namespace handedover {

namespace {

// The readers' messages are whole sentences that name what they read ("This set is damaged
// (...)."), shown as they are.
Outcome refused(std::string message) {
    return Outcome{true, false, std::move(message)};
}

Outcome setOpened(const std::string& error) {
    if (!error.empty()) {
        return refused(error);
    }
    const auto& set = ClassroomModel::model().activeSet();
    return Outcome{true, true, "Today: " + (set ? set->name : std::string())};
}

// A class list replaces the device's only when no teacher's PIN guards it yet, or when it
// carries that same PIN: a link of another class cannot take a class's devices over.
Outcome classListTaken(const classroom::ClassListRead& read) {
    if (!read.list) {
        return refused(read.error);
    }
    ClassroomModel& classroom = ClassroomModel::model();
    if (classroom.hasPin() && read.list->pin != classroom.pinHash()) {
        return refused(
            "This device's class list is guarded by the teacher's PIN; it was not changed.");
    }
    // The class server and code travel with the list but are not kept with it: the server is
    // only offered (see ClassJoinModel), and the code becomes a token when the device joins.
    classroom::ClassList list = *read.list;
    const std::string server = std::exchange(list.server, "");
    const std::string code = std::exchange(list.code, "");
    if (std::string error = classroom.setClassList(list); !error.empty()) {
        return refused(error);
    }
    const size_t n = list.names.size();
    std::string message =
        "The class list is ready: " + std::to_string(n) + (n == 1 ? " name." : " names.");
    if (!server.empty()) {
        message += " " + ClassJoinModel::model().offer(server, code);
    }
    return Outcome{true, true, message};
}

// A set may name the class server its devices join, and the class's code: only offered, as a
// class list's are (ClassJoinModel), and never kept with the set.
Outcome withSetsServer(Outcome opened, const std::string& json) {
    records::FieldReader r("This set");
    const std::optional<records::FieldReader::Json> data =
        r.parse(json, records::TeacherSet::MAX_BYTES);
    std::string server, code;
    if (opened.ok && data && data->is_object() && r.text(*data, "server", server, 300, false) &&
        r.text(*data, "code", code, 32, false) && !server.empty()) {
        if (const std::string said = ClassJoinModel::model().offer(server, code); !said.empty()) {
            opened.message += " " + said;
        }
    }
    return opened;
}

std::optional<std::set<int32_t>> objectivesOf(int32_t topic) {
    return AppModel::objectiveIdsOf(topic);
}

}  // namespace

Outcome openFragment(const std::string& fragment) {
    const std::string body =
        !fragment.empty() && fragment[0] == '#' ? fragment.substr(1) : fragment;
    if (body.rfind("set=", 0) == 0) {
        const records::SetRead read = records::readSetLink(body, objectivesOf);
        if (!read.set) {
            return refused(read.error);
        }
        return withSetsServer(
            setOpened(ClassroomModel::model().openSet(records::writeSet(*read.set))),
            records::fromBase64url(body.substr(4)).value_or(""));
    }
    if (body.rfind("class=", 0) == 0) {
        return classListTaken(classroom::readClassListLink(body));
    }
    return Outcome{};
}

Outcome openFile(const std::string& text) {
    // Only to tell the kinds apart; each reader then checks the whole file for its own.
    records::FieldReader reader("This file");
    const std::optional<records::FieldReader::Json> data =
        reader.parse(text, records::ProgressFile::MAX_BYTES);
    if (!data) {
        return refused(reader.error());
    }
    const std::string format =
        data->is_object() && data->contains("format") && (*data)["format"].is_string()
            ? (*data)["format"].get<std::string>()
            : std::string();
    if (format == records::TeacherSet::FORMAT) {
        return withSetsServer(setOpened(ClassroomModel::model().openSet(text)), text);
    }
    if (format == classroom::ClassList::FORMAT) {
        return classListTaken(classroom::readClassList(text));
    }
    if (format == records::ProgressFile::FORMAT) {
        const progresstransfer::Loaded loaded = progresstransfer::loadProgressText(text);
        if (!loaded.ok) {
            return refused(loaded.error);
        }
        return Outcome{true, true,
                       loaded.changed ? loaded.displayName + "'s progress is loaded."
                                      : "This device already had all of " + loaded.displayName +
                                            "'s progress."};
    }
    return refused("This is not a Shard Mine file (a set, a class list or a progress file).");
}

}  // namespace handedover
