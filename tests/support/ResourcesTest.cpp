// Where the program looks for its resources: the environment, the install layout beside the
// executable (wherever the prefix is), and the source tree only for executables of the build.
#include "support/Resources.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace lexivo {
namespace {

namespace fs = std::filesystem;

class ResourceDirTest : public ::testing::Test {
protected:
    // The process id keeps concurrent runs apart, and clearing the folder first removes what an
    // earlier run with the same id left. Two layouts are built: "prefix" has its resource folder,
    // "bare" has only bin.
    void SetUp() override {
        root = fs::temp_directory_path() / ("lexivo-resources-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories((root / "prefix" / "bin" / LEXIVO_RESOURCES_FROM_BINDIR).lexically_normal());
        fs::create_directories(root / "bare" / "bin");
    }
    void TearDown() override { fs::remove_all(root); }

    // Paths compare element by element, so a path that still holds ".." would differ from the same
    // folder written plainly; normalising gives the expected value one spelling.
    static fs::path installedFor(const fs::path& bin) {
        return (bin / LEXIVO_RESOURCES_FROM_BINDIR).lexically_normal();
    }

    fs::path root;
};

TEST_F(ResourceDirTest, EachExecutablePlaceFindsItsOwnFolder) {
    const fs::path build = LEXIVO_BUILD_DIR;
    const fs::path source = LEXIVO_SOURCE_RESOURCE_DIR;
    // The environment is passed in as an argument, so no case depends on the variables of the
    // process. The "bare" case expects a path that was never created: the answer names where
    // resources belong, not whether they exist. The "-elsewhere" case would fail if the build tree
    // were matched as a plain string prefix instead of by whole path components.
    struct Case {
        const char* what;
        fs::path exeDir;
        const char* environment;
        fs::path expected;
    } cases[] = {
        {"the environment wins", root / "prefix" / "bin", "/somewhere/else", "/somewhere/else"},
        {"an empty environment value is unset", root / "prefix" / "bin", "", installedFor(root / "prefix" / "bin")},
        {"installed: the prefix's share folder", root / "prefix" / "bin", nullptr,
         installedFor(root / "prefix" / "bin")},
        {"the build tree: the source resources", build / "app", nullptr, source},
        {"installed without resources: named, never the source tree", root / "bare" / "bin", nullptr,
         installedFor(root / "bare" / "bin")},
        {"a folder that only starts like the build tree is outside it", build.string() + "-elsewhere/app", nullptr,
         installedFor(build.string() + "-elsewhere/app")},
    };
    for (const auto& c : cases) EXPECT_EQ(resourceDirFor(c.exeDir, c.environment), c.expected) << c.what;
}

TEST(ResourcePathTest, RefusesNamesThatLeaveTheFolder) {
    // "sub/file.png" is refused although it stays below the folder: only a single plain name is
    // acceptable.
    for (const char* name : {"", ".", "..", "../CMakeLists.txt", "sub/file.png", "/etc/passwd"})
        EXPECT_FALSE(resourcePath(name)) << name;
}

}  // namespace
}  // namespace lexivo
