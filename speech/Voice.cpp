/*
 * Translates between voices and names through one small table; an unlisted voice gets the first
 * row's name, while an unknown name gives nothing.
 */
#include "speech/Voice.h"

#include <array>
#include <utility>

namespace lexivo::speech {
namespace {

constexpr std::array<std::pair<Voice, std::string_view>, 3> kVoices = {{
    {Voice::Spanish, "es"},
    {Voice::LatinAmericanSpanish, "es-419"},
    {Voice::English, "en-us"},
}};

}  // namespace

std::string_view voiceName(Voice voice) {
    for (const auto& [v, name] : kVoices)
        if (v == voice) return name;
    return kVoices.front().second;
}

std::optional<Voice> voiceNamed(std::string_view name) {
    for (const auto& [v, known] : kVoices)
        if (known == name) return v;
    return std::nullopt;
}

// Written by hand, so a new row in kVoices needs a change here too.
std::string voiceNames() { return "es, es-419 or en-us"; }

}  // namespace lexivo::speech
