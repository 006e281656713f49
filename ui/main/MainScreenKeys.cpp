#include "ui/main/MainScreenKeys.h"

#include "ui/kit/UIResponder.h"
#include "ui/kit/UITextField.h"

namespace lexivo {

bool MainScreenKeys::takesKeyboard() const {
    // While the search field is edited, typing is the field's.
    return !std::dynamic_pointer_cast<UITextField>(UIResponder::currentFirstResponder());
}

void MainScreenKeys::typeText(std::string_view text) {
    for (const char c : text) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        const auto found = actions_.find(lower);
        if (found == actions_.end()) continue;
        const auto action = found->second;  // the action may open a panel over this view
        action();
        return;  // the rest of the text goes to whatever the action opened
    }
}

}  // namespace lexivo
