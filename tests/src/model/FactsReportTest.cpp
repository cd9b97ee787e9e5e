#include "model/FactsReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/RecordStoreTestSupport.h"
#include "learning/Csv.h"

namespace {

// The report the review screen asks for goes beside the records when they are files, and
// nowhere when they are not (the screen then says why).
TEST(FactsReportTest, TheReportIsSavedBesideRecordsInFilesAndNowhereElse) {
    const factsreport::SavedReport inMemory = factsreport::saveBesideRecords();
    EXPECT_TRUE(inMemory.noFolder);
    EXPECT_FALSE(inMemory.saved);
    EXPECT_TRUE(inMemory.path.empty());

    testsupport::FileStoreFixture files;
    const factsreport::SavedReport saved = factsreport::saveBesideRecords();
    EXPECT_FALSE(saved.noFolder);
    ASSERT_TRUE(saved.saved) << saved.error;
    EXPECT_EQ(saved.path, files.folder() / "shardmine-report.csv");
    const std::string text = testsupport::readFile(saved.path);
    EXPECT_EQ(text.rfind(learning::CSV_BYTE_ORDER_MARK, 0), 0u);
    EXPECT_NE(text.find("player"), std::string::npos);
}

}  // namespace
