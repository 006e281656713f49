/*
 * Answers the word table's questions by row number: how many rows there are, what a cell shows and
 * what a tap says. It keeps no state, so count, pair and stars are read from the shared word table
 * on each call.
 */
#include "ui/main/WordTableSource.h"

#include <optional>
#include <string>

#include "support/Diagnostics.h"
#include "ui/kit/TextClusters.h"
#include "ui/panels/Pronunciation.h"
#include "ui/widgets/AssetNames.h"
#include "ui/widgets/MyTableViewCell.h"
#include "ui/wordtable/SharedWordTable.h"

namespace lexivo {
namespace {

// Table cells shrink words longer than this many characters on phones.
constexpr std::size_t kLongWord = 17;

}  // namespace

NSInteger WordTableSource::rowCount() { return wordTableRowCount(); }

std::shared_ptr<UITableViewCell> WordTableSource::cellForRow(NSInteger row, bool tablet) {
    auto cell = create<MyTableViewCell>(UITableViewCellStyle::Default, std::optional<std::string>("MyCell"));
    const auto [english, spanish] = wordTablePair(row);
    cell->DeutschName->setText(std::string(spanish));
    // The star goes on the label's text only; the lookup uses the bare English word.
    cell->EnglishName->setText(std::string(english) + (wordTableStarredWords().contains(english) ? " \u2605" : ""));
    if (tablet) return cell;
    const UIFont small = UIFont::fontWithName(assets::fontAvenirMedium, 12);
    // Counted in clusters, not bytes, so accents don't lengthen a word: 17 keeps the normal font,
    // 18 shrinks.
    if (TextClusters::clusterCount(spanish) > kLongWord) cell->DeutschName->setFont(small);
    if (TextClusters::clusterCount(english) > kLongWord) cell->EnglishName->setFont(small);
    return cell;
}

void WordTableSource::selectRow(NSInteger row) {
    diag::systemLog("Num: " + std::to_string(row));
    if (row >= 0 && row < wordTableRowCount()) speakSpanish(wordTablePair(row).second);
}

}  // namespace lexivo
