#pragma once
// What the learner chose to review: every word (the default), the words of one letter group,
// the starred words, or the hardest words (lapses >= 2 or difficulty >= 8). Kept in the
// preference studyChoice by name: "all", "letter:C", "starred", "hardest".
//
//     const auto choice = StudyChoice::fromName("letter:C").value_or(StudyChoice{});
//     choice.label();  // "Letter C"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "study/WordMemory.h"

namespace lexivo {

class StudyChoice {
public:
    enum class Kind { All, LetterGroup, Starred, Hardest };
    static constexpr int kHardLapses = 2;
    static constexpr double kHardDifficulty = 8;

    StudyChoice() = default;  // every word
    static StudyChoice letterGroup(std::size_t group);
    static StudyChoice starred() { return StudyChoice(Kind::Starred, 0); }
    static StudyChoice hardest() { return StudyChoice(Kind::Hardest, 0); }

    Kind kind() const { return kind_; }
    // The letter group, 0 (A) to 24 (Z), of a LetterGroup choice.
    std::size_t group() const { return group_; }

    // Every choice, as the settings step through them: all words, starred, hardest, then the
    // letter groups A to Z.
    static std::vector<StudyChoice> everyChoice();

    std::string name() const;
    // Nothing for a name no choice has (an old or hand-edited preference).
    static std::optional<StudyChoice> fromName(std::string_view name);
    // "All words", "Letter C", "Starred words", "Hardest words".
    std::string label() const;

    // Whether a word of the given letter group belongs to a LetterGroup choice: its first letter,
    // in either case, is the group's letter.
    bool holdsLetterOf(std::string_view english) const;
    static bool isHard(const WordMemory& memory);
    // Harder first: more lapses, then a higher difficulty.
    static bool harder(const WordMemory& a, const WordMemory& b);

    bool operator==(const StudyChoice&) const = default;

private:
    StudyChoice(Kind kind, std::size_t group) : kind_(kind), group_(group) {}

    Kind kind_ = Kind::All;
    std::size_t group_ = 0;
};

}  // namespace lexivo
