#include "model/FactsModel.h"

#include "general/RunMembers.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

using learning::Fact;
using Json = storedrecord::Json;

namespace {

std::string capped(const std::string& text) {
    return storedrecord::validUtf8(
        text.size() > FactsModel::MAX_TEXT ? text.substr(0, FactsModel::MAX_TEXT) : text);
}

// A fact of the record, or none when it is not one (wrong types, impossible counts).
std::optional<Fact> factOf(const Json& entry) {
    if (!entry.is_object()) {
        return std::nullopt;
    }
    Fact fact;
    const auto topic = storedrecord::int32Of(entry.value("topic", Json()));
    const auto objective = storedrecord::int32Of(entry.value("objective", Json()));
    const auto asked = storedrecord::integerOf(entry.value("asked", Json()), 0);
    const auto right = storedrecord::integerOf(entry.value("right", Json()), 0);
    const auto box = storedrecord::int32Of(entry.value("box", Json(1)));
    const Json question = entry.value("question", Json());
    if (!topic || !objective || !asked || !right || *right > *asked || !question.is_string()) {
        return std::nullopt;
    }
    fact.topic = *topic;
    fact.objective = *objective;
    fact.question = capped(question.get<std::string>());
    fact.asked = *asked;
    fact.right = *right;
    fact.box = std::clamp(box.value_or(1), 1, Fact::MAX_BOX);
    const Json wrong = entry.value("lastWrong", Json(""));
    const Json seen = entry.value("lastSeen", Json(""));
    fact.lastWrong = wrong.is_string() ? capped(wrong.get<std::string>()) : "";
    fact.lastSeen = seen.is_string() ? capped(seen.get<std::string>()) : "";
    const Json numbers = entry.value("numbers", Json());
    if (numbers.is_array() && numbers.size() == fact.numbers.size()) {
        for (size_t i = 0; i < fact.numbers.size(); ++i) {
            if (!numbers[i].is_number() || !std::isfinite(numbers[i].get<double>())) {
                return std::nullopt;
            }
            fact.numbers[i] = numbers[i].get<double>();
        }
    }
    return fact;
}

Json jsonOf(const Fact& fact) {
    Json numbers = Json::array();
    for (double n : fact.numbers) {
        numbers.push_back(n);
    }
    return Json{{"topic", fact.topic},       {"objective", fact.objective},
                {"question", fact.question}, {"asked", fact.asked},
                {"right", fact.right},       {"lastWrong", fact.lastWrong},
                {"lastSeen", fact.lastSeen}, {"box", fact.box},
                {"numbers", numbers}};
}

// The fact that goes first when a list is over its cap: never missed before missed, then the
// longest unseen.
bool goesFirst(const Fact& a, const Fact& b) {
    const bool aMissed = a.missed() > 0, bMissed = b.missed() > 0;
    if (aMissed != bMissed) {
        return !aMissed;
    }
    return a.lastSeen < b.lastSeen;
}

}  // namespace

FactsModel& FactsModel::model() {
    return *currentRun("FactsModel::model()").facts;
}

std::string FactsModel::utcNow() {
    std::string text;
    writeUtcNow(text);
    return text;
}

void FactsModel::writeUtcNow(std::string& out) {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    out.assign(text);
}

void FactsModel::load() {
    std::vector<std::pair<std::string, Facts>> players;
    storedrecord::open(RECORD, [&](const Json& read) {
        if (!read.is_object() || !read.contains("players") || !read["players"].is_object()) {
            return false;
        }
        for (const auto& [key, list] : read["players"].items()) {
            if (!list.is_array()) {
                return false;
            }
            Facts facts;
            for (const Json& entry : list) {
                // An entry that is not a fact is dropped; the rest of the record holds.
                if (std::optional<Fact> fact = factOf(entry)) {
                    facts.push_back(std::move(*fact));
                }
            }
            players.emplace_back(storedrecord::validUtf8(key), std::move(facts));
        }
        return true;
    });
    _players = std::move(players);
    _dirty = false;
    trimAll();
}

FactsModel::Facts* FactsModel::playerFacts(const std::string& player, bool create) {
    for (auto& [key, facts] : _players) {
        if (key == player) {
            return &facts;
        }
    }
    if (!create) {
        return nullptr;
    }
    _players.emplace_back(player, Facts{});
    return &_players.back().second;
}

void FactsModel::count(const std::string& player, int32_t topic, int32_t objective,
                       const ValueData& question, bool right, const ValueData* valueHit) {
    if (player.empty() || question.display.empty()) {
        return;
    }
    Facts& facts = *playerFacts(player, true);
    const std::string text = capped(question.display);
    auto it = std::find_if(facts.begin(), facts.end(),
                           [&](const Fact& f) { return f.sameFact(topic, objective, text); });
    if (it == facts.end()) {
        Fact fact;
        fact.topic = topic;
        fact.objective = objective;
        fact.question = text;
        facts.push_back(std::move(fact));
        it = facts.end() - 1;
    }
    it->numbers = Fact::numbersOf(question);
    // The time is written into a kept string: a count makes no new one.
    if (_clock) {
        _now = _clock();
    } else {
        writeUtcNow(_now);
    }
    it->count(right, valueHit != nullptr ? capped(valueHit->display) : std::string(), _now);
    _dirty = true;
    trim(facts, MAX_FACTS_PER_PLAYER);
    trimAll();
}

void FactsModel::trim(Facts& facts, size_t cap) {
    while (facts.size() > cap) {
        facts.erase(std::min_element(facts.begin(), facts.end(), goesFirst));
    }
}

void FactsModel::trimAll() {
    for (auto& entry : _players) {
        trim(entry.second, MAX_FACTS_PER_PLAYER);
    }
    size_t total = 0;
    for (const auto& entry : _players) {
        total += entry.second.size();
    }
    while (total > MAX_FACTS) {
        Facts* from = nullptr;
        Facts::iterator first;
        for (auto& entry : _players) {
            if (entry.second.empty()) {
                continue;
            }
            auto candidate = std::min_element(entry.second.begin(), entry.second.end(), goesFirst);
            if (from == nullptr || goesFirst(*candidate, *first)) {
                from = &entry.second;
                first = candidate;
            }
        }
        from->erase(first);
        --total;
    }
}

Json FactsModel::toJson() const {
    Json players = Json::object();
    for (const auto& [key, facts] : _players) {
        Json list = Json::array();
        for (const Fact& fact : facts) {
            list.push_back(jsonOf(fact));
        }
        players[key] = std::move(list);
    }
    return Json{{"players", std::move(players)}};
}

void FactsModel::flush() {
    if (!_dirty) {
        return;
    }
    // A refused write keeps the counts in memory for the next try.
    if (storedrecord::write(RECORD, toJson())) {
        _dirty = false;
    }
    changed("facts");
}

std::vector<const Fact*> FactsModel::factsOf(const std::string& player, int32_t topic) const {
    std::vector<const Fact*> out;
    for (const auto& [key, facts] : _players) {
        if (key != player) {
            continue;
        }
        for (const Fact& fact : facts) {
            if (topic == 0 || fact.topic == topic) {
                out.push_back(&fact);
            }
        }
    }
    return out;
}
