/*
 * Writes to a temporary file and renames it over the target only once the flush has succeeded; a
 * failure at either step is reported as false.
 */
#include "tools/catalogue/GeneratedSource.h"

#include <fstream>
#include <system_error>

namespace lexivo::tools {

bool writeGeneratedSource(const std::filesystem::path& path, const std::string& content) {
    const std::filesystem::path temporary = path.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << content;
        // A failed open or write leaves the stream in a failed state, so this one test catches
        // both.
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    return !ec;
}

}  // namespace lexivo::tools
