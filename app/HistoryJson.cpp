#include "app/HistoryJson.h"

#include <set>

#include "study/CatalogueWords.h"
#include "study/VerbItem.h"
#include "study/WordList.h"

namespace lexivo {
namespace {

constexpr const char* kFormat = "lexivo-history";
constexpr int kVersion = 1;

bool isText(const nlohmann::json& entry, const char* key) { return entry.contains(key) && entry[key].is_string(); }
bool isWhole(const nlohmann::json& entry, const char* key) {
    return entry.contains(key) && entry[key].is_number_integer() && entry[key].get<std::int64_t>() >= 0 &&
           entry[key].get<std::int64_t>() < std::int64_t{253402300800};
}
bool isFlag(const nlohmann::json& entry, const char* key) { return entry.contains(key) && entry[key].is_boolean(); }

// What is wrong with the common fields of an event, star or own word entry, or nothing. An
// event's or star's word must be known: a catalogue word, an own word or one of `ownWords`.
std::string commonProblem(const nlohmann::json& entry, const std::set<std::string, std::less<>>* ownWords) {
    if (!entry.is_object()) return "not an object";
    if (!isText(entry, "id") || !isSyncId(entry["id"].get<std::string>())) return "no id of 32 hexadecimal digits";
    if (!isText(entry, "device") || !isSyncId(entry["device"].get<std::string>())) return "no device id";
    if (!isText(entry, "english")) return "no English word";
    const auto english = entry["english"].get<std::string>();
    if (ownWords && spanishFor(english).empty() && !ownWords->contains(english) && !parseVerbItemKey(english))
        return "no word of the catalogue or of the own words";
    if (!isWhole(entry, "time")) return "no time in Unix seconds";
    return {};
}

std::string eventProblem(const nlohmann::json& entry, SyncedEvent& event,
                         const std::set<std::string, std::less<>>& ownWords) {
    if (auto problem = commonProblem(entry, &ownWords); !problem.empty()) return problem;
    const auto source = isText(entry, "source") ? sourceFromName(entry["source"].get<std::string>()) : std::nullopt;
    if (!source) return "no source (quiz, match, flash, review or verbs)";
    if (!entry.contains("grade") || !(entry["grade"].is_null() || entry["grade"].is_number_integer()))
        return "no grade (1 to 4, or null)";
    if (!isFlag(entry, "undone")) return "no undone flag";
    event.id = entry["id"].get<std::string>();
    event.device = entry["device"].get<std::string>();
    event.english = entry["english"].get<std::string>();
    event.time = wallTimeFromUnix(entry["time"].get<std::int64_t>());
    event.source = *source;
    event.undone = entry["undone"].get<bool>();
    if (entry["grade"].is_null()) return {};
    event.grade = gradeFromValue(static_cast<long>(entry["grade"].get<std::int64_t>()));
    return event.grade ? std::string() : "no grade (1 to 4, or null)";
}

std::string starProblem(const nlohmann::json& entry, StarMark& mark,
                        const std::set<std::string, std::less<>>& ownWords) {
    if (auto problem = commonProblem(entry, &ownWords); !problem.empty()) return problem;
    if (!isFlag(entry, "starred")) return "no starred flag";
    mark = {entry["id"].get<std::string>(), entry["device"].get<std::string>(), entry["english"].get<std::string>(),
            wallTimeFromUnix(entry["time"].get<std::int64_t>()), entry["starred"].get<bool>()};
    // Histories of older programs have no clock: the mark counts as made at the start of its second.
    if (entry.contains("clock")) {
        if (!entry["clock"].is_number_integer() || entry["clock"].get<std::int64_t>() <= 0)
            return "a clock that is not a positive whole number";
        mark.clock = entry["clock"].get<std::int64_t>();
    }
    return {};
}

std::string wordProblem(const nlohmann::json& entry, OwnWordMark& word) {
    if (auto problem = commonProblem(entry, nullptr); !problem.empty()) return problem;
    if (!isText(entry, "spanish")) return "no Spanish";
    if (!isFlag(entry, "first")) return "no first flag";
    word = {entry["id"].get<std::string>(),
            entry["device"].get<std::string>(),
            entry["english"].get<std::string>(),
            entry["spanish"].get<std::string>(),
            wallTimeFromUnix(entry["time"].get<std::int64_t>()),
            entry["first"].get<bool>()};
    if (word.english.empty() || word.spanish.empty() || word.english.size() > 200 || word.spanish.size() > 200 ||
        !isPlainWordText(word.english) || !isPlainWordText(word.spanish))
        return "not plain text";
    if (inCatalogue(word.english)) return "a catalogue word";
    return {};
}

}  // namespace

nlohmann::json historyJson(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                           const std::vector<OwnWordMark>& words, const std::vector<DeviceFit>& fits) {
    nlohmann::json eventList = nlohmann::json::array();
    for (const auto& e : events)
        eventList.push_back({{"id", e.id},
                             {"device", e.device},
                             {"english", e.english},
                             {"time", unixSeconds(e.time)},
                             {"source", std::string(sourceName(e.source))},
                             {"grade", e.grade ? nlohmann::json(gradeValue(*e.grade)) : nlohmann::json(nullptr)},
                             {"undone", e.undone}});
    nlohmann::json starList = nlohmann::json::array();
    for (const auto& m : marks)
        starList.push_back({{"id", m.id},
                            {"device", m.device},
                            {"english", m.english},
                            {"time", unixSeconds(m.time)},
                            {"starred", m.starred},
                            {"clock", starClock(m)}});
    nlohmann::json wordList = nlohmann::json::array();
    for (const auto& w : words)
        wordList.push_back({{"id", w.id},
                            {"device", w.device},
                            {"english", w.english},
                            {"spanish", w.spanish},
                            {"time", unixSeconds(w.time)},
                            {"first", w.first}});
    nlohmann::json fitList = nlohmann::json::array();
    for (const auto& f : fits)
        fitList.push_back({{"device", f.device},
                           {"time", unixSeconds(f.fit.time)},
                           {"reviews", f.fit.reviews},
                           {"parameters", f.fit.weights}});
    return {{"format", kFormat}, {"version", kVersion}, {"events", eventList},
            {"stars", starList}, {"words", wordList},     {"fits", fitList}};
}

// A memory model's choice: a time, a count of reviews and 21 parameters within the fit's bounds.
std::string fitProblem(const nlohmann::json& entry, DeviceFit& fit) {
    if (!entry.is_object()) return "not an object";
    const auto& time = entry.value("time", nlohmann::json());
    const auto& reviews = entry.value("reviews", nlohmann::json());
    const auto& parameters = entry.value("parameters", nlohmann::json());
    if (!time.is_number_integer() || time.get<std::int64_t>() < 0) return "no time";
    if (!reviews.is_number_integer() || reviews.get<std::int64_t>() < 0 || reviews.get<std::int64_t>() > 1'000'000'000)
        return "no count of reviews";
    if (!parameters.is_array() || parameters.size() != fit.fit.weights.size()) return "not 21 parameters";
    for (std::size_t k = 0; k < fit.fit.weights.size(); ++k) {
        if (!parameters[k].is_number()) return "a parameter that is not a number";
        fit.fit.weights[k] = parameters[k].get<double>();
    }
    if (!fitWeightsFromText(fitWeightsText(fit.fit.weights))) return "parameters out of bounds";
    fit.fit.time = wallTimeFromUnix(time.get<std::int64_t>());
    fit.fit.reviews = static_cast<int>(reviews.get<std::int64_t>());
    const auto& device = entry.value("device", nlohmann::json(""));
    fit.device = device.is_string() ? device.get<std::string>() : "";
    return {};
}

HistoryRead readHistoryJson(const nlohmann::json& document) {
    HistoryRead read;
    if (!document.is_object() || document.value("format", "") != kFormat) {
        read.problem = "not a Lexivo history (no \"format\": \"lexivo-history\")";
        return read;
    }
    if (!document.contains("version") || document["version"] != kVersion) {
        read.problem = "a history of a version this program does not read";
        return read;
    }
    auto skip = [&](const char* list, std::size_t index, const std::string& why) {
        if (read.skipped++ == 0) read.firstSkipped = std::string(list) + "[" + std::to_string(index) + "]: " + why;
    };
    for (const char* list : {"events", "stars", "words", "fits"})
        if (document.contains(list) && !document[list].is_array()) {
            read.problem = std::string("\"") + list + "\" is not a list";
            return read;
        }
    // Own words first: the events and stars of the file may name them.
    std::set<std::string, std::less<>> ownWords;
    if (document.contains("words"))
        for (std::size_t i = 0; i < document["words"].size(); ++i) {
            OwnWordMark word;
            if (auto why = wordProblem(document["words"][i], word); !why.empty()) {
                skip("words", i, why);
            } else {
                ownWords.insert(word.english);
                read.words.push_back(std::move(word));
            }
        }
    if (document.contains("events"))
        for (std::size_t i = 0; i < document["events"].size(); ++i) {
            SyncedEvent event;
            if (auto why = eventProblem(document["events"][i], event, ownWords); !why.empty()) skip("events", i, why);
            else read.events.push_back(std::move(event));
        }
    if (document.contains("stars"))
        for (std::size_t i = 0; i < document["stars"].size(); ++i) {
            StarMark mark;
            if (auto why = starProblem(document["stars"][i], mark, ownWords); !why.empty()) skip("stars", i, why);
            else read.marks.push_back(std::move(mark));
        }
    if (document.contains("fits"))
        for (std::size_t i = 0; i < document["fits"].size(); ++i) {
            DeviceFit fit;
            if (auto why = fitProblem(document["fits"][i], fit); !why.empty()) skip("fits", i, why);
            else read.fits.push_back(std::move(fit));
        }
    return read;
}

}  // namespace lexivo
