#pragma once
// Why an ad could not be loaded, in words a person can read.

#include <string>
#include <utility>

namespace lexivo {

class AdError {
public:
    enum class Code { MissingAdUnit, UnknownAdUnit, WrongAdFormat, NoFill };

    AdError(Code code, std::string description) : code_(code), description_(std::move(description)) {}

    Code code() const { return code_; }
    const std::string& localizedDescription() const { return description_; }

private:
    Code code_;
    std::string description_;
};

}  // namespace lexivo
