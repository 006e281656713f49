// The flash cards: the card's rules on their own (the draw, the side, a flip, a new card) with
// scripted random numbers, then the panel's layout, taps and keys on the view model.

#include "storage/ProgressRecorder.h"
#include "storage/ProgressStore.h"
#include "study/FlashCard.h"
#include "tests/kit/KitFixture.h"
#include "tests/storage/StoreFixture.h"
#include "ui/kit/ScriptedRandom.h"
#include "ui/panels/flash.h"
#include "ui/widgets/ColorS.h"
#include "vocabulary/WordCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace lexivo::testing {
namespace {

// Shared ownership lets a test hand the script to a ScopedRandomSource and still ask it afterwards
// how many numbers were drawn.
std::shared_ptr<ScriptedRandom> scripted(std::vector<std::uint32_t> numbers) {
    return std::make_shared<ScriptedRandom>(std::move(numbers));
}

// ---- The card's rules ----

TEST(FlashCardRules, DrawsGroupThenWordAndNeverTheLastGroup) {
    struct Case {
        std::uint32_t r1, r2;
        std::int64_t group, word;
        const char* english;
        const char* spanish;
    };
    // The expected group is r1 modulo 24 and the word is r2 modulo that group's size. For example,
    // 47 % 24 = 23, and 145 % 145 = 0 for B. In the last case 4294967295 % 24 = 15; its words are
    // left null, so just the two positions are compared.
    const Case cases[] = {
        {0, 0, 0, 0, "abandon", "abandonar"},
        {23, 0, 23, 0, "yard", "yarda"},                        // Y is the highest group drawn
        {24, 0, 0, 0, "abandon", "abandonar"},                  // 24 would be Z: it wraps round to A
        {47, 14, 23, 14, "youth", "juventud"},                  // 47 = 24 + 23; Y's last word
        {1, 145, 1, 0, "baby", "bebé"},                         // B has 145 words
        {0xFFFFFFFFu, 0xFFFFFFFFu, 15, 159, nullptr, nullptr},  // both reduced, no overflow
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.r1 << ", " << c.r2);
        auto random = scripted({c.r1, c.r2});
        // The card is given the plain function randomUInt32, so the scripted source has to be
        // installed before draw() and stay in scope while the card draws.
        ScopedRandomSource source(random);
        FlashCard card(&randomUInt32);
        card.draw();
        EXPECT_EQ(random->draws(), 2u) << "one number for the group, one for the word";
        EXPECT_EQ(card.szam1(), c.group);
        EXPECT_EQ(card.szam2(), c.word);
        EXPECT_FALSE(card.spanishUp());
        if (c.english) {
            EXPECT_EQ(card.english(), c.english);
            EXPECT_EQ(card.spanish(), c.spanish);
        }
    }
    // Whatever the first number, the group is one of the first 24.
    for (std::uint32_t r1 = 0; r1 < 200; ++r1) {
        // A new source for each pass, so every draw starts at its own r1. The 200 values run
        // through the 24 groups more than eight times, and the second check keeps the word inside
        // whichever group came up.
        ScopedRandomSource source(scripted({r1, 7}));
        FlashCard card(&randomUInt32);
        card.draw();
        ASSERT_LT(card.szam1(), 24) << r1;
        ASSERT_LT(static_cast<std::size_t>(card.szam2()),
                  WordCatalogue::groupSize(static_cast<std::size_t>(card.szam1())));
    }
}

TEST(FlashCardRules, FlipTurnsTheSameWordOverAndBack) {
    ScopedRandomSource source(scripted({1, 0}));
    FlashCard card(&randomUInt32);
    card.draw();
    EXPECT_EQ(card.shownWord(), "baby");
    card.flip();
    EXPECT_TRUE(card.spanishUp());
    EXPECT_EQ(card.shownWord(), "bebé");
    card.flip();
    EXPECT_FALSE(card.spanishUp());
    EXPECT_EQ(card.shownWord(), "baby");
    // The position is compared as well as the text, since a redraw could land on the same word and
    // go unnoticed.
    EXPECT_EQ(card.word(), (WordPosition{1, 0})) << "a flip draws nothing";
}

TEST(FlashCardRules, NewCardWhileTheSpanishSideIsUpShowsItsEnglishWord) {
    // Two numbers per card: 1, 0 is "baby" and 2, 0 is "cabin". If draw() kept the side that was
    // up, the second card would start with "cabina".
    auto random = scripted({1, 0, 2, 0});
    ScopedRandomSource source(random);
    FlashCard card(&randomUInt32);
    card.draw();
    card.flip();
    card.draw();
    EXPECT_FALSE(card.spanishUp());
    EXPECT_EQ(card.shownWord(), "cabin");
    card.flip();
    EXPECT_EQ(card.shownWord(), "cabina") << "the new pair's translation";
    EXPECT_EQ(random->draws(), 4u);
}

