/*
 * Picks one language from the user's tags and, for anything but English, copies that language's
 * table out of the parsed file. Lookups then go through this table; without one, each text comes
 * back unchanged.
 */
#include "general/Translator.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "general/RunMembers.h"

Translator& Translator::instance() {
    return *currentRun("Translator::instance()").translator;
}

void Translator::reset() {
    _lang = _defaultLanguage;
    _langData.reset();
}

std::string Translator::chooseLanguage(const std::vector<std::string>& preferredLanguages) const {
    std::string chosen = _defaultLanguage;
    for (const std::string& tag : preferredLanguages) {
        // A tag without a hyphen is taken whole, as find then gives npos. "es-MX" becomes "es";
        // the list "es-MX", "en" ends with "en".
        std::string language = tag.substr(0, tag.find('-'));
        if (std::find(_supportedLanguages.begin(), _supportedLanguages.end(), language) !=
            _supportedLanguages.end()) {
            chosen = language;  // later tags win on purpose
        }
    }
    return chosen;
}

void Translator::init(const std::vector<std::string>& preferredLanguages,
                      const nlohmann::json& languageFile) {
    reset();
    _lang = chooseLanguage(preferredLanguages);
    // From here on an early return leaves lang() at the chosen language with no table, so texts
    // show untranslated.
    if (_lang == _defaultLanguage || !languageFile.is_object()) {
        return;
    }
    auto member = languageFile.find(_lang);
    if (member == languageFile.end() || !member->is_object()) {
        return;
    }
    std::map<std::string, std::string> table;
    for (auto it = member->begin(); it != member->end(); ++it) {
        if (it.value().is_string()) {
            table[it.key()] = it.value().get<std::string>();
        }
    }
    _langData = std::move(table);
}

void Translator::initFromText(const std::vector<std::string>& preferredLanguages,
                              const std::string& languageFileText) {
    // With exceptions off, bad text parses to a discarded value, which is no object, so init stops
    // before building a table.
    init(preferredLanguages, nlohmann::json::parse(languageFileText, nullptr, false));
}

std::string Translator::translate(const std::string& text) const {
    if (!_langData) {
        return text;
    }
    auto it = _langData->find(text);
    if (it == _langData->end() || it->second.empty()) {
        return text;
    }
    return it->second;
}

std::string tr(const std::string& key) {
    return Translator::instance().translate(key);
}
