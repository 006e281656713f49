// The progress store's file on arbitrary bytes (a damaged header, pages, a file of another
// program): the reader gives progress or a problem and never crashes; opening it to record
// either works or says why, and a file given up is set aside whole, never lost.

#include "storage/ProgressReader.h"
#include "storage/ProgressStore.h"
#include "study/StudyEvent.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace lexivo;

const WallTime kNoon = wallTimeFromUnix(1797249600);  // 2026-12-14 12:00 UTC

const fs::path& folder() {
    static const fs::path path = [] {
        std::string pattern = (fs::temp_directory_path() / "lexivo-fuzz-progress-XXXXXX").string();
        return fs::path(::mkdtemp(pattern.data()));
    }();
    return path;
}

fs::path freshStore(const std::uint8_t* data, std::size_t size) {
    for (const auto& entry : fs::directory_iterator(folder())) fs::remove_all(entry.path());
    const auto file = folder() / ProgressStore::kFileName;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto reading = ProgressReader::read(freshStore(data, size), kNoon);
    if (!reading && reading.error().message.empty()) std::abort();  // a failure always says why

    auto opened = ProgressStore::open(freshStore(data, size));
    if (!opened) {
        if (opened.error().message.empty()) std::abort();
        return 0;
    }
    auto& store = *opened;
    if (const auto& aside = store->setAsideFile()) {
        const std::string given(reinterpret_cast<const char*>(data), size);
        if (contents(*aside) != given) std::abort();  // the learner's file kept as it was
    }
    (void)store->record({"house", kNoon, StudySource::Review, Grade::Good});
    return 0;
}
