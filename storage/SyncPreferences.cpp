/*
 * Keeps the sync folder as one text preference. An empty text counts as unset when read, so
 * storing an empty path turns syncing off.
 */
#include "storage/SyncPreferences.h"

#include "storage/NSUserDefaults.h"

namespace lexivo {

std::optional<std::filesystem::path> SyncPreferences::folder(NSUserDefaults& defaults) {
    const auto text = defaults.stringForKey(kSyncFolderKey);
    if (!text || text->empty()) return std::nullopt;
    return std::filesystem::path(*text);
}

void SyncPreferences::setFolder(NSUserDefaults& defaults, const std::filesystem::path& folder) {
    defaults.setStringForKey(folder.string(), kSyncFolderKey);
}

}  // namespace lexivo
