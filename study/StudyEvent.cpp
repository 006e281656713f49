#include "study/StudyEvent.h"

#include <array>

namespace lexivo {
namespace {

constexpr std::array<std::pair<StudySource, std::string_view>, 5> kNames = {{
    {StudySource::Quiz, "quiz"},
    {StudySource::Match, "match"},
    {StudySource::Flash, "flash"},
    {StudySource::Review, "review"},
    {StudySource::Verbs, "verbs"},
}};

}  // namespace

std::string_view sourceName(StudySource source) {
    for (const auto& [s, name] : kNames)
        if (s == source) return name;
    return "quiz";
}

std::optional<StudySource> sourceFromName(std::string_view name) {
    for (const auto& [s, n] : kNames)
        if (n == name) return s;
    return std::nullopt;
}

// The verb drill is a review of verb forms: it takes up new forms as the review takes up words.
bool gradesNewWords(StudySource source) { return source == StudySource::Review || source == StudySource::Verbs; }

}  // namespace lexivo
