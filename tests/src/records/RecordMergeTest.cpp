/*
 * Checks that merging copies of a pupil's records gives the same result whatever the order and
 * however often a copy comes in, and that nothing is lost unless it was deleted. The first half
 * draws random copies from CopyMaker and tests general laws on them, for whole pupils, classes,
 * settings and high score tables. The second half works through small hand-made cases with known
 * results. The laws are stated on normalised copies, since merge() returns that form and equality
 * would otherwise fail on mere differences of layout.
 */
#include "records/RecordMerge.h"

#include <gtest/gtest.h>

#include "records/ProgressFile.h"

#include <random>

using namespace records;

namespace {

// Random copies of one pupil drawn from small pools of devices, dates, facts and games, so that
// copies share ids, devices and dates often: the cases a merge can get wrong.
class CopyMaker {
  public:
    // The generator is the only state, and every draw advances it. A failing round is therefore
    // reached again by the same seed and the same sequence of calls; an added or removed draw
    // changes all copies after it.
    explicit CopyMaker(uint32_t seed) : _rng(seed) {}

    PupilRecords pupil() {
        PupilRecords p;
        p.key = "Ann";
        p.displayName = pick({"Ann", "Ann B", "ann"});
        p.nameAt = stamp();
        for (int i = count(4); i > 0; --i) {
            p.savedGames.push_back(game());
        }
        for (int i = count(6); i > 0; --i) {
            p.facts.push_back(fact());
        }
        for (int i = count(5); i > 0; --i) {
            p.highScores.push_back(entry());
        }
        for (int i = count(2); i > 0; --i) {
            p.played[pick({"laptop-1", "laptop-2", "tablet"})] = {60 * count(30), stamp()};
        }
        if (chance(0.5)) {
            p.settings = settings();
        }
        // The id comes from the same pool, g0 to g5, as the ids in game(), so a tombstone often
        // meets a game that the other copy still has.
        if (chance(0.2)) {
            p.deletedGames["g" + std::to_string(count(5))] = stamp();
        }
        if (chance(0.15)) {
            p.deletedAt = stamp();
        }
        return p;
    }

    Settings settings() {
        Settings s;
        // Up to three draws from three keys: a key drawn twice keeps the later value, so the size
        // may be smaller than the number of draws.
        for (int i = count(3); i > 0; --i) {
            s[pick({"sfxActive", "musicActive", "workedLines"})] = {pick({"true", "false"}),
                                                                    stamp()};
        }
        return s;
    }

