#pragma once
// The program's one table of word pairs and what it lists. The main screen creates the table
// (with its frame), fills the two lists with the whole catalogue and answers the table's
// data-source calls; the letter index records the chosen group in selectedGroupIndex; the
// word group panel shows the table. All of these live for the whole run.

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/kit/CGGeometry.h"
#include "ui/kit/UITableView.h"

namespace lexivo {

// The table; created without a frame on first use, replaced by the main screen's framed one.
std::shared_ptr<UITableView>& sharedWordTable();

// The whole catalogue in group order, pair for pair (empty until the main screen fills them).
std::vector<std::string>& listedEnglish();
std::vector<std::string>& listedSpanish();

// What the table lists: 0 to 24 a letter group of the catalogue; above 25 the whole
// catalogue from listedEnglish / listedSpanish. 0 until a letter is chosen.
extern NSInteger selectedGroupIndex;

// The starred words, which the table marks with a star after the English word; the word group
// panel reads them from the progress store when it shows the table.
std::set<std::string, std::less<>>& wordTableStarredWords();

// The number of rows the table has for selectedGroupIndex.
NSInteger wordTableRowCount();

// The pair (English, Spanish) of a row for selectedGroupIndex; row in [0, wordTableRowCount()).
std::pair<std::string_view, std::string_view> wordTablePair(NSInteger row);

// Back to the state before first use (tests).
void resetSharedWordTable();

}  // namespace lexivo
