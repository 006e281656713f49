#pragma once
// A store failure as the platform reports one: a domain, a code and a user-info dictionary.
// Every line that reports a store failure is "<prefix><description>, <user-info description>".

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lexivo {

inline constexpr const char* NSCocoaErrorDomain = "NSCocoaErrorDomain";
inline constexpr const char* NSSQLiteErrorDomain = "NSSQLiteErrorDomain";

inline constexpr const char* NSLocalizedDescriptionKey = "NSLocalizedDescription";
inline constexpr const char* NSLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";
inline constexpr const char* NSUnderlyingErrorKey = "NSUnderlyingError";
inline constexpr const char* NSFilePathErrorKey = "NSFilePath";

// Codes of NSCocoaErrorDomain that the store uses.
enum NSCocoaErrorCode : std::int64_t {
    NSFileReadUnknownError = 256,                            // nothing a store can be read from
    NSFileReadCorruptFileError = 259,                        // not a store, or a damaged one
    NSPersistentStoreSaveError = 134030,                     // a save did not reach the file
    NSCoreDataError = 134060,                                // the store is not available
    NSPersistentStoreIncompatibleVersionHashError = 134100,  // written under another model
};

struct NSError {
    // Values are text; an underlying error is kept as its description.
    using UserInfo = std::vector<std::pair<std::string, std::string>>;

    std::string domain;
    std::int64_t code = 0;
    UserInfo userInfo;

    // The common form: a description first, then further entries.
    static NSError make(std::string domain, std::int64_t code, std::string description, UserInfo more = {}) {
        more.insert(more.begin(), {NSLocalizedDescriptionKey, std::move(description)});
        return {std::move(domain), code, std::move(more)};
    }

    // 'Error Domain=D Code=C "text" UserInfo={...}'
    std::string description() const;
    // '{key=value, key=value}'
    std::string userInfoDescription() const;
};

}  // namespace lexivo
