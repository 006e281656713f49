#pragma once
// Replaces a file in one step: the bytes go to a new temporary file in the same folder, which
// is then renamed over the target. Readers see the old file or the new one, never a part; a
// write that fails (a full disk) leaves the old file as it was; whatever stands at the path (a
// FIFO, a device, a link) is replaced, never opened or followed.

#include <filesystem>
#include <string_view>

namespace lexivo {

enum class Durability {
    Plain,   // the rename is atomic; after a power cut the file may still be the old one
    Synced,  // the data and the rename reach the disk before the call returns
};

// Throws std::system_error naming the step that failed and the system's reason; the folder
// must exist.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                         Durability durability = Durability::Plain);

}  // namespace lexivo
