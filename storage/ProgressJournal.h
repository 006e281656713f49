#pragma once
// Where the learner's writes go when the progress store cannot take them before the program
// ends (another program holds its lock past the exit wait, the disk is full, the folder cannot
// be written): a small file of JSON lines, written whole to a new file, synced, and renamed
// into place (AtomicFileWriter), then taken into the store by the next opening of it and
// removed.
//
// The journal lies beside the store ("progress.sqlite.journal"). When that folder cannot be
// written either, it goes to a folder of its own (the user's state folder, see fallbackFolder),
// under a name made from the store's path, so that the store's next opening finds it there.
//
//     if (auto kept = ProgressJournal(store).keep(unwritten)) say("kept in " + kept->string());
//     ...
//     auto taken = ProgressJournal(store).takeInto(*opened);   // at the next opening

#include <cstddef>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "storage/ProgressWrite.h"
#include "support/Expected.h"

namespace lexivo {

class ProgressStore;

class ProgressJournal {
public:
    // `fallback`: the folder used when the store's own cannot be written (fallbackFolder() when
    // not given; tests give their own).
    explicit ProgressJournal(const std::filesystem::path& storeFile,
                             std::optional<std::filesystem::path> fallback = std::nullopt);

    // $XDG_STATE_HOME/lexivo (default ~/.local/state/lexivo), or the system's temporary folder
    // when there is no home.
    static std::filesystem::path fallbackFolder();

    // The journal beside the store, and the one in the fallback folder.
    std::filesystem::path besideStore() const;
    std::filesystem::path inFallback() const;

    // Adds `writes` after what a journal of this store holds already, each with its id (given
    // here to one that has none), leaving out one whose id is kept already; returns the file
    // written, or why neither place could be written. The store leaves out an event or a star
    // mark whose id it holds, so a journal taken in twice gives what it gives once.
    Expected<std::filesystem::path> keep(const std::vector<ProgressWrite>& writes) const;
    // Takes the lines of these ids out of the journals (written to the store since), and removes
    // a journal left empty; lines of other runs and lines that cannot be read stay.
    void drop(const std::set<std::string, std::less<>>& ids) const;

    // Everything the journals of this store hold, oldest first; lines that cannot be read are
    // counted in `unreadable`.
    std::vector<ProgressWrite> read(std::size_t* unreadable = nullptr) const;
    bool any() const;

    struct Taken {
        std::size_t writes = 0;      // taken into the store
        std::size_t unreadable = 0;  // lines that could not be read (left out, said)
    };
    // Writes what the journals hold into `store` (the study events in one transaction) and
    // removes them; on failure they stay for the next opening.
    Expected<Taken> takeInto(ProgressStore& store) const;

    // One write as a journal line (no newline), and back.
    static std::string line(const ProgressWrite& write);
    static std::optional<ProgressWrite> fromLine(const std::string& line);

private:
    std::vector<ProgressWrite> readFile(const std::filesystem::path& file, std::size_t& unreadable) const;

    std::filesystem::path storeFile_;
    std::filesystem::path fallback_;
};

// Takes the journals of the store at `file` into `store`, opened on it, if there are any; a
// failure is said on the system log and leaves them for the next opening. The owner of a run and
// the commands that write the store (import, sync) call it after opening.
void takeInJournal(const std::filesystem::path& file, ProgressStore& store);

}  // namespace lexivo
