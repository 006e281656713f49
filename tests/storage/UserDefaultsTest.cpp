// The preferences file: kept across launches, written atomically, and never in the way when
// it is damaged.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

#include "storage/NSUserDefaults.h"
#include "support/BoundedFile.h"
#include "support/Diagnostics.h"
#include "tests/storage/StoreFixture.h"

namespace lexivo {
namespace {

using storetest::linesStartingWith;

// Exercises NSUserDefaults against a real file: values that outlive the object, files that cannot
// be parsed, other things standing at the file's path, and a folder that cannot be written. Most
// checks follow one path: put something at file(), read and set a key through one object, then
// look at the log, at a second object on the same path and at the folder's contents. A second
// object stands for the next launch, since it has only the file to go by.
class UserDefaultsTest : public ::testing::Test {
protected:
    // The "config" folder does not exist when a test starts. A test that does not call writeBytes
    // first therefore also relies on setBoolForKey to create it.
    std::filesystem::path file() const { return dir_.path() / "config" / "preferences.json"; }

    std::vector<std::filesystem::path> filesBeside() const {
        std::vector<std::filesystem::path> found;
        for (const auto& entry : std::filesystem::directory_iterator(file().parent_path()))
            found.push_back(entry.path());
        // Directory iteration has no fixed order. Once sorted, "preferences.json" comes before
        // "preferences.json.damaged-...", being its prefix, so the tests can take files[1] as the
        // copy set aside.
        std::sort(found.begin(), found.end());
        return found;
    }

    storetest::TempDir dir_;
    diag::ScopedCapture capture_;
};

TEST_F(UserDefaultsTest, AValueSurvivesARestart) {
    {
        NSUserDefaults defaults(file());
        // No file exists yet, and the empty log checked at the end shows that this counts as a
        // normal first launch, unlike a file of zero bytes, which is reported as damaged.
        EXPECT_EQ(defaults.stringForKey("isAppAlreadyLaunchedOnce"), std::nullopt);
        defaults.setBoolForKey(true, "isAppAlreadyLaunchedOnce");
    }
    NSUserDefaults restarted(file());
    EXPECT_EQ(restarted.stringForKey("isAppAlreadyLaunchedOnce"), "1");
    EXPECT_TRUE(restarted.boolForKey("isAppAlreadyLaunchedOnce"));
    EXPECT_TRUE(capture_.systemLogLines().empty());
}

TEST_F(UserDefaultsTest, StoredValuesReadAsText) {
    storetest::writeBytes(file(), R"({"yes": true, "no": false, "word": "hola", "count": 3, "half": 0.5,
                                     "list": [1], "nothing": null})");
    NSUserDefaults defaults(file());
    // Booleans read as "1" and "0" and numbers as their text. A list or a null has no text form
    // here and gives the same empty result as a key that is absent.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"yes", "1"},
        {"no", "0"},  // a stored false still counts as a stored value
        {"word", "hola"},
        {"count", "3"},
        {"half", "0.5"},
        {"list", std::nullopt},
        {"nothing", std::nullopt},
        {"absent", std::nullopt},
    };
    for (const auto& [key, expected] : cases) EXPECT_EQ(defaults.stringForKey(key), expected) << key;
}

TEST_F(UserDefaultsTest, WritingKeepsTheOtherKeysAndLeavesNoTemporaryFile) {
    storetest::writeBytes(file(), R"({"other": "kept"})");
    NSUserDefaults defaults(file());
    defaults.setBoolForKey(false, "flag");
    // The first object is still alive here, so the value must reach the file during setBoolForKey
    // itself and not when the object is destroyed.
    NSUserDefaults reread(file());
    EXPECT_EQ(reread.stringForKey("other"), "kept");
    EXPECT_EQ(reread.stringForKey("flag"), "0");
    EXPECT_EQ(filesBeside(), std::vector<std::filesystem::path>{file()});
}

TEST_F(UserDefaultsTest, ADamagedFileIsReportedOnceKeptAndTreatedAsEmpty) {
    // The binary case passes its length of 4 because the bytes begin with a NUL; built from the
    // bare literal, the string would be empty and merely repeat the last case.
    const std::pair<const char*, std::string> damaged[] = {
        {"cut short", R"({"isAppAlreadyLaunchedOnce": tr)"},
        {"not an object", R"(["isAppAlreadyLaunchedOnce"])"},
        {"binary", std::string("\x00\xff\xfe{", 4)},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        // Each round starts from a folder without earlier copies, otherwise the count of exactly
        // two files below would fail from the second round on.
        std::filesystem::remove_all(file().parent_path());
        storetest::writeBytes(file(), bytes);
        capture_.clear();

        NSUserDefaults defaults(file());
        EXPECT_EQ(defaults.stringForKey("isAppAlreadyLaunchedOnce"), std::nullopt);
        EXPECT_EQ(defaults.stringForKey("anything"), std::nullopt);
        defaults.setBoolForKey(true, "isAppAlreadyLaunchedOnce");

        const auto reports = linesStartingWith(capture_.systemLogLines(), "Could not read the preferences file ");
        // Two reads and a write went through the same object, yet the damage is logged a single
        // time.
        EXPECT_EQ(reports.size(), 1u);
        EXPECT_EQ(NSUserDefaults(file()).stringForKey("isAppAlreadyLaunchedOnce"), "1");
        // The damaged bytes are kept beside the new file.
        const auto files = filesBeside();
        ASSERT_EQ(files.size(), 2u);
        EXPECT_EQ(files[1].filename().string().rfind("preferences.json.damaged-", 0), 0u) << files[1];
        EXPECT_EQ(storetest::readBytes(files[1]), bytes);
    }
}

