#pragma once
// Work the first frame does not need (the advertising service, for one) waits until that frame
// is on screen, so that the window shows up sooner. Only a shell with a window holds work back:
// it calls hold() before launching and shown() once its first frame is presented. Anywhere else
// (a screenshot, a replay, a test) nothing is held and the work runs at once, where it is asked
// for, so what those draw and see is the same as ever. Main thread only.
//
//     FirstFrame::afterwards([weak] { if (auto self = weak.lock()) self->setUpAds(); });

#include <functional>

namespace lexivo {

class FirstFrame {
public:
    using Work = std::function<void()>;

    // From now until shown(), afterwards() keeps its work.
    static void hold();
    // Runs the kept work in the order it came (work it adds runs at once) and holds no more.
    static void shown();
    // Runs `work` now, or after the first frame while that is held.
    static void afterwards(Work work);
    static bool holding();
};

}  // namespace lexivo
