/*
 * Checks which language Translator picks from a list of language tags and what tr() returns with
 * and without a table. All tests go through the one shared instance, and each init replaces the
 * language and table of the one before.
 */
#include "general/Translator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/RecordStoreTestSupport.h"

namespace {

std::string fixtureText() {
    return testsupport::readFile(std::string(SHARDMINE_FIXTURES_DIR) + "/lang/lang_small.json");
}

class TranslatorTest : public ::testing::Test {
  protected:
};

struct TagCase {
    std::vector<std::string> tags;
    std::string lang;
};

}  // namespace

// Only the part before the region counts, and unsupported tags are passed over: in "en-US", "es",
// "pt-BR" the last supported one is "es". With none supported it is "en".
TEST_F(TranslatorTest, TheLastSupportedTagChoosesTheLanguage) {
    const std::vector<TagCase> cases = {
        {{"es-ES", "en-GB"}, "en"},
        {{"fr-FR", "es-MX"}, "es"},
        {{"es"}, "es"},
        {{"fr-FR", "de"}, "en"},
        {{}, "en"},
        {{"en-US", "es", "pt-BR"}, "es"},
        {{"ES"}, "en"},  // codes are compared exactly
    };
    for (const TagCase& c : cases) {
        SCOPED_TRACE(c.lang);
        Translator::instance().initFromText(c.tags, fixtureText());
        EXPECT_EQ(Translator::instance().lang(), c.lang);
        // English needs no table, since the keys are the English texts.
        EXPECT_EQ(Translator::instance().hasTable(), c.lang == "es");
    }
}

TEST_F(TranslatorTest, TranslatesFromTheTableAndFallsBackToTheKey) {
    Translator::instance().initFromText({"es-ES"}, fixtureText());
    EXPECT_EQ(tr("Name already used"), "Nombre ya usado");
    EXPECT_EQ(tr("Line one\nLine two"), "Línea uno\nLínea dos");
    EXPECT_EQ(tr("Play"), "Play");        // empty translation
    EXPECT_EQ(tr("Score"), "Score");      // not a text
    EXPECT_EQ(tr("Mission"), "Mission");  // no entry
}

TEST_F(TranslatorTest, EnglishAndBrokenOrIncompleteFilesShowTheKeys) {
    Translator::instance().initFromText({"es-ES", "en-GB"}, fixtureText());
    EXPECT_EQ(tr("Name already used"), "Name already used");

    Translator::instance().init({"es"}, nlohmann::json::parse(R"({"fr": {"yes": "oui"}})"));
    // The language stays "es" although the file has no such section, so lang() alone does not tell
    // whether a table exists.
    EXPECT_EQ(Translator::instance().lang(), "es");
    EXPECT_FALSE(Translator::instance().hasTable());
    EXPECT_EQ(tr("yes"), "yes");

    Translator::instance().initFromText({"es"}, "{ not json");
    EXPECT_EQ(tr("shots left"), "shots left");
}

TEST_F(TranslatorTest, BeforeInitEveryTextIsItsOwnTranslation) {
    // No init is called here, so these are the values of an untouched instance.
    EXPECT_EQ(Translator::instance().lang(), "en");
    EXPECT_EQ(tr("Name already used"), "Name already used");
}
