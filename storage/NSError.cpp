#include "storage/NSError.h"

namespace lexivo {

NSError::NSError(std::string domain, std::int64_t code, UserInfo userInfo)
    : domain_(std::move(domain)), code_(code), userInfo_(std::move(userInfo)) {}

NSError NSError::make(std::string domain, std::int64_t code, std::string description, UserInfo more) {
    UserInfo info;
    info.emplace_back(NSLocalizedDescriptionKey, std::move(description));
    for (auto& entry : more) info.push_back(std::move(entry));
    return NSError(std::move(domain), code, std::move(info));
}

std::string NSError::localizedDescription() const {
    for (const auto& [key, value] : userInfo_)
        if (key == NSLocalizedDescriptionKey)
            if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return "(null)";
}

const NSError* NSError::underlyingError() const {
    for (const auto& [key, value] : userInfo_)
        if (key == NSUnderlyingErrorKey)
            if (const auto* error = std::get_if<std::shared_ptr<const NSError>>(&value))
                return error->get();
    return nullptr;
}

std::string NSError::description() const {
    std::string text = "Error Domain=" + domain_ + " Code=" + std::to_string(code_) + " \"" +
                       localizedDescription() + "\"";
    if (!userInfo_.empty()) text += " UserInfo=" + userInfoDescription();
    return text;
}

std::string NSError::userInfoDescription() const {
    std::string text = "{";
    for (std::size_t i = 0; i < userInfo_.size(); ++i) {
        const auto& [key, value] = userInfo_[i];
        if (i > 0) text += ", ";
        text += key + "=";
        if (const auto* string = std::get_if<std::string>(&value)) {
            text += *string;
        } else {
            const auto& error = std::get<std::shared_ptr<const NSError>>(value);
            text += error ? error->description() : "(null)";
        }
    }
    return text + "}";
}

}  // namespace lexivo