  private:
    int count(int max) { return std::uniform_int_distribution<int>(0, max)(_rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(_rng); }
    std::string pick(std::initializer_list<const char*> options) {
        // count() includes its upper end, hence the size less one.
        return *(options.begin() + count(static_cast<int>(options.size()) - 1));
    }
    Stamp stamp() {
        // The empty stamp stands for an undated record. It sorts before every date, and the dates,
        // all written alike, sort as text in order of time.
        return pick({"", "2027-01-01T09:00:00Z", "2027-01-02T09:00:00Z", "2027-01-03T09:00:00Z",
                     "2027-01-04T09:00:00Z"});
    }

    SavedGameRecord game() {
        SavedGameRecord g;
        g.id = "g" + std::to_string(count(5));
        g.createdAt = stamp();
        g.subgameId = 1 + count(2);
        if (chance(0.7)) {
            g.levels = std::vector<int32_t>{count(3), 10 + count(3)};
        }
        if (chance(0.7)) {
            g.difficulty = 1 + count(2);
        }
        g.chosenAt = stamp();
        for (int i = count(4); i > 0; --i) {
            MissionResult r;
            // One result in five stays empty, which a merge must tell apart from a score of 0 with
            // 0 stars.
            if (chance(0.8)) {
                r.score = 100 * count(9);
                r.stars = count(3);
            }
            g.results.push_back(r);
        }
        return g;
    }

    FactRecord fact() {
        FactRecord f;
        f.topic = 7;
        // Two objectives over the same three questions, so that a question often turns up under
        // both and has to be joined into one fact.
        f.objective = count(1);
        f.question = pick({"7 x 8 = ?", "6 x 7 = ?", "3 x 4 = ?"});
        for (int i = 1 + count(2); i > 0; --i) {
            DeviceCount c;
            c.asked = count(9);
            // Drawn up to asked, so right never exceeds it: with 6 asked it lies between 0 and 6.
            c.right = count(static_cast<int>(c.asked));
            c.at = stamp();
            if (chance(0.5)) {
                // The two pools do not overlap and the earlier days come first, so the list is in
                // order and without duplicates.
                c.missedOn = {pick({"2027-01-01", "2027-01-02"}),
                              pick({"2027-01-03", "2027-01-04"})};
            }
            f.byDevice[pick({"laptop-1", "laptop-2", "tablet"})] = c;
        }
        f.lastSeen = stamp();
        f.lastWrong = pick({"", "54", "48"});
        f.box = 1 + count(4);
        f.numbers[1] = count(80);
        return f;
    }

    HighScoreEntry entry() {
        HighScoreEntry e;
        e.id = "h" + std::to_string(count(6));
        e.topic = 7;
        e.mission = count(2);
        e.difficulty = 1 + count(1);
        e.playerName = "Ann";
        e.playerDisplayName = pick({"Ann", "Ann B"});
        e.levels = {count(3)};
        e.score = 100 * count(20);
        e.at = stamp();
        e.calm = chance(0.3);
        return e;
    }

    std::mt19937 _rng;
};

constexpr int ROUNDS = 400;

// A pupil as its progress file shows it, so a failure reads as a difference of two texts.
std::string shown(const PupilRecords& pupil) {
    ProgressFile file;
    file.pupil = pupil;
    return writeProgress(file);
}

// Devices exchange copies in no fixed order and may send the same one again, so order, grouping
// and repetition must not matter. The last check takes in b a second time after a merge that
// already holds it.
TEST(RecordMergeLaws, CommutativeAssociativeAndIdempotentOnRandomCopies) {
    CopyMaker make(20270104);
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        // Without normalised() the check merge(a, a) == a would fail on raw copies, for example
        // where one lists the same question twice.
        const PupilRecords a = normalised(make.pupil());
        const PupilRecords b = normalised(make.pupil());
        const PupilRecords c = normalised(make.pupil());
        EXPECT_EQ(merge(a, b), merge(b, a)) << shown(a) << shown(b);
        EXPECT_EQ(merge(merge(a, b), c), merge(a, merge(b, c)))
            << shown(merge(merge(a, b), c)) << shown(merge(a, merge(b, c)));
        EXPECT_EQ(merge(a, a), a);
        EXPECT_EQ(merge(merge(a, b), b), merge(a, b));
    }
}

// Callers need not prepare a copy first: merge() gives the same for raw input, and normalising
// twice changes nothing more.
TEST(RecordMergeLaws, RawCopiesMergeAsTheirNormalisedForms) {
    CopyMaker make(77);
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        const PupilRecords a = make.pupil();
        const PupilRecords b = make.pupil();
        EXPECT_EQ(merge(a, b), merge(normalised(a), normalised(b)));
        EXPECT_EQ(normalised(normalised(a)), normalised(a));
    }
}

