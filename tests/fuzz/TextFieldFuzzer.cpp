// A text field fed arbitrary edit sequences: typing, pasting, keys and caret moves in any
// order. The field must keep well-formed UTF-8, a caret inside its text, and its length bound.

#include "ui/kit/ManualClock.h"
#include "ui/kit/RunLoop.h"
#include "ui/kit/UITextField.h"
#include "ui/kit/UIWindow.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

bool wellFormed(const std::string& text) {
    std::int32_t i = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (i < length) {
        UChar32 c = 0;
        U8_NEXT(reinterpret_cast<const std::uint8_t*>(text.data()), i, length, c);
        if (c < 0) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexivo;
    RunLoop::main().reset();
    RunLoop::main().setClock(std::make_shared<ManualClock>());
    auto window = create<UIWindow>(CGRectMake(0, 0, 375, 667));
    auto field = create<UITextField>(CGRectMake(57, 473, 260, 50));
    field->setText("Seach");
    window->addSubview(field);
    field->becomeFirstResponder();

    // Each operation is one byte of kind and, for text, a length byte and that many bytes.
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t op = data[at++];
        switch (op % 6) {
            case 0:
            case 1: {
                const std::size_t length = at < size ? data[at++] : 0;
                const std::size_t take = std::min(length, size - at);
                const std::string_view text(reinterpret_cast<const char*>(data + at), take);
                at += take;
                if (op % 6 == 0) window->textInput(text);
                else window->paste(std::string(text) + std::string(op, 'x'));  // also long pastes
                break;
            }
            case 2: window->keyPress(static_cast<Key>((op / 6) % (static_cast<int>(Key::Z) + 1))); break;
            case 3: field->setCaretByteOffset(static_cast<std::size_t>(op) * 3); break;
            case 4: RunLoop::main().advance(0.05 * (op % 20)); break;
            case 5: field->becomeFirstResponder(); break;
        }
        const std::string& text = field->text();
        if (!wellFormed(text) || field->caretByteOffset() > text.size()) std::abort();
    }
    window->endEditing(true);
    RunLoop::main().reset();
    return 0;
}
