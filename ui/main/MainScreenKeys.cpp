#include "ui/main/MainScreenKeys.h"

#include "ui/kit/Key.h"
#include "ui/kit/UIWindow.h"

namespace lexivo {

void MainScreenKeys::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    if (auto* w = window()) w->setDefaultKeyView(sharedThis<UIView>());
}

bool MainScreenKeys::keyDown(Key key) {
    if (const auto letter = keyLetter(key)) return run(*letter);
    if (key == Key::Comma) return run(',');
    return key == Key::Slash && run('/');
}

bool MainScreenKeys::typeText(std::string_view text) {
    // The first character with an action runs it; the rest of the text goes to whatever the
    // action opened.
    for (const char c : text)
        if (run(c)) return true;
    return false;
}

bool MainScreenKeys::run(char typed) {
    const char lower = (typed >= 'A' && typed <= 'Z') ? static_cast<char>(typed - 'A' + 'a') : typed;
    const auto found = actions_.find(lower);
    if (found == actions_.end()) return false;
    const auto action = found->second;  // the action may open a panel over this view
    action();
    return true;
}

}  // namespace lexivo
