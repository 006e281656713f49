// The search on the real catalogue: the documented examples, its console lines, and the index
// agreeing with the plain scan on every catalogue word.

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/Diagnostics.h"
#include "vocabulary/LiteralSearch.h"
#include "vocabulary/UnicodeText.h"
#include "vocabulary/WordCatalogue.h"
#include "vocabulary/WordSearch.h"

namespace lexivo {
namespace {

// Tracing is process-wide; keep it off for every test unless a test turns it on.
class CatalogueSearch : public ::testing::Test {
protected:
    void SetUp() override { diag::setTracing(false); }
    // Runs even when a fatal assertion ends a test early, so tracing turned on by one test does
    // not reach the next.
    void TearDown() override { diag::setTracing(false); }
    diag::ScopedCapture capture_;
};

TEST_F(CatalogueSearch, DocumentedExamples) {
    const struct {
        const char* query;
        const char* translation;
    } matches[] = {
        {"house", "casa"},
        {"House", "casa"},
        {"HOUSE", "casa"},
        {"am", "A.M"},
        {"a.m", "AM"},
        {"A.M", "AM"},
        {"cerca", "near"},
        {"CERCA", "near"},
        {"seguro", "safe"},
        {"casa", "home"},
        {"m\u00e1s", "plus"},
        {"ma\u0301s", "plus"},
        {"M\u00c1S", "plus"},
        {"I", "yo"},
        {"i", "yo"},
        {"n't", "Nuevo Testamento"},
        {"Mil millones", "billion"},
        {"mil millones", "billion"},
        {"pie", "tarta"},
        {"foot", "pie"},
        {"acerca de", "about"},
        {"encogimiento de hombros", "shrug"},
        {"zone", "zona"},
        {"zona", "zone"},
        {"e-mail", "correo electr\u00f3nico"},
    };
    for (const auto& m : matches) {
        const SearchResult result = searchCatalogue(m.query).value();
        EXPECT_EQ(result.effect, SearchEffect::ShowMatch) << m.query;
        // The first label keeps the query as typed: HOUSE stays in capitals although it matches in
        // any case.
        EXPECT_EQ(result.firstLabel, m.query);
        EXPECT_EQ(result.secondLabel, m.translation) << m.query;
    }
    // Near misses: a letter short or over, an accent, apostrophe or hyphen left out, a doubled
    // space. None may match, since case and the way an accent is encoded are the differences the
    // examples above forgive.
    for (const char* query : {"hous", "mas", "nt", "email", "Seachx", "Seachh", "mil  millones",
                              "encogimiento de hombross", "abandonabandonabandonaba"}) {
        EXPECT_EQ(searchCatalogue(query)->effect, SearchEffect::KeepLabels) << query;
    }
    // An empty query is told apart from a failed one: it clears the labels, where a failed one
    // keeps them.
    EXPECT_EQ(searchCatalogue("")->effect, SearchEffect::ClearAll);
}

TEST_F(CatalogueSearch, WritesOneMatchLinePerMatchingGroupAndNoTraceByDefault) {
    searchCatalogue("CERCA");  // close (C), fence (F), near (N); closer and nearby are skipped
    // The line shows the lowered query and then the query as typed, not the word found, so the
    // three groups give three equal lines.
    EXPECT_EQ(capture_.consoleLines(), std::vector<std::string>(3, "match cerca   CERCA"));
    // Without this the three lines above would still be there and the check for silence would
    // fail.
    capture_.clear();
    searchCatalogue("hous");
    searchCatalogue("");
    EXPECT_TRUE(capture_.consoleLines().empty());
}

TEST_F(CatalogueSearch, TracingShowsEveryComparedPrefixBeforeItsMatchLine) {
    diag::setTracing(true);
    const SearchResult traced = searchCatalogue("House").value();
    diag::setTracing(false);
    // Tracing must not change the answer. This second search goes straight to the index with
    // tracing off, and the count of one match line at the end also relies on it writing none of
    // its own.
    EXPECT_EQ(traced, WordSearch::catalogue().search("House").value());

    const auto& lines = capture_.consoleLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "aband");  // "abandon", lowered and cut to five characters
    // Counts the English words that can give a five-character prefix, the length of "House";
    // shorter words are left out of the bounds below.
    std::size_t longEnough = 0;
    for (const auto& group : WordCatalogue::englishGroups())
        for (std::string_view word : group)
            longEnough += UnicodeText::characterCount(*UnicodeText::fromUtf8(word)) >= 5;
    // Group H stops at "house", so its later words are not compared.
    EXPECT_LT(lines.size(), longEnough + 1);
    // Together the bounds say that many words were compared, though not the whole list: with 1000
    // long words, from 501 to 1000 lines pass, the match line included.
    EXPECT_GT(lines.size(), longEnough / 2);
    const auto match = std::find(lines.begin(), lines.end(), "match house   House");
    ASSERT_NE(match, lines.end());
    EXPECT_EQ(*(match - 1), "house");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "match house   House"), 1);
}

