// The replay script reader on arbitrary bytes: it reads a script or refuses it with a one-line
// error naming a line of the script, and never crashes.

#include "ui/platform/ReplayScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using lexivo::platform::ReplayError;
    using lexivo::platform::ReplayScript;
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    try {
        const auto script = ReplayScript::parse(source);
        for (const auto& command : script.commands())
            if (command.line < 1) std::abort();
    } catch (const ReplayError& error) {
        const std::string message = error.what();
        if (message.find('\n') != std::string::npos || error.line() < 1) std::abort();
    }
    return 0;
}
