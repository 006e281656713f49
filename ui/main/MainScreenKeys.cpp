#include "ui/main/MainScreenKeys.h"

#include "ui/kit/UIWindow.h"

namespace lexivo {

void MainScreenKeys::didMoveToSuperview() {
    UIView::didMoveToSuperview();
    if (auto* w = window()) w->setDefaultKeyView(sharedThis<UIView>());
}

bool MainScreenKeys::typeText(std::string_view text) {
    for (const char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const auto found = actions_.find(lower);
        if (found == actions_.end()) continue;
        const auto action = found->second;  // the action may open a panel over this view
        action();
        return true;  // the rest of the text goes to whatever the action opened
    }
    return false;
}

}  // namespace lexivo
