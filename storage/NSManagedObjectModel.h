#pragma once
// The data model: the entities the store holds, read from the model resource (a small JSON
// file, "Lexivo.momd"). Its fingerprint is written into every store created under it, so a
// store written under a different model is recognised and not misread.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/NSEntityDescription.h"
#include "storage/NSError.h"

namespace lexivo {

class NSManagedObjectModel {
public:
    // Record classes by class name; entities whose class is not listed get NSManagedObject.
    using Classes = std::map<std::string, ManagedObjectFactory>;

    // Loads the model file. On failure returns nullptr and fills `error` (when given).
    static std::shared_ptr<NSManagedObjectModel> initWithContentsOfURL(
        const std::filesystem::path& file, const Classes& classes, NSError* error = nullptr);
    // The same from the file's text; `source` names it in error messages.
    static std::shared_ptr<NSManagedObjectModel> fromText(const std::string& text,
                                                          const std::string& source,
                                                          const Classes& classes,
                                                          NSError* error = nullptr);

    const std::string& name() const { return name_; }
    const std::vector<std::shared_ptr<const NSEntityDescription>>& entities() const { return entities_; }
    std::shared_ptr<const NSEntityDescription> entityNamed(const std::string& name) const;

    // A canonical text of the entities and attributes (names and types, sorted): two models
    // that store the same things have the same fingerprint.
    const std::string& fingerprint() const { return fingerprint_; }

private:
    std::string name_;
    std::vector<std::shared_ptr<const NSEntityDescription>> entities_;
    std::string fingerprint_;
};

}  // namespace lexivo
