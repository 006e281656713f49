#include "ui/main/ViewController.h"

#include "ui/kit/UIWindow.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <exception>

#include "ui/ads/AdRequest.h"
#include "ui/ads/AdService.h"
#include "ui/ads/AdUnitSettings.h"
#include "storage/DataPaths.h"
#include "storage/DataSaverC.h"
#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "support/Diagnostics.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/TextClusters.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UITapGestureRecognizer.h"
#include "ui/panels/Learn.h"
#include "ui/panels/Match.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Review.h"
#include "ui/panels/Settings.h"
#include "ui/panels/StarredWords.h"
#include "ui/panels/Test.h"
#include "ui/panels/Verbs.h"
#include "ui/panels/flash.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/ButtonR.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/MyTableViewCell.h"
#include "ui/widgets/ScreenMetrics.h"
#include "ui/wordtable/SharedWordTable.h"
#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordSearch.h"

namespace lexivo {
namespace {

constexpr double kMenuButtonSize = 120;
constexpr double kSettingsButtonSize = 36;
constexpr double kTabletWidth = 700;
constexpr double kTallScreenHeight = 700;
// Table cells shrink words longer than this many characters on phones.
constexpr std::size_t kLongWord = 17;

struct MenuEntry {
    const char* title;
    const UIColor& (*background)();
};
// By tag: what each menu button is called and its colour.
const MenuEntry kMenu[] = {
    {"FlashCards", &ColorS::tone8},
    {"Test", &ColorS::tone9},
    {"Learn", &ColorS::tone9},
    {"Match", &ColorS::tone8},
};

// The text after replacing `range` (in UTF-16 units, as the field counts) with `replacement`.
std::string replacedText(std::string_view text, NSRange range, std::string_view replacement) {
    auto utf16 = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    const auto length = static_cast<std::size_t>(utf16.length());
    const auto start = static_cast<int32_t>(std::min(range.location, length));
    const auto count = static_cast<int32_t>(std::min(range.length, length - static_cast<std::size_t>(start)));
    utf16.replace(
        start, count,
        icu::UnicodeString::fromUTF8(icu::StringPiece(replacement.data(), static_cast<int32_t>(replacement.size()))));
    std::string result;
    utf16.toUTF8String(result);
    return result;
}

}  // namespace

void ViewController::loadView() {
    if (!interfaceView_) {
        UIViewController::loadView();
        return;
    }
    setView(std::move(interfaceView_));
}

void ViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    const CGRect frame = view()->frame();
    const double W = frame.width;
    const double H = frame.height;
    // Halves are truncated to whole points before the offsets are added.
    const long W2 = static_cast<long>(W / 2);
    const long H2 = static_cast<long>(H / 2);

    if (H > kTallScreenHeight) tallScreenExtra = 10;
    diag::console("height: " + diag::formatDouble(H));
    if (H == 896) notchOffset = -20;
    if (H == 812) notchOffset = -20;
    // In a window the banner and the full-screen ad are set up once the first frame is shown.
    std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    FirstFrame::afterwards([self] {
        if (auto controller = self.lock()) controller->setUpAds();
    });
    if (auto done = doneButton.lock()) done->setTag(kDoneButtonTag);
    checkFirstLaunch();
    speechSettings() = SpeechSettings::fromDefaults(NSUserDefaults::standardUserDefaults());
    if (auto done = doneButton.lock()) done->setHidden(true);
    buildMenuButtons(W2, H2);
    mainViewWidth = W;
    createSharedWordTable(W, H);
    DataSaverC::ensureBestTimeRecord();
    styleDoneButton(W);
    fillWordLists();
    buildSearchField(W2, H2);
    SearchResult1 = buildResultLabel(CGRectMake(W2 - 140, H2 + 195, 140, 50));
    SearchResult2 = buildResultLabel(CGRectMake(W2 - 10, H2 + 195, 140, 50));
    view()->addGestureRecognizer(create<UITapGestureRecognizer>(this, &ViewController::dismissKeyboard));
    // Added after the specified views, so that they keep their places in the tree.
    watchSaving();
    buildProgressCard(W, H, H2);
    buildSettingsButton(W, W2, H2);
    buildMainKeys();
}

