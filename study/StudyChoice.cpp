/*
 * Converts a review choice to its stored name and back and to its label, and holds the tests that
 * match and rank words for it. name() and fromName() share kLetterPrefix and kGroupLetters, so a
 * name written by one reads back as an equal choice. The letter lookups index with group_
 * unchecked, relying on letterGroup() to keep it in range.
 */
#include "study/StudyChoice.h"

#include "vocabulary/WordGroups.h"

namespace lexivo {
namespace {

constexpr std::string_view kLetterPrefix = "letter:";

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

StudyChoice StudyChoice::letterGroup(std::size_t group) {
    // An index out of range becomes group 0 instead of failing.
    return StudyChoice(Kind::LetterGroup, group < kGroupCount ? group : 0);
}

std::vector<StudyChoice> StudyChoice::everyChoice() {
    std::vector<StudyChoice> choices = {StudyChoice{}, starred(), hardest()};
    for (std::size_t g = 0; g < kGroupCount; ++g) choices.push_back(letterGroup(g));
    return choices;
}

std::string StudyChoice::name() const {
    switch (kind_) {
        case Kind::All: return "all";
        case Kind::LetterGroup: return std::string(kLetterPrefix) + kGroupLetters[group_];
        case Kind::Starred: return "starred";
        case Kind::Hardest: return "hardest";
    }
    return "all";
}

std::optional<StudyChoice> StudyChoice::fromName(std::string_view name) {
    if (name == "all") return StudyChoice{};
    if (name == "starred") return starred();
    if (name == "hardest") return hardest();
    // Exactly one character must follow the prefix: "letter:C" is 7 + 1 characters long, while
    // "letter:" and "letter:CD" are refused.
    if (name.starts_with(kLetterPrefix) && name.size() == kLetterPrefix.size() + 1) {
        const std::size_t group = kGroupLetters.find(name.back());
        if (group != std::string_view::npos) return letterGroup(group);
    }
    return std::nullopt;
}

std::string StudyChoice::label() const {
    switch (kind_) {
        case Kind::All: return "All words";
        case Kind::LetterGroup: return std::string("Letter ") + kGroupLetters[group_];
        case Kind::Starred: return "Starred words";
        case Kind::Hardest: return "Hardest words";
    }
    return "All words";
}

bool StudyChoice::holdsLetterOf(std::string_view english) const {
    // Meaningful for a LetterGroup choice only: the other kinds carry group 0 and would match its
    // letter.
    return !english.empty() && upper(english.front()) == kGroupLetters[group_];
}

bool StudyChoice::isHard(const WordMemory& memory) {
    // Either measure is enough, but only in Review: 2 lapses at difficulty 3 is hard, 1 lapse at
    // 7.9 is not.
    return memory.state == MemoryState::Review &&
           (memory.lapses >= kHardLapses || memory.difficulty >= kHardDifficulty);
}

bool StudyChoice::harder(const WordMemory& a, const WordMemory& b) {
    if (a.lapses != b.lapses) return a.lapses > b.lapses;
    return a.difficulty > b.difficulty;
}

}  // namespace lexivo