// Things in the file's place that are no settings file at all: each is named in the one log
// line, kept aside as it is, and the next write makes a normal file again. Reading them never
// throws, blocks or runs without end.
TEST_F(UserDefaultsTest, SomethingElseInTheFilesPlaceIsKeptAsideAndThePreferencesStartEmpty) {
    const struct {
        const char* name;
        // Runs when the parent folder exists and nothing is at the path. The link to /dev/zero
        // would feed a plain read without end, and opening a FIFO for reading normally blocks
        // until a writer appears.
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    } cases[] = {
        {"a folder", [](const auto& f) { storetest::writeBytes(f / "inside", "kept"); }, "(it is a folder)"},
        {"a link to /dev/zero", [](const auto& f) { std::filesystem::create_symlink("/dev/zero", f); },
         "(it is not a regular file)"},
        {"a FIFO nobody writes", [](const auto& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "(it is not a regular file)"},
        {"a file past the bound",
         [](const auto& f) {
             // Well-formed JSON, twelve bytes past the limit: ten before the run of letters and
             // two after it. Size is thus the only ground for refusing it.
             storetest::writeBytes(f, "{\"word\": \"" + std::string(kSettingsFileLimit, 'a') + "\"}");
         },
         "(it is larger than 65536 bytes)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(file().parent_path());
        // Neither create_symlink nor mkfifo creates missing parent folders, as writeBytes does.
        std::filesystem::create_directories(file().parent_path());
        c.make(file());
        capture_.clear();

        NSUserDefaults defaults(file());
        EXPECT_EQ(defaults.stringForKey("isAppAlreadyLaunchedOnce"), std::nullopt);
        defaults.setBoolForKey(true, "isAppAlreadyLaunchedOnce");

        const auto reports = linesStartingWith(capture_.systemLogLines(), "Could not read the preferences file ");
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].find(c.reason), std::string::npos) << reports[0];
        EXPECT_EQ(NSUserDefaults(file()).stringForKey("isAppAlreadyLaunchedOnce"), "1");
        const auto files = filesBeside();
        ASSERT_EQ(files.size(), 2u);
        // Only the name of the kept entry is checked, not its contents: reading it back would
        // never finish for the link to /dev/zero and could hang on the FIFO.
        EXPECT_EQ(files[1].filename().string().rfind("preferences.json.damaged-", 0), 0u) << files[1];
        // symlink_status does not follow links, so a link left at the path would fail here even if
        // it led to a regular file.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file())));
    }
}

// A file of deeply nested lists (the shape of a hostile file under the size bound) is set aside
// like any damaged one, and what is written back is small: the program's own key and compact.
TEST_F(UserDefaultsTest, ADeeplyNestedFileIsKeptAsideAndTheNewFileIsSmall) {
    // Two brackets per level make 65400 bytes, and the text around them adds 11, giving 65411.
    // That stays below the 65536-byte limit, so the depth check has to refuse the file, not the
    // size check.
    const int depth = 32700;
    const std::string deep = R"({"other": )" + std::string(depth, '[') + std::string(depth, ']') + "}";
    ASSERT_LT(deep.size(), kSettingsFileLimit);
    storetest::writeBytes(file(), deep);

    NSUserDefaults defaults(file());
    EXPECT_EQ(defaults.stringForKey("isAppAlreadyLaunchedOnce"), std::nullopt);
    defaults.setBoolForKey(true, "isAppAlreadyLaunchedOnce");

    const auto reports = linesStartingWith(capture_.systemLogLines(), "Could not read the preferences file ");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("(it nests deeper than 16 levels)"), std::string::npos) << reports[0];
    // The "other" key is gone from the new file: nothing from a refused file is carried over, and
    // its content survives only in the copy set aside.
    EXPECT_EQ(storetest::readBytes(file()), R"({"isAppAlreadyLaunchedOnce":true})");
    const auto files = filesBeside();
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(storetest::readBytes(files[1]), deep);
}

TEST_F(UserDefaultsTest, NestingUpTo16LevelsIsKeptAndWrittenBackCompactly) {
    // Fifteen lists inside the outer object make exactly 16 levels, the deepest nesting still
    // accepted.
    const std::string nested = std::string(15, '[') + "1" + std::string(15, ']');
    storetest::writeBytes(file(), "{\n  \"other\": " + nested + "\n}\n");
    NSUserDefaults defaults(file());
    defaults.setBoolForKey(false, "isAppAlreadyLaunchedOnce");
    EXPECT_TRUE(capture_.systemLogLines().empty());
    // The indentation and line breaks of the input are dropped, while the nested value, which the
    // program does not use, is written back unchanged.
    EXPECT_EQ(storetest::readBytes(file()), R"({"isAppAlreadyLaunchedOnce":false,"other":)" + nested + "}");
}

TEST_F(UserDefaultsTest, AFailedWriteIsReportedAndTheValueHoldsForTheRun) {
    // The preferences folder's place is taken by a file, so nothing can be written there.
    storetest::writeBytes(dir_.path() / "blocked", "a file");
    NSUserDefaults defaults(dir_.path() / "blocked" / "preferences.json");
    defaults.setBoolForKey(true, "isAppAlreadyLaunchedOnce");
    // Only lines about writing are counted, so the check says nothing of what reading from the
    // blocked path may log.
    EXPECT_EQ(linesStartingWith(capture_.systemLogLines(), "Could not write the preferences file ").size(), 1u);
    // Nothing reached the disk, so this answer can only come from the object's memory.
    EXPECT_EQ(defaults.stringForKey("isAppAlreadyLaunchedOnce"), "1");
}

}  // namespace
}  // namespace lexivo
