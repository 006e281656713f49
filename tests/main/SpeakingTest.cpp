// Where a learner hears a word: the speaker buttons of the flash card and the quiz and the keys
// that press them, a tapped row of the word table, S on the table, Return in the search field.
// The screens talk to a recording speaker here; the last tests put the real speech service
// behind them, with SDL's dummy audio driver, to show that a key never waits for the sound.

#include "speech/EspeakSynthesizer.h"
#include "speech/SdlAudioOutput.h"
#include "speech/SpeechService.h"
#include "tests/main/MainScreenFixture.h"
#include "tests/speech/SpeechFakes.h"
#include "ui/kit/Key.h"
#include "ui/panels/Pronunciation.h"
#include "ui/panels/Review.h"
#include "ui/panels/Test.h"
#include "ui/panels/WordSelected.h"
#include "ui/panels/flash.h"
#include "ui/render/CairoPainter.h"
#include "ui/render/Canvas.h"
#include "ui/render/ViewRenderer.h"
#include "ui/widgets/ColorS.h"
#include "ui/widgets/SpeakerButton.h"
#include "vocabulary/WordCatalogue.h"

#include <cstdlib>

namespace lexivo::testing {
namespace {

using speech::Utterance;
using speech::Voice;

// Edges count as inside: an inner rectangle that touches or equals the outer one passes, and one
// that sticks out by any amount on any side fails.
bool contains(const CGRect& outer, const CGRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: with a
// spanning x 0 to 10 and b starting at x 10, 10 < 10 is false.
bool overlaps(const CGRect& a, const CGRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Fixture for screens that speak: it fixes the random draws, so the word that comes up is known,
// and puts the speech preferences back after each test.
class SpeakingTest : public MainScreenTest {
protected:
    void SetUp() override {
        MainScreenTest::SetUp();
        // Scripted draws take the place of chance here; the flash tests depend on them for "baby"
        // being the first card, so changing the numbers changes the expected words.
        random_.emplace(std::make_shared<ScriptedRandom>(std::vector<std::uint32_t>{1, 0, 9, 9}));
    }
    void TearDown() override {
        // Released before the base fixture is torn down, the reverse of the order in SetUp.
        random_.reset();
        auto& defaults = NSUserDefaults::standardUserDefaults();
        defaults.removeObjectForKey(SpeechSettings::kSpeakOnFlipKey);
        defaults.removeObjectForKey(SpeechSettings::kSpanishVoiceKey);
        // The settings in use are an object apart from the stored preferences, so removing the two
        // keys is not enough: both are reset, or a later test could start with this one's voice or
        // with speaking on flip.
        speechSettings() = SpeechSettings{};
        MainScreenTest::TearDown();
    }
    // Puts a panel straight onto a freshly loaded main screen of the same size, without pressing
    // the button that would open it. What load returns is dropped because the fixture's controller
    // member is used instead.
    template <class Panel>
    std::shared_ptr<Panel> openPanel(double width = 375, double height = 667) {
        load(width, height);
        auto panel = create<Panel>(CGRectMake(0, 0, width, height));
        controller->view()->addSubview(panel);
        settle();
        return panel;
    }
    // Optional so that the source can be installed in SetUp and removed in TearDown, not tied to
    // the life of the fixture object.
    std::optional<ScopedRandomSource> random_;
};

// ---- The flash card ----

TEST_F(SpeakingTest, FlashCardSaysTheWordThatIsUpWithItsVoice) {
    auto panel = openPanel<flash>();
    // The expected utterances below hold for this card alone, so the test stops here if the script
    // deals another one.
    ASSERT_EQ(panel->card.english(), "baby");
    window->keyPress(Key::S);
    panel->flipPush(*panel->doneb);
    // Runs the turn to its end, so that the Spanish side is up when the speaker is tapped.
    RunLoop::main().advance(flash::flipDuration);
    auto& button = dynamic_cast<UIButton&>(*panel->viewWithTag(flash::kSpeakerButtonTag));
    tapCentreOf(button);
    EXPECT_EQ(speaker->said, (std::vector<Utterance>{{"baby", Voice::English}, {"bebé", Voice::Spanish}}));
    EXPECT_TRUE(panel->boolean()) << "the speaker does not turn the card back";
}

TEST_F(SpeakingTest, FlashSpeakerSitsInTheGapBelowTheCardOnEveryScreen) {
    const CGSize sizes[] = {{375, 667}, {320, 568}, {375, 812}, {414, 896}, {430, 932}, {768, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(::testing::Message() << size.width << " x " << size.height);
        auto panel = openPanel<flash>(size.width, size.height);
        const UIView* speakerView = panel->viewWithTag(flash::kSpeakerButtonTag);
        ASSERT_TRUE(dynamic_cast<const SpeakerButton*>(speakerView));
        const CGRect frame = speakerView->frame();
        EXPECT_GE(frame.width, 30);
        EXPECT_TRUE(contains(panel->bounds(), frame));
        for (const auto& other : panel->subviews())
            if (other.get() != speakerView) {
                EXPECT_FALSE(overlaps(frame, other->frame())) << "covers view tagged " << other->tag();
            }
        // The old screen and the shared table are dropped before the next size, so that no view
        // laid out for the previous one is measured again.
        window.reset();
        controller.reset();
        resetSharedWordTable();
    }
}

TEST_F(SpeakingTest, SpeakOnFlipSaysEachSideAsItTurnsUpInTheChosenVoice) {
    auto& defaults = NSUserDefaults::standardUserDefaults();
    defaults.setBoolForKey(true, SpeechSettings::kSpeakOnFlipKey);
    defaults.setStringForKey("es-419", SpeechSettings::kSpanishVoiceKey);
    auto panel = openPanel<flash>();
    // Each turn is run to its end before the next key: the first brings up the Spanish side, the
    // second the English one again. The chosen Spanish voice leaves the English side's voice as it
    // is.
    window->keyPress(Key::Space);
    RunLoop::main().advance(flash::flipDuration);
    window->keyPress(Key::Space);
    RunLoop::main().advance(flash::flipDuration);
    window->keyPress(Key::N);  // a new card comes up without turning: nothing said
    EXPECT_EQ(speaker->said, (std::vector<Utterance>{{"bebé", Voice::LatinAmericanSpanish}, {"baby", Voice::English}}));
}

TEST_F(SpeakingTest, CardsTurnSilentlyByDefault) {
    auto panel = openPanel<flash>();
    window->keyPress(Key::Space);
    RunLoop::main().advance(flash::flipDuration);
    EXPECT_TRUE(speaker->said.empty());
}

TEST_F(SpeakingTest, SpanishVoicePreferenceReadsEsOrEs419) {
    // The match is exact and case-sensitive: "ES-419" falls back to es just as "en-us" does, with
    // one log line each. An absent preference gives the same voice but logs nothing, since nothing
    // wrong was stored.
    auto& defaults = NSUserDefaults::standardUserDefaults();
    const struct {
        std::optional<std::string> stored;
        Voice voice;
        bool logged;
    } cases[] = {
        {std::nullopt, Voice::Spanish, false},
        {"es", Voice::Spanish, false},
        {"es-419", Voice::LatinAmericanSpanish, false},
        {"en-us", Voice::Spanish, true},
        {"ES-419", Voice::Spanish, true},
        {"\x1b[31m", Voice::Spanish, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        if (c.stored) defaults.setStringForKey(*c.stored, SpeechSettings::kSpanishVoiceKey);
        else defaults.removeObjectForKey(SpeechSettings::kSpanishVoiceKey);
        // Cleared for each case, so that the count covers this one read.
        log.clear();
        EXPECT_EQ(SpeechSettings::fromDefaults(defaults).spanishVoice, c.voice);
        EXPECT_EQ(log.systemLogLines().size(), c.logged ? 1u : 0u);
    }
    defaults.setStringForKey("\x1b[31m", SpeechSettings::kSpanishVoiceKey);
    log.clear();
    SpeechSettings::fromDefaults(defaults);
    ASSERT_EQ(log.systemLogLines().size(), 1u);
    // The stored value begins with the single byte 0x1B; the line must show it as the four
    // printable characters \x1B. Escaping it a second time would double the backslash and fail the
    // comparison.
    EXPECT_EQ(log.systemLogLines()[0], "Preference spanishVoice \"\\x1B[31m\" is neither es nor es-419; es is used")
        << "escaped once, where the line is written";
    EXPECT_FALSE(SpeechSettings::fromDefaults(defaults).speakOnFlip);
}

// ---- The quiz ----

TEST_F(SpeakingTest, QuizTabAndTheCardsSpeakerSayTheSpanishWord) {
    // The name is qualified because inside a TEST_F body plain Test means GoogleTest's own base
    // class, which the fixture inherits from.
    auto panel = openPanel<lexivo::Test>();
    const std::string word(panel->quiz().spanish());
    window->keyPress(Key::Tab);
    tapCentreOf(*panel->speakerButton());
    EXPECT_EQ(speaker->said, (std::vector<Utterance>{{word, Voice::Spanish}, {word, Voice::Spanish}}));
    // Letters belong to the answer here, which is why Tab is the key that speaks; the count below
    // stays at 2.
    window->textInput("s");
    EXPECT_EQ(panel->quiz().answerText(), "s") << "s types in the quiz";
    EXPECT_EQ(speaker->said.size(), 2u);

    // In the prompt card's corner, clear of the word's line and of the other card.
    const CGRect button = panel->speakerButton()->frame();
    // A frame is measured in its superview's coordinates, so the comparison with the prompt card's
    // bounds means something only if the button is that card's direct subview.
    EXPECT_EQ(panel->speakerButton()->superview(), panel->promptCard().get());
    EXPECT_TRUE(contains(panel->promptCard()->bounds(), button));
    const double middle = panel->promptCard()->bounds().height / 2;
    // A centred word 35 points high reaches 17.5 points above the middle, so a limit of 20 leaves
    // at least 2.5 points between button and word.
    EXPECT_LT(button.y + button.height, middle - 20) << "above the centred word (35 points high)";
}

// ---- The word table ----

// ---- The review card ----

TEST_F(SpeakingTest, ReviewCardSaysTheSideThatIsUpAndItsSpeakerDoesNotTurnIt) {
    auto panel = openPanel<Review>();
    // Copied before the turn, because the same label shows the Spanish word afterwards.
    const std::string english = panel->wordLabel()->text();
    ASSERT_FALSE(english.empty());
    tapCentreOf(*panel->speakerButton());
    EXPECT_FALSE(panel->cardTurned()) << "the speaker sits over the card's own button";
    window->keyPress(Key::Space);
    RunLoop::main().advance(Review::flipDuration);
    window->keyPress(Key::S);
    ASSERT_EQ(speaker->said.size(), 2u);
    EXPECT_EQ(speaker->said[0], (Utterance{english, Voice::English}));
    EXPECT_EQ(speaker->said[1], (Utterance{panel->wordLabel()->text(), Voice::Spanish}));
}

TEST_F(SpeakingTest, ATappedRowSaysItsSpanishWordAndKeepsItsLogLine) {
    auto vc = load(375, 667);
    // Set before reloadData, so that the rows are those of group 1, the group the expected word is
    // looked up in.
    selectedGroupIndex = 1;
    auto table = sharedWordTable();
    vc->view()->addSubview(table);
    table->reloadData();
    table->layoutIfNeeded();
    log.clear();
    const CGRect row = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0));
    // The row's rectangle is in the table's own coordinates; adding the table's top gives the
    // point in the window, which holds while the table is not scrolled.
    window->tap(CGPointMake(100, table->frame().y + CGRectGetMidY(row)));
    settle();
    EXPECT_EQ(log.systemLogLines(), std::vector<std::string>{"Num: 2"});
    EXPECT_EQ(speaker->said, (std::vector<Utterance>{{std::string(WordCatalogue::spanishWord(1, 2)), Voice::Spanish}}));
}

TEST_F(SpeakingTest, SOnTheWordTableSaysTheSelectedRowOrTheTopOne) {
    auto panel = openPanel<WordSelected>();
    (void)panel;
    selectedGroupIndex = 0;
    auto table = sharedWordTable();
    table->reloadData();
    table->layoutIfNeeded();
    // Nothing is selected yet, so the top row, row 0, is said.
    window->keyPress(Key::S);
    window->keyPress(Key::Down);
    window->keyPress(Key::Down);
    settle();
    window->keyPress(Key::S);
    // Selected from code, not by a tap, which would say the word by itself and add an utterance to
    // the list.
    table->selectRowAtIndexPath(NSIndexPath::indexPathForRow(4, 0), false);
    window->keyPress(Key::S);
    // A selected row scrolled out of view no longer counts.
    window->keyPress(Key::End);
    RunLoop::main().advance(UITableView::scrollAnimationDuration);
    settle();
    window->keyPress(Key::S);
    // The topmost row showing, even if partly hidden: an offset of 2.5 row heights is cut down to
    // row 2.
    const auto last = static_cast<NSInteger>(table->contentOffset().y / table->rowHeight());
    // Four presses of S give four utterances, so moving the selection with Down says nothing.
    EXPECT_EQ(speaker->said,
              (std::vector<Utterance>{
                  {std::string(WordCatalogue::spanishWord(0, 0)), Voice::Spanish},
                  {std::string(WordCatalogue::spanishWord(0, 1)), Voice::Spanish},  // Down selected 0, then 1
                  {std::string(WordCatalogue::spanishWord(0, 4)), Voice::Spanish},
                  {std::string(WordCatalogue::spanishWord(0, static_cast<std::size_t>(last))), Voice::Spanish}}));
}

// ---- The search field ----

TEST_F(SpeakingTest, ReturnInTheSearchFieldSaysTheSpanishWordOfTheResult) {
    auto vc = load(375, 667);
    tapCentreOf(*vc->SearchField);
    for (int i = 0; i < 5; ++i) window->keyPress(Key::Backspace);
    window->keyPress(Key::Return);
    EXPECT_TRUE(speaker->said.empty()) << "an empty field has nothing to say";
    // One English and one Spanish query: either way it is the Spanish word that is said.
    for (const char* query : {"house", "perro"}) {
        for (char c : std::string(query)) window->textInput(std::string(1, c));
        window->keyPress(Key::Return);
        // Deletes as many characters as were typed, so the next query starts from an empty field.
        // Counting bytes works because both queries are plain ASCII.
        for (std::size_t i = 0; i < std::string(query).size(); ++i) window->keyPress(Key::Backspace);
    }
    EXPECT_EQ(speaker->said, (std::vector<Utterance>{{"casa", Voice::Spanish}, {"perro", Voice::Spanish}}));
    EXPECT_TRUE(vc->SearchField->isEditing()) << "Return does not end editing";
}

// ---- The real service behind the keys, on SDL's dummy audio driver ----

class DummyAudioTest : public SpeakingTest {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The driver is chosen before this, since SDL looks at the variable when its audio starts.
        SpeakingTest::SetUp();
    }
    void TearDown() override {
        SpeakingTest::TearDown();
        ::unsetenv("SDL_AUDIODRIVER");
    }
    // The service with a held synthesiser and the SDL output, installed as the speaker.
    std::shared_ptr<speech::SpeechService> installService(std::unique_ptr<speech::Synthesizer> synthesizer) {
        auto service =
            std::make_shared<speech::SpeechService>(std::move(synthesizer), std::make_unique<speech::SdlAudioOutput>());
        // Replaces the recording speaker, so these tests ask the service what was requested
        // instead of reading speaker->said.
        speech::setSpeaker(service);
        return service;
    }
};

TEST_F(DummyAudioTest, SQueuesOneUtteranceAndTheNextFrameDoesNotWaitForIt) {
    auto synthesizer = std::make_unique<speech::testing::ScriptedSynthesizer>();
    // The service takes ownership of the synthesiser below; this pointer stays good because the
    // local service lives to the end of the test.
    auto* held = synthesizer.get();
    held->hold();
    auto service = installService(std::move(synthesizer));
    auto panel = openPanel<flash>();

    window->keyPress(Key::S);
    held->waitForAsked(1);  // the worker is inside the synthesiser, which does not return yet
    render::Canvas canvas(375, 667, 1);
    // Drawn on the test's thread while the worker is still held, so a frame that waited for the
    // sound would hang here.
    render::ViewRenderer().render(*window, canvas);
    const auto pixel = canvas.pixelAtPoint(30, panel->yposition + 10);
    const auto green = render::CairoPainter::rgba(ColorS::tone8());
    EXPECT_NEAR(pixel.g, green.g * 255, 1) << "the card's green is drawn meanwhile";
    EXPECT_NEAR(pixel.r, green.r * 255, 1);
    EXPECT_EQ(service->recentRequests(), (std::vector<Utterance>{{"baby", Voice::English}}));

    // A storm of presses while the worker is stuck: each returns, one job at most waits.
    for (int i = 0; i < 5000; ++i) window->keyPress(Key::S);
    // The first press and the 5000 of the storm are all counted, while the list of remembered
    // requests stops at its fixed length.
    EXPECT_EQ(service->requestCount(), 5001u);
    EXPECT_EQ(service->recentRequests().size(), speech::SpeechService::kRememberedRequests);
    // Must come before waitUntilIdle, which could not return while the worker is held.
    held->release();
    service->waitUntilIdle();
    EXPECT_EQ(held->asked().size(), 2u) << "the stuck word and the latest; the rest were replaced";
    EXPECT_FALSE(service->problem()) << "the dummy device opens";
    // Takes the real service out of use before TearDown removes the driver setting.
    speech::setSpeaker(std::make_shared<speech::testing::RecordingSpeaker>());
}

TEST_F(DummyAudioTest, ESpeakNgSynthesisesTheWordIntoTheDevice) {
    auto service = installService(std::make_unique<speech::EspeakSynthesizer>());
    auto panel = openPanel<flash>();
    window->keyPress(Key::S);
    // The first word must be finished before S is pressed again, or the second request might come
    // before there is anything in the cache.
    service->waitUntilIdle();
    // The message is evaluated only when the check fails, so the problem is dereferenced only when
    // there is one.
    EXPECT_FALSE(service->problem()) << *service->problem();
    EXPECT_EQ(service->synthesizedCount(), 1u);
    window->keyPress(Key::S);
    service->waitUntilIdle();
    EXPECT_EQ(service->cacheHitCount(), 1u) << "heard again: from the cache";
    speech::setSpeaker(std::make_shared<speech::testing::RecordingSpeaker>());
}

}  // namespace
}  // namespace lexivo::testing
