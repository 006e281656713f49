/*
 * Creates the labels, icon and badge of a house ad and places them. init makes the lasting pieces
 * once, then lays them out through boundsSizeDidChange, which size changes and a new corner
 * control go through as well. That picks the banner or the full-screen layout, and each computes
 * its frames from the current bounds. The text labels are made anew on every layout, since their
 * number can change with the width. Shrinking and wrapping both rest on lineWidth.
 */
#include "ui/ads/HouseAdView.h"

#include <cmath>
#include <sstream>

#include "ui/kit/TextClusters.h"
#include "ui/kit/TextMeasure.h"
#include "ui/widgets/AssetNames.h"

namespace lexivo {
namespace {

constexpr double kBannerHeadlineSize = 15;
constexpr double kBannerTextSize = 12;
constexpr double kScreenHeadlineSize = 28;
constexpr double kScreenTextSize = 18;
// A line that does not fit at its size is set smaller, down to these sizes, before it would
// be cut.
constexpr double kBannerHeadlineMinSize = 12;
constexpr double kBannerTextMinSize = 10;
constexpr double kScreenHeadlineMinSize = 20;
constexpr double kScreenMargin = 24;
constexpr double kScreenIconSize = 96;
// Without a measurer (a test of the view model alone) a character of the text font is taken
// to be about this share of its size wide.
constexpr double kAverageAdvance = 0.5;

// The width of the text on one line in the font: measured when the render layer is there,
// estimated otherwise.
double lineWidth(std::string_view text, const UIFont& font) {
    if (auto size = TextMeasure::size(text, font)) return size->width;
    // Ten clusters at size 12 are taken to be 10 * 12 * 0.5 = 60 wide.
    return static_cast<double>(TextClusters::clusterCount(text)) * font.pointSize() * kAverageAdvance;
}

UIColor colour(std::uint32_t rgb, double alpha = 1) {
    // Each byte becomes a share of 255: 0xFF8000 gives red 1, green 128 / 255 (about 0.5) and blue
    // 0.
    return UIColor::initWithRed(((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha);
}

}  // namespace

void HouseAdView::init(CGRect frame, HouseAdCatalogue::Ad ad, HouseAdCatalogue::Format format) {
    ad_ = std::move(ad);
    format_ = format;
    UIView::initWithFrame(frame);
    setBackgroundColor(colour(ad_.background));
    setClipsToBounds(true);
    if (!ad_.image.empty()) {
        if (auto image = UIImage::imageNamed(ad_.image)) {
            icon_ = create<UIImageView>(image);
            icon_->setContentMode(UIViewContentMode::ScaleAspectFit);
            addSubview(icon_);
        }
    }
    const bool banner = format_ == HouseAdCatalogue::Format::Banner;
    headline_ = makeLabel(ad_.headline, banner ? kBannerHeadlineSize : kScreenHeadlineSize);
    if (!banner) headline_->setTextAlignment(NSTextAlignment::Center);
    badge_ = makeLabel("Ad", 10);
    badge_->setTextAlignment(NSTextAlignment::Center);
    badge_->layer().setBorderColor(colour(ad_.foreground));
    badge_->layer().setBorderWidth(1);
    badge_->layer().setCornerRadius(3);
    built_ = true;
    boundsSizeDidChange();
}

std::shared_ptr<UILabel> HouseAdView::makeLabel(const std::string& text, double size) {
    auto label = create<UILabel>();
    label->setText(text);
    label->setFont(UIFont::fontWithName(assets::fontAvenirMedium, size));
    label->setTextColor(colour(ad_.foreground));
    addSubview(label);
    return label;
}

void HouseAdView::setCornerControl(std::shared_ptr<UIView> control) {
    if (cornerControl_) cornerControl_->removeFromSuperview();
    cornerControl_ = std::move(control);
    if (!cornerControl_) return;
    addSubview(cornerControl_);
    boundsSizeDidChange();
}

void HouseAdView::boundsSizeDidChange() {
    // Both layouts use headline_ and badge_ without a null check, so a size change reported before
    // init has made them must be ignored.
    if (!built_) return;
    for (auto& line : textLines_) line->removeFromSuperview();
    textLines_.clear();
    const CGRect b = bounds();
    if (format_ == HouseAdCatalogue::Format::Banner) layOutBanner(b.width, b.height);
    else layOutFullScreen(b.width, b.height);
    if (cornerControl_) {
        const CGRect f = cornerControl_->frame();
        // Only the position is set here; the control keeps the size it came with. A 44 wide
        // control in a 390 wide view gets x = 390 - 44 - 12 = 334.
        cornerControl_->setFrame(CGRectMake(b.width - f.width - 12, 12, f.width, f.height));
        // The layout has just added new text labels above the control, so it is raised again to
        // stay visible and tappable.
        bringSubviewToFront(cornerControl_.get());
    }
}

void HouseAdView::layOutBanner(double width, double height) {
    double left = 12;
    if (icon_) {
        icon_->setFrame(CGRectMake(8, (height - 34) / 2, 34, 34));
        left = 50;
    }
    badge_->setFrame(CGRectMake(width - 28, 4, 22, 14));
    // In a 320 wide banner with an icon the headline is 320 - 50 - 34 = 236 wide and ends at 286,
    // short of the badge at 292.
    headline_->setFrame(CGRectMake(left, height / 2 - 20, width - left - 34, 20));
    fitOnOneLine(*headline_, kBannerHeadlineSize, kBannerHeadlineMinSize);
    if (ad_.text.empty()) {
        // Without text the headline moves to the middle. Its width is unchanged, so the font size
        // just fitted still holds.
        headline_->setFrame(CGRectMake(left, (height - 20) / 2, width - left - 34, 20));
        return;
    }
    auto text = makeLabel(ad_.text, kBannerTextSize);
    text->setFrame(CGRectMake(left, height / 2 + 1, width - left - 12, 17));
    fitOnOneLine(*text, kBannerTextSize, kBannerTextMinSize, assets::fontAvenirBook);
    textLines_.push_back(text);
}

void HouseAdView::fitOnOneLine(UILabel& label, double size, double minSize, const char* fontName) {
    UIFont font = UIFont::fontWithName(fontName, size);
    // The label's frame must be set before this call, as its width is the room to fit. From 15 the
    // size falls by 0.5 at a time to 12 at the lowest; text still too wide there keeps that
    // smallest size.
    const double room = label.frame().width;
    while (font.pointSize() > minSize && lineWidth(label.text(), font) > room)
        font = font.fontWithSize(std::max(minSize, font.pointSize() - 0.5));
    label.setFont(font);
}

void HouseAdView::layOutFullScreen(double width, double height) {
    constexpr double kIconGap = 28, kHeadlineHeight = 40, kHeadlineGap = 12, kLineHeight = 26;
    // Never negative, even in a view narrower than its two margins. The local name hides the
    // function lineWidth, which is why the lambda below calls it with its namespace.
    const double lineWidth = std::max(0.0, width - 2 * kScreenMargin);
    const UIFont textFont = UIFont::fontWithName(assets::fontAvenirBook, kScreenTextSize);
    const auto lines =
        wrap(ad_.text, [&](std::string_view line) { return ::lexivo::lineWidth(line, textFont) <= lineWidth; });
    // The icon, headline and text stand as one block a little above the middle.
    const double block = (icon_ ? kScreenIconSize + kIconGap : 0) + kHeadlineHeight + kHeadlineGap +
                         kLineHeight * static_cast<double>(lines.size());
    // With an icon and two lines the block is 96 + 28 + 40 + 12 + 52 = 228 high. A height of 800
    // puts it at 572 * 0.42, about 240; a height of 300 would give about 30, so 56 is used.
    double y = std::max(56.0, (height - block) * 0.42);
    if (icon_) {
        icon_->setFrame(CGRectMake((width - kScreenIconSize) / 2, y, kScreenIconSize, kScreenIconSize));
        y += kScreenIconSize + kIconGap;
    }
    badge_->setFrame(CGRectMake(16, 16, 22, 14));
    headline_->setFrame(CGRectMake(kScreenMargin, y, lineWidth, kHeadlineHeight));
    fitOnOneLine(*headline_, kScreenHeadlineSize, kScreenHeadlineMinSize);
    y += kHeadlineHeight + kHeadlineGap;
    for (const auto& line : lines) {
        auto label = makeLabel(line, kScreenTextSize);
        // This must be the font the lines were wrapped with, or they could come out wider than the
        // label.
        label->setFont(textFont);
        label->setTextAlignment(NSTextAlignment::Center);
        label->setFrame(CGRectMake(kScreenMargin, y, lineWidth, kLineHeight));
        textLines_.push_back(label);
        y += kLineHeight;
    }
}

std::vector<std::string> HouseAdView::wrap(const std::string& text, const std::function<bool(std::string_view)>& fits) {
    std::vector<std::string> lines;
    std::istringstream words(text);
    std::string word, line;
    // Reading by words drops line breaks and repeated spaces, and blank text yields no lines at
    // all.
    while (words >> word) {
        // An empty line takes its word unasked, so an overlong word is still placed and no empty
        // line is stored. If ten characters fit, "match words fast" becomes "match" and "words
        // fast".
        if (!line.empty() && !fits(line + ' ' + word)) {
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty()) line += ' ';
        line += word;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace lexivo
