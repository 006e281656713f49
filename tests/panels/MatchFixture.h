#pragma once
// A matching game panel in a window on a manual clock, with seeded random numbers and a best-time
// store of its own in a temporary folder (a fresh one per test, reached through the delegate
// as the running program reaches it). The store starts empty; withStoredBest() puts a record
// in it as the main screen's load and earlier games would.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "storage/AppStores.h"
#include "storage/DataPaths.h"
#include "storage/DataSaverC.h"
#include "support/Diagnostics.h"
#include "ui/kit/ManualClock.h"
#include "ui/kit/RandomSource.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/SeededRandom.h"
#include "ui/kit/UIWindow.h"
#include "ui/panels/Match.h"
#include "ui/widgets/ScreenMetrics.h"

namespace lexivo::testing {

class MatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        RunLoop::main().reset();
        RunLoop::main().setClock(clock);
        resetScreenMetrics();
        freshStore();
    }

    void TearDown() override {
        closePanel();
        window.reset();
        RunLoop::main().reset();
        resetScreenMetrics();
        dropStore();
    }

    // An empty store in a new folder, as on a first launch before the main screen loads.
    void freshStore() {
        dropStore();
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-match-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        ASSERT_NE(made, nullptr);
        dataDir = made;
        delegate = std::make_unique<AppStores>(DataPaths::underDataDirectory(dataDir));
        currentDelegate = std::make_unique<AppStores::ScopedCurrent>(*delegate);
    }

    void dropStore() {
        currentDelegate.reset();
        delegate.reset();
        if (dataDir.empty()) return;
        std::error_code ignored;
        std::filesystem::remove_all(dataDir, ignored);
        dataDir.clear();
    }

    // A record holding `seconds`, as the main screen's load (500) and earlier games leave it.
    void withStoredBest(double seconds) {
        DataSaverC::ensureBestTimeRecord();
        DataSaverC::updateBestTime(seconds);
    }

    // Opens a game on a W x H screen, as the main screen does: the panel fills the window.
    Match& open(double width, double height) {
        closePanel();
        window = create<UIWindow>(CGRectMake(0, 0, width, height));
        window->makeKeyAndVisible();
        panel = create<Match>(CGRectMake(0, 0, width, height));
        window->addSubview(panel);
        return *panel;
    }

    // Takes the open panel out of the window, as the main screen's flashexit: does.
    void closePanel() {
        if (panel) panel->removeFromSuperview();
        panel.reset();
    }

    // The word button with this code, or nullptr once it has left the board.
    std::shared_ptr<UIButton> button(std::int64_t code) const {
        for (const auto& b : panel->SelectedB)
            if (b->tag() == code && b->superview() == panel.get()) return b;
        return nullptr;
    }

    void tapCentreOf(const UIView& view) {
        const CGRect f = view.convertRectToView(view.bounds(), nullptr);
        window->tap(CGPointMake(CGRectGetMidX(f), CGRectGetMidY(f)));
        RunLoop::main().runDue();
    }

    void tapCode(std::int64_t code) {
        auto b = button(code);
        ASSERT_TRUE(b) << "no button " << code;
        tapCentreOf(*b);
    }

    // Finds the eight pairs, English word first, `secondsBetween` apart.
    void playAllPairs(double secondsBetween = 0) {
        for (std::int64_t k = 1; k <= MatchingGame::kPairs; ++k) {
            RunLoop::main().advance(secondsBetween);
            tapCode(k);
            tapCode(10 * k);
        }
    }

    std::filesystem::path dataDir;
    std::unique_ptr<AppStores> delegate;
    std::unique_ptr<AppStores::ScopedCurrent> currentDelegate;
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    ScopedRandomSource random{std::make_shared<SeededRandom>(13)};
    diag::ScopedCapture log;
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<Match> panel;
};

}  // namespace lexivo::testing
