// Plays every mission of every topic at every difficulty with bots of three skills over many
// seeds, through the real game on the headless host, and prints the report as Markdown.
//
//   missiontune [--seeds N] [--topic T] [--assets DIR] [--missions DIR] [--stars-out FILE]
//
// --stars-out writes the star thresholds the plays give (the rule is in StarsTable.h) into
// FILE, missiongen's TunedStars.inc, keeping the rows of topics not played.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "missiontune/PlayBench.h"
#include "missiontune/Report.h"
#include "missiontune/StarsTable.h"
#include "model/GameModel.h"
#include "subgameslogic/SubGame.h"

using namespace missiontune;

namespace {

// Difficulties run from 1 to 3, so a lookup takes difficulty - 1: 1 gives easy and 3 gives genius.
const char* DIFFICULTIES[] = {"easy", "medium", "genius"};

// Keeps what a play tells about the mission's stars.
void collect(MissionScores& scores, const PlayResult& play, const BotSkill& skill,
             int32_t difficulty) {
    // Difficulty 3 is genius. The always-right bot's genius scores are kept whether it won or
    // lost, while the other two lists below take won plays only.
    const bool genius = difficulty == 3;
    if (genius && skill.rightRate >= 1.0) {
        scores.rightOnGenius.push_back(play.score);
    }
    // The comparison is exact, so it matches only a skill whose rate is the same double as the
    // literal 0.8. A bot retuned to 0.81 would leave this list empty.
    if (genius && skill.rightRate == 0.8 && play.won) {
        scores.goodOnGenius.push_back(play.score);
    }
    if (play.won) {
        scores.wins.push_back(play.score);
    }
    // Counted afresh after each play from the wall the model then holds, so the last play of a
    // mission decides the value. Codes 1 to 99 count as crystals, and codes outside that range do
    // not.
    scores.crystals = 0;
    for (int32_t code : GameModel::model().pattern()) {
        scores.crystals += code >= 1 && code <= 99 ? 1 : 0;
    }
}

int usage() {
    std::cerr << "usage: missiontune [--seeds N] [--topic T] [--assets DIR] [--missions DIR]"
                 " [--stars-out FILE]\n";
    return 2;
}

}  // namespace