// The recorder says from its own thread when writing fails or works again; the screen hears it
// on the main thread.
void ViewController::watchSaving() {
    auto* recorder = ProgressRecorder::current();
    if (!recorder) return;
    const std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    recorder->setSavingObserver([self] {
        RunLoop::main().post([self] {
            if (auto controller = self.lock()) controller->savingStateChanged();
        });
    });
    recorder->setProgressObserver([self] {
        RunLoop::main().post([self] {
            if (auto controller = self.lock()) controller->progressChanged();
        });
    });
}

// Progress changed by other means than the screen's own writes (a sync pass, a journal taken in,
// a damaged file set aside): everything that shows it reads it again.
void ViewController::progressChanged() {
    if (progressCard) progressCard->refresh();
    wordTableStarredWords() = readStarredWords();
    if (sharedWordTable()->superview()) sharedWordTable()->reloadData();
    for (const auto& subview : view()->subviews()) {
        if (auto review = std::dynamic_pointer_cast<Review>(subview)) review->progressChanged();
        if (auto cards = std::dynamic_pointer_cast<flash>(subview)) cards->starsChanged();
        for (const auto& inner : subview->subviews())  // a review opened from the word group panel
            if (auto review = std::dynamic_pointer_cast<Review>(inner)) review->progressChanged();
    }
}

void ViewController::savingStateChanged() {
    if (progressCard) progressCard->refresh();
    for (const auto& subview : view()->subviews())
        if (auto review = std::dynamic_pointer_cast<Review>(subview)) review->showSavingState();
}

// Right of the menu squares, level with the progress card's top: the strip beside the squares,
// the search field and the card holds no other view on any screen (the banner is below it).
void ViewController::buildSettingsButton(double W, long W2, long H2) {
    const double stripLeft = std::max(static_cast<double>(W2) + 130, W / 2 + 130);
    const double side = std::min(kSettingsButtonSize, W - stripLeft - 2);
    const double top = progressCard ? progressCard->frame().y : static_cast<double>(H2) - 130;
    settingsButton = create<UIButton>(CGRectMake(stripLeft + (W - stripLeft - side) / 2, top, side, side));
    settingsButton->setTitle("\u2699", UIControlStateNormal);
    settingsButton->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    settingsButton->titleLabel()->setFont(UIFont::fontWithName("DejaVu Sans", side * 0.75));
    settingsButton->addTarget(this, &ViewController::settingsOpen, UIControlEventTouchUpInside);
    view()->addSubview(settingsButton);
}

void ViewController::settingsOpen() { openPanel<Settings>(); }

// In the band above the menu squares, clear of the status bar (and the notch).
void ViewController::buildProgressCard(double W, double H, long H2) {
    const double top = H > kTallScreenHeight ? 44 : 16;
    const double menuTop = static_cast<double>(H2) - 130;
    const double height = std::min(150.0, menuTop - top - 12);
    progressCard = create<ProgressCard>(CGRectMake(W / 2 - 130, top + (menuTop - top - 12 - height) / 2, 260, height));
    progressCard->reviewButton()->addTarget(this, &ViewController::reviewOpen, UIControlEventTouchUpInside);
    view()->addSubview(progressCard);
}

void ViewController::viewDidAppear() {
    UIViewController::viewDidAppear();
    if (auto* w = view()->window(); w && mainKeys) w->setDefaultKeyView(mainKeys);
}

void ViewController::buildMainKeys() {
    mainKeys = create<MainScreenKeys>(CGRectMake(0, 0, 0, 0));
    const std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    const char letters[] = {'f', 't', 'l', 'm'};
    for (std::size_t i = 0; i < MButtonA.size() && i < 4; ++i) {
        std::weak_ptr<UIButton> button = MButtonA[i];
        mainKeys->setAction(letters[i], [self, button] {
            auto controller = self.lock();
            if (auto b = button.lock(); controller && b) controller->touchBWithSender(*b);
        });
    }
    mainKeys->setAction('r', [self] {
        if (auto controller = self.lock()) controller->reviewOpen();
    });
    mainKeys->setAction('v', [self] {
        if (auto controller = self.lock()) controller->verbsOpen();
    });
    mainKeys->setAction(',', [self] {
        if (auto controller = self.lock()) controller->settingsOpen();
    });
    mainKeys->setAction('/', [self] {
        if (auto controller = self.lock()) controller->SearchField->becomeFirstResponder();
    });
    view()->addSubview(mainKeys);
}

