// The word search on arbitrary bytes: it never crashes, and the index answers exactly as the
// plain scan of the catalogue does (the scan is slow, so it checks queries of sane length).

#include "vocabulary/LiteralSearch.h"
#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordSearch.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace lexivo;
    const std::string_view query(reinterpret_cast<const char*>(data), size);
    const SearchResult indexed = WordSearch::catalogue().search(query).value();
    if (size <= 64) {
        static const LiteralSearch literal(WordCatalogue::englishGroups(), WordCatalogue::spanishGroups());
        if (!(literal.search(query) == indexed)) std::abort();
    }
    return 0;
}
