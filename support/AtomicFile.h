#pragma once
// The one way the program writes a file (pictures, sound, preferences, exports). The bytes go
// to a new temporary file with a fresh name in the target's folder (created exclusively, so no
// link and no leftover file of that name is ever opened), are synced to the disk, and only then
// is the temporary renamed over the target. Readers see the old file or the new one, never a
// part; a write that fails (a full disk) leaves the old file as it was and no temporary behind.
//
// Only a regular file is ever replaced: a folder, a link, a FIFO, a device or a socket at the
// target is refused before anything is written, so `--wav /dev/null` leaves /dev/null alone
// and a FIFO nobody reads cannot hold the program.
//
//     if (auto written = replaceFile("notes.tsv", text); !written) say(written.error().message);
//
// replaceFile() is the edge the other folders use: it says a failure as Expected. Inside this
// folder AtomicFileWriter writes in pieces and throws FileWriteError.

#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "support/Expected.h"

namespace lexivo {

// What went wrong, as one line: "shot.png is a FIFO, not a file", "cannot write shot.png: No
// space left on device".
class FileWriteError : public std::runtime_error {
public:
    enum class Kind {
        Refused,  // the target is no file to replace (a folder, a link, a device...): a bad argument
        Failed,   // the system said no (a full disk, no permission); systemError() says why
    };
    FileWriteError(Kind kind, const std::string& message, int systemError = 0)
        : std::runtime_error(message), kind_(kind), systemError_(systemError) {}

    Kind kind() const { return kind_; }
    bool refused() const { return kind_ == Kind::Refused; }
    // The errno value behind a failure; 0 for a refusal.
    int systemError() const { return systemError_; }

private:
    Kind kind_;
    int systemError_;
};

enum class Durability {
    Plain,   // the file's bytes reach the disk before the rename; the rename itself may be lost
             // in a power cut (the old file is then still there, whole)
    Synced,  // the rename reaches the disk too before the call returns
};

// Why `file` cannot be written, or nothing when it can: the name is empty or names a folder,
// or something other than a regular file stands at it. Nothing is opened or created, so a
// command can refuse a bad target before it does any work.
std::optional<std::string> outputFileProblem(const std::filesystem::path& file);

class AtomicFileWriter {
public:
    // Checks the target and creates the temporary file; throws FileWriteError.
    explicit AtomicFileWriter(std::filesystem::path file, Durability durability = Durability::Plain);
    // Removes the temporary file unless committed.
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Appends to the temporary file; throws FileWriteError (the temporary is then removed).
    void write(std::string_view bytes);
    // Syncs and closes the temporary file and renames it over the target; throws FileWriteError,
    // leaving the target as it was.
    void commit();

    const std::filesystem::path& file() const { return file_; }

private:
    [[noreturn]] void fail(const std::string& what, int error);
    void discard();

    std::filesystem::path file_;
    std::filesystem::path folder_;
    std::string temporary_;
    Durability durability_;
    int fd_ = -1;
    unsigned mode_ = 0644;  // the new file's permissions: the old file's when it replaces one
};

// Writes `bytes` as the whole new content of `file` through an AtomicFileWriter.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         Durability durability = Durability::Plain);

// The same, the failure said as FileWriteError's one line. A refused target (no file to
// replace: a bad argument) is the one outputFileProblem(file) names.
Expected<> replaceFile(const std::filesystem::path& file, std::string_view bytes,
                       Durability durability = Durability::Plain);

// The same for content made piece by piece, never whole in memory (an export of a long
// history): `produce` hands the pieces to the writer it is given, which writes them in blocks.
// A failure `produce` returns (the history could not be read) leaves the old file as it was and
// is handed back as it is.
using FileContent = std::function<Expected<>(const std::function<void(std::string_view)>& write)>;
Expected<> replaceFileStreamed(const std::filesystem::path& file, const FileContent& produce,
                               Durability durability = Durability::Plain);

}  // namespace lexivo
