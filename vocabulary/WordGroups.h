#pragma once
// The shapes in which the word catalogue is read: a letter group is a read-only list of texts
// (UTF-8, NFC) in constant storage, and a catalogue side is the list of its letter groups in
// group order. A pair is addressed by (group index, index within the group) on both sides.

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace lexivo {

using WordList = std::span<const std::string_view>;
using WordGroups = std::vector<WordList>;

// Letters of the 25 groups, in group order: there is no group for X.
inline constexpr std::string_view kGroupLetters = "ABCDEFGHIJKLMNOPQRSTUVWYZ";
inline constexpr std::size_t kGroupCount = kGroupLetters.size();

// The 25 group lists of one side as compiled into the program (see CatalogueTables.h).
using GroupTables = std::array<WordList, kGroupCount>;

}  // namespace lexivo
