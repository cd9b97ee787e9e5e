/*
 * Initialises the model, gathers the levels of its sub games into ordered JSON, and returns that
 * as a script assigning one global variable.
 */
#include "webdata/TopicCatalogue.h"

#include <nlohmann/json.hpp>

#include "model/AppModel.h"
#include "subgameslogic/SubGame.h"

std::string topicCatalogueScript() {
    AppModel::model().init();
    nlohmann::ordered_json topics = nlohmann::ordered_json::array();
    for (const AppModel::Entry& entry : AppModel::model().subGames()) {
        // An entry without a sub game has no levels to offer, so it is left out rather than
        // written as null.
        if (!entry.subGame) {
            continue;
        }
        SubGame& topic = *entry.subGame;
        nlohmann::ordered_json objectives = nlohmann::ordered_json::array();
        for (const auto& level : topic.levels()) {
            objectives.push_back({{"id", level->id()}, {"title", level->title()}});
        }
        topics.push_back({{"id", topic.id()},
                          {"name", topic.name()},
                          {"multiselect", topic.multiselectLevels()},
                          {"minSelect", topic.minSelect()},
                          {"objectives", std::move(objectives)}});
    }
    // Escaped so that no "</script>" can end the page's script early.
    std::string text = topics.dump(-1, ' ', true);
    std::string safe;
    for (char c : text) {
        safe += c == '<' ? std::string("\\u003c") : std::string(1, c);
    }
    return "window.SHARDMINE_TOPICS = " + safe + ";\n";
}
