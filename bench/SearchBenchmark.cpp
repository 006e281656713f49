// The word search on the same queries in one run (English hits, Spanish-only hits, misses and
// 24-character queries, in rotation) against two scans:
//  - BM_PlainScan, the baseline: what a plain program would do, the words lowered once
//    beforehand and each query compared byte for byte with every word, English first;
//  - BM_LiteralSearch, the reference scan the index must agree with, which lowers and
//    normalises every word through ICU on every query (the trace lines describe it).
// Each iteration is one query, so the reported time is the time per query.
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

// The catalogue's words lowered once (ASCII and the two-byte Latin letters the catalogue uses:
// enough for a byte comparison with the lowered queries below).
std::string lowered(std::string_view word) {
    std::string w(word);
    for (char& c : w)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return w;
}

std::vector<std::string> lowered(const lexivo::WordGroups& groups) {
    std::vector<std::string> words;
    for (const auto& group : groups)
        for (std::string_view word : group) words.push_back(lowered(word));
    return words;
}

// Index of the first word equal to the query, or -1.
long firstEqual(const std::vector<std::string>& words, std::string_view query) {
    for (std::size_t i = 0; i < words.size(); ++i)
        if (words[i] == query) return static_cast<long>(i);
    return -1;
}

void BM_PlainScan(benchmark::State& state) {
    const auto english = lowered(WordCatalogue::englishGroups());
    const auto spanish = lowered(WordCatalogue::spanishGroups());
    std::vector<std::string> mix;
    for (const auto& q : queries()) mix.push_back(lowered(q));
    std::size_t next = 0;
    for (auto _ : state) {
        const std::string& query = mix[next];
        long hit = firstEqual(english, query);
        if (hit < 0) hit = firstEqual(spanish, query);
        benchmark::DoNotOptimize(hit);
        next = (next + 1) % mix.size();
    }
}
BENCHMARK(BM_PlainScan);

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
