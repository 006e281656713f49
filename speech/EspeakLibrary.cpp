/*
 * Fills one process-wide table of eSpeak NG function pointers under a lock and hands the same
 * table out read-only without it, so a successful load must come before any call through the
 * table.
 */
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

Expected<> EspeakLibrary::load() {
    static std::mutex mutex;
    static bool loaded = false;
    std::lock_guard lock(mutex);
    // Becomes true only after every name has resolved, so a failed load is tried again in full on
    // the next call.
    if (loaded) return {};
    SharedLibrary opened;
    if (auto opening = opened.open(kNames, "eSpeak NG"); !opening) return opening;
    EspeakLibrary& functions = library();
#define LEXIVO_ESPEAK_RESOLVE(name)                                         \
    if (auto resolved = opened.resolve(#name, functions.name); !resolved) { \
        opened.close();                                                     \
        return resolved;                                                    \
    }
    // Expands to one lookup per listed function; the first failure returns from load with earlier
    // entries already set.
    LEXIVO_ESPEAK_FUNCTIONS(LEXIVO_ESPEAK_RESOLVE)
#undef LEXIVO_ESPEAK_RESOLVE
    loaded = true;
    return {};
}

const EspeakLibrary& espeak() { return library(); }

}  // namespace lexivo::speech
