#include "app/HistoryJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <istream>
#include <map>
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
    return entry.contains(key) && entry[key].is_number_integer();
}
// 2000-01-01 and 2101-01-01, UTC: a time outside them is a damaged or forged entry, and one
// taken would be shown and exported as a date no day of study has.
constexpr std::int64_t kEarliestTime = 946684800;
constexpr std::int64_t kLatestTime = 4133980800;
bool inStudyYears(const nlohmann::json& entry, const char* key) {
    const auto time = entry[key].get<std::int64_t>();
    return time >= kEarliestTime && time < kLatestTime;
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
    if (!inStudyYears(entry, "time")) return "a time outside the years 2000 to 2100";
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

nlohmann::json eventJson(const SyncedEvent& e) {
    return {{"id", e.id},
            {"device", e.device},
            {"english", e.english},
            {"time", unixSeconds(e.time)},
            {"source", std::string(sourceName(e.source))},
            {"grade", e.grade ? nlohmann::json(gradeValue(*e.grade)) : nlohmann::json(nullptr)},
            {"undone", e.undone}};
}

nlohmann::json starJson(const StarMark& m) {
    return {{"id", m.id},           {"device", m.device},   {"english", m.english}, {"time", unixSeconds(m.time)},
            {"starred", m.starred}, {"clock", starClock(m)}};
}

nlohmann::json wordJson(const OwnWordMark& w) {
    return {{"id", w.id},           {"device", w.device},          {"english", w.english},
            {"spanish", w.spanish}, {"time", unixSeconds(w.time)}, {"first", w.first}};
}

nlohmann::json fitJson(const DeviceFit& f) {
    return {{"device", f.device},
            {"time", unixSeconds(f.fit.time)},
            {"reviews", f.fit.reviews},
            {"parameters", f.fit.weights}};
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

}  // namespace

nlohmann::json historyJson(const std::vector<SyncedEvent>& events, const std::vector<StarMark>& marks,
                           const std::vector<OwnWordMark>& words, const std::vector<DeviceFit>& fits) {
    nlohmann::json eventList = nlohmann::json::array();
    for (const auto& e : events) eventList.push_back(eventJson(e));
    nlohmann::json starList = nlohmann::json::array();
    for (const auto& m : marks) starList.push_back(starJson(m));
    nlohmann::json wordList = nlohmann::json::array();
    for (const auto& w : words) wordList.push_back(wordJson(w));
    nlohmann::json fitList = nlohmann::json::array();
    for (const auto& f : fits) fitList.push_back(fitJson(f));
    return {{"format", kFormat}, {"version", kVersion}, {"events", eventList},
            {"stars", starList}, {"words", wordList},   {"fits", fitList}};
}

namespace {

// A JSON string of text, as the library writes it (invalid UTF-8 replaced); the ids, devices
// and names that need no escape, which are nearly all, are copied as they are.
void appendString(std::string& out, std::string_view text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u >= 0x20 && u < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        out += nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        return;
    }
    out += '"';
    out.append(text);
    out += '"';
}

// An event's entry as eventJson(e).dump() writes it (keys in order), without building the
// document: a history of millions of events is mostly these.
void appendEvent(std::string& out, const SyncedEvent& e) {
    out += "{\"device\":";
    appendString(out, e.device);
    out += ",\"english\":";
    appendString(out, e.english);
    out += ",\"grade\":";
    out += e.grade ? std::to_string(gradeValue(*e.grade)) : std::string("null");
    out += ",\"id\":";
    appendString(out, e.id);
    out += ",\"source\":";
    appendString(out, sourceName(e.source));
    out += ",\"time\":";
    out += std::to_string(unixSeconds(e.time));
    out += e.undone ? ",\"undone\":true}" : ",\"undone\":false}";
}

}  // namespace

