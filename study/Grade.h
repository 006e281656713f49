#pragma once
// How well a word was recalled, as the scheduler counts it: 1 Again (forgot) to 4 Easy.

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace lexivo {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

constexpr int gradeValue(Grade grade) { return static_cast<int>(grade); }

// "again", "hard", "good", "easy": the names stored and printed.
std::string_view gradeName(Grade grade);
std::optional<Grade> gradeFromValue(long value);

// A grade given to a catalogue word (its English side, the word's key).
struct WordGrade {
    std::string english;
    Grade grade;
    bool operator==(const WordGrade&) const = default;
};

void PrintTo(const WordGrade& grade, std::ostream* out);

}  // namespace lexivo