TEST(RecordMergeLaws, NothingEitherCopyHadIsLostUnlessDeleted) {
    CopyMaker make(4242);
    for (int round = 0; round < ROUNDS; ++round) {
        SCOPED_TRACE(round);
        const PupilRecords a = normalised(make.pupil());
        const PupilRecords b = normalised(make.pupil());
        const PupilRecords m = merge(a, b);
        for (const PupilRecords* side : {&a, &b}) {
            for (const FactRecord& fact : side->facts) {
                // The objective is left out of the comparison, since a question is one fact
                // whichever objective asked it.
                auto it = std::find_if(m.facts.begin(), m.facts.end(), [&](const FactRecord& f) {
                    return f.topic == fact.topic && f.question == fact.question;
                });
                for (const auto& [device, count] : fact.byDevice) {
                    // A deletion of the pupil covers counts dated up to and including its own
                    // moment. Undated counts go too, because the empty stamp is below any date.
                    // This comes before the look at the iterator, as a fact whose counts were all
                    // deleted may be gone.
                    if (!m.deletedAt.empty() && count.at <= m.deletedAt) {
                        continue;
                    }
                    ASSERT_NE(it, m.facts.end());
                    ASSERT_EQ(it->byDevice.count(device), 1u);
                    // Compares the date first and asked only when the dates are equal, so a newer
                    // count may be the smaller one: 3 asked on the 3rd may replace 5 asked on the
                    // 2nd.
                    EXPECT_GE(std::tie(it->byDevice.at(device).at, it->byDevice.at(device).asked),
                              std::tie(count.at, count.asked));
                }
            }
            for (const SavedGameRecord& game : side->savedGames) {
                auto it = std::find_if(m.savedGames.begin(), m.savedGames.end(),
                                       [&](const SavedGameRecord& g) {
                                           // Random copies reuse an id for games created at
                                           // different times; both are expected to remain, so the
                                           // id alone would not find the right one.
                                           return g.id == game.id && g.createdAt == game.createdAt;
                                       });
                // A tombstone for the id removes the game whatever the dates of either, whereas
                // the deletion of the pupil spares games created after it.
                const bool deleted = m.deletedGames.count(game.id) != 0 ||
                                     (!m.deletedAt.empty() && game.createdAt <= m.deletedAt);
                if (deleted) {
                    EXPECT_EQ(it, m.savedGames.end());
                    continue;
                }
                ASSERT_NE(it, m.savedGames.end());
                ASSERT_GE(it->results.size(), game.results.size());
                for (size_t i = 0; i < game.results.size(); ++i) {
                    // An absent value counts as -1, below the lowest score of 0, so a played
                    // mission that came out empty would fail here.
                    EXPECT_GE(it->results[i].score.value_or(-1),
                              game.results[i].score.value_or(-1));
                    EXPECT_GE(it->results[i].stars.value_or(-1),
                              game.results[i].stars.value_or(-1));
                }
            }
            for (const HighScoreEntry& entry : side->highScores) {
                const bool kept =
                    std::any_of(m.highScores.begin(), m.highScores.end(),
                                [&](const HighScoreEntry& e) { return e.id == entry.id; });
                // Only rows dated after the deletion are required to be there; for the others
                // nothing is demanded.
                if (m.deletedAt.empty() || entry.at > m.deletedAt) {
                    EXPECT_TRUE(kept);
                }
            }
        }
    }
}

TEST(RecordMergeLaws, ClassesAndSettingsAndTablesMergeAlike) {
    CopyMaker make(9);
    for (int round = 0; round < ROUNDS / 4; ++round) {
        SCOPED_TRACE(round);
        auto classOf = [&] {
            std::vector<PupilRecords> pupils;
            for (const char* key : {"Ann", "Bo", "Cy"}) {
                // Serves as a coin toss, as chance() is private: a pupil joins the class when the
                // number of settings drawn is even. Classes thus differ in who is in them, and
                // some may be empty.
                if (make.settings().size() % 2 == 0) {
                    PupilRecords p = make.pupil();
                    p.key = key;
                    pupils.push_back(p);
                }
            }
            return pupils;
        };
        // Merging with an empty class brings the raw pupils into normal form, which the check
        // mergeClass(a, a) == a relies on.
        const auto a = mergeClass(classOf(), {}), b = mergeClass(classOf(), {}),
                   c = mergeClass(classOf(), {});
        EXPECT_EQ(mergeClass(a, b), mergeClass(b, a));
        EXPECT_EQ(mergeClass(mergeClass(a, b), c), mergeClass(a, mergeClass(b, c)));
        EXPECT_EQ(mergeClass(a, a), a);

        const Settings s = make.settings(), t = make.settings(), u = make.settings();
        EXPECT_EQ(mergeSettings(s, t), mergeSettings(t, s));
        EXPECT_EQ(mergeSettings(mergeSettings(s, t), u), mergeSettings(s, mergeSettings(t, u)));
        EXPECT_EQ(mergeSettings(s, s), s);

        // An id names one entry: every copy of the tables holds the same entry under it.
        auto tables = [&] {
            std::vector<HighScoreEntry> rows = make.pupil().highScores;
            for (HighScoreEntry& row : rows) {
                // The ids run from h0 to h6, so the last character is the whole number and the day
                // stays within 01 to 07. For h5 this gives mission 1, difficulty 1 + 2 / 2 = 2,
                // score 100 and the date 2027-01-06.
                const int n = row.id.back() - '0';
                row.mission = n % 2;
                row.difficulty = 1 + n % 3 / 2;
                row.score = 100 * (n % 4);
                row.at = "2027-01-0" + std::to_string(1 + n) + "T09:00:00Z";
                row.playerDisplayName = "Ann";
                row.levels = {n};
            }
            return topRows(rows, 3);
        };
        const auto x = tables(), y = tables(), z = tables();
        EXPECT_EQ(mergeTables(x, y, 3), mergeTables(y, x, 3));
        // Each step cuts the tables to size again, so this also shows that a row dropped early
        // could not have come back in the final table.
        EXPECT_EQ(mergeTables(mergeTables(x, y, 3), z, 3), mergeTables(x, mergeTables(y, z, 3), 3));
        EXPECT_EQ(mergeTables(x, x, 3), x);
    }
}

