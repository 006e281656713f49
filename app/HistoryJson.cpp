#include "app/HistoryJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ext/stdio_filebuf.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <istream>
#include <iterator>
#include <map>
#include <set>

#include "study/CatalogueWords.h"
#include "study/VerbItem.h"
#include "study/WordList.h"

namespace lexivo {
namespace {

constexpr const char* kFormat = "lexivo-history";
constexpr int kVersion = 1;

// An entry as the checks below read it: its fields by name, each a text, a whole number, a
// flag or null (or something else). Two kinds: a document's value, and an event's fields as a
// streamed read takes them (EventFields), without building a document for each.
struct DocumentEntry {
    const nlohmann::json& entry;
    bool isObject() const { return entry.is_object(); }
    bool contains(const char* key) const { return entry.contains(key); }
    bool isText(const char* key) const { return contains(key) && entry[key].is_string(); }
    bool isWhole(const char* key) const { return contains(key) && entry[key].is_number_integer(); }
    bool isFlag(const char* key) const { return contains(key) && entry[key].is_boolean(); }
    bool isNull(const char* key) const { return contains(key) && entry[key].is_null(); }
    std::string text(const char* key) const { return entry[key].get<std::string>(); }
    std::int64_t whole(const char* key) const { return entry[key].get<std::int64_t>(); }
    bool flag(const char* key) const { return entry[key].get<bool>(); }
};

bool isText(const nlohmann::json& entry, const char* key) { return DocumentEntry{entry}.isText(key); }
bool isFlag(const nlohmann::json& entry, const char* key) { return DocumentEntry{entry}.isFlag(key); }

// The fields of an event entry, as they are read; the last of a name that comes twice stands,
// as in a document.
class EventFields {
public:
    enum class Kind { Missing, Text, Whole, Flag, Null, Other };
    static constexpr const char* kNames[] = {"id", "device", "english", "time", "source", "grade", "undone"};

    void clear(bool isObject) {
        for (auto& field : fields_) field.kind = Kind::Missing;
        object_ = isObject;
    }
    // The field a key names, or nothing for a key no check reads.
    static int slot(std::string_view key) {
        for (int i = 0; i < static_cast<int>(std::size(kNames)); ++i)
            if (key == kNames[i]) return i;
        return -1;
    }
    void setText(int slot, std::string&& text) {
        fields_[slot].kind = Kind::Text;
        fields_[slot].text = std::move(text);
    }
    void setWhole(int slot, std::int64_t value) {
        fields_[slot].kind = Kind::Whole;
        fields_[slot].whole = value;
    }
    void setFlag(int slot, bool value) {
        fields_[slot].kind = Kind::Flag;
        fields_[slot].flag = value;
    }
    void setKind(int slot, Kind kind) { fields_[slot].kind = kind; }

