// The grammar tables as the program reads them: a verb's 49 slots by tense and person, and a
// damaged or missing table said as an error naming the file, never half read.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <unistd.h>

#include "support/Resources.h"
#include "vocabulary/GrammarTables.h"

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

TEST_F(DamagedGrammarTables, SaysTheFileAndLine) {
    struct Case {
        const char* file;
        std::string text;
        const char* said;
    };
    for (const Case& c : {Case{"verbs.tsv", "andar\tando\n", "verbs.tsv is damaged at line 441"},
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