// One question answered on one device; the other fields are fixed, so facts from two calls always
// concern the same question.
FactRecord fact(const std::string& device, int64_t asked, int64_t right, const Stamp& at) {
    FactRecord f;
    f.topic = 7;
    f.objective = 12;
    f.question = "7 x 8 = ?";
    f.byDevice[device] = {asked, right, at, {}};
    f.lastSeen = at;
    return f;
}

TEST(RecordMerge, TwoDevicesAnswersAddUpAndTheSameCopyTwiceAddsNothing) {
    PupilRecords laptop, tablet;
    laptop.key = tablet.key = "Ann";
    laptop.facts = {fact("laptop", 5, 3, "2027-01-04T09:00:00Z")};
    tablet.facts = {fact("tablet", 2, 2, "2027-01-04T10:00:00Z")};
    const PupilRecords both = merge(laptop, tablet);
    ASSERT_EQ(both.facts.size(), 1u);
    EXPECT_EQ(both.facts[0].asked(), 7);
    EXPECT_EQ(both.facts[0].right(), 5);
    EXPECT_EQ(both.facts[0].lastSeen, "2027-01-04T10:00:00Z");
    EXPECT_EQ(merge(merge(both, tablet), tablet), both);

    // The laptop answered twice more since: its newer count replaces its older one.
    PupilRecords later = laptop;
    // Counts are running totals for a device, not additions: the laptop's 7 takes the place of its
    // 5, and with the tablet's 2 that makes 9, not 14.
    later.facts[0].byDevice["laptop"] = {7, 4, "2027-01-05T09:00:00Z", {}};
    EXPECT_EQ(merge(both, later).facts[0].asked(), 9);
}

// A question is one fact whichever objective asked it. A copy written when each objective kept
// its own counts adds them up, once; a fact that moved to another objective on a device is not
// counted again beside its older copy under the first objective.
TEST(RecordMerge, AQuestionIsOneFactWhicheverObjectiveAskedIt) {
    PupilRecords old;
    old.key = "Ann";
    FactRecord first = fact("laptop", 3, 1, "2027-01-02T09:00:00Z");
    first.objective = 7;
    first.lastWrong = "54";
    first.byDevice["laptop"].missedOn = {"2027-01-02"};
    FactRecord second = fact("laptop", 2, 2, "2027-01-03T09:00:00Z");
    second.objective = 9;
    second.box = 3;
    old.facts = {second, first, first};  // the first one twice: a copy, counted once
    const PupilRecords one = normalised(old);
    ASSERT_EQ(one.facts.size(), 1u);
    const FactRecord& f = one.facts[0];
    // 3 + 2 = 5 asked and 1 + 2 = 3 right, under the later of the two dates; the second copy of
    // the first fact would have made it 8 asked.
    EXPECT_EQ(f.byDevice.at("laptop"), (DeviceCount{5, 3, "2027-01-03T09:00:00Z", {"2027-01-02"}}));
    EXPECT_EQ(f.objective, 9);  // the one that asked it last, with its state
    EXPECT_EQ(f.box, 3);
    EXPECT_EQ(f.lastWrong, "54");  // a miss stays on record
    EXPECT_EQ(merge(one, old), one);
    EXPECT_EQ(merge(merge(old, old), one), one);

    // The class server's copy from before the laptop's next answer, under objective 9; the
    // laptop now has the fact under objective 12 with every answer so far, and the tablet's
    // answers under 7 add to it.
    PupilRecords laptop = one;
    laptop.facts[0].objective = 12;
    laptop.facts[0].byDevice["laptop"] = {6, 4, "2027-01-04T09:00:00Z", {"2027-01-02"}};
    laptop.facts[0].lastSeen = "2027-01-04T09:00:00Z";
    PupilRecords tablet;
    tablet.key = "Ann";
    tablet.facts = {fact("tablet", 2, 1, "2027-01-03T10:00:00Z")};
    tablet.facts[0].objective = 7;
    // The laptop's later 6 asked and 4 right replace 5 and 3, and the tablet adds 2 and 1, giving
    // 8 and 5. Objective 12 stays because its lastSeen is the latest.
    const PupilRecords all = merge(merge(one, laptop), tablet);
    ASSERT_EQ(all.facts.size(), 1u);
    EXPECT_EQ(all.facts[0].asked(), 8);
    EXPECT_EQ(all.facts[0].right(), 5);
    EXPECT_EQ(all.facts[0].objective, 12);
    EXPECT_EQ(merge(tablet, merge(laptop, one)), all);
}

