#pragma once
// Where this machine syncs its progress: the preference `syncFolder`, a folder that a sync
// engine keeps the same on every machine of the learner. Unset: no syncing.

#include <filesystem>
#include <optional>

namespace lexivo {

class NSUserDefaults;

struct SyncPreferences {
    static constexpr const char* kSyncFolderKey = "syncFolder";

    static std::optional<std::filesystem::path> folder(NSUserDefaults& defaults);
    static void setFolder(NSUserDefaults& defaults, const std::filesystem::path& folder);
};

}  // namespace lexivo
