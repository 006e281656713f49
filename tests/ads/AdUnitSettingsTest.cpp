/*
 * Checks how the ad unit identifiers are settled from three sources: environment variables, a file
 * in the config folder and a file of defaults in the resource folder. The fixture points the
 * process at its own folders under the temp directory and clears both identifier variables, so a
 * test starts with the defaults alone in place. Each test then adds, damages or removes a source,
 * loads the settings and compares both identifiers. The environment belongs to the whole process,
 * so saved copies put it back when the fixture is destroyed.
 */
#include "support/BoundedFile.h"
#include "ui/ads/AdUnitSettings.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

namespace lexivo {
namespace {

namespace fs = std::filesystem;

// Keeps one environment variable as it was before the test.
class SavedVariable {
public:
    // The value is copied because a later setenv may invalidate the pointer getenv returned. The
    // name is kept as a bare pointer, so it must outlive this object.
    explicit SavedVariable(const char* name) : name_(name) {
        if (const char* value = std::getenv(name)) value_ = value;
    }
    ~SavedVariable() {
        if (value_) ::setenv(name_, value_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    // Empty when the variable was not set at all, which differs from set to "": the destructor
    // unsets it in the first case and sets it to "" in the second.
    std::optional<std::string> value_;
};

// A resource folder with the deployment defaults and a config folder, both in a temp dir.
class AdUnitSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's
        // folders.
        root_ = fs::temp_directory_path() / ("lexivo-ad-settings-" + std::to_string(::getpid()));
        fs::create_directories(resources());
        fs::create_directories(config());
        ::setenv("LEXIVO_RESOURCE_DIR", resources().c_str(), 1);
        ::unsetenv(AdUnitSettings::kBannerVariable);
        ::unsetenv(AdUnitSettings::kInterstitialVariable);
        write(resources(), R"({"bannerAdUnit": "default-banner", "interstitialAdUnit": "default-full"})");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path resources() const { return root_ / "resources"; }
    fs::path config() const { return root_ / "config"; }
    static void write(const fs::path& dir, const std::string& content) {
        // The stream is a temporary, closed at the end of this statement, so the content is on
        // file before a test calls load. An existing file is replaced, not appended to.
        std::ofstream(dir / AdUnitSettings::kFileName) << content;
    }

private:
    // Constructed before SetUp runs and destroyed after TearDown, so these three hold the values
    // from before the fixture changed them.
    SavedVariable resourceDir_{"LEXIVO_RESOURCE_DIR"};
    SavedVariable banner_{AdUnitSettings::kBannerVariable};
    SavedVariable interstitial_{AdUnitSettings::kInterstitialVariable};
    fs::path root_;
};

TEST_F(AdUnitSettingsTest, DeploymentDefaultsApplyWhenNothingElseIsSet) {
    auto settings = AdUnitSettings::load(config());
    EXPECT_EQ(settings.bannerAdUnitID(), "default-banner");
    EXPECT_EQ(settings.interstitialAdUnitID(), "default-full");
}

TEST_F(AdUnitSettingsTest, EnvironmentBeatsConfigFileWhichBeatsDefaultsKeyByKey) {
    write(config(), R"({"bannerAdUnit": "user-banner", "interstitialAdUnit": "user-full"})");
    ::setenv(AdUnitSettings::kInterstitialVariable, "env-full", 1);
    auto settings = AdUnitSettings::load(config());
    EXPECT_EQ(settings.bannerAdUnitID(), "user-banner");
    EXPECT_EQ(settings.interstitialAdUnitID(), "env-full");

    // The file now lacks the banner key, so the banner falls through to the defaults while the
    // other key still comes from this file.
    write(config(), R"({"interstitialAdUnit": "user-full"})");
    ::unsetenv(AdUnitSettings::kInterstitialVariable);
    ::setenv(AdUnitSettings::kBannerVariable, "", 1);  // empty counts as unset
    settings = AdUnitSettings::load(config());
    EXPECT_EQ(settings.bannerAdUnitID(), "default-banner");
    EXPECT_EQ(settings.interstitialAdUnitID(), "user-full");
}

TEST_F(AdUnitSettingsTest, DamagedFilesAreReportedAndSkipped) {
    // The inner lambda holds its own copy of the text, since the parameter is gone by the time the
    // case is placed.
    auto content = [](std::string text) { return [text](const fs::path& file) { std::ofstream(file) << text; }; };
    const struct {
        std::function<void(const fs::path&)> place;
        const char* complaint;
    } cases[] = {
        {content("{\"bannerAdUnit\": "), "not valid JSON"},
        {content("[\"user-banner\"]"), "expected a JSON object"},
        {content(R"({"bannerAdUnit": 42})"), "\"bannerAdUnit\" must be text"},
        // Not a settings file at all: read with a bound, never with an exception.
        {[](const fs::path& file) { fs::create_directory(file); }, "the file is a folder"},
        {[](const fs::path& file) { fs::create_symlink("/dev/zero", file); }, "the file is not a regular file"},
        {[](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "the file is not a regular file"},
        {content(R"({"bannerAdUnit": ")" + std::string(kSettingsFileLimit, 'b') + "\"}"),
         "the file is larger than 65536 bytes"},
    };
    const auto file = config() / AdUnitSettings::kFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.complaint);
        // The previous case may have left a folder, link or FIFO here, which would get in the way
        // of the next one. A link is removed itself, not its target.
        fs::remove_all(file);
        c.place(file);
        ::testing::internal::CaptureStderr();
        auto settings = AdUnitSettings::load(config());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(settings.bannerAdUnitID(), "default-banner");
        EXPECT_EQ(settings.interstitialAdUnitID(), "default-full");
        EXPECT_NE(err.find(c.complaint), std::string::npos) << err;
        EXPECT_NE(err.find(file.string()), std::string::npos) << err;
    }
}

TEST_F(AdUnitSettingsTest, IdentifierFoundNowhereStaysEmpty) {
    fs::remove(resources() / AdUnitSettings::kFileName);
    auto settings = AdUnitSettings::load(std::nullopt);
    EXPECT_EQ(settings.bannerAdUnitID(), "");
    EXPECT_EQ(settings.interstitialAdUnitID(), "");
}

}  // namespace
}  // namespace lexivo
