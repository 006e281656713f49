#pragma once
// Writes the C++ definition of the compiled-in catalogue tables (vocabulary/CatalogueTables.h)
// for a word list: one constant array of string views per group and side, and the two tables
// of 25 groups that refer to them.

#include <string>

#include "tools/catalogue/WordListReader.h"

namespace lexivo::tools {

class CatalogueSourceWriter {
public:
    static std::string write(const WordList& list, const std::string& sourceName);

private:
    static std::string literal(const std::string& text);
};

}  // namespace lexivo::tools