// Returns 0 when the always-right bot won all its plays and none got stuck, 3 when the plays ran
// but that failed, 2 for bad arguments, and 1 when the bench, a topic or the output file fails.
int main(int argc, char** argv) {
    int seeds = 20;
    int onlyTopic = 0;
    std::string assets = MISSIONTUNE_ASSETS_DIR;
    std::string missions = std::string(MISSIONTUNE_DATA_SRC_DIR) + "/json";
    std::string starsOut;
    // Options come in pairs, so each turn of the loop takes a name and its value. A last argument
    // without a partner ends in the usage text, even if its name is known.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return usage();
        }
        const std::string value = argv[++i];
        if (arg == "--seeds") {
            // atoi gives 0 for text that is no number, and the floor of 1 keeps at least one play
            // per objective set. The share of wins below divides by that number of plays.
            seeds = std::max(1, std::atoi(value.c_str()));
        } else if (arg == "--topic") {
            onlyTopic = std::atoi(value.c_str());
        } else if (arg == "--assets") {
            assets = value;
        } else if (arg == "--missions") {
            missions = value;
        } else if (arg == "--stars-out") {
            starsOut = value;
        } else {
            return usage();
        }
    }
    PlayBench bench(assets, missions);
    if (!bench.problem().empty()) {
        std::cerr << "missiontune: " << bench.problem() << "\n";
        return 1;
    }
    const std::vector<BotSkill> skills = standardSkills();
    // Starting from the rows already in the file is what keeps those of topics left out by
    // --topic. The table is written once, after the last topic, so a run that stops early leaves
    // the file as it was.
    StarsTable tuned = starsOut.empty() ? StarsTable{} : readStarsTable(starsOut);
    int unwinnable = 0, stuck = 0;
    for (int32_t topicId = 1; topicId <= 13; ++topicId) {
        if (onlyTopic != 0 && topicId != onlyTopic) {
            continue;
        }
        SubGame* subject = bench.topic(topicId);
        const auto sets = bench.objectiveSets(topicId);
        const int32_t count = bench.missionCount(topicId);
        if (subject == nullptr || sets.empty() || count == 0) {
            std::cerr << "missiontune: topic " << topicId << " cannot be played\n";
            return 1;
        }
        std::cout << "\n### " << topicId << ". " << subject->name() << " (" << sets.size()
                  << " objective sets x " << seeds << " seeds)\n\n";
        std::cout << "| mission | difficulty | limit |";
        for (const BotSkill& skill : skills) {
            std::cout << " " << skill.name << ": wins %, used median / max, score p10 / p50 / p90,"
                      << " stars 1 / 2 / 3 % |";
        }
        std::cout << "\n|---|---|---|";
        for (size_t i = 0; i < skills.size(); ++i) {
            std::cout << "---|";
        }
        std::cout << "\n";
        for (int32_t mission = 0; mission < count; ++mission) {
            // One set of scores gathers all bots and difficulties of the mission, because the star
            // rule compares them with each other.
            MissionScores scores;
            // ONLY_MISSION counts from 1 as the report does, while mission counts from 0. A
            // skipped mission keeps its old row in the table.
            if (getenv("ONLY_MISSION") && atoi(getenv("ONLY_MISSION")) != mission + 1)
                continue;
            for (int32_t difficulty = 1; difficulty <= 3; ++difficulty) {
                if (getenv("ONLY_DIFF") && atoi(getenv("ONLY_DIFF")) != difficulty)
                    continue;
                std::string limit;
                std::string row;
                for (const BotSkill& skill : skills) {
                    if (getenv("ONLY_DIFF") && skill.rightRate < 1)
                        continue;
                    std::vector<PlayResult> plays;
                    for (const auto& objectives : sets) {
                        for (int seed = 1; seed <= seeds; ++seed) {
                            // The seed leaves out bot, difficulty and objectives, so these are
                            // compared on equal seeds. For seed 1, topic 2 and mission 0 it is
                            // 7919 + 262 + 0 = 8181.
                            PlayRequest request{topicId, objectives, mission, difficulty,
                                                uint32_t(seed * 7919 + topicId * 131 + mission)};
                            // Traces go to stderr to keep the Markdown on stdout intact. The set's
                            // index is the distance between its address and the first set's, which
                            // works because objectives is a reference into sets.
                            if (getenv("TRACE"))
                                fprintf(stderr, "PLAY set %zu seed %d\n",
                                        size_t(&objectives - &sets[0]), seed);
                            plays.push_back(bench.play(request, skill));
                            if (getenv("TRACE"))
                                fprintf(stderr, "RESULT won %d\n", int(plays.back().won));
                            const PlayResult& p = plays.back();
                            limit = std::to_string(p.limit) + (p.timed ? " s" : " throws");
                            collect(scores, p, skill, difficulty);
                        }
                    }
                    const Summary s = summarise(plays);
                    stuck += s.stuck;
                    // Counts rows rather than missions: one lost play is enough to add 1, and a
                    // mission lost at two difficulties adds 2.
                    if (skill.rightRate >= 1.0 && s.wins < s.plays) {
                        ++unwinnable;
                    }
                    row += " " + percent(double(s.wins) / s.plays) + ", " +
                           std::to_string(s.usedMedian) + " / " + std::to_string(s.usedMax) + ", " +
                           std::to_string(int(s.scoreP10)) + " / " +
                           std::to_string(int(s.scoreP50)) + " / " +
                           std::to_string(int(s.scoreP90)) + ", " + percent(s.stars1) + " / " +
                           percent(s.stars2) + " / " + percent(s.stars3) + " |";
                }
                std::cout << "| " << mission + 1 << " | " << DIFFICULTIES[difficulty - 1] << " | "
                          << limit << " |" << row << "\n";
                std::cout.flush();
            }
            // When the scores give no thresholds, the row read from the file stays, or the mission
            // has none.
            if (auto stars = starsFromScores(scores)) {
                tuned[{topicId, mission + 1}] = *stars;
            }
        }
    }
    if (!starsOut.empty() && !writeStarsTable(starsOut, tuned)) {
        std::cerr << "missiontune: cannot write " << starsOut << "\n";
        return 1;
    }
    std::cout << "\nMissions the always-right bot did not always win: " << unwinnable
              << "; plays stuck: " << stuck << "\n";
    return unwinnable == 0 && stuck == 0 ? 0 : 3;
}