void ViewController::reviewOpen() {
    const std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    openPanel<Review>()->setVerbsAction([self] {
        if (auto controller = self.lock()) controller->verbsOpen();
    });
}

void ViewController::verbsOpen() { openPanel<Verbs>(); }

void ViewController::setUpAds() {
    const auto settings = AdUnitSettings::load(DataPaths::resolve().preferencesFile.parent_path());
    if (auto banner = bannerView.lock()) {
        banner->setAdUnitID(settings.bannerAdUnitID());
        banner->setRootViewController(this);
        banner->loadRequest(AdRequest::request());
    }
    // The completion keeps the controller alive until the answer comes.
    auto self = sharedThis<ViewController>();
    AdService::sharedInstance().loadInterstitial(
        settings.interstitialAdUnitID(), AdRequest::request(),
        [self](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
            if (self) self->interstitialDidLoad(std::move(ad), error);
        });
}

void ViewController::interstitialDidLoad(std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error) {
    if (error) {
        diag::console("Failed to load interstitial ad with error: " + error->localizedDescription());
        return;
    }
    interstitial = std::move(ad);
}

void ViewController::buildMenuButtons(long W2, long H2) {
    for (long i = 0; i < 4; ++i) {
        const double x = (i == 0 || i == 2) ? W2 - 130 : W2 + 10;
        const double y = (i == 0 || i == 1) ? H2 - 130 : H2 + 10;
        auto button = create<ButtonR>(CGRectMake(x, y, kMenuButtonSize, kMenuButtonSize));
        button->setBackgroundColor(kMenu[i].background());
        button->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        button->setTitle(kMenu[i].title, UIControlStateNormal);
        button->titleLabel()->setFont(UIFont::fontWithName(assets::fontAvenirMedium, 18));
        button->addTarget(this, &ViewController::touchBWithSender, UIControlEventTouchUpInside);
        button->setTag(i);
        MButtonA.push_back(button);
        view()->addSubview(button);
    }
}

void ViewController::createSharedWordTable(double W, double H) {
    auto table = create<UITableView>(CGRectMake(0, 50, W, H - 115));
    sharedWordTable() = table;
    table->registerClass<UITableViewCell>("MyCell");
    table->setDataSource(this);
    table->setDelegate(this);
    table->setBackgroundColor(UIColor::whiteColor());
}

void ViewController::styleDoneButton(double W) {
    auto done = doneButton.lock();
    if (W < kTabletWidth) {
        if (done) {
            done->setBackgroundImage(imageBack, UIControlStateNormal);
            done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
        }
        return;
    }
    if (done) {
        done->setBackgroundImage(imageBackiPad, UIControlStateNormal);
        done->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    }
    ipadbool = true;
}

void ViewController::fillWordLists() {
    auto& english = listedEnglish();
    auto& spanish = listedSpanish();
    english.clear();
    spanish.clear();
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g) {
        for (auto word : WordCatalogue::englishGroups()[g]) english.emplace_back(word);
        for (auto word : WordCatalogue::spanishGroups()[g]) spanish.emplace_back(word);
    }
}

void ViewController::buildSearchField(long W2, long H2) {
    SearchField = create<UITextField>(CGRectMake(W2 - 130, H2 + 140, 260, 50));
    SearchField->layer().setCornerRadius(25);
    SearchField->layer().setBorderColor(searchFieldTint().CGColor());
    SearchField->layer().setBorderWidth(1.5);
    SearchField->setText(kInitialSearchText);
    SearchField->setTextColor(searchFieldTint());
    SearchField->setDelegate(this);

    auto magnifierHolder = create<UIView>(CGRectMake(0, 0, 38, 30));
    auto magnifier = create<UIImageView>(UIImage::imageNamed(assets::imageSearch));
    magnifier->setContentMode(UIViewContentMode::ScaleAspectFit);
    magnifier->setFrame(CGRectMake(5, 0, 30, 30));
    magnifier->setCenter(CGPointMake(magnifier->center().x, magnifierHolder->frame().height / 2));
    magnifierHolder->addSubview(magnifier);
    SearchField->setLeftView(magnifierHolder);
    SearchField->setLeftViewMode(UITextFieldViewMode::Always);

    view()->addSubview(SearchField);
}

