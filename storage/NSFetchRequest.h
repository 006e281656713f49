#pragma once
// Asks a context for every record of one entity: no filter, no sort order. With
// includesPendingChanges false the records are as the store file holds them: unsaved inserts,
// deletions and changed values are left out.

#include <string>

namespace lexivo {

struct NSFetchRequest {
    explicit NSFetchRequest(std::string entityName) : entityName(std::move(entityName)) {}
    std::string entityName;
    bool includesPendingChanges = true;
};

}  // namespace lexivo
