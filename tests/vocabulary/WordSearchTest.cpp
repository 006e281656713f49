// The search rules on a small catalogue built to show each of them, run on both the index
// (WordSearch) and the plain scan (LiteralSearch) that defines the results.

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <functional>
#include <string>
#include <vector>

#include "vocabulary/LiteralSearch.h"
#include "vocabulary/WordSearch.h"

namespace lexivo {
namespace {

using Lang = SearchLanguage;

struct Location {
    Lang language;
    std::size_t group;
    std::size_t index;
    bool operator==(const Location&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Location& l) {
    return out << (l.language == Lang::English ? "en" : "es") << "[" << l.group << "][" << l.index << "]";
}

// Three letter groups. Pairs are (English, Spanish) by position.
class FixtureCatalogue {
public:
    FixtureCatalogue() {
        for (const auto& group : englishWords_) english.emplace_back(group);
        for (const auto& group : spanishWords_) spanish.emplace_back(group);
    }
    WordGroups english;
    WordGroups spanish;

private:
    const std::vector<std::vector<std::string_view>> englishWords_ = {
        {"AM", "bank", "Bank", "close", "closer", "house", "\u0130zmir", "ink", "n't"},
        {"about", "coffee", "fence", "foot", "ok", "re\u0301sume\u0301"},  // stored decomposed
        {"home", "near", "nearby", "OK", "pie"},
    };
    const std::vector<std::vector<std::string_view>> spanishWords_ = {
        {"A.M", "banco", "orilla", "cerca", "cerca", "casa", "Esmirna", "tinta", "Nuevo Testamento"},
        {"acerca de", "caf\u00e9", "cerca", "pie", "vale", "curr\u00edculum"},
        {"casa", "cerca", "cerca", "de acuerdo", "tarta"},
    };
};

using Engine = std::function<SearchResult(const FixtureCatalogue&, std::string_view)>;

struct EngineCase {
    const char* name;
    Engine run;
};

std::vector<Location> locations(const SearchResult& result) {
    std::vector<Location> found;
    for (const SearchMatch& m : result.matches) found.push_back({m.language, m.group, m.index});
    return found;
}

struct Case {
    std::string query;
    std::string translation;  // empty: no match
    std::vector<Location> matches;
};

void PrintTo(const EngineCase& engine, std::ostream* out) { *out << engine.name; }

class SearchRules : public ::testing::TestWithParam<EngineCase> {
protected:
    SearchResult search(std::string_view query) const { return GetParam().run(catalogue_, query); }
    void expectCases(const std::vector<Case>& cases) const;
    FixtureCatalogue catalogue_;
};

void SearchRules::expectCases(const std::vector<Case>& cases) const {
    for (const Case& c : cases) {
        SCOPED_TRACE("query \"" + c.query + "\"");
        const SearchResult result = search(c.query);
        if (c.translation.empty()) {
            EXPECT_EQ(result.effect, SearchEffect::KeepLabels);
            EXPECT_TRUE(result.matches.empty());
            continue;
        }
        EXPECT_EQ(result.effect, SearchEffect::ShowMatch);
        EXPECT_EQ(result.firstLabel, c.query);  // as typed, not as stored
        EXPECT_EQ(result.secondLabel, c.translation);
        EXPECT_EQ(locations(result), c.matches);
    }
}

TEST_P(SearchRules, EmptyQueryClearsFieldAndLabels) {
    const SearchResult result = search("");
    EXPECT_EQ(result.effect, SearchEffect::ClearAll);
    EXPECT_EQ(result.firstLabel, "");
    EXPECT_EQ(result.secondLabel, "");
    EXPECT_TRUE(result.matches.empty());
}

TEST_P(SearchRules, OnlyWholeWordsMatchInAnyCase) {
    expectCases({
        {"house", "casa", {{Lang::English, 0, 5}}},
        {"House", "casa", {{Lang::English, 0, 5}}},
        {"HOUSE", "casa", {{Lang::English, 0, 5}}},
        {"hous", "", {}},    // a prefix of a word is not a match
        {"houses", "", {}},  // nor is a longer text
        {"h", "", {}},
        {"am", "A.M", {{Lang::English, 0, 0}}},
        {"nearbynearbynearbynearby", "", {}},
    });
}

TEST_P(SearchRules, EnglishBeforeSpanishAndLastGroupDecides) {
    expectCases({
        // English "pie" wins over the Spanish "pie" of "foot": Spanish is not searched.
        {"pie", "tarta", {{Lang::English, 2, 4}}},
        {"foot", "pie", {{Lang::English, 1, 3}}},
        // One match per group (its first word), the last group's shown.
        {"cerca", "near", {{Lang::Spanish, 0, 3}, {Lang::Spanish, 1, 2}, {Lang::Spanish, 2, 1}}},
        {"CERCA", "near", {{Lang::Spanish, 0, 3}, {Lang::Spanish, 1, 2}, {Lang::Spanish, 2, 1}}},
        {"casa", "home", {{Lang::Spanish, 0, 5}, {Lang::Spanish, 2, 0}}},
        // English follows the same rules: first of a group, last group decides.
        {"BANK", "banco", {{Lang::English, 0, 1}}},
        {"ok", "de acuerdo", {{Lang::English, 1, 4}, {Lang::English, 2, 3}}},
    });
}

TEST_P(SearchRules, SpacesPunctuationAndAccentsCompareLikeLetters) {
    expectCases({
        {"acerca de", "about", {{Lang::Spanish, 1, 0}}},
        {"acerca", "", {}},
        {"a.m", "AM", {{Lang::Spanish, 0, 0}}},
        {"A.M", "AM", {{Lang::Spanish, 0, 0}}},
        {"am", "A.M", {{Lang::English, 0, 0}}},
        {"n't", "Nuevo Testamento", {{Lang::English, 0, 8}}},
        {"N'T", "Nuevo Testamento", {{Lang::English, 0, 8}}},
        {"nt", "", {}},
        {"caf\u00e9", "coffee", {{Lang::Spanish, 1, 1}}},
        {"CAF\u00c9", "coffee", {{Lang::Spanish, 1, 1}}},
        {"cafe", "", {}},  // accents are significant
        {"nuevo  testamento", "", {}},
    });
}

TEST_P(SearchRules, CanonicallyEquivalentTextsAreEqual) {
    expectCases({
        // A decomposed accent is one character: the query still has four.
        {"cafe\u0301", "coffee", {{Lang::Spanish, 1, 1}}},
        {"CAFE\u0301", "coffee", {{Lang::Spanish, 1, 1}}},
        {"curri\u0301culum", "re\u0301sume\u0301", {{Lang::Spanish, 1, 5}}},
        // A catalogue word stored decomposed matches the precomposed query.
        {"r\u00e9sum\u00e9", "curr\u00edculum", {{Lang::English, 1, 5}}},
        {"R\u00c9SUM\u00c9", "curr\u00edculum", {{Lang::English, 1, 5}}},
    });
}

TEST_P(SearchRules, LowerCaseIsTheFullMappingOfTheRootLocale) {
    expectCases({
        // Full mapping: "İ" lowers to "i" + combining dot above, not to plain "i".
        {"\u0130zmir", "Esmirna", {{Lang::English, 0, 6}}},
        {"\u0130ZMIR", "Esmirna", {{Lang::English, 0, 6}}},
        {"i\u0307zmir", "Esmirna", {{Lang::English, 0, 6}}},
        {"izmir", "", {}},
        {"INK", "tinta", {{Lang::English, 0, 7}}},
    });

    // Not the process's locale: in Turkish "I" would lower to a dotless "ı".
    const icu::Locale previous = icu::Locale::getDefault();
    UErrorCode status = U_ZERO_ERROR;
    icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
    ASSERT_TRUE(U_SUCCESS(status));
    const SearchResult turkish = search("INK");
    icu::Locale::setDefault(previous, status);
    EXPECT_EQ(turkish.secondLabel, "tinta");
}

TEST_P(SearchRules, MatchesRecordTheComparedPrefix) {
    const SearchResult result = search("CERCA");
    ASSERT_EQ(result.matches.size(), 3u);
    for (const SearchMatch& match : result.matches) EXPECT_EQ(match.prefix, "cerca");
    EXPECT_EQ(search("\u0130ZMIR").matches.at(0).prefix, "i\u0307zmir");
}

TEST_P(SearchRules, IllFormedUtf8MatchesNothing) {
    for (const std::string query : {"\xff", "hous\xc3", "\xc3\x28", "cas\xe1", "\xed\xa0\x80"}) {
        const SearchResult result = search(query);
        EXPECT_EQ(result.effect, SearchEffect::KeepLabels) << query;
        EXPECT_TRUE(result.matches.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SearchRules,
                         ::testing::Values(EngineCase{"Index",
                                                      [](const FixtureCatalogue& c, std::string_view q) {
                                                          return WordSearch(c.english, c.spanish).search(q).value();
                                                      }},
                                           EngineCase{"PlainScan",
                                                      [](const FixtureCatalogue& c, std::string_view q) {
                                                          return LiteralSearch(c.english, c.spanish).search(q);
                                                      }}),
                         [](const ::testing::TestParamInfo<EngineCase>& test) { return std::string(test.param.name); });

TEST(PlainScan, ObserverSeesEveryComparedPrefixInScanOrder) {
    const FixtureCatalogue catalogue;
    std::vector<std::string> compared;
    std::vector<std::string> matched;
    LiteralSearch(catalogue.english, catalogue.spanish)
        .search("FOOT", {.compared = [&](std::string_view p) { compared.emplace_back(p); },
                         .matched = [&](const SearchMatch& m) { matched.push_back(m.prefix); }});
    // Words shorter than the query ("AM", "ok", "pie") are skipped before any comparison; the
    // scan goes on after the match, through the last group.
    EXPECT_EQ(compared, (std::vector<std::string>{"bank", "bank", "clos", "clos", "hous", "i\u0307zmi", "abou", "coff",
                                                  "fenc", "foot", "home", "near", "near"}));
    EXPECT_EQ(matched, (std::vector<std::string>{"foot"}));
}

}  // namespace
}  // namespace lexivo