void writeHistoryJson(const std::function<void(const std::function<void(const SyncedEvent&)>&)>& eachEvent,
                      const std::vector<StarMark>& marks, const std::vector<OwnWordMark>& words,
                      const std::vector<DeviceFit>& fits, const std::function<void(std::string_view)>& write) {
    // One entry a line, in the order of the keys a whole document is written in.
    auto list = [&write](const char* key, const char* after, auto&& eachEntry) {
        write(std::string(" \"") + key + "\": [");
        bool first = true;
        eachEntry([&](const nlohmann::json& entry) {
            write(first ? "\n  " : ",\n  ");
            write(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
            first = false;
        });
        write(first ? "]" : "\n ]");
        write(after);
    };
    write("{\n \"events\": [");
    bool firstEvent = true;
    std::string line;
    eachEvent([&](const SyncedEvent& e) {
        line.assign(firstEvent ? "\n  " : ",\n  ");
        appendEvent(line, e);
        write(line);
        firstEvent = false;
    });
    write(firstEvent ? "],\n" : "\n ],\n");
    list("fits", ",\n", [&](auto&& put) {
        for (const auto& f : fits) put(fitJson(f));
    });
    write(std::string(" \"format\": \"") + kFormat + "\",\n");
    list("stars", ",\n", [&](auto&& put) {
        for (const auto& m : marks) put(starJson(m));
    });
    write(" \"version\": " + std::to_string(kVersion) + ",\n");
    list("words", "\n", [&](auto&& put) {
        for (const auto& w : words) put(wordJson(w));
    });
    write("}\n");
}

namespace {

// One pass over a history file: the top object's keys and, for each entry of its four lists,
// the entry once it is read whole (then let go of). A list that is no list, or a top value
// that is no object, is the document's problem.
class HistoryPass {
public:
    using Take = std::function<void(const std::string& list, std::size_t index, const nlohmann::json& entry)>;
    explicit HistoryPass(Take take) : take_(std::move(take)) {}

    bool operator()(int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
        using Event = nlohmann::json::parse_event_t;
        if (depth == 0 && event == Event::object_start) isObject_ = true;
        if (depth == 1 && event == Event::key) {
            key_ = parsed.get<std::string>();
            listed_ = key_ == "events" || key_ == "stars" || key_ == "words" || key_ == "fits";
            inList_ = false;
            index_ = 0;
        }
        if (depth == 1 && listed_ && event != Event::key) {
            if (event == Event::array_start) inList_ = true;
            else if (!inList_ && problem.empty()) problem = "\"" + key_ + "\" is not a list";
            if (event == Event::array_end) return false;  // its entries were taken one by one
            if (event != Event::array_start) return false;
        }
        if (depth == 1 && event == Event::value && !listed_) scalars[key_] = parsed;
        // An entry of a list is whole at its end (an object, a list) or as it is read (a value).
        const bool whole = event == Event::object_end || event == Event::array_end || event == Event::value;
        if (depth == 2 && inList_ && whole) {
            take_(key_, index_++, parsed);
            return false;
        }
        return true;
    }

    bool isObject_ = false;
    std::map<std::string, nlohmann::json> scalars;  // "format", "version" and any other
    std::string problem;

private:
    Take take_;
    std::string key_;
    bool listed_ = false;
    bool inList_ = false;
    std::size_t index_ = 0;
};

// Runs a pass over the file; an empty string, or why it is not a history.
std::string runPass(const std::filesystem::path& file, HistoryPass& pass) {
    // Opened without waiting: a FIFO in the history's place is refused, never waited on.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return "is not a regular file";
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    __gnu_cxx::stdio_filebuf<char> buffer(fd, std::ios::in, 1 << 16);  // closes fd
    std::istream in(&buffer);
    try {
        const nlohmann::json top = nlohmann::json::parse(in, std::ref(pass));  // its lists emptied
        (void)top;
    } catch (const nlohmann::json::parse_error& e) {
        return "is not JSON (it breaks off at byte " + std::to_string(e.byte) + ")";
    } catch (const nlohmann::json::exception&) {
        return "is not a Lexivo history (a value of the wrong kind)";
    }
    if (!pass.isObject_) return ": not a Lexivo history (no \"format\": \"lexivo-history\")";
    if (!pass.problem.empty()) return ": " + pass.problem;
    return {};
}

}  // namespace

HistoryStreamed streamHistoryJson(
    const std::filesystem::path& file, const std::function<void(std::vector<OwnWordMark>&&)>& takeWords,
    const std::function<void(std::vector<SyncedEvent>&&, std::vector<StarMark>&&)>& takeBatch) {
    HistoryStreamed read;
    auto skip = [&read](const std::string& list, std::size_t index, const std::string& why) {
        if (read.skipped++ == 0) read.firstSkipped = list + "[" + std::to_string(index) + "]: " + why;
    };
    // First the form and the own words: the events and stars may name them, wherever they stand.
    std::set<std::string, std::less<>> ownWords;
    std::vector<OwnWordMark> words;
    HistoryPass first([&](const std::string& list, std::size_t index, const nlohmann::json& entry) {
        if (list != "words") return;
        OwnWordMark word;
        if (auto why = wordProblem(entry, word); !why.empty()) {
            skip(list, index, why);
            return;
        }
        ownWords.insert(word.english);
        words.push_back(std::move(word));
    });
    if (auto problem = runPass(file, first); !problem.empty()) {
        read.problem = problem;
        return read;
    }
    const auto format = first.scalars.find("format");
    if (format == first.scalars.end() || !format->second.is_string() || format->second.get<std::string>() != kFormat) {
        read.problem = ": not a Lexivo history (no \"format\": \"lexivo-history\")";
        return read;
    }
    const auto version = first.scalars.find("version");
    if (version == first.scalars.end() || version->second != kVersion) {
        read.problem = ": a history of a version this program does not read";
        return read;
    }
    takeWords(std::move(words));

    std::vector<SyncedEvent> events;
    std::vector<StarMark> marks;
    auto hand = [&] {
        if (events.empty() && marks.empty()) return;
        takeBatch(std::move(events), std::move(marks));
        events.clear();
        marks.clear();
    };
    HistoryPass second([&](const std::string& list, std::size_t index, const nlohmann::json& entry) {
        if (list == "events") {
            SyncedEvent event;
            if (auto why = eventProblem(entry, event, ownWords); !why.empty()) skip(list, index, why);
            else events.push_back(std::move(event));
        } else if (list == "stars") {
            StarMark mark;
            if (auto why = starProblem(entry, mark, ownWords); !why.empty()) skip(list, index, why);
            else marks.push_back(std::move(mark));
        } else if (list == "fits") {
            DeviceFit fit;
            if (auto why = fitProblem(entry, fit); !why.empty()) skip(list, index, why);
            else read.fits.push_back(std::move(fit));
        }
        if (events.size() + marks.size() >= kHistoryBatch) hand();
    });
    if (auto problem = runPass(file, second); !problem.empty()) {
        read.problem = problem;
        return read;
    }
    hand();
    return read;
}

HistoryRead readHistoryJson(const nlohmann::json& document) {
    HistoryRead read;
    if (!document.is_object() || !isText(document, "format") || document["format"].get<std::string>() != kFormat) {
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