std::shared_ptr<UILabel> ViewController::buildResultLabel(CGRect frame) {
    auto label = create<UILabel>(frame);
    label->layer().setCornerRadius(25);
    label->layer().setBorderColor(UIColor::blackColor().CGColor());
    label->setTextColor(UIColor::grayColor());
    label->setTextAlignment(NSTextAlignment::Center);
    view()->addSubview(label);
    return label;
}

bool ViewController::checkFirstLaunch() {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    if (defaults.stringForKey(kLaunchedKey)) {
        diag::systemLog("nem első");
        return true;
    }
    diag::systemLog("első");
    defaults.setBoolForKey(true, kLaunchedKey);
    return false;
}

void ViewController::touchBWithSender(UIButton& sender) {
    switch (sender.tag()) {
        case 0: openPanelWithAdChance<flash>(); break;
        case 1: openPanel<Test>(); break;
        case 2: openPanelWithAdChance<Learn>(); break;
        case 3: openPanel<Match>(); break;
        default: break;
    }
}

void ViewController::flashCardOpen() { openPanelWithAdChance<flash>(); }
void ViewController::TestOpen() { openPanel<Test>(); }
void ViewController::LearnOpen() { openPanelWithAdChance<Learn>(); }
void ViewController::matchOpen() { openPanel<Match>(); }

template <class Panel>
std::shared_ptr<Panel> ViewController::openPanel() {
    const CGRect frame = view()->frame();
    auto panel = create<Panel>(CGRectMake(0, 0, frame.width, frame.height));
    // What the panel studied shows on the progress card once it is gone.
    std::weak_ptr<ProgressCard> card = progressCard;
    panel->setLeaveAction([card] {
        if (auto c = card.lock()) c->refresh();
    });
    view()->addSubview(panel);
    return panel;
}

template <class Panel>
void ViewController::openPanelWithAdChance() {
    openPanel<Panel>();
    // Both numbers are always drawn, whatever the first one says.
    const std::uint32_t r1 = randomUInt32();
    const std::uint32_t r2 = randomUInt32();
    if (!adChanceComesUp(r1, r2)) return;
    if (interstitial) interstitial->presentFromRootViewController(*this);
    else diag::console("Ad wasn't ready");
}

void ViewController::flashexit(UIResponder&) {
    // A copy: removing views changes the list being walked.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews)
        if (subview->tag() == kPanelTag) subview->removeFromSuperview();
    if (auto done = doneButton.lock()) done->setHidden(true);
}

void ViewController::dismissKeyboard() { SearchField->endEditing(true); }

void ViewController::openAdDestination(AdDestination destination) {
    // A copy: closing changes the list being walked.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews)
        if (auto panel = std::dynamic_pointer_cast<BaseC>(subview); panel && !panel->isClosing()) panel->close();
    const auto pressMenuButton = [this](std::size_t tag) {
        if (tag < MButtonA.size()) touchBWithSender(*MButtonA[tag]);
    };
    switch (destination) {
        case AdDestination::FlashCards: pressMenuButton(0); break;
        case AdDestination::Test: pressMenuButton(1); break;
        case AdDestination::Learn: pressMenuButton(2); break;
        case AdDestination::Match: pressMenuButton(3); break;
        case AdDestination::Review: reviewOpen(); break;
        case AdDestination::Search: SearchField->becomeFirstResponder(); break;
    }
}

bool ViewController::textFieldShouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                                            std::string_view replacement) {
    const std::string newText = replacedText(textField.text(), range, replacement);
    diag::console("Text will change to: " + newText);
    searchCatalogue(newText);
    return true;
}

