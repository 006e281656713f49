#pragma once
// The main screen's keys while its search field is not being edited and no panel is open:
// F flash cards, T quiz, L letter index, M matching game, R review, V verb drill, `,` settings, and `/` starts
// editing the search field. An invisible view of the main screen, the window's default key view: it hears
// keys only while no view is first responder (an open panel or the edited field is); each key
// runs what its button's tap runs, so the ad chances are the same.

#include "ui/kit/UIView.h"

#include <functional>
#include <map>

namespace lexivo {

class MainScreenKeys : public UIView {
public:
    // What a typed character does; characters without an action are ignored.
    void setAction(char typed, std::function<void()> action) { actions_[typed] = std::move(action); }

    // The keys themselves (a real keyboard, `key f` or `key slash` in a replay) and typed text
    // (`type f`) do the same.
    bool keyDown(Key key) override;
    bool typeText(std::string_view text) override;

protected:
    void didMoveToSuperview() override;

private:
    bool run(char typed);

    std::map<char, std::function<void()>> actions_;
};

}  // namespace lexivo
