/*
 * Runs the main screen: builds its views once loaded, opens panels over them and answers the
 * search field, the word table, the ads and the interface description. A menu tap, a letter key or
 * a house ad for a panel leads to open(), which has PanelRouter make the panel and may follow it
 * with an ad. The recorder's observers come back through the main run loop and make the card, the
 * word table and open panels read progress again. The stored lambdas hold the controller weakly,
 * apart from the interstitial's completion.
 */
#include "ui/main/ViewController.h"

#include "ui/kit/UIWindow.h"

#include <iterator>

#include "storage/DataPaths.h"
#include "storage/DataSaverC.h"
#include "storage/NSUserDefaults.h"
#include "storage/ProgressRecorder.h"
#include "support/Diagnostics.h"
#include "ui/ads/AdRequest.h"
#include "ui/ads/AdService.h"
#include "ui/ads/AdUnitSettings.h"
#include "ui/kit/FirstFrame.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UIImageView.h"
#include "ui/kit/UITapGestureRecognizer.h"
#include "ui/main/MainScreenLayout.h"
#include "ui/main/WordTableSource.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Review.h"
#include "ui/panels/StarredWords.h"
#include "ui/panels/Stats.h"
#include "ui/panels/flash.h"
#include "ui/widgets/BaseC.h"
#include "ui/widgets/ButtonR.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/ScreenMetrics.h"
#include "ui/wordtable/SharedWordTable.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

// The colour is a function, called when the button is built, so this table needs no UIColor while
// statics are being initialised.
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

using Panel = PanelRouter::Panel;

// Makes a control send `action` to the controller on touch-up-inside.
template <auto action>
void connectTo(ViewController& controller, UIControl& control) {
    control.addTarget(&controller, action, UIControlEventTouchUpInside);
}

// The actions the interface description may send, by selector: the one list of them.
struct Selector {
    std::string_view name;
    void (*connect)(ViewController& controller, UIControl& control);
};
// respondsToAction() and connectAction() both look here, so a selector the loader was told exists
// can also be connected.
const Selector kSelectors[] = {
    {"touchBWithSender:", &connectTo<&ViewController::touchBWithSender>},
    {"flashCardOpen", &connectTo<&ViewController::flashCardOpen>},
    {"TestOpen", &connectTo<&ViewController::TestOpen>},
    {"LearnOpen", &connectTo<&ViewController::LearnOpen>},
    {"matchOpen", &connectTo<&ViewController::matchOpen>},
    {"flashexit:", &connectTo<&ViewController::flashexit>},
    {"dismissKeyboard", &connectTo<&ViewController::dismissKeyboard>},
};

const Selector* findSelector(std::string_view name) {
    // The whole name has to match, colon included: "flashexit:" is found, "flashexit" is not.
    const auto found = std::find_if(std::begin(kSelectors), std::end(kSelectors),
                                    [name](const Selector& selector) { return selector.name == name; });
    return found == std::end(kSelectors) ? nullptr : found;
}

}  // namespace

void ViewController::loadView() {
    // Without an adopted view the base class makes one, so the controller also loads without an
    // interface description.
    if (!interfaceView_) {
        UIViewController::loadView();
        return;
    }
    setView(std::move(interfaceView_));
}

// The order matters in places: the menu buttons must exist before buildMainKeys() ties letters to
// them, the shared table before an observer can reload it, and the progress card before
// buildSettingsButton() reads its top edge.
void ViewController::viewDidLoad() {
    UIViewController::viewDidLoad();
    const CGRect frame = view()->frame();
    const double W = frame.width;
    const double H = frame.height;
    const MainScreenLayout layout(CGSizeMake(W, H));

    if (layout.tall()) tallScreenExtra = 10;
    diag::console("height: " + diag::formatDouble(H));
    if (H == 896) notchOffset = -20;
    if (H == 812) notchOffset = -20;
    // In a window the banner and the full-screen ad are set up once the first frame is shown.
    std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    // The wait for the first frame does not keep the controller alive; if it is gone by then, no
    // ads are set up.
    FirstFrame::afterwards([self] {
        if (auto controller = self.lock()) controller->setUpAds();
    });
    // The outlet is held weakly, so it is locked for each use and passed over when there is no
    // button.
    if (auto done = doneButton.lock()) done->setTag(kDoneButtonTag);
    checkFirstLaunch();
    speechSettings() = SpeechSettings::fromDefaults(NSUserDefaults::standardUserDefaults());
    if (auto done = doneButton.lock()) done->setHidden(true);
    buildMenuButtons(layout);
    mainViewWidth = W;
    createSharedWordTable(layout);
    DataSaverC::ensureBestTimeRecord();
    styleDoneButton(layout);
    fillWordLists();
    buildSearchField(layout);
    SearchResult1 = buildResultLabel(layout.firstResult());
    SearchResult2 = buildResultLabel(layout.secondResult());
    view()->addGestureRecognizer(create<UITapGestureRecognizer>(this, &ViewController::dismissKeyboard));
    // Added after the interface description's views, so that they keep their places in the tree.
    watchSaving();
    buildProgressCard(layout);
    buildSettingsButton(layout);
    buildMainKeys();
}

