#include "speech/EspeakLibrary.h"

#include "support/SharedLibrary.h"

#include <mutex>

namespace lexivo::speech {
namespace {

EspeakLibrary& library() {
    static EspeakLibrary functions;
    return functions;
}

// The runtime library's name first (what a program built against it expects), then the
// development link.
constexpr const char* kNames[] = {"libespeak-ng.so.1", "libespeak-ng.so"};

}  // namespace

bool EspeakLibrary::load(std::string& error) {
    static std::mutex mutex;
    static bool loaded = false;
    std::lock_guard lock(mutex);
    if (loaded) return true;
    SharedLibrary opened;
    if (!opened.open(kNames, "eSpeak NG", error)) return false;
    EspeakLibrary& functions = library();
#define LEXIVO_ESPEAK_RESOLVE(name)                      \
    if (!opened.resolve(#name, functions.name, error)) { \
        opened.close();                                  \
        return false;                                    \
    }
    LEXIVO_ESPEAK_FUNCTIONS(LEXIVO_ESPEAK_RESOLVE)
#undef LEXIVO_ESPEAK_RESOLVE
    loaded = true;
    return true;
}

const EspeakLibrary& espeak() { return library(); }

}  // namespace lexivo::speech
