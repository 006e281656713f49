// Every house ad of the shipped inventory, as a banner and as a full screen, laid out on every
// device preset with its text measured as the renderer draws it: no text may be cut.
#include <gtest/gtest.h>

#include <map>

#include <sstream>
#include <string>
#include <vector>

#include "app/InterfaceDescription.h"
#include "ui/ads/HouseAdCatalogue.h"
#include "ui/ads/HouseAdView.h"
#include "ui/kit/TextMeasure.h"
#include "ui/kit/UIImage.h"
#include "ui/platform/ScreenOptions.h"
#include "ui/render/ImageCache.h"
#include "ui/render/TextMeasurer.h"

namespace lexivo {
namespace {

class HouseAdLayout : public ::testing::Test {
protected:
    void SetUp() override {
        render::ImageCache::installSizeProvider();
        render::TextMeasurer::install();
    }
    void TearDown() override {
        TextMeasure::setMeasurer({});
        UIImage::setSizeProvider({});
    }
};

bool inside(CGRect inner, CGRect outer) {
    constexpr double kSlack = 0.01;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.width <= outer.x + outer.width + kSlack &&
           inner.y + inner.height <= outer.y + outer.height + kSlack;
}

bool overlap(CGRect a, CGRect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// What is wrong with the ad's text as laid out: a label whose text needs more room than its
// frame (the renderer would end it with "…"), a label outside the ad, or two that overlap.
std::vector<std::string> faults(const HouseAdView& view) {
    std::vector<std::string> found;
    std::vector<const UILabel*> labels;
    for (const auto& subview : view.subviews())
        if (const auto* label = dynamic_cast<const UILabel*>(subview.get())) labels.push_back(label);
    for (const UILabel* label : labels) {
        const CGRect frame = label->frame();
        const CGSize needs = *TextMeasure::size(label->text(), label->font());
        std::ostringstream where;
        where << '"' << label->text() << "\" at " << label->font().pointSize() << " pt";
        if (needs.width > frame.width + 0.01 || needs.height > frame.height + 0.01)
            found.push_back(where.str() + " needs " + std::to_string(needs.width) + " x " +
                            std::to_string(needs.height) + " in a box of " + std::to_string(frame.width) + " x " +
                            std::to_string(frame.height));
        if (!inside(frame, view.bounds())) found.push_back(where.str() + " lies outside the ad");
        for (const UILabel* other : labels)
            if (other < label && overlap(frame, other->frame()))
                found.push_back(where.str() + " overlaps \"" + other->text() + "\"");
        if (view.iconView() && overlap(frame, view.iconView()->frame()))
            found.push_back(where.str() + " overlaps the icon");
    }
    return found;
}

TEST_F(HouseAdLayout, EveryAdFitsOnEveryDevice) {
    const auto catalogue = HouseAdCatalogue::load();
    ASSERT_EQ(catalogue.problem(), "");
    const auto description = InterfaceDescription::load();
    const auto* banner = description.outlet("bannerView");
    ASSERT_NE(banner, nullptr);
    for (const char* unitName : {"lexivo-house/banner", "lexivo-house/interstitial"}) {
        const auto* unit = catalogue.unit(unitName);
        ASSERT_NE(unit, nullptr) << unitName;
        for (const auto& device : platform::deviceTable()) {
            CGRect frame = CGRectMake(0, 0, device.width, device.height);
            if (unit->format == HouseAdCatalogue::Format::Banner) {
                const auto f = banner->frameIn(device.width, device.height);
                frame = CGRectMake(0, 0, f.width, f.height);
            }
            for (const auto& ad : unit->ads) {
                SCOPED_TRACE(std::string(device.name) + ": " + ad.headline);
                const auto view = create<HouseAdView>(frame, ad, unit->format);
                EXPECT_NE(view->iconView(), nullptr) << "the ad's image " << ad.image;
                EXPECT_EQ(faults(*view), std::vector<std::string>{});
            }
        }
    }
}

// An ad invites the learner to something the program has: each names the search or one of
// the study screens by the name the menu gives it, and a tap on it opens that.
TEST(HouseAds, EveryAdNamesSomethingTheProgramDoesAndOpensIt) {
    const auto catalogue = HouseAdCatalogue::load();
    ASSERT_EQ(catalogue.problem(), "");
    const std::map<AdDestination, const char*> names = {
        {AdDestination::Search, "search"}, {AdDestination::FlashCards, "FlashCards"},
        {AdDestination::Test, "Test"},     {AdDestination::Learn, "Learn"},
        {AdDestination::Match, "Match"},   {AdDestination::Review, "Review"}};
    for (const char* unitName : {"lexivo-house/banner", "lexivo-house/interstitial"}) {
        const auto* unit = catalogue.unit(unitName);
        ASSERT_NE(unit, nullptr) << unitName;
        for (const auto& ad : unit->ads) {
            ASSERT_TRUE(ad.opens) << ad.headline;
            const std::string words = ad.headline + " " + ad.text;
            EXPECT_NE(words.find(names.at(*ad.opens)), std::string::npos) << ad.headline;
        }
    }
}

// The check itself: a banner headline longer than any banner is set smaller only so far, and
// is then reported as cut.
TEST_F(HouseAdLayout, AHeadlineTooLongForTheBannerIsFound) {
    HouseAdCatalogue::Ad ad{"A headline far too long to stand on one banner line at any size", "", "", 0xFFFFFF, 0};
    const auto view = create<HouseAdView>(CGRectMake(0, 0, 320, 50), ad, HouseAdCatalogue::Format::Banner);
    EXPECT_EQ(faults(*view).size(), 1u);
}

}  // namespace
}  // namespace lexivo
