#include "storage/ProgressJournal.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <sstream>
#include <system_error>

#include "storage/FileAside.h"
#include "storage/ProgressStore.h"
#include "storage/SyncIds.h"
#include "support/AtomicFile.h"
#include "support/BoundedFile.h"
#include "support/Diagnostics.h"

namespace lexivo {
namespace {

// A journal holds at most the recorder's waiting list (20,000 answers, about 100 bytes each)
// from a few runs: anything far larger is no journal of ours.
constexpr std::size_t kJournalLimit = std::size_t{64} * 1024 * 1024;

// FNV-1a: a name that stays the same from one build to the next (std::hash need not).
std::string pathDigest(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    return digits;
}

std::filesystem::path absoluteOf(const std::filesystem::path& file) {
    std::error_code ec;
    auto full = std::filesystem::absolute(file, ec);
    return ec ? file : full.lexically_normal();
}

nlohmann::json toJson(const StudyEvent& event) {
    nlohmann::json j = {{"kind", "event"},
                        {"english", event.english},
                        {"time", unixSeconds(event.time)},
                        {"source", sourceName(event.source)}};
    if (event.grade) j["grade"] = gradeValue(*event.grade);
    if (event.undoesLastGrade) j["undo"] = true;
    if (!event.id.empty()) j["id"] = event.id;
    return j;
}

nlohmann::json toJson(const StarChange& star) {
    nlohmann::json j = {
        {"kind", "star"}, {"english", star.english}, {"starred", star.starred}, {"time", unixSeconds(star.time)}};
    if (!star.id.empty()) j["id"] = star.id;
    return j;
}

// A line's id: none in the lines of the first journals (their answers are taken as new ones);
// one that is not an id of ours makes the line unreadable, so that a changed byte cannot make
// an answer stand for another.
std::optional<std::string> idFrom(const nlohmann::json& j) {
    if (!j.contains("id")) return std::string();
    auto id = j.at("id").get<std::string>();
    const bool ours = id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
    return ours ? std::optional(std::move(id)) : std::nullopt;
}

// Gives a write its id when it has none, so that a journal taken in twice takes it once.
ProgressWrite withId(ProgressWrite write) {
    giveId(write);
    return write;
}

nlohmann::json toJson(const NewWordOrderChoice& choice) { return {{"kind", "order"}, {"words", choice.order}}; }

std::optional<ProgressWrite> eventFrom(const nlohmann::json& j) {
    StudyEvent event;
    event.english = j.at("english").get<std::string>();
    event.time = wallTimeFromUnix(j.at("time").get<std::int64_t>());
    const auto source = sourceFromName(j.at("source").get<std::string>());
    if (!source || event.english.empty()) return std::nullopt;
    event.source = *source;
    if (j.contains("grade")) {
        event.grade = gradeFromValue(j.at("grade").get<long>());
        if (!event.grade) return std::nullopt;
    }
    event.undoesLastGrade = j.value("undo", false);
    auto id = idFrom(j);
    if (!id) return std::nullopt;
    event.id = std::move(*id);
    return event;
}

}  // namespace

ProgressJournal::ProgressJournal(const std::filesystem::path& storeFile, std::optional<std::filesystem::path> fallback)
    : storeFile_(absoluteOf(storeFile)), fallback_(fallback ? std::move(*fallback) : fallbackFolder()) {}

std::filesystem::path ProgressJournal::fallbackFolder() {
    if (const char* state = std::getenv("XDG_STATE_HOME"); state && *state)
        return std::filesystem::path(state) / "lexivo";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "state" / "lexivo";
    std::error_code ec;
    return std::filesystem::temp_directory_path(ec) / "lexivo";
}

std::filesystem::path ProgressJournal::besideStore() const { return storeFile_.string() + ".journal"; }

std::filesystem::path ProgressJournal::inFallback() const {
    return fallback_ / ("progress-journal-" + pathDigest(storeFile_.string()) + ".jsonl");
}

std::string ProgressJournal::line(const ProgressWrite& write) {
    return std::visit([](const auto& w) { return toJson(w).dump(); }, write);
}

std::optional<ProgressWrite> ProgressJournal::fromLine(const std::string& text) {
    try {
        const auto j = nlohmann::json::parse(text);
        const auto kind = j.at("kind").get<std::string>();
        if (kind == "event") return eventFrom(j);
        if (kind == "star") {
            StarChange star{j.at("english").get<std::string>(), j.at("starred").get<bool>(),
                            wallTimeFromUnix(j.at("time").get<std::int64_t>())};
            auto id = idFrom(j);
            if (star.english.empty() || !id) return std::nullopt;
            star.id = std::move(*id);
            return star;
        }
        if (kind == "order") return NewWordOrderChoice{j.at("words").get<std::vector<std::string>>()};
    } catch (const nlohmann::json::exception&) {
        // not a line of ours (a byte changed, a line cut short): counted by the caller
    }
    return std::nullopt;
}

std::vector<ProgressWrite> ProgressJournal::readFile(const std::filesystem::path& file, std::size_t& unreadable) const {
    std::vector<ProgressWrite> writes;
    const auto read = readBoundedFile(file, kJournalLimit);
    if (read.status == BoundedFileRead::Status::Missing) return writes;
    if (!read.ok()) {
        diag::systemLog("Could not read the progress journal " + file.string() + ": the file " + read.problem);
        ++unreadable;
        return writes;
    }
    std::istringstream lines(read.text);
    for (std::string text; std::getline(lines, text);) {
        if (text.empty()) continue;
        if (auto write = fromLine(text)) writes.push_back(std::move(*write));
        else ++unreadable;
    }
    return writes;
}

std::vector<ProgressWrite> ProgressJournal::read(std::size_t* unreadable) const {
    std::size_t bad = 0;
    // The fallback is only written when the store's folder could not be: it is the later one.
    auto writes = readFile(besideStore(), bad);
    for (auto& write : readFile(inFallback(), bad)) writes.push_back(std::move(write));
    if (unreadable) *unreadable = bad;
    return writes;
}

bool ProgressJournal::any() const {
    std::error_code ec;
    return std::filesystem::exists(besideStore(), ec) || std::filesystem::exists(inFallback(), ec);
}

// The id a write carries, if any (a choice of word order has none).
static std::string_view idOf(const ProgressWrite& write) {
    if (const auto* event = std::get_if<StudyEvent>(&write)) return event->id;
    if (const auto* star = std::get_if<StarChange>(&write)) return star->id;
    return {};
}

// The file's lines as they are, those that cannot be read too: rewriting a journal never loses
// what may still be read by hand. None when the file is there but cannot be read at all.
static std::optional<std::vector<std::string>> rawLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    const auto read = readBoundedFile(file, kJournalLimit);
    if (read.status == BoundedFileRead::Status::Missing) return lines;
    if (!read.ok()) return std::nullopt;
    std::istringstream text(read.text);
    for (std::string line; std::getline(text, line);)
        if (!line.empty()) lines.push_back(std::move(line));
    return lines;
}