    bool isObject() const { return object_; }
    bool contains(const char* key) const { return field(key).kind != Kind::Missing; }
    bool isText(const char* key) const { return field(key).kind == Kind::Text; }
    bool isWhole(const char* key) const { return field(key).kind == Kind::Whole; }
    bool isFlag(const char* key) const { return field(key).kind == Kind::Flag; }
    bool isNull(const char* key) const { return field(key).kind == Kind::Null; }
    std::string text(const char* key) const { return field(key).text; }
    std::int64_t whole(const char* key) const { return field(key).whole; }
    bool flag(const char* key) const { return field(key).flag; }

private:
    struct Field {
        Kind kind = Kind::Missing;
        std::string text;
        std::int64_t whole = 0;
        bool flag = false;
    };
    const Field& field(const char* key) const { return fields_[static_cast<std::size_t>(slot(key))]; }
    std::array<Field, std::size(kNames)> fields_;
    bool object_ = false;
};

// 2000-01-01 and 2101-01-01, UTC: a time outside them is a damaged or forged entry, and one
// taken would be shown and exported as a date no day of study has.
constexpr std::int64_t kEarliestTime = 946684800;
constexpr std::int64_t kLatestTime = 4133980800;
template <typename Entry>
bool inStudyYears(const Entry& entry, const char* key) {
    const auto time = entry.whole(key);
    return time >= kEarliestTime && time < kLatestTime;
}

// What is wrong with the common fields of an event, star or own word entry, or nothing. An
// event's or star's word must be known: a catalogue word, an own word or one of `ownWords`.
template <typename Entry>
std::string commonProblem(const Entry& entry, const std::set<std::string, std::less<>>* ownWords) {
    if (!entry.isObject()) return "not an object";
    if (!entry.isText("id") || !isSyncId(entry.text("id"))) return "no id of 32 hexadecimal digits";
    if (!entry.isText("device") || !isSyncId(entry.text("device"))) return "no device id";
    if (!entry.isText("english")) return "no English word";
    const auto english = entry.text("english");
    if (ownWords && spanishFor(english).empty() && !ownWords->contains(english) && !parseVerbItemKey(english))
        return "no word of the catalogue or of the own words";
    if (!entry.isWhole("time")) return "no time in Unix seconds";
    if (!inStudyYears(entry, "time")) return "a time outside the years 2000 to 2100";
    return {};
}
std::string commonProblem(const nlohmann::json& entry, const std::set<std::string, std::less<>>* ownWords) {
    return commonProblem(DocumentEntry{entry}, ownWords);
}

template <typename Entry>
std::string eventProblem(const Entry& entry, SyncedEvent& event, const std::set<std::string, std::less<>>& ownWords) {
    if (auto problem = commonProblem(entry, &ownWords); !problem.empty()) return problem;
    const auto source = entry.isText("source") ? sourceFromName(entry.text("source")) : std::nullopt;
    if (!source) return "no source (quiz, match, flash, review or verbs)";
    if (!entry.contains("grade") || !(entry.isNull("grade") || entry.isWhole("grade")))
        return "no grade (1 to 4, or null)";
    if (!entry.isFlag("undone")) return "no undone flag";
    event.id = entry.text("id");
    event.device = entry.text("device");
    event.english = entry.text("english");
    event.time = wallTimeFromUnix(entry.whole("time"));
    event.source = *source;
    event.undone = entry.flag("undone");
    if (entry.isNull("grade")) return {};
    event.grade = gradeFromValue(static_cast<long>(entry.whole("grade")));
    return event.grade ? std::string() : "no grade (1 to 4, or null)";
}
std::string eventProblem(const nlohmann::json& entry, SyncedEvent& event,
                         const std::set<std::string, std::less<>>& ownWords) {
    return eventProblem(DocumentEntry{entry}, event, ownWords);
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

// Passes null to the common check because an own word introduces itself and need not be known yet.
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
    // The limit counts bytes, not characters: an "ñ" takes two bytes in UTF-8, so 100 of them just
    // fit.
    if (word.english.empty() || word.spanish.empty() || word.english.size() > 200 || word.spanish.size() > 200 ||
        !isPlainWordText(word.english) || !isPlainWordText(word.spanish))
        return "not plain text";
    // An own word must not stand beside a catalogue word of the same English, so such an entry is
    // skipped.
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
    // One entry a line.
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
    // The form and the own words first, so that a reader can take the events as they come.
    write(std::string("{\n \"format\": \"") + kFormat + "\",\n");
    write(" \"version\": " + std::to_string(kVersion) + ",\n");
    list("words", ",\n", [&](auto&& put) {
        for (const auto& w : words) put(wordJson(w));
    });
    write(" \"events\": [");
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
    list("stars", "\n", [&](auto&& put) {
        for (const auto& m : marks) put(starJson(m));
    });
    write("}\n");
}

namespace {

// One pass over a history file, read as a stream of tokens (nlohmann's SAX reader): the top
// object's keys and scalars and, for each entry of its four lists, the entry once it is read
// whole. The lists in `documents` have each entry built as a document (own words, stars, fits:
// a few, or their checks read nested values); the events' entries, given a `takeEvent`, are
// taken as their fields alone (EventFields), since a history is mostly events; any other list's
// entries are passed over. A list that is no list, or a top value that is no object, is the
// document's problem.
class HistoryPass {
public:
    using Take = std::function<void(const std::string& list, std::size_t index, const nlohmann::json& entry)>;
    using TakeEvent = std::function<void(std::size_t index, const EventFields& entry)>;
    // Asked when the first list of events or stars opens, with what came before it at hand:
    // false stops the pass there (`stopped`), before anything of the body is handed over.
    using BeginBody = std::function<bool()>;
    HistoryPass(std::set<std::string> documents, Take take, TakeEvent takeEvent = nullptr,
                BeginBody beginBody = nullptr)
        : documents_(std::move(documents)),
          take_(std::move(take)),
          takeEvent_(std::move(takeEvent)),
          beginBody_(std::move(beginBody)) {}

