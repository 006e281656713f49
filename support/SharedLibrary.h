#pragma once
// Libraries the program loads only when it first needs them (SDL2 when a window opens, eSpeak NG
// when a word is first said), with the same messages for every one of them.

#include "support/Expected.h"

#include <span>
#include <string>
#include <string_view>

namespace lexivo {

class SharedLibrary {
public:
    // Opens the first of `names` that loads (the runtime name first, then the development
    // link); fails with "cannot load WHAT (reason)" when none does.
    Expected<> open(std::span<const char* const> names, std::string_view what);

    // Sets `function` to the library's `symbol`; fails with "the WHAT library lacks SYMBOL" when
    // the library has no such symbol (`function` is then null).
    template <class Function>
    Expected<> resolve(const char* symbol, Function& function) {
        Expected<void*> found = address(symbol);
        function = found ? reinterpret_cast<Function>(*found) : nullptr;
        if (!found) return tl::unexpected(std::move(found).error());
        return {};
    }

    // Lets go of a library that turned out unusable (a function missing).
    void close();

private:
    Expected<void*> address(const char* symbol);

    void* handle_ = nullptr;
    std::string what_;
};

}  // namespace lexivo
