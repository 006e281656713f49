#pragma once
// The whole-word search done the plain way: every word of the catalogue is lowered and cut to
// the query's length afresh for every query, in catalogue order. It is the reference that
// defines every result, tie-breaks included; WordSearch gives the same results from an index.
// The program uses it when tracing is on, because it is the scan that the trace lines (one per
// compared prefix) describe.
//
// For each group, and each word in it: lower the word; skip it when it has fewer characters
// than the query; cut it to the query's number of characters (the compared prefix); accept it
// when that prefix is canonically equivalent to the lowered query and the word as stored has
// exactly that many characters. After an accepted word the rest of its group is skipped and the
// labels are set again, so the last matching group decides. Spanish is searched only when no
// English word matched.

#include <functional>
#include <string_view>

#include "vocabulary/SearchResult.h"
#include "vocabulary/WordGroups.h"

namespace lexivo {

class LiteralSearch {
public:
    struct Observer {
        std::function<void(std::string_view prefix)> compared;  // each compared prefix, UTF-8
        std::function<void(const SearchMatch&)> matched;        // each accepted word
    };

    // The groups are referenced, not copied: they must outlive the search.
    LiteralSearch(const WordGroups& english, const WordGroups& spanish);

    // Queries that are not well-formed UTF-8 match nothing.
    SearchResult search(std::string_view query, const Observer& observer = {}) const;

private:
    const WordGroups& english_;
    const WordGroups& spanish_;
};

}  // namespace lexivo
