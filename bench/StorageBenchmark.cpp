// The cost of the best-time record on a real store file in a temporary directory: the
// matching game saves once per finished game and the result card reads right after.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "storage/AppStores.h"
#include "storage/DataSaverC.h"
#include "support/Diagnostics.h"

namespace {

using namespace lexivo;

class TempStore {
public:
    TempStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "lexivo-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
    }
    ~TempStore() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::filesystem::path& dir() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// A finished game with a new best: fetch, change, one committed transaction.
void BM_UpdateBestTime(benchmark::State& state) {
    diag::ScopedCapture quiet;
    TempStore store;
    AppStores delegate(DataPaths::underDataDirectory(store.dir()));
    AppStores::ScopedCurrent current(delegate);
    DataSaverC::ensureBestTimeRecord();
    double time = 400.0;
    for (auto _ : state) DataSaverC::updateBestTime(time -= 0.001);
}
BENCHMARK(BM_UpdateBestTime)->Unit(benchmark::kMillisecond)->UseRealTime();

// The result card's read: a fetch and no write.
void BM_LoadBestTime(benchmark::State& state) {
    diag::ScopedCapture quiet;
    TempStore store;
    AppStores delegate(DataPaths::underDataDirectory(store.dir()));
    AppStores::ScopedCurrent current(delegate);
    DataSaverC::ensureBestTimeRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DataSaverC::loadBestTime());
        quiet.clear();
    }
}
BENCHMARK(BM_LoadBestTime)->Unit(benchmark::kMicrosecond);

// The main screen's first load on a second launch: open and check the store, make sure of the
// record (nothing to write).
void BM_OpenExistingStore(benchmark::State& state) {
    diag::ScopedCapture quiet;
    TempStore store;
    {
        AppStores first(DataPaths::underDataDirectory(store.dir()));
        AppStores::ScopedCurrent current(first);
        DataSaverC::ensureBestTimeRecord();
    }
    for (auto _ : state) {
        AppStores delegate(DataPaths::underDataDirectory(store.dir()));
        AppStores::ScopedCurrent current(delegate);
        DataSaverC::ensureBestTimeRecord();
        quiet.clear();
    }
}
BENCHMARK(BM_OpenExistingStore)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
