#include "ads/HouseAdCatalogue.h"

#include <gtest/gtest.h>

namespace lexivo {
namespace {

TEST(HouseAdCatalogue, ReadsUnitsAndAds) {
    auto catalogue = HouseAdCatalogue::parse(R"({"adUnits": {
        "b": {"format": "banner", "ads": [
            {"headline": "One", "background": "#83D39D", "foreground": "#ffffff"},
            {"headline": "Two", "text": "more", "image": "two.png",
             "background": "#000000", "foreground": "#FFE497"}]},
        "f": {"format": "interstitial", "ads": [
            {"headline": "Full", "background": "#010203", "foreground": "#040506"}]}}})");
    ASSERT_EQ(catalogue.problem(), "");
    const auto* banner = catalogue.unit("b");
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->format, HouseAdCatalogue::Format::Banner);
    ASSERT_EQ(banner->ads.size(), 2u);
    EXPECT_EQ(banner->ads[0].background, 0x83D39Du);
    EXPECT_EQ(banner->ads[0].foreground, 0xFFFFFFu);
    EXPECT_EQ(banner->ads[1].text, "more");
    EXPECT_EQ(banner->ads[1].image, "two.png");
    EXPECT_EQ(catalogue.unit("f")->format, HouseAdCatalogue::Format::Interstitial);
    EXPECT_EQ(catalogue.unit("F"), nullptr);
}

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
    };
    for (const auto& c : cases) {
        auto catalogue = HouseAdCatalogue::parse(c.json);
        EXPECT_NE(catalogue.problem().find(c.complaint), std::string::npos) << catalogue.problem();
        EXPECT_EQ(catalogue.unit("b"), nullptr) << c.json;
    }
}

TEST(HouseAdCatalogue, ShippedInventoryServesTheDefaultUnits) {
    auto catalogue = HouseAdCatalogue::load();
    ASSERT_EQ(catalogue.problem(), "");
    ASSERT_NE(catalogue.unit("lexivo-house/banner"), nullptr);
    ASSERT_NE(catalogue.unit("lexivo-house/interstitial"), nullptr);
    EXPECT_EQ(catalogue.unit("lexivo-house/interstitial")->format, HouseAdCatalogue::Format::Interstitial);
}

}  // namespace
}  // namespace lexivo
