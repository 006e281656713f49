#include "vocabulary/WordCatalogue.h"

#include "vocabulary/CatalogueTables.h"

namespace lexivo {
namespace {

WordGroups assemble(const GroupTables& tables) { return WordGroups(tables.begin(), tables.end()); }

}  // namespace

// Function-local statics: initialised on first call, exactly once, and thread-safe.
const WordGroups& WordCatalogue::englishGroups() {
    static const WordGroups groups = assemble(catalogue_tables::english);
    return groups;
}

const WordGroups& WordCatalogue::spanishGroups() {
    static const WordGroups groups = assemble(catalogue_tables::spanish);
    return groups;
}

}  // namespace lexivo
