// The word search against the plain scan it must agree with, on the same queries in one run:
// English hits, Spanish-only hits, misses and 24-character queries, in rotation. Each
// iteration is one query, so the reported time is the time per query.
//
//   build-<you>/bench/search_bench --benchmark_repetitions=10 --benchmark_report_aggregates_only

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "vocabulary/LiteralSearch.h"
#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordSearch.h"

namespace {

using lexivo::WordCatalogue;

bool isEnglishWord(std::string_view text) {
    const auto& english = WordCatalogue::englishGroups();
    for (const auto& group : english)
        for (std::string_view word : group)
            if (word == text) return true;
    return false;
}

// Spread over the catalogue so that the hits are not all in one group.
std::vector<std::string> queryMix() {
    const auto& english = WordCatalogue::englishGroups();
    const auto& spanish = WordCatalogue::spanishGroups();
    std::vector<std::string> englishHits, spanishHits, misses;
    for (std::size_t g = 0; g < english.size(); g += 3) {
        const std::size_t i = english[g].size() / 2;
        englishHits.emplace_back(english[g][i]);
        misses.push_back(std::string(english[g][i]) + "q");  // a word with one more letter
        if (!isEnglishWord(spanish[g][i])) spanishHits.emplace_back(spanish[g][i]);
    }
    std::vector<std::string> longQueries = {"encogimiento de hombross", "abcdefghijklmnopqrstuvwx",
                                            "medios de comunicaciónes", "SeachSeachSeachSeachSeac"};
    std::vector<std::string> mix;
    for (std::size_t k = 0; k < 4; ++k) {
        mix.push_back(englishHits[k % englishHits.size()]);
        mix.push_back(spanishHits[k % spanishHits.size()]);
        mix.push_back(misses[k % misses.size()]);
        mix.push_back(longQueries[k]);
    }
    return mix;
}

const std::vector<std::string>& queries() {
    static const std::vector<std::string> mix = queryMix();
    return mix;
}

void BM_WordSearch(benchmark::State& state) {
    const lexivo::WordSearch& search = lexivo::WordSearch::catalogue();  // index built here
    const auto& mix = queries();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.search(mix[next]));
        next = (next + 1) % mix.size();
    }
}
BENCHMARK(BM_WordSearch);

void BM_LiteralSearch(benchmark::State& state) {
    const lexivo::LiteralSearch search(WordCatalogue::englishGroups(), WordCatalogue::spanishGroups());
    const auto& mix = queries();
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(search.search(mix[next]));
        next = (next + 1) % mix.size();
    }
}
BENCHMARK(BM_LiteralSearch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
