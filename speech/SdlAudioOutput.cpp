#include "speech/SdlAudioOutput.h"

#include "support/Diagnostics.h"
#include "support/SharedLibrary.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace lexivo::speech {
namespace {

// clang-format off
#define LEXIVO_SDL_AUDIO_FUNCTIONS(X)                                                         \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_GetError) X(SDL_OpenAudioDevice)           \
    X(SDL_CloseAudioDevice) X(SDL_PauseAudioDevice) X(SDL_QueueAudio) X(SDL_ClearQueuedAudio) \
    X(SDL_GetQueuedAudioSize) X(SDL_TLSCleanup)
// clang-format on

struct SdlAudio {
#define LEXIVO_SDL_MEMBER(name) decltype(&::name) name = nullptr;  // NOLINT(bugprone-macro-parentheses): a declaration
    LEXIVO_SDL_AUDIO_FUNCTIONS(LEXIVO_SDL_MEMBER)
#undef LEXIVO_SDL_MEMBER
};

constexpr const char* kNames[] = {"libSDL2-2.0.so.0", "libSDL2.so"};

// The SDL2 functions, loaded once, or the reason SDL2 cannot be used.
Expected<const SdlAudio*> sdlAudio() {
    static SdlAudio functions;
    static const Expected<> loaded = []() -> Expected<> {
        SharedLibrary library;
        if (auto opening = library.open(kNames, "SDL2"); !opening) return opening;
#define LEXIVO_SDL_RESOLVE(name) \
    if (auto resolved = library.resolve(#name, functions.name); !resolved) return resolved;
        LEXIVO_SDL_AUDIO_FUNCTIONS(LEXIVO_SDL_RESOLVE)
#undef LEXIVO_SDL_RESOLVE
        return {};
    }();
    if (!loaded) return tl::unexpected(loaded.error());
    return &functions;
}

// The functions once a device was opened (sdlAudio() then succeeded, and its answer stays).
const SdlAudio& loadedSdlAudio() { return **sdlAudio(); }

// ALSA's own error printer writes to standard error (eight lines when there is no sound card)
// before SDL gives up on it or tries its next driver; the program says what matters in one line
// of its own. Its lines become trace lines (LEXIVO_TRACE=1) instead.
extern "C" void traceAlsaError(const char* file, int line, const char* function, int error, const char* format, ...) {
    if (!diag::tracing()) return;
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    diag::trace(std::string("ALSA: ") + (file ? file : "") + ":" + std::to_string(line) + " (" +
                (function ? function : "") + ") " + text +
                (error ? std::string(" (error ") + std::to_string(error) + ")" : ""));
}

constexpr const char* kAlsaNames[] = {"libasound.so.2", "libasound.so"};

// Gives ALSA the handler above, through the library SDL itself loads (the same copy, as both
// load it by its runtime name). Done once, before SDL's audio starts; not at all when SDL is
// told to use another driver, or when ALSA is not installed.
void quietAlsa() {
    static const bool done = [] {
        // SDL reads the driver names without regard to case ("ALSA" is alsa).
        std::string driver = std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "";
        std::transform(driver.begin(), driver.end(), driver.begin(), [](unsigned char c) { return std::tolower(c); });
        if (!driver.empty() && driver.find("alsa") == std::string::npos) return false;
        SharedLibrary alsa;
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        int (*setHandler)(Handler) = nullptr;
        if (!alsa.open(kAlsaNames, "ALSA") || !alsa.resolve("snd_lib_error_set_handler", setHandler)) return false;
        setHandler(&traceAlsaError);
        return true;
    }();
    (void)done;
}

// Device buffers of this many sample frames: about 23 ms at 22,050 Hz, so a word starts soon.
constexpr Uint16 kDeviceSamples = 512;

}  // namespace

SdlAudioOutput::~SdlAudioOutput() {
    const auto loaded = sdlAudio();
    if (!loaded) return;
    const SdlAudio* sdl = *loaded;
    if (device_) sdl->SDL_CloseAudioDevice(device_);
    if (subsystemStarted_) sdl->SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Expected<> SdlAudioOutput::open(int sampleRate) {
    if (device_ && sampleRate == sampleRate_) return {};
    const auto loaded = sdlAudio();
    if (!loaded) return tl::unexpected(loaded.error());
    const SdlAudio* sdl = *loaded;
    sdlCalled_ = true;
    if (!subsystemStarted_) {
        quietAlsa();
        if (sdl->SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return failure(sdl->SDL_GetError());
        subsystemStarted_ = true;
    }
    if (device_) sdl->SDL_CloseAudioDevice(device_);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceSamples;
    SDL_AudioSpec obtained{};
    device_ = sdl->SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (!device_) return failure(sdl->SDL_GetError());
    sampleRate_ = sampleRate;
    sdl->SDL_PauseAudioDevice(device_, 0);
    return {};
}

void SdlAudioOutput::play(std::span<const std::int16_t> samples) {
    if (!device_ || samples.empty()) return;
    loadedSdlAudio().SDL_QueueAudio(device_, samples.data(), static_cast<Uint32>(samples.size_bytes()));
}

void SdlAudioOutput::stop() {
    if (device_) loadedSdlAudio().SDL_ClearQueuedAudio(device_);
}

void SdlAudioOutput::threadEnds() {
    if (sdlCalled_) loadedSdlAudio().SDL_TLSCleanup();
}

bool SdlAudioOutput::isPlaying() const { return device_ && loadedSdlAudio().SDL_GetQueuedAudioSize(device_) > 0; }

}  // namespace lexivo::speech
