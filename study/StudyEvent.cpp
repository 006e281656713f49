#include "study/StudyEvent.h"

#include <array>

namespace lexivo {
namespace {

constexpr std::array<std::pair<StudySource, std::string_view>, 4> kNames = {{
    {StudySource::Quiz, "quiz"},
    {StudySource::Match, "match"},
    {StudySource::Flash, "flash"},
    {StudySource::Review, "review"},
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

bool gradesNewWords(StudySource source) { return source == StudySource::Review; }

}  // namespace lexivo