TEST(FlashCardRules, TheSameWordMayComeUpAgain) {
    // Two numbers serve two draws: the script starts again from its beginning once used up, so the
    // second draw also gets 12 and 3.
    ScopedRandomSource source(scripted({12, 3}));
    FlashCard card(&randomUInt32);
    card.draw();
    const WordPosition first = card.word();
    card.flip();
    card.draw();
    EXPECT_EQ(card.word(), first);
    EXPECT_FALSE(card.spanishUp()) << "and it comes up English side first";
}

// ---- The panel ----

class FlashPanelTest : public KitFixture {
protected:
    // The panel is placed at the window's origin, so frames and centres of its direct subviews can
    // be used as window points for taps. Building it draws the first card, which takes two numbers
    // from the script.
    std::shared_ptr<flash> open(double width = 375, double height = 667) {
        auto panel = create<flash>(CGRectMake(0, 0, width, height));
        window->addSubview(panel);
        return panel;
    }
    // The count catches a label left behind when a flip or a new card changes the word. Tests call
    // this again after each change instead of keeping the reference, so they look at the label the
    // panel holds now.
    static UILabel& label(const flash& panel) {
        EXPECT_EQ(labelCount(panel), 1u) << "the card holds exactly one word label";
        return *panel.wordLabel();
    }
    static std::size_t labelCount(const flash& panel) {
        std::size_t count = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const auto& child : panel.shareView1->subviews()) count += child->tag() == flash::kWordLabelTag;
        return count;
    }
    // The cast to a reference throws if the tagged view is not a button, so a wrong tag cannot
    // pass quietly.
    static UIButton& button(flash& panel, long tag) { return dynamic_cast<UIButton&>(*panel.viewWithTag(tag)); }
    // The flip button lies exactly over the card, so it is that button which receives this tap.
    void tapCard(const flash& panel) { window->tap(panel.shareView1->center()); }
    void tapNext(flash& panel) { window->tap(button(panel, flash::kNextButtonTag).center()); }

    // The first panel of a test shows "baby" and its next card is "cabin"; after four numbers the
    // script repeats. It is declared before source because members are initialised in order and
    // source is built from it.
    std::shared_ptr<ScriptedRandom> random = scripted({1, 0, 2, 0});
    ScopedRandomSource source{random};
};

TEST_F(FlashPanelTest, CardLabelAndButtonsArePlacedByThePanelSize) {
    struct Case {
        double width, height;
        CGRect card, label, next;
    };
    // Worked for 375 x 667: the card's side is 375 - 40 = 335 and its y is (667 - 335) / 2 - 30 =
    // 136. The label is 10 narrower and centred in height, 335 / 2 - 25 = 142.5. Next is half the
    // panel wide, starts at a quarter of it, and sits at 667 - 130 = 537.
    const Case cases[] = {
        {375, 667, {20, 136, 335, 335}, {5, 142.5, 325, 50}, {93.75, 537, 187.5, 40}},
        {320, 568, {20, 114, 280, 280}, {5, 115, 270, 50}, {80, 438, 160, 40}},
        {768, 1024, {184, 282, 400, 400}, {5, 175, 390, 50}, {192, 894, 384, 40}},
        {700, 1000, {20, 140, 660, 660}, {5, 305, 650, 50}, {175, 870, 350, 40}},          // W - 40 up to 700
        {701, 1000, {150.5, 270, 400, 400}, {5, 175, 390, 50}, {175.25, 870, 350.5, 40}},  // then 400
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        auto panel = open(c.width, c.height);
        EXPECT_EQ(panel->viewWidth1, c.card.width);
        EXPECT_EQ(panel->xposition, c.card.x);
        EXPECT_EQ(panel->yposition, c.card.y);
        EXPECT_TRUE(RectNear(panel->shareView1->frame(), c.card));
        EXPECT_TRUE(RectNear(label(*panel).frame(), c.label));
        EXPECT_TRUE(RectNear(button(*panel, flash::kFlipButtonTag).frame(), c.card)) << "exactly over the card";
        EXPECT_TRUE(RectNear(button(*panel, flash::kNextButtonTag).frame(), c.next));
        panel->removeFromSuperview();
    }
}