static std::string lineId(const std::string& text) {
    const auto write = ProgressJournal::fromLine(text);
    return write ? std::string(idOf(*write)) : std::string();
}

Expected<std::filesystem::path> ProgressJournal::keep(const std::vector<ProgressWrite>& writes) const {
    std::string reasons;
    for (const auto& file : {besideStore(), inFallback()}) {
        try {
            auto lines = rawLines(file);
            if (!lines) {
                // Not written over: what it holds may still be read by hand.
                const auto aside = moveFileAside(file, "unreadable");
                if (!aside) {
                    reasons += (reasons.empty() ? "" : "; ") + aside.error().message;
                    continue;
                }
                diag::systemLog("The progress journal " + file.string() + " could not be read; it is kept as " +
                                aside->string());
                lines.emplace();
            }
            std::string text;
            std::set<std::string, std::less<>> held;
            for (auto& kept : *lines) {
                held.insert(lineId(kept));
                text += kept + "\n";
            }
            // One kept already (while it waited for the store) is not written twice.
            for (const auto& write : writes)
                if (const auto id = idOf(write); id.empty() || !held.contains(id)) text += line(withId(write)) + "\n";
            std::error_code ec;
            std::filesystem::create_directories(file.parent_path(), ec);
            writeFileAtomically(file, text, Durability::Synced);
            return file;
        } catch (const FileWriteError& e) {
            if (!reasons.empty()) reasons += "; ";
            reasons += e.what();
        }
    }
    return failure(reasons);
}

void ProgressJournal::drop(const std::set<std::string, std::less<>>& ids) const {
    for (const auto& file : {besideStore(), inFallback()}) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        const auto lines = rawLines(file);
        if (!lines) continue;  // left as it is: taken in, or set aside, by the next opening
        std::string text;
        for (const auto& kept : *lines)
            if (!ids.contains(lineId(kept))) text += kept + "\n";
        try {
            if (text.empty()) std::filesystem::remove(file);
            else writeFileAtomically(file, text, Durability::Synced);
        } catch (const std::exception& e) {
            // Left as it was: what it holds is taken in once, by id, at the next opening.
            diag::systemLog("Could not take written answers out of the progress journal " + file.string() + ": " +
                            e.what());
        }
    }
}

Expected<ProgressJournal::Taken> ProgressJournal::takeInto(ProgressStore& store) const {
    Taken taken;
    if (!any()) return taken;
    const auto writes = read(&taken.unreadable);
    std::vector<StudyEvent> events;
    for (const auto& write : writes)
        if (const auto* event = std::get_if<StudyEvent>(&write)) events.push_back(*event);
    if (auto recorded = store.recordAll(events); !recorded) return tl::unexpected(recorded.error());
    // The marks after the events: each is its own small write. The store leaves out an event or a
    // mark whose id it holds, so a journal taken in again (the program ended before it was
    // removed) gives what it gave once; an order that stands already stays.
    for (const auto& write : writes) {
        if (const auto* star = std::get_if<StarChange>(&write)) {
            if (auto kept = store.setStarred(star->english, star->starred, star->time, star->id); !kept) {
                diag::systemLog("Could not keep a star from the progress journal: " + kept.error().message);
            }
        } else if (const auto* choice = std::get_if<NewWordOrderChoice>(&write)) {
            store.keepNewWordOrder(choice->order);
        }
    }
    taken.writes = writes.size();
    for (const auto& file : {besideStore(), inFallback()}) {
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        // A journal with lines that could not be read is kept under a new name: what they held
        // may still be read by hand. One read whole goes.
        if (taken.unreadable > 0) {
            if (auto aside = moveFileAside(file, "unreadable"))
                diag::systemLog(std::to_string(taken.unreadable) +
                                " lines of the progress journal could not be read; it is kept as " + aside->string());
            continue;
        }
        std::filesystem::remove(file, ec);
        if (ec) diag::systemLog("Could not remove the progress journal " + file.string() + ": " + ec.message());
    }
    return taken;
}

void takeInJournal(const std::filesystem::path& file, ProgressStore& store) {
    const ProgressJournal journal(file);
    if (!journal.any()) return;
    if (const auto taken = journal.takeInto(store); !taken)
        diag::systemLog("Could not take the progress journal into the store: " + taken.error().message);
    else
        diag::systemLog("Took " + std::to_string(taken->writes) + " changes of an earlier run from the journal into " +
                        file.string() + ".");
}

}  // namespace lexivo
