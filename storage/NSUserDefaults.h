#pragma once
// The program's preferences, kept across launches in a small JSON file (an object of key ->
// value). Every change is written at once and atomically (temporary file, sync, rename), so
// the file is always either the old or the new version.
//
// A preferences file that cannot be read or parsed (a folder, a device or FIFO, more than
// kSettingsFileLimit bytes, not a JSON object) is reported once on the system log, moved aside
// (kept under a new name) and the preferences start empty; nothing stops the program.
// A write that fails is reported; the value still holds for the rest of the run.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lexivo {

class NSUserDefaults {
public:
    // The preferences file at DataPaths::resolve().preferencesFile, read on first use.
    static NSUserDefaults& standardUserDefaults();

    explicit NSUserDefaults(std::filesystem::path file);
    ~NSUserDefaults();
    NSUserDefaults(const NSUserDefaults&) = delete;
    NSUserDefaults& operator=(const NSUserDefaults&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // The value as text: a string as it is, a bool as "1" or "0", a number in its shortest
    // form. Nothing when the key is absent or holds something else.
    std::optional<std::string> stringForKey(const std::string& key);
    // False when absent; a string counts when it is "1", "true" or "yes".
    bool boolForKey(const std::string& key);

    void setBoolForKey(bool value, const std::string& key);
    void setStringForKey(const std::string& value, const std::string& key);
    void setIntegerForKey(long long value, const std::string& key);
    void removeObjectForKey(const std::string& key);

private:
    // The file's JSON object, kept out of this header: the panels that read a preference need
    // not see the JSON library.
    struct Values;
    Values& values();
    void load();
    void write();

    std::filesystem::path file_;
    std::unique_ptr<Values> values_;  // read on first use
};

}  // namespace lexivo
