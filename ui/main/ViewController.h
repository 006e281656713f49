#pragma once
// The controller of the program's one screen. When its view has loaded it measures the
// screen, sets up the banner and the full-screen ad, builds the four menu buttons, the search
// field and the two result labels, prepares the shared word table and makes sure the
// best-time record exists. Afterwards it opens a study panel for each menu button, answers
// every edit of the search field with the word search, and serves the shared word table.
//
// The interface description creates it, connects doneButton and bannerView and may connect
// controls to its actions (see InterfaceConnectable).
//
// It keeps the screen's names and actions and hands each job to its own piece: the places of
// the views (MainScreenLayout), the search (MainScreenSearch), the word table's rows
// (WordTableSource) and which panel opens for what (PanelRouter).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/ads/AdDestination.h"
#include "ui/ads/AdError.h"
#include "ui/ads/BannerView.h"
#include "ui/ads/InterstitialAd.h"
#include "ui/kit/UIButton.h"
#include "ui/kit/UIImage.h"
#include "ui/kit/UILabel.h"
#include "ui/kit/UITableView.h"
#include "ui/kit/UITextField.h"
#include "ui/kit/UITextFieldDelegate.h"
#include "ui/kit/UIViewController.h"
#include "ui/main/InterfaceConnectable.h"
#include "ui/main/MainScreenKeys.h"
#include "ui/main/MainScreenSearch.h"
#include "ui/main/PanelRouter.h"
#include "ui/main/ProgressCard.h"
#include "ui/widgets/AssetNames.h"

namespace lexivo {

class MainScreenLayout;

class ViewController : public UIViewController,
                       public UITextFieldDelegate,
                       public UITableViewDataSource,
                       public UITableViewDelegate,
                       public InterfaceConnectable,
                       public AdDestinationOpener {
public:
    static constexpr const char* kLaunchedKey = "isAppAlreadyLaunchedOnce";
    static constexpr const char* kInitialSearchText = "Seach";
    static constexpr long kDoneButtonTag = 33;
    static constexpr long kPanelTag = 100;

    // The four menu buttons in tag order, appended while the view loads.
    std::vector<std::shared_ptr<UIButton>> MButtonA;
    // Today's words above the menu squares, and the screen's keys (F T L M R , /).
    std::shared_ptr<ProgressCard> progressCard;
    std::shared_ptr<MainScreenKeys> mainKeys;
    // The gear that opens the settings, in the strip right of the menu squares.
    std::shared_ptr<UIButton> settingsButton;
    // Outlet: the description's Done button; tagged 33 and hidden for good.
    std::weak_ptr<UIButton> doneButton;
    // Tablet flag: set when the main view is 700 points wide or wider.
    bool ipadbool = false;
    // Outlet: the advertising service's banner.
    std::weak_ptr<BannerView> bannerView;
    // The loaded full-screen ad; empty until a load succeeds.
    std::shared_ptr<InterstitialAd> interstitial;
    // Plain views until the view loads and replaces them with the styled ones.
    std::shared_ptr<UITextField> SearchField = create<UITextField>();
    std::shared_ptr<UILabel> SearchResult1 = create<UILabel>();
    std::shared_ptr<UILabel> SearchResult2 = create<UILabel>();
    std::shared_ptr<UIImage> imageBack = UIImage::imageNamed(assets::imageDone);
    std::shared_ptr<UIImage> imageBackiPad = UIImage::imageNamed(assets::imageDoneTablet);

    // The progress store's owner the screen shows and the panels it opens record through, handed
    // to it before its view loads (the screen is made by name from the interface description).
    // None (screens tested alone): nothing is studied and nothing kept.
    void useProgressRecorder(ProgressRecorder* recorder) { recorder_ = recorder; }

    void loadView() override;
    void viewDidLoad() override;
    // The main screen's keys become the window's default key view.
    void viewDidAppear() override;

    // The first-launch preference: false (and the preference stored) on the first launch.
    bool checkFirstLaunch();

    // Actions.
    void touchBWithSender(UIButton& sender);
    void flashCardOpen();
    void TestOpen();
    void LearnOpen();
    void matchOpen();
    // The progress card's Review button (and R): the review panel, with no ad chance.
    void reviewOpen();
    // V and the review summary's Verbs button: the conjugation drill.
    void verbsOpen();
    // The gear (and the comma key): the settings panel.
    void settingsOpen();
    // The stats panel: a tap on the progress card or the i key.
    void statsOpen();
    // The recorder's saving state changed: the card and an open review say it.
    void savingStateChanged();
    void progressChanged();
    void flashexit(UIResponder& sender);
    void dismissKeyboard();
    // A tapped house ad: the open panels close (as their Done buttons close them) and what the
    // ad names opens through its button's action (the search field as `/` edits it).
    void openAdDestination(AdDestination destination) override;

    // The search field's delegate: every edit is searched before it is applied.
    bool textFieldShouldChangeCharactersInRange(UITextField& textField, NSRange range,
                                                std::string_view replacement) override;
    // Runs the word search for `query` and shows what it decides.
    void searchCatalogue(std::string_view query);
    // Return in the search field says the Spanish word of the pair the labels show.
    bool textFieldShouldReturn(UITextField& textField) override;

    // The shared word table's data source and delegate.
    NSInteger tableViewNumberOfRowsInSection(UITableView& tableView, NSInteger section) override;
    std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView& tableView,
                                                                    const NSIndexPath& indexPath) override;
    void tableViewDidSelectRowAtIndexPath(UITableView& tableView, const NSIndexPath& indexPath) override;

    // What the interface description may connect.
    std::vector<std::string> requiredOutlets() const override;
    bool acceptsOutlet(std::string_view name, const UIView& view) const override;
    void setOutlet(std::string_view name, const std::shared_ptr<UIView>& view) override;
    bool respondsToAction(std::string_view selector) const override;
    void connectAction(UIControl& control, std::string_view selector) override;
    void adoptInterfaceView(std::shared_ptr<UIView> view) override { interfaceView_ = std::move(view); }

    // The one-in-five chance of a full-screen ad, from two random numbers.
    static bool adChanceComesUp(std::uint32_t r1, std::uint32_t r2) { return r1 % 10 <= 2 && r2 % 3 != 0; }

private:
    void setUpAds();
    void buildMenuButtons(const MainScreenLayout& layout);
    void buildProgressCard(const MainScreenLayout& layout);
    void buildMainKeys();
    void buildSettingsButton(const MainScreenLayout& layout);
    void watchSaving();
    void createSharedWordTable(const MainScreenLayout& layout);
    void styleDoneButton(const MainScreenLayout& layout);
    void fillWordLists();
    void buildSearchField(const MainScreenLayout& layout);
    std::shared_ptr<UILabel> buildResultLabel(CGRect frame);
    void interstitialDidLoad(std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error);
    // Opens the panel, then draws the chance of a full-screen ad where the panel has one.
    std::shared_ptr<BaseC> open(PanelRouter::Panel panel);

    std::shared_ptr<UIView> interfaceView_;
    MainScreenSearch search_;
    ProgressRecorder* recorder_ = nullptr;
};

}  // namespace lexivo