    bool isObject_ = false;
    std::map<std::string, nlohmann::json> scalars;  // "format", "version" and any other
    std::set<std::string, std::less<>> keys;        // the top object's keys met so far
    bool bodyBegun = false;
    // The pass stopped on its own: at the body's start, or (`again`) on a form key or own words
    // met again after the body began, which a read in one go cannot take as two passes would.
    bool stopped = false;
    bool again = false;
    std::string problem;
    std::optional<std::size_t> brokenAt;  // where the text stops being JSON
    bool wrongKind = false;               // a value JSON cannot hold (a number out of range)

    // The reader's calls.
    bool null() { return value(nullptr, EventFields::Kind::Null); }
    bool boolean(bool flag) {
        if (eventField() >= 0) event_.setFlag(field_, flag);
        return value(flag, EventFields::Kind::Flag);
    }
    bool number_integer(std::int64_t number) {
        if (eventField() >= 0) event_.setWhole(field_, number);
        return value(number, EventFields::Kind::Whole);
    }
    bool number_unsigned(std::uint64_t number) {
        if (eventField() >= 0) event_.setWhole(field_, static_cast<std::int64_t>(number));
        return value(number, EventFields::Kind::Whole);
    }
    bool number_float(double number, const std::string&) { return value(number, EventFields::Kind::Other); }
    bool string(std::string& text) {
        if (eventField() >= 0) {
            event_.setText(field_, std::move(text));
            return value(nullptr, EventFields::Kind::Text);
        }
        return value(text, EventFields::Kind::Text);
    }
    bool binary(nlohmann::json::binary_t&) { return true; }  // JSON text has none
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }
    bool key(std::string& name) {
        if (depth_ == 1 && beginBody_ && !admitKey(name)) return false;
        if (depth_ == 1) {
            keys.insert(name);
            key_ = name;
            listed_ = key_ == "events" || key_ == "stars" || key_ == "words" || key_ == "fits";
            inList_ = false;
            index_ = 0;
        } else if (depth_ == 3 && inEvent()) {
            field_ = EventFields::slot(name);
        } else if (building()) {
            field_key_ = name;
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& error) {
        if (dynamic_cast<const nlohmann::json::parse_error*>(&error)) brokenAt = position;
        else wrongKind = true;
        return false;
    }

private:
    enum class Entry { None, Event, Document, Passed };

    // Whether the pass goes on past this top key (a pass given a beginBody only).
    bool admitKey(std::string_view name) {
        const bool body = name == "events" || name == "stars";
        const bool form = name == "format" || name == "version" || name == "words";
        if (!bodyBegun && body) {
            stopped = !beginBody_();
            bodyBegun = !stopped;
        } else if (bodyBegun && form) {
            stopped = again = true;
        }
        return !stopped;
    }

    bool inEvent() const { return entry_ == Entry::Event; }
    // The field of an event entry a value at hand goes to (-1: none, or a value nested deeper).
    int eventField() const { return inEvent() && depth_ == 3 ? field_ : -1; }
    bool building() const { return entry_ == Entry::Document; }

    // A listed key's value at the top must open a list.
    bool listValue(bool opensList) {
        if (opensList) inList_ = true;
        else if (!inList_ && problem.empty()) problem = "\"" + key_ + "\" is not a list";
        return true;
    }

    template <typename Value>
    bool value(Value&& v, EventFields::Kind kind) {
        if (depth_ == 1) {
            if (listed_) return listValue(false);
            scalars[key_] = nlohmann::json(std::forward<Value>(v));
        } else if (depth_ == 2 && inList_) {
            entryOf(std::forward<Value>(v));  // a value as a whole entry: not an object
        } else if (depth_ == 3 && inEvent()) {
            if (field_ >= 0 && kind != EventFields::Kind::Text && kind != EventFields::Kind::Whole &&
                kind != EventFields::Kind::Flag)
                event_.setKind(field_, kind);
        } else if (building()) {
            put(nlohmann::json(std::forward<Value>(v)));
        }
        return true;
    }

    template <typename Value>
    void entryOf(Value&& v) {
        if (key_ == "events" && takeEvent_) {
            event_.clear(false);
            takeEvent_(index_++, event_);
        } else if (documents_.contains(key_)) {
            take_(key_, index_++, nlohmann::json(std::forward<Value>(v)));
        } else {
            ++index_;
        }
    }

    bool open(bool object) {
        if (depth_ == 0) {
            isObject_ = object;
            if (!object) entry_ = Entry::Passed;  // no history: its insides are passed over
        } else if (depth_ == 1 && listed_) {
            listValue(!object);
        } else if (depth_ == 2 && inList_ && entry_ == Entry::None) {
            if (key_ == "events" && takeEvent_) {
                entry_ = Entry::Event;
                event_.clear(object);
                field_ = -1;
            } else if (documents_.contains(key_)) {
                entry_ = Entry::Document;
                document_ = object ? nlohmann::json::object() : nlohmann::json::array();
                stack_.assign(1, &document_);
            } else {
                entry_ = Entry::Passed;
            }
        } else if (depth_ == 3 && inEvent()) {
            if (field_ >= 0) event_.setKind(field_, EventFields::Kind::Other);
        } else if (building()) {
            nlohmann::json* inside = put(object ? nlohmann::json::object() : nlohmann::json::array());
            stack_.push_back(inside);
        }
        ++depth_;
        return true;
    }

    bool close() {
        --depth_;
        if (building() && depth_ > 2) stack_.pop_back();
        if (depth_ == 2 && inList_ && entry_ != Entry::None) {
            if (entry_ == Entry::Event) takeEvent_(index_++, event_);
            else if (entry_ == Entry::Document) take_(key_, index_++, document_);
            else ++index_;
            entry_ = Entry::None;
            stack_.clear();
        }
        if (depth_ == 1 && listed_) inList_ = false;
        return true;
    }

    // A value into the document being built; where it went.
    nlohmann::json* put(nlohmann::json v) {
        nlohmann::json& into = *stack_.back();
        if (into.is_object()) {
            into[field_key_] = std::move(v);
            return &into[field_key_];
        }
        into.push_back(std::move(v));
        return &into.back();
    }

    std::set<std::string> documents_;
    Take take_;
    TakeEvent takeEvent_;
    BeginBody beginBody_;
    int depth_ = 0;
    std::string key_;
    bool listed_ = false;
    bool inList_ = false;
    std::size_t index_ = 0;
    Entry entry_ = Entry::None;
    EventFields event_;
    int field_ = -1;
    nlohmann::json document_;
    std::vector<nlohmann::json*> stack_;
    std::string field_key_;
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
        nlohmann::json::sax_parse(in, &pass);
    } catch (const nlohmann::json::exception&) {
        pass.wrongKind = true;
    }
    if (pass.brokenAt) return "is not JSON (it breaks off at byte " + std::to_string(*pass.brokenAt) + ")";
    if (pass.wrongKind) return "is not a Lexivo history (a value of the wrong kind)";
    if (!pass.isObject_) return ": not a Lexivo history (no \"format\": \"lexivo-history\")";
    if (!pass.problem.empty()) return ": " + pass.problem;
    return {};
}

}  // namespace

namespace {

using TakeWords = std::function<void(std::vector<OwnWordMark>&&)>;
using TakeBatch = std::function<void(std::vector<SyncedEvent>&&, std::vector<StarMark>&&)>;

// What one read of a history file gathers and hands over, whether in one pass or two: each
// entry checked, the own words kept to check the events and stars against, the events and
// stars handed over in batches, the skipped counted.
class HistoryTaker {
public:
    explicit HistoryTaker(const TakeBatch& takeBatch) : takeBatch_(takeBatch) {}

