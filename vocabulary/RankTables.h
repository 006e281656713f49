#pragma once
// The frequency ranks compiled into the program, group by group in the catalogue's order
// (rank 1 is the most used word). Generated at build time from resources/word-ranks.tsv by
// tools/catalogue/lexivo_rank_gen, which checks that every catalogue word has one rank.

#include <array>
#include <cstdint>
#include <span>

#include "vocabulary/WordGroups.h"

namespace lexivo::catalogue_tables {

using RankList = std::span<const std::uint16_t>;
using RankGroups = std::array<RankList, kGroupCount>;

extern const RankGroups ranks;

}  // namespace lexivo::catalogue_tables
