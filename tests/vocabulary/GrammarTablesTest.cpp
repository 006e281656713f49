// The grammar tables as the program reads them: a verb's 49 slots by tense and person, and a
// damaged or missing table said as an error naming the file, never half read.

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/Resources.h"
#include "vocabulary/GrammarTables.h"
#include "vocabulary/WordCatalogue.h"

namespace lexivo {
namespace {

const GrammarTables& tables() {
    const GrammarTables* shared = GrammarTables::shared();
    if (!shared) throw std::runtime_error(GrammarTables::sharedProblem());
    return *shared;
}

TEST(VerbParadigm, SlotsByTenseAndPerson) {
    const VerbParadigm* tener = tables().verb("tener");
    ASSERT_NE(tener, nullptr);
    EXPECT_EQ(tener->form(VerbTense::Presente, VerbPerson::Yo), "tengo");
    EXPECT_EQ(tener->form(VerbTense::Preterito, VerbPerson::Ellos), "tuvieron");
    EXPECT_EQ(tener->form(VerbTense::SubjuntivoImperfecto, VerbPerson::Nosotros), "tuviéramos");
    EXPECT_EQ(tener->imperative(ImperativePerson::Tu), "ten");
    EXPECT_EQ(tener->imperative(ImperativePerson::Ustedes), "tengan");
    EXPECT_EQ(tener->gerund(), "teniendo");
    EXPECT_EQ(tener->participle(), "tenido");
    EXPECT_EQ(VerbParadigm::slotNames()[6 * 5], "subjuntivo presente yo");
    EXPECT_EQ(VerbParadigm::tenseName(VerbTense::SubjuntivoImperfecto), "subjuntivo imperfecto");
    EXPECT_EQ(VerbParadigm::imperativeName(ImperativePerson::Usted), "usted");
}

TEST(VerbParadigm, ReflexiveVerbsCarryTheirPronoun) {
    const VerbParadigm* quejarse = tables().verb("quejarse");
    ASSERT_NE(quejarse, nullptr);
    EXPECT_EQ(quejarse->form(VerbTense::Presente, VerbPerson::Yo), "me quejo");
    EXPECT_EQ(quejarse->form(VerbTense::Futuro, VerbPerson::Vosotros), "os quejaréis");
    EXPECT_EQ(quejarse->imperative(ImperativePerson::Tu), "quéjate");
    EXPECT_EQ(quejarse->imperative(ImperativePerson::Nosotros), "quejémonos");
    EXPECT_EQ(quejarse->gerund(), "quejándose");
    EXPECT_EQ(quejarse->participle(), "quejado");
}

TEST(VerbParadigm, CorrectedAndMissingForms) {
    EXPECT_EQ(tables().verb("construir")->form(VerbTense::Presente, VerbPerson::Vosotros), "construís");
    EXPECT_EQ(tables().verb("estar")->imperative(ImperativePerson::Tu), "está");
    EXPECT_EQ(tables().verb("haber")->imperative(ImperativePerson::Tu), "");
    EXPECT_EQ(tables().verb("exigir")->form(VerbTense::Presente, VerbPerson::Yo), "exijo");
    EXPECT_EQ(tables().verb("tengo"), nullptr);
}

// The article a teacher writes: from the lexicon's gender, never the ending; el before a stressed
// a- of a feminine singular; el/la for one form for both genders; the plural-only noun's los/las;
// the English word choosing between two meanings; a capitalised entry in lower case.
TEST(NounArticles, AsATeacherWritesThem) {
    struct Case {
        const char* english;
        const char* spanish;
        const char* withArticle;
        const char* plural;  // with its article; a phrase's is the article alone
        const char* note;
    };
    const Case cases[] = {
        {"water", "agua", "el agua", "las aguas", ""},
        {"soul", "alma", "el alma", "las almas", ""},
        {"weapon", "arma", "el arma", "las armas", ""},
        {"area", "área", "el área", "las áreas", ""},
        {"classroom", "aula", "el aula", "las aulas", ""},
        {"problem", "problema", "el problema", "los problemas", ""},
        {"system", "sistema", "el sistema", "los sistemas", ""},
        {"map", "mapa", "el mapa", "los mapas", ""},
        {"day", "día", "el día", "los días", ""},
        {"hand", "mano", "la mano", "las manos", ""},
        {"crisis", "crisis", "la crisis", "las crisis", ""},
        {"analysis", "análisis", "el análisis", "los análisis", ""},
        {"image", "imagen", "la imagen", "las imágenes", ""},
        {"milk", "leche", "la leche", "las leches", ""},
        {"people", "gente", "la gente", "las gentes", ""},
        {"form", "forma", "la forma", "las formas", ""},
        {"bed", "cama", "la cama", "las camas", ""},
        {"artist", "artista", "el/la artista", "los/las artistas", ""},
        {"witness", "Testigo", "el/la testigo", "los/las testigos", ""},
        {"capital", "capital", "la capital", "las capitales", "el capital: money"},
        {"order", "orden", "el orden", "los órdenes", "la orden: a command"},
        {"vacation", "vacaciones", "las vacaciones", "las vacaciones", ""},
        {"agency", "Agencia", "la agencia", "las agencias", ""},
        {"art", "arte", "el arte", "los artes", ""},
        {"hair", "pelo", "el pelo", "los pelos", ""},
        {"weekend", "fin de semana", "el fin de semana", "los", ""},
        // One gender where the lexicon has both, the card's meaning deciding.
        {"camera", "cámara", "la cámara", "las cámaras", ""},
        {"front", "frente", "el frente", "los frentes", ""},
        {"police", "policía", "la policía", "las policías", ""},
        {"sea", "mar", "el mar", "los mares", ""},
        {"menu", "menú", "el menú", "los menús", ""},
    };
    for (const Case& c : cases) {
        const EntryGrammar* entry = tables().entry(c.english, c.spanish);
        ASSERT_NE(entry, nullptr) << c.spanish;
        EXPECT_TRUE(entry->isNoun()) << c.spanish;
        EXPECT_EQ(entry->withArticle(), c.withArticle);
        EXPECT_EQ(entry->plural.empty() ? entry->pluralArticle : entry->pluralArticle + " " + entry->plural, c.plural)
            << c.spanish;
        EXPECT_EQ(entry->note, c.note) << c.spanish;
    }
    EXPECT_EQ(tables().entry("artist", "artista")->articles(), (std::vector<std::string>{"el", "la"}));
}

// A word the lexicon also knows as a noun is no noun where the card means it otherwise: "can"
// asks for the verb poder, not el poder; "close" the adverb cerca, not la cerca (a fence); and a
// noun or verb the lexicon reads as an adjective is no adjective (la judía, escalar).
TEST(NounArticles, WordsOfAnotherPartTakeNone) {
    const struct {
        const char* english;
        const char* spanish;
        const char* part;
    } cases[] = {{"can", "poder", "verb"},    {"must", "deber", "verb"},        {"close", "cerca", "adverb"},
                 {"fine", "bien", "adverb"},  {"ever", "alguna vez", "adverb"}, {"whole", "entero", "adjective"},
                 {"fence", "cerca", "noun"},  {"bean", "judía", "noun"},        {"guest", "invitado", "noun"},
                 {"climb", "escalar", "verb"}};
    for (const auto& c : cases) {
        const EntryGrammar* entry = tables().entry(c.english, c.spanish);
        ASSERT_NE(entry, nullptr) << c.english;
        EXPECT_EQ(entry->part, c.part) << c.english;
        EXPECT_EQ(entry->isNoun(), std::string_view(c.part) == "noun") << c.english;
    }
    EXPECT_NE(tables().verb("poder"), nullptr);
    EXPECT_EQ(tables().verb("escalar")->form(VerbTense::Preterito, VerbPerson::Yo), "escalé");
    EXPECT_EQ(tables().entry("bean", "judía")->withArticle(), "la judía");
}

// Every catalogue entry has its line, and every noun exactly one article, the one its gender
// and number give.
TEST(NounArticles, EveryCatalogueNounHasOneArticleFromItsGender) {
    std::size_t nouns = 0;
    for (std::size_t g = 0; g < WordCatalogue::groupCount(); ++g)
        for (std::size_t i = 0; i < WordCatalogue::groupSize(g); ++i) {
            const EntryGrammar* entry =
                tables().entry(WordCatalogue::englishWord(g, i), WordCatalogue::spanishWord(g, i));
            ASSERT_NE(entry, nullptr) << WordCatalogue::englishWord(g, i);
            if (entry->part != "noun") continue;
            ++nouns;
            const std::string& word = entry->spanish;
            // A plural-only noun (las vacaciones) has its plural's article in the singular's place.
            const bool pluralOnly = entry->article == entry->pluralArticle;
            std::string expected;
            if (entry->gender == "mf") expected = pluralOnly ? "los" : "el/la";
            else if (entry->gender == "m") expected = pluralOnly ? "los" : "el";
            else if (entry->gender == "f") expected = pluralOnly ? "las" : "la";
            ASSERT_FALSE(expected.empty()) << word << ": no gender";
            if (entry->gender == "f" && entry->article == "el") {
                const std::string lower = entry->withArticle().substr(3);
                EXPECT_TRUE(lower.starts_with("a") || lower.starts_with("á") || lower.starts_with("ha") ||
                            lower.starts_with("há"))
                    << word << " takes el, but does not begin with a stressed a";
                continue;
            }
            EXPECT_EQ(entry->article, expected) << word;
        }
    EXPECT_GT(nouns, 1600u);
}

class DamagedGrammarTables : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::temp_directory_path() / ("lexivo-grammar-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        for (const char* name : {"verbs.tsv", "entries.tsv", "adjectives.tsv", "translations.tsv", "accents.tsv"})
            std::filesystem::copy_file(resourceDir() / "grammar" / name, folder_ / name);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    void append(const char* name, const std::string& text) {
        std::ofstream(folder_ / name, std::ios::app | std::ios::binary) << text;
    }
    std::filesystem::path folder_;
};

TEST_F(DamagedGrammarTables, AWholeCopyReads) { EXPECT_TRUE(GrammarTables::read(folder_)); }

// The verb list read alone names the verbs the whole read gives, and fails where its table does.
TEST_F(DamagedGrammarTables, TheVerbListAloneIsTheTablesVerbs) {
    const auto whole = GrammarTables::read(folder_);
    ASSERT_TRUE(whole);
    std::set<std::string, std::less<>> verbs;
    for (const auto& verb : whole->verbs()) verbs.insert(verb.infinitive());
    EXPECT_EQ(GrammarTables::readVerbNames(folder_), verbs);
    EXPECT_EQ(GrammarTables::sharedVerbNames(), verbs);
    append("verbs.tsv", "hablar\thablo\n");
    EXPECT_FALSE(GrammarTables::read(folder_));
    EXPECT_TRUE(GrammarTables::readVerbNames(folder_).empty());
}

TEST_F(DamagedGrammarTables, SaysTheFileAndLine) {
    struct Case {
        const char* file;
        std::string text;
        const char* said;
    };
    std::ifstream verbs(resourceDir() / "grammar" / "verbs.tsv");
    const auto verbLines = std::count(std::istreambuf_iterator<char>(verbs), std::istreambuf_iterator<char>(), '\n');
    const std::string damagedLine = "verbs.tsv is damaged at line " + std::to_string(verbLines + 1) + ":";
    for (const Case& c : {Case{"verbs.tsv", "andar\tando\n", damagedLine.c_str()},
                          Case{"accents.tsv", "tu\ttú", "ends in the middle of a line"},
                          Case{"entries.tsv", "\xff\xfe\n", "is not UTF-8"}}) {
        SetUp();
        append(c.file, c.text);
        auto read = GrammarTables::read(folder_);
        ASSERT_FALSE(read) << c.file;
        EXPECT_NE(read.error().message.find(c.said), std::string::npos) << read.error().message;
    }
    SetUp();
    std::filesystem::remove(folder_ / "adjectives.tsv");
    auto read = GrammarTables::read(folder_);
    ASSERT_FALSE(read);
    EXPECT_NE(read.error().message.find("adjectives.tsv"), std::string::npos) << read.error().message;
}

}  // namespace
}  // namespace lexivo