void ViewController::searchCatalogue(std::string_view query) {
    SearchResult result;
    try {
        result = lexivo::searchCatalogue(query);
    } catch (const std::exception& failure) {
        // Text the search cannot handle (ICU ran out of room) matches nothing.
        diag::systemLog(std::string("Search failed: ") + failure.what());
        return;
    }
    switch (result.effect) {
        case SearchEffect::ClearAll:
            SearchField->setText("");
            SearchResult1->setText("");
            SearchResult2->setText("");
            shownSpanishWord_.clear();
            break;
        case SearchEffect::ShowMatch:
            SearchResult1->setText(result.firstLabel);
            SearchResult2->setText(result.secondLabel);
            // The labels show the last match; its pair's Spanish side, whichever side matched.
            if (!result.matches.empty())
                shownSpanishWord_ =
                    WordCatalogue::spanishWord(result.matches.back().group, result.matches.back().index);
            break;
        case SearchEffect::KeepLabels: break;
    }
}

NSInteger ViewController::tableViewNumberOfRowsInSection(UITableView&, NSInteger) { return wordTableRowCount(); }

std::shared_ptr<UITableViewCell> ViewController::tableViewCellForRowAtIndexPath(UITableView&,
                                                                                const NSIndexPath& indexPath) {
    // A fresh cell for every row: cells are not reused.
    auto cell = create<MyTableViewCell>(UITableViewCellStyle::Default, std::optional<std::string>("MyCell"));
    const auto [english, spanish] = wordTablePair(indexPath.row);
    cell->DeutschName->setText(std::string(spanish));
    cell->EnglishName->setText(std::string(english) + (wordTableStarredWords().contains(english) ? " \u2605" : ""));
    if (ipadbool) return cell;
    const UIFont small = UIFont::fontWithName(assets::fontAvenirMedium, 12);
    if (TextClusters::clusterCount(spanish) > kLongWord) cell->DeutschName->setFont(small);
    if (TextClusters::clusterCount(english) > kLongWord) cell->EnglishName->setFont(small);
    return cell;
}

bool ViewController::textFieldShouldReturn(UITextField&) {
    if (!shownSpanishWord_.empty()) speakSpanish(shownSpanishWord_);
    return true;
}

void ViewController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    diag::systemLog("Num: " + std::to_string(indexPath.row));
    if (indexPath.row >= 0 && indexPath.row < wordTableRowCount()) speakSpanish(wordTablePair(indexPath.row).second);
}

std::vector<std::string> ViewController::requiredOutlets() const { return {"doneButton", "bannerView"}; }

bool ViewController::acceptsOutlet(std::string_view name, const UIView& view) const {
    if (name == "doneButton") return dynamic_cast<const UIButton*>(&view) != nullptr;
    if (name == "bannerView") return dynamic_cast<const BannerView*>(&view) != nullptr;
    return false;
}

void ViewController::setOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    if (name == "doneButton") doneButton = std::dynamic_pointer_cast<UIButton>(view);
    else if (name == "bannerView") bannerView = std::dynamic_pointer_cast<BannerView>(view);
}

bool ViewController::respondsToAction(std::string_view selector) const {
    static const std::string_view actions[] = {"touchBWithSender:", "flashCardOpen", "TestOpen",       "LearnOpen",
                                               "matchOpen",         "flashexit:",    "dismissKeyboard"};
    return std::find(std::begin(actions), std::end(actions), selector) != std::end(actions);
}

void ViewController::connectAction(UIControl& control, std::string_view selector) {
    const auto event = UIControlEventTouchUpInside;
    if (selector == "touchBWithSender:") control.addTarget(this, &ViewController::touchBWithSender, event);
    else if (selector == "flashCardOpen") control.addTarget(this, &ViewController::flashCardOpen, event);
    else if (selector == "TestOpen") control.addTarget(this, &ViewController::TestOpen, event);
    else if (selector == "LearnOpen") control.addTarget(this, &ViewController::LearnOpen, event);
    else if (selector == "matchOpen") control.addTarget(this, &ViewController::matchOpen, event);
    else if (selector == "flashexit:") control.addTarget(this, &ViewController::flashexit, event);
    else if (selector == "dismissKeyboard") control.addTarget(this, &ViewController::dismissKeyboard, event);
}

}  // namespace lexivo
