// The window's end while the speaker is still playing, many times over: the shell stops the
// registered services (here the speech service, whose worker feeds SDL's audio) before SDL
// ends. Under the sanitizers (scripts/sanitize-test.sh -R WindowShutdown) a worker still inside
// the audio device after SDL_Quit shows as a report; here, as a speaker that outlived the window.
#include "speech/SdlAudioOutput.h"
#include "speech/Speaker.h"
#include "speech/SpeechService.h"
#include "speech/Synthesizer.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/ServiceShutdown.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UIViewController.h"
#include "ui/kit/UIWindow.h"
#include "ui/platform/SdlLibrary.h"
#include "ui/platform/WindowShell.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace lexivo;
using namespace lexivo::platform;

namespace {

// Ten seconds of a tone, in tenths, or less when the service says to stop.
class LongToneSynthesizer : public speech::Synthesizer {
public:
    Expected<> synthesize(const speech::Utterance&, const SampleSink& sink) override {
        const std::vector<std::int16_t> block(1600, 3000);
        for (int i = 0; i < 100 && sink(block); ++i) {}
        return {};
    }
    int sampleRate() const override { return 16000; }
};

constexpr int kRuns = 200;
constexpr double kPoll = 0.002;
constexpr double kGiveUp = 5;  // seconds without sound before a run ends anyway

class WindowShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        UIApplication::setLaunchHandler(
            [](UIApplication&, UIWindow& window) { window.setRootViewController(create<UIViewController>()); });
    }
    void TearDown() override {
        UIApplication::setLaunchHandler({});
        speech::setSpeaker(nullptr);
        RunLoop::main().reset();
    }

    // Ends the window once the speaker plays (or after kGiveUp), as the close button does.
    void quitWhenPlaying(std::weak_ptr<speech::SpeechService> service, double waited = 0) {
        auto playing = service.lock();
        if ((playing && playing->isPlaying()) || waited > kGiveUp) {
            heardBeforeQuit_ = playing && playing->isPlaying();
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            sdl().SDL_PushEvent(&quit);
            return;
        }
        RunLoop::main().postAfter(kPoll, [this, service, waited] { quitWhenPlaying(service, waited + kPoll); });
    }

    bool heardBeforeQuit_ = false;
};

}  // namespace

TEST_F(WindowShutdownTest, TheSpeakerStopsBeforeTheWindowSystemEvenWhilePlaying) {
    for (int run = 0; run < kRuns; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        auto service = std::make_shared<speech::SpeechService>(std::make_unique<LongToneSynthesizer>(),
                                                               std::make_unique<speech::SdlAudioOutput>());
        const std::weak_ptr<speech::SpeechService> weak = service;
        speech::setSpeaker(std::move(service));
        ServiceShutdown::add(speech::stopSpeaker);
        RunLoop::main().post([this, weak] {
            speech::speaker().speak("house", speech::Voice::English);
            quitWhenPlaying(weak);
        });

        WindowShell shell({320, 480, 1.0});
        UIApplication application;
        ASSERT_EQ(shell.run(application), 0);
        ASSERT_TRUE(heardBeforeQuit_) << "the speaker was playing when the window closed";
        ASSERT_TRUE(weak.expired()) << "the speech service ended with the window, not after it";
        RunLoop::main().reset();
        heardBeforeQuit_ = false;
    }
}
