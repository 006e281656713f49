// Where the store and the preferences live.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include "storage/DataPaths.h"

namespace lexivo {
namespace {

// Sets environment variables for the life of the object and puts the old values back.
class ScopedEnvironment {
public:
    // Remembers each variable before changing it; a name mapped to no value is removed from the
    // environment.
    explicit ScopedEnvironment(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name.c_str());
            // Copies the text at once, since the pointer from getenv may not survive the setenv
            // that follows. No value records that the variable was not set, so the destructor
            // removes it again.
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
            set(name, value);
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) set(name, value);
    }

private:
    static void set(const std::string& name, const std::optional<std::string>& value) {
        // The final 1 makes setenv replace an existing value; with 0 it would leave the old one in
        // place.
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST(DataPathsTest, PrecedenceOfDataDirectoryEnvironmentAndXdg) {
    struct Case {
        const char* name;
        // In the table below, {} leaves an option or variable unset.
        std::optional<std::string> dataDirOption, lexivoDataDir, xdgData, xdgConfig;
        std::string documents, preferences;
    };
    // Each later source is given together with the ones it must beat: with /opt/dir, /env/dir and
    // /xdg/data all present, the documents go to /opt/dir/Documents. A data directory holds both
    // results directly, while the XDG paths add a lexivo folder.
    const Case cases[] = {
        {"XDG defaults under HOME",
         {},
         {},
         {},
         {},
         "/home/ana/.local/share/lexivo/Documents",
         "/home/ana/.config/lexivo/preferences.json"},
        {"XDG variables",
         {},
         {},
         "/xdg/data",
         "/xdg/config",
         "/xdg/data/lexivo/Documents",
         "/xdg/config/lexivo/preferences.json"},
        {"relative XDG values are ignored",
         {},
         {},
         "data",
         "config",
         "/home/ana/.local/share/lexivo/Documents",
         "/home/ana/.config/lexivo/preferences.json"},
        {"empty LEXIVO_DATA_DIR is ignored",
         {},
         "",
         "/xdg/data",
         "/xdg/config",
         "/xdg/data/lexivo/Documents",
         "/xdg/config/lexivo/preferences.json"},
        {"LEXIVO_DATA_DIR over XDG",
         {},
         "/env/dir",
         "/xdg/data",
         "/xdg/config",
         "/env/dir/Documents",
         "/env/dir/preferences.json"},
        {"the program's data directory over everything", "/opt/dir", "/env/dir", "/xdg/data", "/xdg/config",
         "/opt/dir/Documents", "/opt/dir/preferences.json"},
        {"a relative data directory is made absolute",
         "rel/dir",
         {},
         {},
         {},
         (std::filesystem::current_path() / "rel/dir/Documents").string(),
         (std::filesystem::current_path() / "rel/dir/preferences.json").string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Names all four variables in every case, so that values from the environment the tests
        // run in cannot change the result.
        ScopedEnvironment env({{"HOME", "/home/ana"},
                               {"LEXIVO_DATA_DIR", c.lexivoDataDir},
                               {"XDG_DATA_HOME", c.xdgData},
                               {"XDG_CONFIG_HOME", c.xdgConfig}});
        DataPaths::setDataDirectory(c.dataDirOption ? std::optional<std::filesystem::path>(*c.dataDirOption)
                                                    : std::nullopt);
        const auto paths = DataPaths::resolve();
        // The data directory is static state that ScopedEnvironment does not restore. It is reset
        // after resolve() has used it and before the checks, so it cannot reach the next case or
        // another test.
        DataPaths::setDataDirectory(std::nullopt);
        EXPECT_EQ(paths.documentsDirectory, c.documents);
        EXPECT_EQ(paths.preferencesFile, c.preferences);
    }
}

}  // namespace
}  // namespace lexivo
