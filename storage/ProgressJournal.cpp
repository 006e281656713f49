#include "storage/ProgressJournal.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <system_error>

#include "storage/FileAside.h"
#include "storage/ProgressStore.h"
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
    return j;
}

nlohmann::json toJson(const StarChange& star) {
    return {{"kind", "star"}, {"english", star.english}, {"starred", star.starred}, {"time", unixSeconds(star.time)}};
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
            if (star.english.empty()) return std::nullopt;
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

Expected<std::filesystem::path> ProgressJournal::keep(const std::vector<ProgressWrite>& writes) const {
    std::string reasons;
    for (const auto& file : {besideStore(), inFallback()}) {
        try {
            std::size_t unreadable = 0;
            std::string text;
            for (const auto& kept : readFile(file, unreadable)) text += line(kept) + "\n";
            for (const auto& write : writes) text += line(write) + "\n";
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

Expected<ProgressJournal::Taken> ProgressJournal::takeInto(ProgressStore& store) const {
    Taken taken;
    if (!any()) return taken;
    const auto writes = read(&taken.unreadable);
    std::vector<StudyEvent> events;
    for (const auto& write : writes)
        if (const auto* event = std::get_if<StudyEvent>(&write)) events.push_back(*event);
    if (auto recorded = store.recordAll(events); !recorded) return tl::unexpected(recorded.error());
    // The marks after the events: each is its own small write, and keeping one twice changes
    // nothing (a star set again, an order that stands already).
    for (const auto& write : writes) {
        if (const auto* star = std::get_if<StarChange>(&write)) {
            if (auto kept = store.setStarred(star->english, star->starred, star->time); !kept) {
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