// The recorder says from its own thread when writing fails or works again; the screen hears it
// on the main thread.
void ViewController::watchSaving() {
    if (!recorder_) return;
    const std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    // The weak pointer is locked only in the posted task, so the recorder's thread never holds the
    // controller and cannot be the one to destroy it.
    recorder_->setSavingObserver([self] {
        RunLoop::main().post([self] {
            if (auto controller = self.lock()) controller->savingStateChanged();
        });
    });
    recorder_->setProgressObserver([self] {
        RunLoop::main().post([self] {
            if (auto controller = self.lock()) controller->progressChanged();
        });
    });
}

// Progress changed by other means than the screen's own writes (a sync pass, a journal taken in,
// a damaged file set aside): everything that shows it reads it again.
void ViewController::progressChanged() {
    if (progressCard) progressCard->refresh();
    // Replaced before the reload below, so rows made by it find the new list.
    wordTableStarredWords() = readStarredWords(recorder_);
    if (sharedWordTable()->superview()) sharedWordTable()->reloadData();
    // The list is walked in place, so these calls must not add or remove subviews of the main
    // view.
    for (const auto& subview : view()->subviews()) {
        if (auto review = std::dynamic_pointer_cast<Review>(subview)) review->progressChanged();
        if (auto stats = std::dynamic_pointer_cast<Stats>(subview)) stats->refresh();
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

void ViewController::buildSettingsButton(const MainScreenLayout& layout) {
    const double top = progressCard ? progressCard->frame().y : layout.menuButton(0).y;
    settingsButton = create<UIButton>(layout.settingsButton(top));
    // The glyph follows the button's real size: 36 points give a font of 27, and the 28 left on a
    // screen 320 wide give 21.
    const double side = settingsButton->frame().width;
    settingsButton->setTitle("\u2699", UIControlStateNormal);
    settingsButton->setTitleColor(UIColor::grayColor(), UIControlStateNormal);
    settingsButton->titleLabel()->setFont(UIFont::fontWithName("DejaVu Sans", side * 0.75));
    settingsButton->addTarget(this, &ViewController::settingsOpen, UIControlEventTouchUpInside);
    view()->addSubview(settingsButton);
}

void ViewController::settingsOpen() { open(Panel::Settings); }
void ViewController::statsOpen() { open(Panel::Stats); }

void ViewController::buildProgressCard(const MainScreenLayout& layout) {
    progressCard = create<ProgressCard>(layout.progressCard(), recorder_);
    progressCard->reviewButton()->addTarget(this, &ViewController::reviewOpen, UIControlEventTouchUpInside);
    progressCard->statsButton()->addTarget(this, &ViewController::statsOpen, UIControlEventTouchUpInside);
    view()->addSubview(progressCard);
}

void ViewController::viewDidAppear() {
    UIViewController::viewDidAppear();
    // MainScreenKeys registers itself when it is added to a view that has a window; viewDidLoad()
    // can run before there is one, so the registration is made again here.
    if (auto* w = view()->window(); w && mainKeys) w->setDefaultKeyView(mainKeys);
}

void ViewController::buildMainKeys() {
    // The view is there for keys alone; with an empty frame it covers nothing and gets no touches.
    mainKeys = create<MainScreenKeys>(CGRectMake(0, 0, 0, 0));
    const std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    // In the order of the menu tags, so 'l' presses button 2, Learn. Letters are registered in
    // lower case because MainScreenKeys::run() lowers what was typed before it looks it up; an
    // action under 'L' would not be found.
    const char letters[] = {'f', 't', 'l', 'm'};
    for (std::size_t i = 0; i < MButtonA.size() && i < 4; ++i) {
        std::weak_ptr<UIButton> button = MButtonA[i];
        // Weak on both sides: the controller owns mainKeys, which owns these actions, so a strong
        // pointer back would keep them all alive for good.
        mainKeys->setAction(letters[i], [self, button] {
            auto controller = self.lock();
            if (auto b = button.lock(); controller && b) controller->touchBWithSender(*b);
        });
    }
    mainKeys->setAction('r', [self] {
        if (auto controller = self.lock()) controller->reviewOpen();
    });
    mainKeys->setAction('i', [self] {
        if (auto controller = self.lock()) controller->statsOpen();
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
    // open() returns the common base, so the panel is cast back to Review to give it the action
    // behind its Verbs button.
    const auto review = std::dynamic_pointer_cast<Review>(open(Panel::Review));
    if (!review) return;
    const std::weak_ptr<ViewController> self = sharedThis<ViewController>();
    review->setVerbsAction([self] {
        if (auto controller = self.lock()) controller->verbsOpen();
    });
}

void ViewController::verbsOpen() { open(Panel::Verbs); }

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
        // After a failure interstitial keeps its value; if that is empty, open() logs that no ad
        // was ready and the panel opens all the same.
        return;
    }
    interstitial = std::move(ad);
}

// The index is tag, place in the layout and row of kMenu at once, and MButtonA[i] is the button
// with tag i. buildMainKeys() and openAdDestination() rely on that, so buttons have to be added in
// tag order.
void ViewController::buildMenuButtons(const MainScreenLayout& layout) {
    for (long i = 0; i < 4; ++i) {
        auto button = create<ButtonR>(layout.menuButton(i));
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

void ViewController::createSharedWordTable(const MainScreenLayout& layout) {
    // The table is built and kept in sharedWordTable() but not added to the view here, so it has
    // no superview until something shows it.
    auto table = create<UITableView>(layout.wordTable());
    sharedWordTable() = table;
    table->registerClass<UITableViewCell>("MyCell");
    table->setDataSource(this);
    table->setDelegate(this);
    table->setBackgroundColor(UIColor::whiteColor());
}

void ViewController::styleDoneButton(const MainScreenLayout& layout) {
    auto done = doneButton.lock();
    if (!layout.tablet()) {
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
    // Emptied first, since the lists live outside the controller and a second load would otherwise
    // double them.
    english.clear();
    spanish.clear();
    // Groups are laid end to end in the same order in both lists, so a position names the same
    // pair in each as long as a group has as many English as Spanish words.
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g) {
        for (auto word : WordCatalogue::englishGroups()[g]) english.emplace_back(word);
        for (auto word : WordCatalogue::spanishGroups()[g]) spanish.emplace_back(word);
    }
}

void ViewController::buildSearchField(const MainScreenLayout& layout) {
    SearchField = create<UITextField>(layout.searchField());
    // Half the field's height of 50, which makes the ends round.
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
    // The key's presence counts, not its value. The answer is true when the app was launched
    // before and false on the first launch, which leaves the key behind for the next one.
    if (defaults.stringForKey(kLaunchedKey)) {
        diag::systemLog("nem első");
        return true;
    }
    diag::systemLog("első");
    defaults.setBoolForKey(true, kLaunchedKey);
    return false;
}

void ViewController::touchBWithSender(UIButton& sender) {
    if (const auto panel = PanelRouter::menuPanel(sender.tag())) open(*panel);
}

// These go through open() like the squares, so the chance of an ad is the same either way.
void ViewController::flashCardOpen() { open(Panel::FlashCards); }
void ViewController::TestOpen() { open(Panel::Test); }
void ViewController::LearnOpen() { open(Panel::Learn); }
void ViewController::matchOpen() { open(Panel::Match); }

std::shared_ptr<BaseC> ViewController::open(Panel panel) {
    auto opened = PanelRouter::open(panel, *view(), progressCard, recorder_);
    if (!PanelRouter::hasAdChance(panel)) return opened;
    // Both numbers are always drawn, whatever the first one says.
    const std::uint32_t r1 = randomUInt32();
    const std::uint32_t r2 = randomUInt32();
    if (!adChanceComesUp(r1, r2)) return opened;
    // The panel is already in place, so the ad comes over it and a missing ad costs nothing but a
    // log line.
    if (interstitial) interstitial->presentFromRootViewController(*this);
    else diag::console("Ad wasn't ready");
    return opened;
}

void ViewController::flashexit(UIResponder&) {
    // A copy: removing views changes the list being walked.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews)
        if (subview->tag() == kPanelTag) subview->removeFromSuperview();
    if (auto done = doneButton.lock()) done->setHidden(true);
}

void ViewController::dismissKeyboard() { SearchField->endEditing(true); }

// Clears the way first, then treats the destination as the user's own choice: no panel means the
// search field, a menu panel goes through its square, and the others open directly.
void ViewController::openAdDestination(AdDestination destination) {
    // A copy: closing changes the list being walked.
    const auto subviews = view()->subviews();
    for (const auto& subview : subviews)
        if (auto panel = std::dynamic_pointer_cast<BaseC>(subview); panel && !panel->isClosing()) panel->close();
    const auto panel = PanelRouter::adPanel(destination);
    if (!panel) {
        SearchField->becomeFirstResponder();
        return;
    }
    // A menu square's panel opens as a tap on the square opens it.
    if (const auto tag = PanelRouter::menuTag(*panel)) {
        if (static_cast<std::size_t>(*tag) < MButtonA.size())
            touchBWithSender(*MButtonA[static_cast<std::size_t>(*tag)]);
        return;
    }
    open(*panel);
}

bool ViewController::textFieldShouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                                            std::string_view replacement) {
    // The field still holds the old text, so the new one is worked out here and searched;
    // returning true then lets the field make the edit itself.
    const std::string newText = MainScreenSearch::replacedText(textField.text(), range, replacement);
    diag::console("Text will change to: " + newText);
    searchCatalogue(newText);
    return true;
}

void ViewController::searchCatalogue(std::string_view query) {
    // Needs the field and both labels, which exist once viewDidLoad() has run.
    search_.search(query, *SearchField, *SearchResult1, *SearchResult2);
}

bool ViewController::textFieldShouldReturn(UITextField&) {
    search_.sayShownWord();
    return true;
}

NSInteger ViewController::tableViewNumberOfRowsInSection(UITableView&, NSInteger) {
    return WordTableSource::rowCount();
}

std::shared_ptr<UITableViewCell> ViewController::tableViewCellForRowAtIndexPath(UITableView&,
                                                                                const NSIndexPath& indexPath) {
    return WordTableSource::cellForRow(indexPath.row, ipadbool);
}

void ViewController::tableViewDidSelectRowAtIndexPath(UITableView&, const NSIndexPath& indexPath) {
    WordTableSource::selectRow(indexPath.row);
}

// These names are spelled out again in acceptsOutlet() and setOutlet(); a new outlet has to be
// added in all three.
std::vector<std::string> ViewController::requiredOutlets() const { return {"doneButton", "bannerView"}; }

bool ViewController::acceptsOutlet(std::string_view name, const UIView& view) const {
    // Tests for the same type setOutlet() casts to, so a view accepted here never becomes an empty
    // pointer there.
    if (name == "doneButton") return dynamic_cast<const UIButton*>(&view) != nullptr;
    if (name == "bannerView") return dynamic_cast<const BannerView*>(&view) != nullptr;
    return false;
}

void ViewController::setOutlet(std::string_view name, const std::shared_ptr<UIView>& view) {
    // The pointers are weak, so a view that leaves the tree and has no other owner is gone from
    // here as well.
    if (name == "doneButton") doneButton = std::dynamic_pointer_cast<UIButton>(view);
    else if (name == "bannerView") bannerView = std::dynamic_pointer_cast<BannerView>(view);
}

bool ViewController::respondsToAction(std::string_view selector) const { return findSelector(selector) != nullptr; }

void ViewController::connectAction(UIControl& control, std::string_view selector) {
    // An unknown selector is passed over in silence; the loader is expected to ask
    // respondsToAction() first.
    if (const Selector* found = findSelector(selector)) found->connect(*this, control);
}

}  // namespace lexivo
