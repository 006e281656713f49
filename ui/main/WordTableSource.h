#pragma once
// What the shared word table shows for the main screen: its rows are the chosen letter's pairs
// (ui/wordtable), each cell the English word (starred ones with a star) and the Spanish word,
// long words in a smaller face on a phone; a tapped row says its Spanish word. The main
// screen's controller is the table's data source and delegate and answers through this.

#include <memory>

#include "ui/kit/UITableView.h"

namespace lexivo {

class WordTableSource {
public:
    static NSInteger rowCount();
    // A fresh cell for every row: cells are not reused.
    static std::shared_ptr<UITableViewCell> cellForRow(NSInteger row, bool tablet);
    static void selectRow(NSInteger row);
};

}  // namespace lexivo
