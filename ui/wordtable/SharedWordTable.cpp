/*
 * Holds the state shared by the users of the word table and answers what each row shows.
 * selectedGroupIndex picks the source: the two listed word vectors for the whole catalogue, or
 * WordCatalogue directly for a single group. Row count and row content make the same choice, so
 * the index must not change between asking for one and the other.
 */
#include "ui/wordtable/SharedWordTable.h"

#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

// Values above this one list the whole catalogue; 25 itself names nothing.
constexpr NSInteger kLastValueForAGroup = 25;

// Gives access to the slot without filling it, so that a reset can empty it without first creating
// a table.
std::shared_ptr<UITableView>& tableSlot() {
    static std::shared_ptr<UITableView> table;
    return table;
}

bool listsWholeCatalogue() { return selectedGroupIndex > kLastValueForAGroup; }

// 25 and negative values name no group; nothing stores them, but a table asked then stays
// empty rather than reading outside the catalogue.
bool namesAGroup() {
    // The sign is tested before the cast, which would turn -1 into a huge unsigned number.
    return selectedGroupIndex >= 0 && static_cast<std::size_t>(selectedGroupIndex) < WordCatalogue::groupCount();
}

}  // namespace

NSInteger selectedGroupIndex = 0;

// Creates the table on first use, and again on the first call after a reset.
std::shared_ptr<UITableView>& sharedWordTable() {
    auto& table = tableSlot();
    if (!table) table = create<UITableView>();
    return table;
}

// Runs parallel to listedSpanish(): the same index in both is one word pair, so fill, sort or
// filter them together.
std::vector<std::string>& listedEnglish() {
    static std::vector<std::string> words;
    return words;
}

std::vector<std::string>& listedSpanish() {
    static std::vector<std::string> words;
    return words;
}

std::set<std::string, std::less<>>& wordTableStarredWords() {
    static std::set<std::string, std::less<>> words;
    return words;
}

NSInteger wordTableRowCount() {
    // Only the English list is counted, so the Spanish one must be at least as long.
    if (listsWholeCatalogue()) return static_cast<NSInteger>(listedEnglish().size());
    if (!namesAGroup()) return 0;
    return static_cast<NSInteger>(WordCatalogue::groupSize(static_cast<std::size_t>(selectedGroupIndex)));
}

// The row is not checked and must lie from 0 to wordTableRowCount() - 1. For the whole catalogue
// the views point into the listed vectors, so changing those can leave them dangling.
std::pair<std::string_view, std::string_view> wordTablePair(NSInteger row) {
    const auto r = static_cast<std::size_t>(row);
    if (listsWholeCatalogue()) return {listedEnglish()[r], listedSpanish()[r]};
    const auto g = static_cast<std::size_t>(selectedGroupIndex);
    return {WordCatalogue::englishWord(g, r), WordCatalogue::spanishWord(g, r)};
}

// Drops only this file's hold on the table; a view that still shares it keeps the old one alive.
void resetSharedWordTable() {
    tableSlot().reset();
    listedEnglish().clear();
    listedSpanish().clear();
    wordTableStarredWords().clear();
    selectedGroupIndex = 0;
}

}  // namespace lexivo
