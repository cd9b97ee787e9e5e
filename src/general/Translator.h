#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// Chooses the game's language once at start-up and hands out translated texts. The English
// text is its own key; English has no table, and a key without a translation shows as is.
class Translator {
  public:
    static Translator& instance();

    // preferredLanguages: the user's language tags, most preferred first ("es-MX", "en").
    // Of the supported languages the last one in the list wins. languageFile: the parsed
    // language file, an object with one table per language code.
    void init(const std::vector<std::string>& preferredLanguages,
              const nlohmann::json& languageFile);
    // The same from the file's text; text that does not parse leaves every text in English.
    void initFromText(const std::vector<std::string>& preferredLanguages,
                      const std::string& languageFileText);

    std::string translate(const std::string& text) const;

    const std::string& lang() const { return _lang; }
    bool hasTable() const { return _langData.has_value(); }
    // Back to the state before init (English, no table); for tests and start-up.
    void reset();

  private:
    friend class ModelRun;  // makes the one of each run
    Translator() = default;

    std::string chooseLanguage(const std::vector<std::string>& preferredLanguages) const;

    std::string _defaultLanguage = "en";
    std::string _lang = "en";
    std::optional<std::map<std::string, std::string>> _langData;
    std::vector<std::string> _supportedLanguages{"en", "es"};
};

// The translation of an English text, the call every view and generator uses.
std::string tr(const std::string& key);
