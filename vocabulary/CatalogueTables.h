#pragma once
// The word lists compiled into the program. Their definition is generated at build time from
// resources/words.tsv by tools/catalogue/lexivo_catalogue_gen; each group is a constant array of
// string views into string literals, so nothing is parsed or copied when the program runs.

#include "vocabulary/WordGroups.h"

namespace lexivo::catalogue_tables {

extern const GroupTables english;
extern const GroupTables spanish;

}  // namespace lexivo::catalogue_tables