TEST_F(FlashPanelTest, BuildsItsViewsBottomToTopWithTheirLooks) {
    auto panel = open();
    EXPECT_EQ(panel->tag(), 100);
    EXPECT_EQ(panel->backgroundColor(), UIColor::whiteColor());
    const auto& views = panel->subviews();
    // Has to hold before the views are indexed below; the order then decides which view is drawn
    // on top and gets a tap first.
    ASSERT_EQ(views.size(), 6u);
    EXPECT_EQ(views[0], panel->doneb);
    EXPECT_EQ(views[1], panel->shareView1);
    EXPECT_EQ(views[2]->tag(), flash::kFlipButtonTag) << "above the card, so that it takes the taps";
    EXPECT_EQ(views[3]->tag(), flash::kNextButtonTag);
    EXPECT_EQ(views[4]->tag(), flash::kSpeakerButtonTag);
    EXPECT_EQ(views[5]->tag(), flash::kStarButtonTag) << "above the flip button, which it would otherwise pass";

    const UIView& card = *panel->shareView1;
    EXPECT_EQ(card.tag(), 2);
    EXPECT_EQ(card.layer().cornerRadius(), 15);
    EXPECT_TRUE(card.clipsToBounds());
    EXPECT_EQ(card.backgroundColor(), ColorS::tone8());

    const UILabel& word = label(*panel);
    EXPECT_EQ(word.text(), "baby");
    EXPECT_EQ(word.font(), UIFont::fontWithName("Avenir-Medium", 32));
    EXPECT_EQ(word.textColor(), UIColor::whiteColor());
    EXPECT_EQ(word.textAlignment(), NSTextAlignment::Center);
    EXPECT_EQ(word.backgroundColor(), ColorS::tone8());
    EXPECT_EQ(panel->szam1(), 1);
    EXPECT_EQ(panel->szam2(), 0);
    EXPECT_FALSE(panel->boolean());

    auto& flip = button(*panel, flash::kFlipButtonTag);
    // With neither title nor background the button is invisible, so the card beneath shows through
    // while the button takes its taps.
    EXPECT_FALSE(flip.currentTitle());
    EXPECT_FALSE(flip.backgroundColor());
    auto& next = button(*panel, flash::kNextButtonTag);
    EXPECT_EQ(next.currentTitle(), "Next");
    EXPECT_EQ(next.currentTitleColor(), UIColor::whiteColor());
    EXPECT_EQ(next.backgroundColor(), ColorS::tone8());
    // Half of the button's height of 40, which makes its ends round.
    EXPECT_EQ(next.layer().cornerRadius(), 20);
    EXPECT_TRUE(next.clipsToBounds());
    EXPECT_EQ(next.layer().borderWidth(), 1);
    EXPECT_EQ(next.layer().borderColor(), ColorS::tone1().CGColor());
}

TEST_F(FlashPanelTest, TapsOnTheCardFlipItOnceEachAlsoDuringAFlip) {
    auto panel = open();
    tapCard(*panel);
    EXPECT_TRUE(panel->boolean());
    EXPECT_EQ(label(*panel).text(), "bebé") << "the model changes as the flip starts";
    EXPECT_EQ(label(*panel).font(), UIFont::fontWithName("Avenir-Medium", 32));
    EXPECT_EQ(label(*panel).textColor(), UIColor::whiteColor());
    // The panel starts with a label in the card's colour; a flip leaves it clear. The look
    // therefore tells which path last set the word.
    EXPECT_EQ(label(*panel).backgroundColor(), UIColor::clearColor());
    auto flip = panel->shareView1->activeTransition();
    ASSERT_TRUE(flip);
    EXPECT_EQ(flip->kind, UIViewTransition::FlipFromBottom);

    // The second tap comes at 0.1 s, so its flip ends at 0.4 s. At 0.39 s the first flip's time is
    // long over but a transition is still active; at 0.41 s none is.
    loop().advance(0.1);
    tapCard(*panel);  // still turning
    EXPECT_FALSE(panel->boolean());
    EXPECT_EQ(label(*panel).text(), "baby");
    loop().advance(0.29);
    EXPECT_TRUE(panel->shareView1->activeTransition()) << "the second flip runs its own 0.3 s";
    loop().advance(0.02);
    EXPECT_FALSE(panel->shareView1->activeTransition());
    EXPECT_EQ(random->draws(), 2u) << "flips draw nothing";
}

TEST_F(FlashPanelTest, NextShowsANewWordEnglishSideUpAtOnce) {
    auto panel = open();
    tapCard(*panel);  // Spanish side up
    // Lets the flip run out, so that a transition found after Next could come from Next alone.
    loop().advance(0.3);
    tapNext(*panel);
    EXPECT_FALSE(panel->boolean());
    EXPECT_EQ(panel->szam1(), 2);
    EXPECT_EQ(label(*panel).text(), "cabin");
    // A new card uses another font than a flip does, 30 instead of 32 points. Other tests use this
    // to tell whether a card was drawn.
    EXPECT_EQ(label(*panel).font(), UIFont::fontWithName("Helvetica Neue", 30));
    EXPECT_EQ(label(*panel).textColor(), UIColor::whiteColor());
    EXPECT_FALSE(label(*panel).backgroundColor());
    EXPECT_FALSE(panel->shareView1->activeTransition()) << "not animated";

    tapCard(*panel);
    EXPECT_EQ(label(*panel).text(), "cabina");
    loop().advance(0.3);
    tapCard(*panel);
    EXPECT_EQ(label(*panel).text(), "cabin");
    EXPECT_EQ(label(*panel).font(), UIFont::fontWithName("Avenir-Medium", 32)) << "flipped twice: the flip's font";
}

