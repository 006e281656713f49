#pragma once
// The error value the store layer hands back: a domain, a code and a user-info dictionary,
// printed the way the platform prints its errors. Every diagnostic line that reports a store
// failure is "<prefix><description>, <user-info description>".

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <variant>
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
    NSFileReadCorruptFileError = 259,                  // not a store, or a damaged one
    NSPersistentStoreSaveError = 134030,                // a save did not reach the file
    NSCoreDataError = 134060,                           // the store is not available
    NSPersistentStoreIncompatibleVersionHashError = 134100,  // written under another model
};

class NSError {
public:
    using Value = std::variant<std::string, std::shared_ptr<const NSError>>;
    using UserInfo = std::vector<std::pair<std::string, Value>>;

    NSError() = default;
    NSError(std::string domain, std::int64_t code, UserInfo userInfo = {});

    // A convenient form for the common case: a description and optional further entries.
    static NSError make(std::string domain, std::int64_t code, std::string description,
                        UserInfo more = {});

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    const UserInfo& userInfo() const { return userInfo_; }

    // The string stored under NSLocalizedDescriptionKey, or "(null)".
    std::string localizedDescription() const;
    // The underlying error stored under NSUnderlyingErrorKey, if any.
    const NSError* underlyingError() const;

    // 'Error Domain=D Code=C "text" UserInfo={...}' (the diagnostic channels escape line breaks).
    std::string description() const;
    // '{key=value, key=value}'; nested errors print their description.
    std::string userInfoDescription() const;

private:
    std::string domain_;
    std::int64_t code_ = 0;
    UserInfo userInfo_;
};

}  // namespace lexivo