// Both sides' words turned into queries by one of several spellings. A spelling gives nothing
// for a word it would leave unchanged when another spelling already covers that text.
using Spelling = std::optional<std::string> (*)(std::string_view);

// Changes a word as UTF-16 and returns it as UTF-8. The change is a plain function pointer, so a
// lambda passed here cannot capture anything. The word must be valid UTF-8, as the conversion's
// result is used unchecked.
std::string mapped(std::string_view word, void (*change)(icu::UnicodeString&)) {
    icu::UnicodeString text = *UnicodeText::fromUtf8(word);
    change(text);
    return UnicodeText::toUtf8(text);
}

// "casa" lowered is still "casa", which asStored already covers, so it gives nothing; "I" gives
// "i".
std::optional<std::string> ifChanged(std::string_view word, std::string changed) {
    if (changed == word) return std::nullopt;
    return changed;
}

std::optional<std::string> asStored(std::string_view word) { return std::string(word); }

// The root locale keeps the result the same on every machine; under Turkish rules "i" would become
// a dotted capital.
std::optional<std::string> upperCase(std::string_view word) {
    return mapped(word, [](icu::UnicodeString& t) { t.toUpper(icu::Locale::getRoot()); });
}

std::optional<std::string> lowerCase(std::string_view word) {
    return ifChanged(word, mapped(word, [](icu::UnicodeString& t) { t.toLower(icu::Locale::getRoot()); }));
}

// Accents typed as separate combining marks, first letter capitalised.
std::optional<std::string> decomposedTitleCase(std::string_view word) {
    if (UnicodeText::characterCount(*UnicodeText::fromUtf8(word)) == word.size()) return std::nullopt;
    return mapped(word, [](icu::UnicodeString& t) {
        // ICU calls do nothing when handed a status that already holds a failure, so it has to
        // start at zero.
        UErrorCode status = U_ZERO_ERROR;
        t = icu::Normalizer2::getNFDInstance(status)->normalize(t, status);
        // After decomposition the first unit is the bare letter, its accent following as a
        // separate mark, so replacing one unit capitalises the letter and leaves the accent in
        // place.
        t.replace(0, 1, icu::UnicodeString(t, 0, 1).toUpper(icu::Locale::getRoot()));
    });
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct SpellingCase {
    const char* name;
    Spelling spell;
};

// GoogleTest finds this by the argument's namespace and prints the name in reports; otherwise it
// would show the struct's raw bytes.
void PrintTo(const SpellingCase& spelling, std::ostream* out) { *out << spelling.name; }

class IndexAgreesWithPlainScan : public ::testing::TestWithParam<SpellingCase> {};

TEST_P(IndexAgreesWithPlainScan, OnEveryCatalogueWord) {
    // The plain scan is the reference: it is built from the catalogue's own word groups, and the
    // index has to give an equal result for each query.
    const LiteralSearch plain(WordCatalogue::englishGroups(), WordCatalogue::spanishGroups());
    const WordSearch& index = WordSearch::catalogue();
    // A set, so a text that several words or both languages share is searched once.
    std::set<std::string> queries;
    for (const WordGroups* side : {&WordCatalogue::englishGroups(), &WordCatalogue::spanishGroups()})
        for (const WordList& group : *side)
            for (std::string_view word : group)
                if (auto query = GetParam().spell(word)) queries.insert(std::move(*query));
    // A spelling that gave nothing for any word would otherwise pass without a single comparison.
    ASSERT_FALSE(queries.empty());
    for (const std::string& query : queries) {
        const SearchResult expected = plain.search(query);
        ASSERT_EQ(index.search(query).value(), expected) << "query \"" << query << "\"";
        // Every word finds at least itself, in every spelling.
        ASSERT_EQ(expected.effect, SearchEffect::ShowMatch) << "query \"" << query << "\"";
    }
}

// Each spelling runs as a test of its own, so a failure names the spelling, and one that stops
// early does not hide the others.
INSTANTIATE_TEST_SUITE_P(Spellings, IndexAgreesWithPlainScan,
                         ::testing::Values(SpellingCase{"AsStored", &asStored}, SpellingCase{"UpperCase", &upperCase},
                                           SpellingCase{"LowerCase", &lowerCase},
                                           SpellingCase{"DecomposedTitleCase", &decomposedTitleCase}),
                         [](const ::testing::TestParamInfo<SpellingCase>& test) {
                             return std::string(test.param.name);
                         });

}  // namespace
}  // namespace lexivo
