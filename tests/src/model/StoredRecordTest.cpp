#include "model/StoredRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "ProgramRun.h"
#include "engine/platform/MemoryRecordStore.h"
#include "model/HighScoresModel.h"
#include "model/PlayerModel.h"
#include "model/UserSettingsModel.h"

// A record nested far deeper than any the game writes is damaged: it is kept aside like one that
// does not parse (taking it would recurse once per level when it is copied and written).
TEST(StoredRecordNesting, ARecordNestedTooDeeplyIsSetAsideAndTheModelsStartEmpty) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string shallow = std::string(60, '[') + std::string(60, ']');
    struct Case {
        const char* record;
        std::string text;
        bool kept;
    };
    for (const Case& c :
         {Case{UserSettingsModel::RECORD, R"({"sfxActive": false, "x": )" + deep + "}", false},
          Case{UserSettingsModel::RECORD, R"({"sfxActive": false, "x": ")" + deep + "\"}", true},
          Case{UserSettingsModel::RECORD, R"({"sfxActive": false, "x": )" + shallow + "}", true},
          Case{PlayerModel::RECORD, R"({"Ann": {"displayName": "Ann", "subGames": )" + deep + "}}",
               false},
          Case{HighScoresModel::RECORD, R"({"sg_1": )" + deep + "}", false}}) {
        SCOPED_TRACE(std::string(c.record) + " " + c.text.substr(0, 40));
        eng::MemoryRecordStore store;
        store.save(c.record, c.text);
        ProgramRun run(store);  // a start of the program on these records
        EXPECT_EQ(store.setAsideRecords().size(), c.kept ? 0u : 1u);
        EXPECT_EQ(UserSettingsModel::model().isOn(UserSettingsModel::SFX_ACTIVE),
                  !(c.kept && std::string(c.record) == UserSettingsModel::RECORD));
        EXPECT_FALSE(PlayerModel::model().hasUsers());
        EXPECT_TRUE(HighScoresModel::model().getSubGameScores(1, 0, 1).empty());
    }
}