TEST(RecordMerge, EachMissionTakesTheBestOfBothCopiesAndTheLaterChoiceWins) {
    SavedGameRecord here, there;
    here.id = there.id = "laptop-1";
    here.subgameId = there.subgameId = 7;
    here.results = {{800, 2}, {500, 1}};
    there.results = {{900, 3}, {}, {300, 1}};
    here.levels = std::vector<int32_t>{12};
    here.chosenAt = "2027-01-04T09:00:00Z";
    there.levels = std::vector<int32_t>{12, 13};
    there.difficulty = 2;
    there.chosenAt = "2027-01-05T09:00:00Z";
    // Results are joined mission by mission, also where one copy has an empty result or a shorter
    // list. Levels and difficulty are taken from the copy with the later chosenAt, here the one of
    // 5 January.
    const SavedGameRecord m = mergeSavedGame(here, there);
    ASSERT_EQ(m.results.size(), 3u);
    EXPECT_EQ(m.results[0], (MissionResult{900, 3}));
    EXPECT_EQ(m.results[1], (MissionResult{500, 1}));
    EXPECT_EQ(m.results[2], (MissionResult{300, 1}));
    EXPECT_EQ(m.levels, (std::vector<int32_t>{12, 13}));
    EXPECT_EQ(m.difficulty, 2);
}

TEST(RecordMerge, DeletionsAreDatedTombstones) {
    PupilRecords here;
    here.key = "Ann";
    here.displayName = "Ann";
    SavedGameRecord game;
    game.id = "g1";
    game.createdAt = "2027-01-01T09:00:00Z";
    here.savedGames = {game};
    here.facts = {fact("laptop", 4, 1, "2027-01-02T09:00:00Z")};
    PupilRecords copy = here;  // a progress file saved before the deletion

    // Removing the game from one copy alone would not do, since the older copy would bring it
    // back; the tombstone keeps it out of the merge.
    deleteSavedGame(here, "g1", "2027-01-03T09:00:00Z");
    EXPECT_TRUE(merge(here, copy).savedGames.empty());

    // The laptop's answers date from the day before this deletion, so the older copy cannot bring
    // them back either.
    deletePupil(here, "2027-01-03T09:00:00Z");
    EXPECT_TRUE(here.facts.empty());
    EXPECT_TRUE(merge(here, copy).facts.empty());
    // What the pupil did after the deletion, elsewhere, is kept.
    copy.facts = {fact("tablet", 1, 1, "2027-01-04T09:00:00Z")};
    ASSERT_EQ(merge(copy, here).facts.size(), 1u);
    EXPECT_EQ(merge(copy, here).facts[0].byDevice.count("tablet"), 1u);
}

TEST(RecordMerge, TablesKeepTheBestRowsOfBothEachOnce) {
    auto row = [](const std::string& id, double score, const Stamp& at) {
        HighScoreEntry e;
        e.id = id;
        e.topic = 7;
        e.difficulty = 2;
        e.score = score;
        e.at = at;
        return e;
    };
    const std::vector<HighScoreEntry> here = {row("a", 900, "1"), row("b", 700, "2")};
    const std::vector<HighScoreEntry> there = {row("b", 700, "2"), row("c", 700, "3"),
                                               row("d", 500, "4")};
    const auto m = mergeTables(here, there, 3);
    // Four different rows come in, as b is in both tables; the cut at three drops d, the lowest
    // score.
    ASSERT_EQ(m.size(), 3u);
    EXPECT_EQ(m[0].id, "a");
    EXPECT_EQ(m[1].id, "c");  // of equal scores the later first
    EXPECT_EQ(m[2].id, "b");
}

}  // namespace
