#pragma once
// The main screen's search: every edit of the search field is searched before it is applied
// (vocabulary's searchCatalogue decides what the field and the two result labels show), and
// Return says the Spanish word of the pair the labels show. The main screen's controller is the
// field's delegate and hands each edit here with the views it concerns.

#include <string>
#include <string_view>

#include "ui/kit/UILabel.h"
#include "ui/kit/UITextField.h"

namespace lexivo {

class MainScreenSearch {
public:
    // Searches `query` and shows what the search decides in the field and the labels.
    void search(std::string_view query, UITextField& field, UILabel& first, UILabel& second);
    // The field's text once `replacement` stands for `range` (in UTF-16 units, as the field
    // counts them).
    static std::string replacedText(std::string_view text, NSRange range, std::string_view replacement);
    // Says the shown pair's Spanish word, if the labels show one.
    void sayShownWord() const;

private:
    // The Spanish word of the pair the result labels show; empty while they show none.
    std::string shownSpanishWord_;
};

}  // namespace lexivo