TEST_F(FlashPanelTest, KeysActAsTheButtonsTheyStandFor) {
    struct Case {
        Key key;
        bool flips, draws, closes;
    };
    // Space and Return flip, Right and N draw, Escape closes. Left, F and Tab are there to show
    // that other keys change nothing.
    const Case cases[] = {
        {Key::Space, true, false, false}, {Key::Return, true, false, false}, {Key::Right, false, true, false},
        {Key::N, false, true, false},     {Key::Escape, false, false, true}, {Key::Left, false, false, false},
        {Key::F, false, false, false},    {Key::Tab, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        auto panel = open();
        // Read after the panel is built, because building it draws two numbers of its own; the
        // difference below then counts what the key alone caused.
        const std::size_t draws = random->draws();
        window->keyPress(c.key);
        EXPECT_EQ(panel->boolean(), c.flips);
        EXPECT_EQ(panel->shareView1->activeTransition().has_value(), c.flips) << "a key flips as a tap does";
        EXPECT_EQ(random->draws() - draws, c.draws ? 2u : 0u);
        EXPECT_EQ(panel->isClosing(), c.closes);
        loop().advance(0.3);
        // Taken away so that the next pass's key meets a single panel.
        panel->removeFromSuperview();
    }
    // A fresh panel for typed text: "n " holds the characters of two active keys, so handling it
    // as keys would draw a card and flip it.
    auto panel = open();
    EXPECT_FALSE(panel->wantsTextInput());
    window->textInput("n ");
    EXPECT_FALSE(panel->boolean()) << "typed text is not listened to";
    // The font is checked rather than the word: Next would have set Helvetica Neue 30, whichever
    // word it drew.
    EXPECT_EQ(label(*panel).font(), UIFont::fontWithName("Avenir-Medium", 32)) << "no new card either";
}

TEST_F(FlashPanelTest, TheStarMarksTheCardsWordAndCoversNothing) {
    storetest::TempDir dir;
    // Installed before the panels are opened, and declared after the temporary directory, so it is
    // gone before the directory that holds its file.
    ProgressRecorder::Installed recorder(dir.path() / ProgressStore::kFileName, fixedWallClock(wallTimeFromUnix(0)));
    for (const auto& [w, h] : {std::pair{375.0, 667.0}, std::pair{320.0, 480.0}, std::pair{768.0, 1024.0}}) {
        SCOPED_TRACE(::testing::Message() << w << " x " << h);
        auto panel = open(w, h);
        const CGRect star = panel->starButton()->frame();
        const CGRect card = panel->shareView1->frame();
        const CGRect word = panel->wordLabel()->frame();
        EXPECT_TRUE(RectContains(card, star));
        // The star's frame is in the panel's coordinates and the label's in the card's, so the
        // card's y is added before comparing.
        EXPECT_LE(CGRectGetMaxY(star), card.y + word.y) << "above the word";
        panel->removeFromSuperview();
    }
    auto panel = open();
    // Copied, because Next gives the card another word and this one is needed for the comparison
    // with the store.
    const std::string first(panel->card.english());
    window->keyPress(Key::Asterisk);
    EXPECT_TRUE(panel->starButton()->starred());
    EXPECT_EQ(label(*panel).text(), first) << "the card did not turn";
    tapNext(*panel);
    // The star belongs to the word, not the card: the new word has none yet, although the previous
    // one keeps its own.
    EXPECT_FALSE(panel->starButton()->starred()) << panel->card.english();
    window->tap(panel->starButton()->center());
    EXPECT_TRUE(panel->starButton()->starred());
    EXPECT_FALSE(panel->boolean()) << "the tap on the star does not flip the card";
    // Writes out what the recorder still holds, so that the second store opened on the same file
    // can read both stars.
    recorder.recorder().flush();
    auto store = storetest::openProgressStore(dir.path() / ProgressStore::kFileName);
    std::vector<std::string> expected{first, std::string(panel->card.english())};
    // The store lists its words in sorted order, not in the order they were starred. Three earlier
    // panels took six numbers, so this one shows "cabin" and then "baby", and the pair has to be
    // turned round.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(store->starredWords(), expected);
}

}  // namespace
}  // namespace lexivo::testing
