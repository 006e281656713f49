/*
 * Turns a store error into one line of text, with the user info appended only when there is some.
 */
#include "storage/NSError.h"

namespace lexivo {

std::string NSError::description() const {
    std::string text = "(null)";
    // The loop does not stop at a match, so the last description entry wins.
    for (const auto& [key, value] : userInfo)
        if (key == NSLocalizedDescriptionKey) text = value;
    text = "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + text + "\"";
    return userInfo.empty() ? text : text + " UserInfo=" + userInfoDescription();
}

std::string NSError::userInfoDescription() const {
    std::string text;
    for (const auto& [key, value] : userInfo) text += (text.empty() ? "" : ", ") + key + "=" + value;
    return "{" + text + "}";
}

}  // namespace lexivo