    HistoryStreamed read;
    std::vector<OwnWordMark> words;

    void skip(const std::string& list, std::size_t index, const std::string& why) {
        if (read.skipped++ == 0) read.firstSkipped = list + "[" + std::to_string(index) + "]: " + why;
    }
    void takeWord(std::size_t index, const nlohmann::json& entry) {
        OwnWordMark word;
        if (auto why = wordProblem(entry, word); !why.empty()) {
            skip("words", index, why);
            return;
        }
        ownWords_.insert(word.english);
        words.push_back(std::move(word));
    }
    void takeStarOrFit(const std::string& list, std::size_t index, const nlohmann::json& entry) {
        if (list == "stars") {
            StarMark mark;
            if (auto why = starProblem(entry, mark, ownWords_); !why.empty()) skip(list, index, why);
            else marks_.push_back(std::move(mark));
        } else if (list == "fits") {
            DeviceFit fit;
            if (auto why = fitProblem(entry, fit); !why.empty()) skip(list, index, why);
            else read.fits.push_back(std::move(fit));
        }
        handIfFull();
    }
    void takeEvent(std::size_t index, const EventFields& entry) {
        SyncedEvent event;
        if (auto why = eventProblem(entry, event, ownWords_); !why.empty()) skip(eventsList_, index, why);
        else events_.push_back(std::move(event));
        handIfFull();
    }
    // The rest, at the end of the file.
    void hand() {
        if (events_.empty() && marks_.empty()) return;
        takeBatch_(std::move(events_), std::move(marks_));
        events_.clear();
        marks_.clear();
    }

private:
    void handIfFull() {
        if (events_.size() + marks_.size() >= kHistoryBatch) hand();
    }

