/*
 * Turns the facts held by FactsModel into a CSV text and saves it. csv() joins each fact with
 * names from PlayerModel and AppModel, and write() builds that text afresh each time before
 * handing it to a ReportDestination. saveBesideRecords() runs the whole path: flush the facts,
 * find the default place, judge it with destination(), then write. Whether there is a place beside
 * the records depends on the current run's store being an eng::FileRecordStore.
 */
#include "model/FactsReport.h"

#include <cmath>
#include <ctime>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/platform/ExclusiveFile.h"
#include "engine/platform/FileRecordStore.h"
#include "general/RunMembers.h"
#include "learning/Csv.h"
#include "model/AppModel.h"
#include "model/FactsModel.h"
#include "model/PlayerModel.h"

namespace factsreport {

namespace {

std::string displayNameOf(const std::string& key) {
    // A linear search by the stored name; a player with facts but no entry in the list appears
    // under the key itself, so no row loses its owner.
    for (const PlayerListEntry& entry : PlayerModel::model().getPlayerList()) {
        if (entry.name == key) {
            return entry.displayName;
        }
    }
    return key;
}

}  // namespace

std::string localTimeOf(const std::string& utc) {
    std::tm time{};
    const char* end = strptime(utc.c_str(), "%Y-%m-%dT%H:%M:%SZ", &time);
    // strptime stops where the format ends, so the check for the terminator also refuses a valid
    // time with more text after it.
    if (end == nullptr || *end != '\0') {
        return "";
    }
    // timegm reads the fields as UTC, where mktime would take them as local time and shift the
    // result by the zone's offset.
    const std::time_t seconds = timegm(&time);
    std::tm local{};
    if (seconds == -1 || localtime_r(&seconds, &local) == nullptr) {
        return "";
    }
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

std::string csv() {
    using learning::CsvKind;
    AppModel::model().init();  // the topics' names and objectives, also without a window
    std::string out = learning::CSV_BYTE_ORDER_MARK;
    out +=
        learning::csvLine({"player", "topic", "objective", "question", "asked", "right", "% right",
                           "last wrong value", "last seen (local)", "last seen (UTC)"});
    for (const auto& [key, facts] : FactsModel::model().players()) {
        const std::string player = displayNameOf(key);
        for (const learning::Fact& fact : facts) {
            // Either lookup may find nothing, and the row then shows the bare number. A level is
            // only looked for within its topic, so an unknown topic leaves the objective as a
            // number too.
            SubGame* topic = AppModel::model().getSubgameById(fact.topic);
            const Level* level = topic != nullptr ? topic->getLevelById(fact.objective) : nullptr;
            // Rounded to a whole percent: 2 right of 3 asked gives 66.67 and so "67". With nothing
            // asked the field stays empty, which also avoids dividing by zero.
            const std::string share =
                fact.asked > 0
                    ? std::to_string(std::llround(100.0L * static_cast<long double>(fact.right) /
                                                  static_cast<long double>(fact.asked)))
                    : "";
            out += learning::csvLine(std::vector<std::pair<std::string, CsvKind>>{
                {player, CsvKind::Text},
                {topic != nullptr ? topic->name() : std::to_string(fact.topic), CsvKind::Text},
                {level != nullptr ? level->title() : std::to_string(fact.objective), CsvKind::Text},
                {fact.question, CsvKind::Text},
                {std::to_string(fact.asked), CsvKind::Value},
                {std::to_string(fact.right), CsvKind::Value},
                {share, CsvKind::Value},
                {fact.lastWrong, CsvKind::Text},
                {localTimeOf(fact.lastSeen), CsvKind::Value},
                {fact.lastSeen, CsvKind::Value}});
        }
    }
    return out;
}

std::string droppedNote() {
    const auto& dropped = FactsModel::model().droppedForRoom();
    if (dropped.empty()) {
        return "";
    }
    int64_t total = 0;
    std::string who;
    size_t named = 0;
    // The total takes in every player, but only the first ten in key order are named: with 12
    // players the list holds ten names and ends in ", ...".
    for (const auto& [key, count] : dropped) {
        total += count;
        if (named++ < 10) {
            who += (who.empty() ? "" : ", ") + displayNameOf(key) + " " + std::to_string(count);
        }
    }
    if (named > 10) {
        who += ", ...";
    }
    return "Note: the record keeps at most " + std::to_string(FactsModel::MAX_FACTS) +
           " facts over all players, so " + std::to_string(total) + " older facts of " +
           std::to_string(dropped.size()) + " player(s) are no longer in it (" + who + ").";
}

ReportDestination destination(const std::filesystem::path& path) {
    std::filesystem::path saveFolder;
    // The cast gives null for a store that is not made of files, and the folder passed on is then
    // empty.
    if (auto* files = dynamic_cast<eng::FileRecordStore*>(currentRun("factsreport").records)) {
        saveFolder = files->folder();
    }
    return ReportDestination::choose(path, saveFolder);
}

bool write(const ReportDestination& where, std::string& error) {
    return where.write(csv(), error);
}

SavedReport saveBesideRecords() {
    // Flushing comes before the report so that answers still only counted in memory reach the
    // record as well.
    FactsModel::model().flush();
    SavedReport report;
    report.path = defaultPath();
    if (report.path.empty()) {
        // Here saved stays false and error stays empty, so a caller has to look at noFolder to
        // tell this case from a failed write.
        report.noFolder = true;
    } else {
        report.saved = write(destination(report.path), report.error);
    }
    return report;
}

std::filesystem::path defaultPath() {
    if (auto* files = dynamic_cast<eng::FileRecordStore*>(currentRun("factsreport").records)) {
        return files->folder() / "shardmine-report.csv";
    }
    return {};
}

}  // namespace factsreport
