/*
 * Writes missions files as text in three forms: the JSON the game data uses, a character drawing
 * of the walls, and Markdown tables. Each function collects its text in a string stream and
 * returns it, touching no file. The JSON is laid out by hand so that a wall in the file looks like
 * the staggered wall, with the row and column rules taken from grid.
 */
#include "missiongen/MissionsWriter.h"

#include <cstdio>
#include <sstream>

namespace missiongen {

namespace {

std::string triple(const std::array<int, 3>& values) {
    std::ostringstream out;
    out << "[" << values[0] << ", " << values[1] << ", " << values[2] << "]";
    return out.str();
}

std::string cellText(int code) {
    // Room for seven characters and the closing zero, plenty for codes from -2 to 300. Padding to
    // three keeps the columns aligned.
    char text[8];
    std::snprintf(text, sizeof text, "%3d", code);
    return text;
}

void writePattern(std::ostringstream& out, const Cells& cells) {
    out << "[\n";
    for (size_t id = 0; id < cells.size(); ++id) {
        int row = grid::rowOf(static_cast<int>(id));
        bool rowStart = grid::colOf(static_cast<int>(id)) == 0;
        if (rowStart) {
            // A cell takes five characters with its comma and space, so three more spaces move a
            // row of 7 about half a cell to the right.
            out << (row % 2 == 0 ? "      " : "         ");
        }
        out << cellText(cells[id]);
        bool last = id + 1 == cells.size();
        bool rowEnd = grid::colOf(static_cast<int>(id)) == grid::rowWidth(row) - 1;
        // JSON allows no comma after the last element, but the line still has to end there, even
        // when the last row is not full.
        if (!last) {
            out << ",";
        }
        out << (last || rowEnd ? "\n" : " ");
    }
    out << "    ]";
}

const char* kindKey(LimitKind kind) {
    return kind == LimitKind::SECONDS ? "seconds" : "bubbles";
}

}  // namespace

std::string missionsFileName(int topic, bool test) {
    return "missions_" + std::to_string(topic) + (test ? "_test.json" : ".json");
}

std::string writeMissionsJson(const MissionsFile& file) {
    std::ostringstream out;
    out << "{\n";
    out << "  \"enableall\": " << (file.test ? "true" : "false") << ",\n";
    out << "  \"patterns\": {\n";
    for (size_t k = 0; k < file.patterns.size(); ++k) {
        // Keys count from 1, to match the pattern number in each record.
        out << "    \"" << k + 1 << "\": ";
        writePattern(out, file.patterns[k]);
        out << (k + 1 < file.patterns.size() ? ",\n" : "\n");
    }
    out << "  },\n";
    out << "  \"levels\": [\n";
    for (size_t i = 0; i < file.levels.size(); ++i) {
        const MissionRecord& record = file.levels[i];
        out << "    {\"pattern\": \"" << record.pattern << "\"";
        if (record.numberCount) {
            out << ", \"numberCount\": " << triple(*record.numberCount);
        }
        // The key itself tells the kind of limit, "bubbles" or "seconds"; the three values run
        // from easy to genius.
        out << ", \"" << kindKey(record.limits.kind) << "\": " << triple(record.limits.limit);
        out << ", \"stars\": " << triple(record.limits.stars) << "}";
        out << (i + 1 < file.levels.size() ? ",\n" : "\n");
    }
    out << "  ]\n";
    out << "}\n";
    return out.str();
}

std::string drawWalls(const MissionsFile& file) {
    std::ostringstream out;
    for (size_t k = 0; k < file.patterns.size(); ++k) {
        out << "pattern " << k + 1;
        // Walls without a matching record are drawn too, just without a design name.
        if (k < file.levels.size()) {
            out << ": " << file.levels[k].design;
        }
        out << "\n";
        const Cells& cells = file.patterns[k];
        for (size_t id = 0; id < cells.size(); ++id) {
            int row = grid::rowOf(static_cast<int>(id));
            int col = grid::colOf(static_cast<int>(id));
            // A drawn cell takes two characters, so one space is half a cell.
            if (col == 0 && row % 2 == 1) {
                out << " ";
            }
            int code = cells[id];
            // Crystal codes 1 to 7 become their digit. The last case is reached by BOMB_ROW, but
            // also by any code not named above, so a new code needs its own branch.
            char c = code == EMPTY         ? '.'
                     : isCrystal(code)     ? static_cast<char>('0' + code)
                     : code == ROCK        ? 'R'
                     : code == IRON        ? 'I'
                     : code == BOMB_BLAST  ? 'o'
                     : code == BOMB_COLUMN ? '|'
                                           : '=';
            out << c;
            bool rowEnd = col == grid::rowWidth(row) - 1 || id + 1 == cells.size();
            out << (rowEnd ? "\n" : " ");
        }
        out << "\n";
    }
    return out.str();
}

std::string writeSummary(const std::vector<MissionsFile>& files) {
    std::ostringstream out;
    for (const MissionsFile& file : files) {
        if (file.test) {
            continue;
        }
        out << "### " << file.topic << ". " << topicName(file.topic) << " ("
            << missionsFileName(file.topic, false) << ")\n\n";
        // The header, the line of dashes and the rows below must keep the same twelve columns in
        // the same order.
        out << "| mission | wall | rows | cells | crystals | groups | bottom-up | colours | "
               "rocks/iron/bombs | numberCount | limit | stars |\n";
        out << "|---|---|---|---|---|---|---|---|---|---|---|---|\n";
        for (size_t i = 0; i < file.levels.size(); ++i) {
            const MissionRecord& r = file.levels[i];
            const WallStats& s = r.stats;
            // Missions are numbered from 1 by their place in the list. A record without
            // numberCount shows "(topic's own)" so that the column is never blank.
            out << "| " << i + 1 << " | " << r.design << " | " << s.rows << " | " << s.cells
                << " | " << s.crystals << " | " << s.groups << " | " << s.bottomUpThrows << " | "
                << s.colours << " | " << s.rocks << "/" << s.irons << "/" << s.bombs << " | "
                << (r.numberCount ? triple(*r.numberCount) : "(topic's own)") << " | "
                << kindKey(r.limits.kind) << " " << triple(r.limits.limit) << " | "
                << triple(r.limits.stars) << (r.tunedStars ? "" : " (estimate)") << " |\n";
        }
        // The blank line ends the Markdown table before the next topic's heading.
        out << "\n";
    }
    return out.str();
}

}  // namespace missiongen
