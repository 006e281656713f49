#pragma once
// Every rule the word list (resources/words.tsv) must keep, checked on its text. Each check
// returns its violations, one line each, naming the line and the rule:
//   "line 12: dictionary order: \"aide\" must come after \"aim\" (line 11)"
//   "word list: Spanish texts with á é í ó ú ñ: expected 550, found 548"
// Lines that cannot be read as a pair (wrong columns, unknown letter) are reported by
// lineFormat() and left out of the other checks.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo::testing {

class WordListRules {
public:
    explicit WordListRules(std::string_view content);

    std::vector<std::string> lineFormat() const;        // columns, letters, group order, text form
    std::vector<std::string> englishWords() const;      // characters, length, case, uniqueness
    std::vector<std::string> dictionaryOrder() const;   // within each group
    std::vector<std::string> spanishTexts() const;      // full stop, length
    std::vector<std::string> groupTable() const;        // sizes, first and last pair per group
    std::vector<std::string> catalogueFigures() const;  // the whole list's counts
    std::vector<std::string> namedPairs() const;        // pairs and positions that must exist
    std::vector<std::string> searchAnswers() const;     // texts reserved for search answers

    std::size_t pairCount() const { return pairs_.size(); }

private:
    struct Pair {
        std::size_t line;
        std::size_t group;
        std::string english;
        std::string spanish;
    };

    const Pair* findEnglish(std::string_view english) const;
    std::vector<const Pair*> withSpanish(std::string_view spanish) const;
    std::vector<const Pair*> group(std::size_t g) const;

    std::vector<Pair> pairs_;
    std::vector<std::string> formatProblems_;
};

}  // namespace lexivo::testing