    const TakeBatch& takeBatch_;
    const std::string eventsList_ = "events";
    std::set<std::string, std::less<>> ownWords_;
    std::vector<SyncedEvent> events_;
    std::vector<StarMark> marks_;
};

// Why the top object's scalars are not a history's this program reads; empty when they are.
std::string formProblem(const std::map<std::string, nlohmann::json>& scalars) {
    const auto format = scalars.find("format");
    if (format == scalars.end() || !format->second.is_string() || format->second.get<std::string>() != kFormat)
        return ": not a Lexivo history (no \"format\": \"lexivo-history\")";
    const auto version = scalars.find("version");
    if (version == scalars.end() || version->second != kVersion)
        return ": a history of a version this program does not read";
    return {};
}

// The read in one pass, for a file whose form and own words come before its events and stars
// (as the export writes them): those are handed over as they are read. Nothing when the file
// is not so; `handed` tells whether anything was handed over before the pass gave up.
std::optional<HistoryStreamed> readInOnePass(const std::filesystem::path& file, const TakeWords& takeWords,
                                             const TakeBatch& takeBatch, bool& handed) {
    HistoryTaker taker(takeBatch);
    std::optional<HistoryPass> pass;
    pass.emplace(
        std::set<std::string>{"words", "stars", "fits"},
        [&taker](const std::string& list, std::size_t index, const nlohmann::json& entry) {
            if (list == "words") taker.takeWord(index, entry);
            else taker.takeStarOrFit(list, index, entry);
        },
        [&taker](std::size_t index, const EventFields& entry) { taker.takeEvent(index, entry); },
        [&] {
            if (!pass->keys.contains("words") || !formProblem(pass->scalars).empty()) return false;
            handed = true;
            takeWords(std::move(taker.words));
            return true;
        });
    const std::string problem = runPass(file, *pass);
    if (pass->stopped || !pass->bodyBegun) return std::nullopt;
    taker.read.problem = problem;
    if (problem.empty()) taker.hand();
    return std::move(taker.read);
}

// The read in two passes: the form and own words first, the events, stars and fits after.
HistoryStreamed readInTwoPasses(const std::filesystem::path& file, const TakeWords& takeWords,
                                const TakeBatch& takeBatch) {
    HistoryTaker taker(takeBatch);
    HistoryPass first({"words"}, [&](const std::string& list, std::size_t index, const nlohmann::json& entry) {
        if (list == "words") taker.takeWord(index, entry);
    });
    if (auto problem = runPass(file, first); !problem.empty()) {
        taker.read.problem = problem;
        return std::move(taker.read);
    }
    if (auto problem = formProblem(first.scalars); !problem.empty()) {
        taker.read.problem = problem;
        return std::move(taker.read);
    }
    takeWords(std::move(taker.words));
    HistoryPass second(
        {"stars", "fits"},
        [&](const std::string& list, std::size_t index, const nlohmann::json& entry) {
            taker.takeStarOrFit(list, index, entry);
        },
        [&](std::size_t index, const EventFields& entry) { taker.takeEvent(index, entry); });
    if (auto problem = runPass(file, second); !problem.empty()) {
        taker.read.problem = problem;
        return std::move(taker.read);
    }
    taker.hand();
    return std::move(taker.read);
}

}  // namespace

HistoryStreamed streamHistoryJson(const std::filesystem::path& file, const TakeWords& takeWords,
                                  const TakeBatch& takeBatch, const std::function<void()>& dropHanded) {
    bool handed = false;
    if (auto read = readInOnePass(file, takeWords, takeBatch, handed)) return std::move(*read);
    if (handed) dropHanded();
    return readInTwoPasses(file, takeWords, takeBatch);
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
