/*
 * Checks that an inventory of house ads becomes units and ads, or is refused with a reason. Texts
 * are parsed directly for exact fields and complaints, the shipped inventory comes through the
 * catalogue's own load, and a FIFO stands in for an inventory file. An empty problem marks a
 * catalogue that was read, so tests that go on to use its units assert that first. A unit that is
 * absent comes back as null.
 */
#include "ui/ads/HouseAdCatalogue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace lexivo {
namespace {

TEST(HouseAdCatalogue, ReadsUnitsAndAds) {
    auto catalogue = HouseAdCatalogue::parse(R"({"adUnits": {
        "b": {"format": "banner", "ads": [
            {"headline": "One", "background": "#83D39D", "foreground": "#ffffff"},
            {"headline": "Two", "text": "more", "image": "two.png",
             "background": "#000000", "foreground": "#FFE497", "opens": "review"}]},
        "f": {"format": "interstitial", "ads": [
            {"headline": "Full", "background": "#010203", "foreground": "#040506"}]}}})");
    ASSERT_EQ(catalogue.problem(), "");
    const auto* banner = catalogue.unit("b");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->format, HouseAdCatalogue::Format::Banner);
    ASSERT_EQ(banner->ads.size(), 2u);
    // Colours become one number, 0xRRGGBB, whatever the case of the hex digits: "#83D39D" gives
    // 0x83D39D, and "#ffffff" below gives 0xFFFFFF.
    EXPECT_EQ(banner->ads[0].background, 0x83D39Du);
    EXPECT_EQ(banner->ads[0].foreground, 0xFFFFFFu);
    EXPECT_EQ(banner->ads[1].text, "more");
    EXPECT_EQ(banner->ads[1].image, "two.png");
    // An ad without "opens" is valid and simply has no destination.
    EXPECT_EQ(banner->ads[0].opens, std::nullopt);
    EXPECT_EQ(banner->ads[1].opens, AdDestination::Review);
    EXPECT_EQ(catalogue.unit("f")->format, HouseAdCatalogue::Format::Interstitial);
    // Unit names are matched with their case, so "F" does not find "f".
    EXPECT_EQ(catalogue.unit("F"), nullptr);
}

// Each case has one defect, and the complaint is looked for as part of the message, which may say
// more around it. Positions in messages count from 1: the first ad is "ad 1".
TEST(HouseAdCatalogue, DamagedInventoryIsEmptyAndSaysWhy) {
    const struct {
        const char* json;
        const char* complaint;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"units": {}})", "expected an object with \"adUnits\""},
        {R"({"adUnits": {"b": {"format": "video", "ads": []}}})", "unknown format \"video\""},
        {R"({"adUnits": {"b": {"format": "banner", "ads": []}}})", "non-empty \"ads\""},
        {R"({"adUnits": {"b": {"format": "banner", "ads": [{"background": "#000000", "foreground": "#000000"}]}}})",
         "ad unit \"b\" ad 1 lacks \"headline\""},
        {R"({"adUnits": {"b": {"format": "banner", "ads": [{"headline": "x", "background": "green", "foreground": "#000000"}]}}})",
         "\"background\" must look like #RRGGBB"},
        {R"({"adUnits": {"b": {"format": "banner", "ads": [{"headline": "x", "background": "#000000", "foreground": "#000000", "opens": "Match"}]}}})",
         "\"opens\" names no screen"},
    };
    for (const auto& c : cases) {
        auto catalogue = HouseAdCatalogue::parse(c.json);
        EXPECT_NE(catalogue.problem().find(c.complaint), std::string::npos) << catalogue.problem();
        // One bad ad takes its whole unit away; no half-read unit is served.
        EXPECT_EQ(catalogue.unit("b"), nullptr) << c.json;
    }
}

TEST(HouseAdCatalogue, ShippedInventoryServesTheDefaultUnits) {
    auto catalogue = HouseAdCatalogue::load();
    ASSERT_EQ(catalogue.problem(), "");
    ASSERT_NE(catalogue.unit("lexivo-house/banner"), nullptr);
    ASSERT_NE(catalogue.unit("lexivo-house/interstitial"), nullptr);
    EXPECT_EQ(catalogue.unit("lexivo-house/interstitial")->format, HouseAdCatalogue::Format::Interstitial);
    // Every shipped ad names a feature, and each opens it.
    for (const char* unit : {"lexivo-house/banner", "lexivo-house/interstitial"})
        for (const auto& ad : catalogue.unit(unit)->ads) EXPECT_TRUE(ad.opens) << ad.headline;
}

// Names must match exactly: a capital ("Match") or a trailing space ("match ") gives no
// destination, and so does an empty name.
TEST(HouseAdCatalogue, EveryDestinationHasOneName) {
    const struct {
        const char* name;
        std::optional<AdDestination> destination;
    } cases[] = {{"flashcards", AdDestination::FlashCards},
                 {"test", AdDestination::Test},
                 {"learn", AdDestination::Learn},
                 {"match", AdDestination::Match},
                 {"review", AdDestination::Review},
                 {"search", AdDestination::Search},
                 {"", std::nullopt},
                 {"Match", std::nullopt},
                 {"match ", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(adDestinationNamed(c.name), c.destination) << c.name;
}

// The inventory is read without waiting: a FIFO in its place is refused at once.
TEST(HouseAdCatalogue, AFifoInPlaceOfTheInventoryIsRefusedAtOnce) {
    const auto fifo = std::filesystem::temp_directory_path() / ("lexivo-ads-fifo-" + std::to_string(::getpid()));
    // mkfifo fails when the path already exists, so a leftover from an interrupted run has to go
    // first.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // Nothing opens this FIFO for writing, so a reader that waited for a writer would stall here
    // instead of answering with the reason checked below.
    const auto catalogue = HouseAdCatalogue::fromFile(fifo);
    // Removed before the check, so the FIFO does not stay behind when the check fails.
    std::filesystem::remove(fifo);
    EXPECT_NE(catalogue.problem().find("is not a regular file"), std::string::npos) << catalogue.problem();
}

}  // namespace
}  // namespace lexivo
