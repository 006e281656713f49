#pragma once
// Libraries the program loads only when it first needs them (SDL2 when a window opens, eSpeak NG
// when a word is first said), with the same messages for every one of them.

#include <span>
#include <string>
#include <string_view>

namespace lexivo {

class SharedLibrary {
public:
    // Opens the first of `names` that loads (the runtime name first, then the development
    // link); false, with "cannot load WHAT (reason)" in `error`, when none does.
    bool open(std::span<const char* const> names, std::string_view what, std::string& error);

    // Sets `function` to the library's `symbol`; false, with "the WHAT library lacks SYMBOL" in
    // `error`, when the library has no such symbol.
    template <class Function>
    bool resolve(const char* symbol, Function& function, std::string& error) {
        function = reinterpret_cast<Function>(address(symbol, error));
        return function != nullptr;
    }

    // Lets go of a library that turned out unusable (a function missing).
    void close();

private:
    void* address(const char* symbol, std::string& error);

    void* handle_ = nullptr;
    std::string what_;
};

}  // namespace lexivo
