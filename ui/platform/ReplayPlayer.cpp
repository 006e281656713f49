#include "ui/platform/ReplayPlayer.h"

#include "ui/kit/BackgroundWork.h"
#include "ui/platform/QuitSignals.h"

#include "ui/kit/RunLoop.h"
#include "ui/kit/UIApplication.h"
#include "ui/kit/UITextField.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <typeinfo>

namespace lexivo::platform {
namespace {

// The class of the view that has the keyboard (a panel, the full-screen ad), or "main" when
// the main screen has it (nothing, or its search field); "(typing)" follows while that view
// takes typed text (the quiz, a review card waiting for its typed answer).
std::string screenName(UIApplication& application) {
    auto view = application.window() ? application.window()->keyResponder() : nullptr;
    if (!view || view.get() == application.window() || dynamic_cast<const UITextField*>(view.get())) return "main";
    const UIView& top = *view;
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(top).name(), nullptr, nullptr, &status),
                                                std::free);
    std::string text = status == 0 && name ? name.get() : typeid(top).name();
    if (const auto colon = text.rfind("::"); colon != std::string::npos) text.erase(0, colon + 2);
    if (top.wantsTextInput()) text += " (typing)";
    return text;
}

}  // namespace

ReplayPlayer::ReplayPlayer(UIApplication& application, ScreenCapture& capture)
    : application_(application), capture_(capture) {}

Expected<> ReplayPlayer::play(const ReplayScript& script) {
    // Storms ask which screens a script reached: each change of the screen on top is told on
    // standard error.
    const bool tellScreens = std::getenv("LEXIVO_REPLAY_SCREENS") != nullptr;
    std::string screen;
    for (const auto& command : script.commands()) {
        if (QuitSignals::requested()) {  // the shell says so and ends as a quit would
            stoppedBeforeLine_ = command.line;
            break;
        }
        if (auto played = play(command); !played) return played;
        if (!tellScreens) continue;
        if (std::string now = screenName(application_); now != screen) {
            screen = std::move(now);
            std::cerr << "replay screen: " << screen << '\n';
        }
    }
    return {};
}

Expected<> ReplayPlayer::play(const ReplayCommand& command) {
    RunLoop& loop = RunLoop::main();
    using Kind = ReplayCommand::Kind;
    switch (command.kind) {
        case Kind::Tap:
            application_.touchBegan({command.x1, command.y1});
            loop.runDue();
            application_.touchEnded({command.x1, command.y1});
            break;
        case Kind::Drag: drag(command); break;
        case Kind::Type: application_.textInput(command.text); break;
        case Kind::Key: application_.keyPress(command.key); break;
        case Kind::Paste: application_.paste(command.text); break;
        case Kind::Wait: wait(command.seconds); break;
        case Kind::Screenshot:
            waitForBackgroundWork();
            loop.runDue();
            if (auto written = capture_.writePng(application_, command.text); !written)
                return failure("replay line " + std::to_string(command.line) + ": " + written.error().message);
            break;
    }
    // A step's reads on workers are done before the next step, so that a replay does the same
    // whatever the speed of the machine.
    waitForBackgroundWork();
    loop.runDue();
    frameDone();
    return {};
}

void ReplayPlayer::wait(double seconds) {
    RunLoop& loop = RunLoop::main();
    if (!frameObserver_) {
        loop.advance(seconds);
        return;
    }
    for (double left = seconds; left > 0; left -= RunLoop::frameInterval) {
        loop.advance(std::min(left, RunLoop::frameInterval));
        waitForBackgroundWork();  // every frame as on any machine
        loop.runDue();
        frameDone();
    }
}

void ReplayPlayer::frameDone() {
    if (frameObserver_) frameObserver_();
}

void ReplayPlayer::drag(const ReplayCommand& command) {
    RunLoop& loop = RunLoop::main();
    const CGPoint from{command.x1, command.y1}, to{command.x2, command.y2};
    application_.touchBegan(from);
    loop.runDue();
    const int steps = std::max(1, static_cast<int>(std::ceil(command.seconds / RunLoop::frameInterval - 1e-9)));
    const double step = command.seconds / steps;
    for (int i = 1; i <= steps; ++i) {
        if (step > 0) loop.advance(step);
        const double t = static_cast<double>(i) / steps;
        application_.touchMoved({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        loop.runDue();
        frameDone();
    }
    application_.touchEnded(to);
}

}  // namespace lexivo::platform
