/*
 * Turns a topic and a mission index into a finished wall with its limits and stars. The stage
 * tables give the size and obstacles of each step, while the topic picks the design, the colour
 * order, the limit kind and the mirroring. buildMission gathers these into a WallSpec, has the
 * wall built and measured, and derives the limits from what was measured; buildMissionsFile does
 * so for each index in turn. The choices depend on nothing but topic, index and the test flag.
 */
#include "missiongen/MissionCatalog.h"

#include <array>
#include <stdexcept>

#include "missiongen/Rng.h"
#include "missiongen/TunedStars.h"

namespace missiongen {

namespace {

// The scale of size depends on the paint: the tables use 1 or 2 for HBANDS but tens for VBANDS and
// CHECKER.
struct Design {
    Shape shape;
    Paint paint;
    int size;
    const char* name;
};

// One step of the ten: the wall grows, gains colours and obstacles, and the set of values widens.
struct Stage {
    int rows;
    // The finished wall must show exactly this many colours, or buildMission throws. It cannot
    // exceed 7, the length of a topic's colour order.
    int colours;
    int rocks;
    int irons;
    std::vector<int> bombs;
    std::array<int, 3> numberCount;
    std::vector<Design> designs;  // topics take turns through these
};

// Built on the first call and shared from then on. A stage's position also feeds the seed,
// palette, limit kind and mirroring, so inserting or moving one changes the walls of the stages
// after it, and tuned stars are looked up by that position as well.
const std::vector<Stage>& stages() {
    static const std::vector<Stage> STAGES = {
        {3,
         2,
         0,
         0,
         {},
         {3, 4, 5},
         {{Shape::BLOCK, Paint::HBANDS, 1, "stripes"},
          {Shape::BLOCK, Paint::VBANDS, 80, "columns"},
          {Shape::FUNNEL, Paint::HBANDS, 1, "striped funnel"},
          {Shape::BLOCK, Paint::CHECKER, 160, "checker"},
          {Shape::PYRAMID, Paint::VBANDS, 80, "pyramid"}}},
        {4,
         2,
         0,
         0,
         {},
         {3, 4, 5},
         {{Shape::PYRAMID, Paint::HBANDS, 2, "striped pyramid"},
          {Shape::BLOCK, Paint::DIAGONAL, 120, "slanted stripes"},
          {Shape::FUNNEL, Paint::VBANDS, 80, "funnel"},
          {Shape::WAVE, Paint::HBANDS, 1, "wave"},
          {Shape::HOURGLASS, Paint::HBANDS, 1, "hourglass"}}},
        {5,
         3,
         0,
         0,
         {},
         {4, 5, 6},
         {{Shape::ARCH, Paint::HBANDS, 2, "arch"},
          {Shape::PYRAMID, Paint::CHEVRON, 40, "chevron pyramid"},
          {Shape::BLOCK, Paint::CHECKER, 120, "checker"},
          {Shape::WAVE, Paint::VBANDS, 110, "wave"},
          {Shape::DIAMOND, Paint::VBANDS, 80, "diamond"}}},
        {6,
         3,
         2,
         0,
         {},
         {4, 5, 6},
         {{Shape::HEART, Paint::RINGS, 50, "heart"},
          {Shape::ARCH, Paint::VBANDS, 80, "arch"},
          {Shape::DIAMOND, Paint::HBANDS, 2, "diamond"},
          {Shape::HOURGLASS, Paint::CHEVRON, 50, "hourglass"},
          {Shape::COMB, Paint::VBANDS, 100, "stalactites"}}},
        {7,
         4,
         3,
         0,
         {BOMB_BLAST},
         {4, 6, 7},
         {{Shape::COMB, Paint::HBANDS, 2, "stalactites"},
          {Shape::HEART, Paint::DIAGONAL, 100, "heart"},
          {Shape::CROSS, Paint::CHECKER, 100, "cross"},
          {Shape::DIAMOND, Paint::RINGS, 40, "diamond"},
          {Shape::STAIRS, Paint::CHEVRON, 40, "stairs"}}},
        {8,
         4,
         3,
         1,
         {BOMB_BLAST},
         {5, 6, 7},
         {{Shape::HOURGLASS, Paint::BLOBS, 10, "hourglass"},
          {Shape::WAVE, Paint::CHEVRON, 45, "wave"},
          {Shape::ARCH, Paint::DIAGONAL, 90, "arch"},
          {Shape::STAIRS, Paint::HBANDS, 2, "stairs"},
          {Shape::CROSS, Paint::DIAGONAL, 70, "cross"}}},
        {9,
         5,
         4,
         2,
         {BOMB_BLAST, BOMB_COLUMN},
         {5, 7, 8},
         {{Shape::HEART, Paint::CHECKER, 80, "heart"},
          {Shape::ARCH, Paint::BLOBS, 15, "arch"},
          {Shape::CROSS, Paint::RINGS, 30, "cross"},
          {Shape::COMB, Paint::VBANDS, 60, "stalactites"},
          {Shape::HOURGLASS, Paint::DIAGONAL, 80, "hourglass"}}},
        {12,
         6,
         5,
         2,
         {BOMB_BLAST, BOMB_ROW},
         {5, 7, 8},
         {{Shape::BLOCK, Paint::GLYPHS, 1, "topic sign"}}},
        {20,
         6,
         8,
         3,
         {BOMB_BLAST, BOMB_BLAST, BOMB_COLUMN, BOMB_ROW},
         {6, 8, 9},
         {{Shape::ZIGZAG, Paint::HBANDS, 2, "zigzag"},
          {Shape::TWIN_TOWERS, Paint::VBANDS, 50, "twin towers"},
          {Shape::WINDOWS, Paint::BLOBS, 22, "tower with windows"},
          {Shape::DIAMOND, Paint::RINGS, 30, "tall diamond"},
          {Shape::WAVE, Paint::CHECKER, 80, "tall wave"}}},
        {32,
         7,
         10,
         4,
         {BOMB_BLAST, BOMB_COLUMN, BOMB_ROW, BOMB_BLAST, BOMB_ROW},
         {6, 8, 10},
         {{Shape::WINDOWS, Paint::CHEVRON, 60, "tower with windows"},
          {Shape::ZIGZAG, Paint::BLOBS, 30, "zigzag"},
          {Shape::TWIN_TOWERS, Paint::CHECKER, 80, "twin towers"},
          {Shape::HEART, Paint::RINGS, 40, "tall heart"},
          {Shape::BLOCK, Paint::DIAGONAL, 60, "slanted stripes"}}},
    };
    return STAGES;
}

// The short missions of the "_test" files: one row, two rows with a bomb, three rows with
// obstacles.
const std::vector<Stage>& testStages() {
    static const std::vector<Stage> STAGES = {
        {1, 2, 0, 0, {}, {3, 4, 5}, {{Shape::BLOCK, Paint::VBANDS, 80, "one row"}}},
        {2, 2, 0, 0, {BOMB_BLAST}, {3, 4, 5}, {{Shape::BLOCK, Paint::HBANDS, 1, "two rows"}}},
        {3, 3, 1, 1, {}, {3, 4, 5}, {{Shape::BLOCK, Paint::VBANDS, 120, "three rows"}}},
    };
    return STAGES;
}

// The sign each topic shows on its twelve-row wall.
const char* topicGlyphs(int topic) {
    // Indexed by topic - 1 without a check, so topics run from 1 to TOPIC_COUNT. A further topic
    // needs its own entry here and in topicName, or it would read a null pointer.
    static const std::array<const char*, TOPIC_COUNT> GLYPHS = {
        "1/", "+", "-", "IV", "10", "99", "x", "d", ".5", "%", "12", "36", "="};
    return GLYPHS[topic - 1];
}

// Each topic gets its own order of the seven crystal colours.
std::array<int, 7> topicColours(int topic) {
    std::array<int, 7> codes = {1, 2, 3, 4, 5, 6, 7};
    // Seeding with the topic alone gives all missions of a topic the same order, on every run.
    Rng rng(static_cast<uint64_t>(topic) * 2654435761u);
    // Shuffles from the last place down, swapping each with a drawn partner; place 0 needs no draw
    // of its own.
    for (int i = 6; i > 0; --i) {
        std::swap(codes[i], codes[rng.below(i + 1)]);
    }
    return codes;
}

// Here stage is the index from 0. Test files go throws, seconds, throws.
LimitKind kindFor(int topic, int stage, bool test) {
    if (test) {
        return stage % 2 == 0 ? LimitKind::BUBBLES : LimitKind::SECONDS;
    }
    // The first mission always counts throws, the gentler start; then topics alternate.
    if (stage == 0) {
        return LimitKind::BUBBLES;
    }
    // At index 1, topic 1 gives an even sum and gets seconds, while topic 2 gives 3 and counts
    // throws; at index 2 they change places.
    return (stage + topic) % 2 == 1 ? LimitKind::BUBBLES : LimitKind::SECONDS;
}

std::string missionsLabel(int topic, bool test) {
    return "topic " + std::to_string(topic) + (test ? " (test file)" : "");
}

}  // namespace

std::string topicName(int topic) {
    static const std::array<const char*, TOPIC_COUNT> NAMES = {
        "Fractions of Numbers",
        "Addition",
        "Subtraction",
        "Roman Numerals",
        "Rounding Numbers",
        "Reading Numbers",
        "Multiplication",
        "Division",
        "Convert Fractions to Decimals",
        "Convert Fractions to Percentages",
        "Telling the time in words",
        "Multiples, Factors, Prime, Square and Cube Numbers",
        "Simplify Fractions",
    };
    return NAMES[topic - 1];
}

// Rounding always makes six values; multiples and factors make a fixed number per objective.
bool topicFixesValueCount(int topic) {
    // For these topics buildMission leaves numberCount empty, and the writer then omits the key.
    return topic == 5 || topic == 12;
}

int missionCount(bool test) {
    return static_cast<int>(test ? testStages().size() : stages().size());
}

BuiltMission buildMission(int topic, int index, bool test) {
    // The index must lie below missionCount(test); it is not checked here.
    const Stage& stage = (test ? testStages() : stages())[index];
    // Neighbouring topics get different designs where a stage has five, and topics five apart
    // share one: at index 0, topics 1 and 6 both take the first. A stage with a single design
    // gives it to every topic.
    const Design& design = stage.designs[(topic - 1 + index) % stage.designs.size()];
    std::array<int, 7> colours = topicColours(topic);
    WallSpec spec;
    spec.rows = stage.rows;
    spec.shape = design.shape;
    spec.paint = design.paint;
    spec.size = design.size;
    for (int k = 0; k < stage.colours; ++k) {
        // Takes a run of the topic's order that starts one place later with each mission and wraps
        // round. Index 5 with 4 colours uses places 5, 6, 0 and 1, so consecutive missions look
        // different and no colour comes twice.
        spec.palette.push_back(colours[(index + k) % 7]);
    }
    spec.glyphs = topicGlyphs(topic);
    spec.rocks = stage.rocks;
    spec.irons = stage.irons;
    spec.bombs = stage.bombs;
    // Signs must read the right way round; other walls are mirrored for some topics.
    spec.mirrored = design.paint != Paint::GLYPHS && (topic + index) % 3 == 0;
    // Gives each wall a seed of its own: topic 3, index 3 has 304, and in the test file 100304.
    // This holds while a file has fewer than 100 missions and there are fewer than 1000 topics.
    spec.seed = static_cast<uint64_t>(test ? 1000 + topic : topic) * 100 + index + 1;

    BuiltMission built;
    MissionRecord& record = built.record;
    record.pattern = index + 1;
    record.design = design.name;
    if (!topicFixesValueCount(topic)) {
        record.numberCount = stage.numberCount;
    }
    try {
        built.cells = buildWall(spec);
        record.stats = measureWall(built.cells);
        // Counted on the finished wall, since a palette colour may end up on no cell when shape
        // and paint do not reach it.
        if (record.stats.colours != stage.colours) {
            throw std::logic_error("shows " + std::to_string(record.stats.colours) +
                                   " colours instead of " + std::to_string(stage.colours));
        }
        // The limits come from the measured wall and not from the stage, so a changed design moves
        // them along.
        record.limits = deriveLimits(record.stats, kindFor(topic, index, test));
        // The bots' plays set the thresholds where they have been measured; a table that no
        // longer fits the wall (it changed since) leaves the estimate.
        if (!test) {
            if (auto tuned = tunedStars(topic, index + 1);
                tuned && starsFit(*tuned, record.stats.crystals)) {
                // Only the thresholds are replaced; the limits themselves stay as derived. The
                // flag is what removes the "(estimate)" mark from the summary.
                record.limits.stars = *tuned;
                record.tunedStars = true;
            }
        }
    } catch (const std::logic_error& error) {
        // Adds the place to the message, as in "topic 3 mission 4 (heart): shows 2 colours instead
        // of 3". Only logic errors are caught, so exceptions of other kinds pass through without
        // it.
        throw std::logic_error(missionsLabel(topic, test) + " mission " +
                               std::to_string(index + 1) + " (" + design.name +
                               "): " + error.what());
    }
    return built;
}

MissionsFile buildMissionsFile(int topic, bool test) {
    MissionsFile file;
    file.topic = topic;
    file.test = test;
    // Walls and records are added in step, which keeps each record's pattern number, index + 1,
    // pointing at its own wall. A mission that throws ends the whole file.
    for (int index = 0; index < missionCount(test); ++index) {
        BuiltMission built = buildMission(topic, index, test);
        file.patterns.push_back(built.cells);
        file.levels.push_back(built.record);
    }
    return file;
}

}  // namespace missiongen
