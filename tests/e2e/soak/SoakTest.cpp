// A bot plays mission after mission through the real program's screens, across every topic and
// difficulty, with pauses, retries, losses and screen changes, and the pools and live objects
// stop growing once the first missions have been played. SHARDMINE_SOAK_MISSIONS sets how many
// missions (the short default here; scripts/soak-play runs the long one).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "engine/platform/Random.h"
#include "engine/platform/RecordStoreTestSupport.h"
#include "support/GameSession.h"
#include "support/Pupil.h"
#include "support/SoakBot.h"

namespace {

constexpr int TOPICS = 13;
// From this many missions on, every objective of every topic is played.
constexpr int LONG_RUN = 300;

int missionsWanted() {
    const char* env = std::getenv("SHARDMINE_SOAK_MISSIONS");
    const int n = env != nullptr ? std::atoi(env) : 0;
    return n > 0 ? n : 40;
}

TEST(Soak, ABotPlaysManyMissionsAndNothingKeepsGrowing) {
    const int wanted = missionsWanted();
    testsupport::TempFolder saves;
    eng::seedUniform(31337);
    // The effects stream too, so that a run can be played again exactly.
    eng::seedEffects(31337);
    e2e::GameSession game{{.saveFolder = saves.path() / "saves"}};
    e2e::Pupil pupil{game};
    e2e::SoakBot bot{game, pupil};
    ASSERT_TRUE(game.start());
    ASSERT_TRUE(bot.createPlayer("Soak Bot")) << bot.error;

    // Each block plays at least two missions, so each topic gets at least this many blocks to
    // play its objectives in.
    const int rounds = std::max(1, wanted / (2 * TOPICS));
    int block = 0;
    while (bot.figures().missions < wanted) {
        ASSERT_TRUE(bot.playBlock(block, rounds)) << bot.error;
        ++block;
    }
    const e2e::SoakFigures& f = bot.figures();
    int objectivesInAll = 0;
    for (const auto& [topic, count] : f.objectivesOfTopic) {
        objectivesInAll += count;
    }
    std::cout << "[ soak     ] " << f.missions << " missions in " << block << " blocks: " << f.wins
              << " won, " << f.losses << " lost, " << f.pauses << " pauses, " << f.retries
              << " retries, " << f.screenChanges << " screen changes, " << f.deletedGames
              << " saved games deleted; " << f.topics.size() << " topics, "
              << f.topicDifficulties.size() << " topic-difficulties, " << f.objectives.size()
              << " of " << objectivesInAll << " objectives played; peak RSS " << f.peakRssKb / 1024
              << " MB\n";
    for (const auto& s : f.samples) {
        std::cout << "[ sample   ] after " << s.missions << " missions: items made " << s.itemsMade
                  << ", animations made " << s.animationsMade << ", juggled " << s.juggled
                  << ", stage nodes " << s.nodes << ", heap " << s.heapKb << " kB (candidate lists "
                  << s.candidatesKb << " kB), RSS " << s.rssKb / 1024 << " MB;";
        for (const auto& [name, pool] : s.pools) {
            std::cout << ' ' << name << ' ' << pool.made << '/' << pool.out << '/' << pool.mostOut;
        }
        std::cout << '\n';
    }

    EXPECT_GE(f.missions, wanted);
    EXPECT_GT(f.wins, 0);
    EXPECT_GT(f.losses, 0);
    EXPECT_GT(f.pauses, 0);
    EXPECT_GT(f.retries, 0);
    EXPECT_EQ(int(f.topics.size()), TOPICS);
    EXPECT_EQ(int(f.topicDifficulties.size()), std::min(block, 3 * TOPICS));

    // No objective is chosen again before all of its topic's have been; the long run plays them
    // all (a topic's objectives out of reach, say behind a tab, would never be).
    ASSERT_EQ(int(f.objectivesOfTopic.size()), TOPICS);
    for (const auto& [topic, count] : f.objectivesOfTopic) {
        SCOPED_TRACE(topic);
        const auto played = std::count_if(f.objectives.begin(), f.objectives.end(),
                                          [&](const auto& o) { return o.first == topic; });
        EXPECT_EQ(played, std::min(count, f.objectiveChoices.at(topic)));
    }
    if (wanted >= LONG_RUN) {
        EXPECT_EQ(int(f.objectives.size()), objectivesInAll);
    }

    // The crystal items' pool fills up over the first missions (the widest field) and then
    // stops: nothing is made over the last quarter of the run. The animations
    // running and the nodes on the stage stay within what the first pass over the topics had
    // (the hidden field keeps the crystals its last mission ended with, so the count varies a
    // little with the topic; anything kept per mission would add up past the margin).
    ASSERT_GE(f.samples.size(), size_t(TOPICS));
    const auto& settled = f.samples[f.samples.size() * 3 / 4];
    EXPECT_EQ(f.samples.back().itemsMade, settled.itemsMade);
    // The animations' pools, per kind: one is made only when every one made before is out, so
    // a kind's pool is what its busiest moment needed (a group of one colour broken at once,
    // the blasts each field keeps); a rare colour's biggest group can come late in the run.
    // None is lost: what is out on the missions screen is what the hidden field still shows
    // (at most a field's crystals), or its blasts, and that does not add up.
    const auto& firstPools = f.samples.front().pools;
    for (const auto& s : f.samples) {
        SCOPED_TRACE(s.missions);
        int breakingOut = 0;
        for (const auto& [name, pool] : s.pools) {
            SCOPED_TRACE(name);
            EXPECT_EQ(pool.made, pool.mostOut);
            if (name == "explossion") {
                ASSERT_TRUE(firstPools.contains(name));
                EXPECT_EQ(pool.out, firstPools.at(name).out);
            } else {
                // A colour breaks no more crystals at once than a field holds.
                EXPECT_LE(pool.made, s.itemsMade);
                breakingOut += pool.out;
            }
        }
        EXPECT_LE(breakingOut, s.itemsMade);
    }
    // The heap in use (the host's log of sounds left out) grows by no more than 5% over the
    // last quarter: the records and the high-score tables still fill up a little, anything
    // kept per mission would add up past that. The topics' lists of candidate questions are
    // counted apart: each keeps its records at the most a question of the topic has needed, so
    // that building candidates allocates nothing, and that high mark can rise late in a run
    // (one wide question: +416 kB at mission 472 of 600); it is bounded by the widest question
    // of the objectives, and growing with the missions it would show in the 1,500-mission run.
    const long heapNow = f.samples.back().heapKb - f.samples.back().candidatesKb;
    const long heapSettled = settled.heapKb - settled.candidatesKb;
    EXPECT_LE(heapNow, heapSettled + heapSettled / 20);
    std::cout << "[ soak     ] heap less the candidate lists: " << heapSettled << " kB after "
              << settled.missions << " missions, " << heapNow << " kB at the end; the lists "
              << settled.candidatesKb << " kB then, " << f.samples.back().candidatesKb
              << " kB at the end\n";
    int firstPassNodes = 0;
    for (size_t i = 0; i < size_t(TOPICS); ++i) {
        firstPassNodes = std::max(firstPassNodes, f.samples[i].nodes);
    }
    for (const auto& s : f.samples) {
        SCOPED_TRACE(s.missions);
        EXPECT_EQ(s.juggled, f.samples.front().juggled);
        EXPECT_LE(s.nodes, firstPassNodes + firstPassNodes / 20);
    }
}

}  // namespace
