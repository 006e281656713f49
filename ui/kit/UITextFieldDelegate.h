#pragma once
// What a text field asks its delegate. Every edit (typing, backspace, paste) is offered first,
// with the range it replaces in UTF-16 code units and the replacement text; returning false
// refuses it.

#include "ui/kit/NSRange.h"

#include <string_view>

namespace lexivo {

class UITextField;

class UITextFieldDelegate {
public:
    virtual ~UITextFieldDelegate() = default;
    virtual bool textFieldShouldChangeCharactersInRange(UITextField&, NSRange, std::string_view) { return true; }
    virtual bool textFieldShouldBeginEditing(UITextField&) { return true; }
    virtual void textFieldDidBeginEditing(UITextField&) {}
    virtual void textFieldDidEndEditing(UITextField&) {}
    virtual bool textFieldShouldReturn(UITextField&) { return true; }
};

}  // namespace lexivo
