#pragma once
// The learner's own words (imported from a word list, or brought by a sync) beside the
// catalogue, for the whole run: the review, the reports and the answer check find their
// Spanish through spanishFor() as they find a catalogue word's. The letter index, the quiz,
// the matching game and the search stay the catalogue's. Safe to read and add from any
// thread; a word once added stays for the run, so the views handed out stay valid.

#include <string>
#include <string_view>
#include <vector>

namespace lexivo {

struct OwnWord {
    std::string english;
    std::string spanish;
    bool first = false;  // reviewed before the catalogue's new words
};

// Adds the words not known yet (catalogue words and earlier own words are left out).
void addOwnWords(const std::vector<OwnWord>& words);
// The Spanish of an own word; empty for a word that is none.
std::string_view ownSpanishFor(std::string_view english);
// Every own word, in the order added.
std::vector<OwnWord> ownWords();

// `order` (the catalogue's new words) with the own words not in it: those marked first (every
// one with `allFirst`) before it, the others after it, each in the order added.
std::vector<std::string> withOwnWords(std::vector<std::string> order, bool allFirst = false);

}  // namespace lexivo
