// What `lexivo say` does with any text, on arbitrary bytes: the text is made speakable or
// refused with a reason, never anything in between, and eSpeak NG turns what is kept into a
// bounded clip without crashing. The first byte picks the voice.

#include "speech/EspeakSynthesizer.h"
#include "speech/Synthesizer.h"
#include "speech/Utterance.h"
#include "vocabulary/UnicodeText.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using namespace lexivo;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// What a kept text must be: valid, bounded, trimmed, and a piece of what was handed over.
void checkKept(std::string_view given, const std::string& kept) {
    if (kept.empty() || kept.size() > speech::kMaximumTextBytes) std::abort();
    if (!UnicodeText::isValidUtf8(kept)) std::abort();
    if (isSpace(kept.front()) || (kept.size() < speech::kMaximumTextBytes && isSpace(kept.back()))) std::abort();
    if (given.find(kept) == std::string_view::npos) std::abort();
}

speech::Voice voiceOf(std::uint8_t byte) {
    switch (byte % 3) {
        case 0: return speech::Voice::Spanish;
        case 1: return speech::Voice::LatinAmericanSpanish;
        default: return speech::Voice::English;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view given(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto made = speech::speakableText(given);
    if (!made) {
        if (made.error().message.empty()) std::abort();
        return 0;
    }
    const auto& kept = *made;
    checkKept(given, kept);

    static speech::EspeakSynthesizer synthesizer;  // one per process: eSpeak NG keeps global state
    const auto clip = speech::synthesizeClip(synthesizer, {kept, voiceOf(data[0])});
    if (!clip) {
        if (clip.error().message.empty()) std::abort();  // a failure always says why
        return 0;
    }
    // Synthesis stops at the longest clip kept; one callback's worth of samples may pass it.
    const double slack = 1.0;
    if (clip->sampleRate <= 0 || clip->seconds() > speech::kMaximumSeconds + slack) std::abort();
    return 0;
}
