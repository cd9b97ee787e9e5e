// The language file: the bytes are its text. Whatever it holds, the translator chooses its
// language and hands out a text for every key the game passes: the table's text when it has a
// non-empty one, the key itself otherwise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "fuzz/FuzzRepeatable.h"
#include "general/Translator.h"
#include "model/ModelRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzrepeat::startInput();
    const std::string text(reinterpret_cast<const char*>(data), size);
    ModelRun run;  // a fresh translator for every input
    const nlohmann::json file = nlohmann::json::parse(text, nullptr, false);
    const char* keys[] = {"Name already used", "shots left",         "Play", "Score",
                          "New Game",          "Line one\nLine two", ""};

    Translator& translator = Translator::instance();
    for (const std::vector<std::string>& preferred :
         {std::vector<std::string>{"es-MX"}, std::vector<std::string>{"en-GB", "es"},
          std::vector<std::string>{"es", "en"}, std::vector<std::string>{}}) {
        translator.initFromText(preferred, text);
        for (const char* key : keys) {
            const std::string shown = translator.translate(key);
            FUZZ_CHECK(!shown.empty() || std::string(key).empty());
            // A translation comes from the chosen language's table, and only from there.
            if (shown != key) {
                FUZZ_CHECK(translator.hasTable());
                FUZZ_CHECK(file.is_object() && file.contains(translator.lang()));
                FUZZ_CHECK(file[translator.lang()].value(key, std::string()) == shown);
            }
        }
        // Every text the table holds is handed out for its key.
        if (translator.hasTable() && file[translator.lang()].is_object()) {
            for (const auto& [key, value] : file[translator.lang()].items()) {
                if (value.is_string() && !value.get<std::string>().empty()) {
                    FUZZ_CHECK(translator.translate(key) == value.get<std::string>());
                }
            }
        }
    }
    translator.reset();
    return 0;
}
