#include "storage/NSError.h"

namespace lexivo {
namespace {

// Diagnostics are one line per message, so line breaks inside a value (a file name, an
// SQLite message) are written as escapes.
std::string oneLine(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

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
                       oneLine(localizedDescription()) + "\"";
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
            text += oneLine(*string);
        } else {
            const auto& error = std::get<std::shared_ptr<const NSError>>(value);
            text += error ? error->description() : "(null)";
        }
    }
    return text + "}";
}

}  // namespace lexivo
