// The conjugation drill as rules, on a few paradigms written out here: which items open (none
// for a verb not in review, the day's cap, the most used verb first, the tenses drilled), the
// person drawn afresh among those asked, and the judging of a typed form.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <set>

#include "study/FsrsScheduler.h"
#include "study/VerbDrill.h"
#include "study/WallClock.h"
#include "tests/support/InTimeZone.h"
#include "vocabulary/WordRanks.h"

namespace lexivo {
namespace {

// Checks the verb drill's rules against hand-written paradigms and fixed UTC times, so no test
// here reads the clock or loads grammar tables. Fixtures flow one way: formsOf builds the
// paradigms, lookup hands them out as the drill's verb tables, and reviewed makes studied words
// whose due dates come from the real scheduler. Tests then pass these to VerbDrill and compare
// whole lists, sets or counts. Sittings are played to the end with Good grades to see which keys
// come up and in what order. The time helper dereferences the parse result unchecked, so it must
// be given a well-formed UTC string.
WallTime at(const char* utc) { return *parseUtcTime(utc); }

using Six = std::array<std::string, kDrillPersonCount>;

// A paradigm written out by hand: the tenses given, the imperative's five from its six (yo
// left empty), the rest empty.
VerbParadigm formsOf(std::string infinitive, const std::map<DrillTense, Six>& tenses) {
    // One flat array: six slots for each ordinary tense, then five for the imperative. Slots that
    // no tense fills stay empty strings, which is how a paradigm says it has no such form.
    std::array<std::string, VerbParadigm::kSlotCount> slots;
    for (const auto& [tense, six] : tenses) {
        if (tense == DrillTense::Imperativo) {
            // Starts at 1 because the imperative has no yo slot, and the i - 1 closes that gap: tú
            // (i = 1) lands on the first slot after the ordinary tenses and ellos (i = 5) on the
            // fifth.
            for (std::size_t i = 1; i < kDrillPersonCount; ++i)
                slots[VerbParadigm::kTenseCount * kDrillPersonCount + i - 1] = six[i];
            // Without this the imperative would also be written by the six-per-tense formula
            // below, which does not describe its five-slot block.
            continue;
        }
        // The tense's enum value picks the row and the person the column, so a tense of value 1
        // and person index 2 go to slot 1 * 6 + 2 = 8. The order of the six strings must therefore
        // follow the order of VerbPerson.
        for (std::size_t i = 0; i < kDrillPersonCount; ++i)
            slots[static_cast<std::size_t>(tense) * kDrillPersonCount + i] = six[i];
    }
    // Both arguments were taken or built by value here, so they can be moved into the paradigm.
    return VerbParadigm(std::move(infinitive), std::move(slots));
}

// Which tenses are left out matters to the tests: hablar has no imperative here and quejarse has
// only the present and the imperative. A form absent from this table cannot be recognised as
// another form of the verb when an answer is judged.
const std::map<std::string, VerbParadigm, std::less<>>& paradigms() {
    // Static, so the table is built once and lives until the program ends; pointers into it stay
    // valid between tests. The transparent comparator std::less<> lets it be searched with a
    // string_view without making a string.
    static const std::map<std::string, VerbParadigm, std::less<>> table = {
        {"tener",
         formsOf("tener", {{DrillTense::Presente, {"tengo", "tienes", "tiene", "tenemos", "tenéis", "tienen"}},
                           {DrillTense::Preterito, {"tuve", "tuviste", "tuvo", "tuvimos", "tuvisteis", "tuvieron"}},
                           {DrillTense::Imperfecto, {"tenía", "tenías", "tenía", "teníamos", "teníais", "tenían"}},
                           {DrillTense::Futuro, {"tendré", "tendrás", "tendrá", "tendremos", "tendréis", "tendrán"}},
                           {DrillTense::Imperativo, {"", "ten", "tenga", "tengamos", "tened", "tengan"}}})},
        {"hablar",
         formsOf("hablar",
                 {{DrillTense::Presente, {"hablo", "hablas", "habla", "hablamos", "habláis", "hablan"}},
                  {DrillTense::Preterito, {"hablé", "hablaste", "habló", "hablamos", "hablasteis", "hablaron"}},
                  {DrillTense::Imperfecto, {"hablaba", "hablabas", "hablaba", "hablábamos", "hablabais", "hablaban"}},
                  {DrillTense::Futuro, {"hablaré", "hablarás", "hablará", "hablaremos", "hablaréis", "hablarán"}}})},
        {"quejarse",
         formsOf(
             "quejarse",
             {{DrillTense::Presente, {"me quejo", "te quejas", "se queja", "nos quejamos", "os quejáis", "se quejan"}},
              {DrillTense::Imperativo, {"", "quéjate", "quéjese", "quejémonos", "quejaos", "quéjense"}}})},
    };
    return table;
}

// Has the shape of a VerbParadigmLookup, so it can be passed directly to the drill. An unknown
// infinitive gives null, which tests dereferencing the result avoid by asking only for verbs in
// the table.
const VerbParadigm* lookup(std::string_view infinitive) {
    const auto found = paradigms().find(infinitive);
    return found == paradigms().end() ? nullptr : &found->second;
}

class VerbDrillTest : public testing::Test {
protected:
    InTimeZone zone_;  // UTC, so that a study day starts where the fixtures' times say
    // Each call is a first review from an empty memory, so the grade and the time alone settle
    // when the word falls due. Good on the 1st gives the 3rd, for example, which later tests rely
    // on.
    StudiedWord reviewed(const std::string& key, Grade grade, const char* when) {
        return {key, scheduler_.review({}, grade, at(when))};
    }
    // Default settings. The due dates noted beside the fixtures depend on them, so a change to the
    // scheduler's defaults can shift which items these tests find due.
    FsrsScheduler scheduler_;
};

// Six words give two verbs: talk and speak both lead to hablar and must be merged into one entry,
// while a word without a verb, a word not in review and a drill item's own key give none.
TEST_F(VerbDrillTest, KnownVerbsAreTheConjugableWordsInReviewTheMostUsedFirst) {
    const std::vector<StudiedWord> words = {
        reviewed("talk", Grade::Good, "2027-01-01T10:00:00Z"),
        reviewed("speak", Grade::Good, "2027-01-01T10:00:00Z"),
        reviewed("have", Grade::Good, "2027-01-01T10:00:00Z"),
        reviewed("house", Grade::Good, "2027-01-01T10:00:00Z"),  // no verb
        {"complain", WordMemory{}},                              // seen, not in review
        reviewed(verbItemKey({"tener", DrillTense::Presente}), Grade::Good, "2027-01-01T10:00:00Z"),
    };
    const auto known = VerbDrill::knownVerbs(words, lookup);
    // Ranks are read from the real list instead of being written out, so the expected entry
    // follows that list: hablar takes the English word with the lower rank, the more used of its
    // two.
    const int speak = *WordRanks::rankOf("speak"), talk = *WordRanks::rankOf("talk");
    const VerbDrill::KnownVerb hablar{"hablar", speak < talk ? "speak" : "talk", std::min(speak, talk)};
    const VerbDrill::KnownVerb tener{"tener", "have", *WordRanks::rankOf("have")};
    // Guards the expectation below, which puts tener first. If the rank list changed so that this
    // no longer held, the test stops here and points at the fixture, not at the sorting.
    ASSERT_LT(tener.rank, hablar.rank);
    EXPECT_EQ(known, (std::vector<VerbDrill::KnownVerb>{tener, hablar}));
}

TEST_F(VerbDrillTest, ItemsOpenVerbByVerbInTheTensesDrilledUnderTheDaysCap) {
    // Already in order of use, as knownVerbs would return them; the ranks are arbitrary numbers
    // that keep that order.
    const std::vector<VerbDrill::KnownVerb> known = {{"tener", "have", 10}, {"hablar", "speak", 20}};
    const auto key = [](const char* verb, DrillTense tense) { return verbItemKey({verb, tense}); };
    const WallTime now = at("2027-01-05T10:00:00Z");
    struct Case {
        const char* name;
        VerbDrill::Settings settings;
        int takenToday;
        std::vector<std::string> expected;
    };
    // With a cap of 5 and nothing taken, tener uses up the four default tenses and hablar gets the
    // one place left. With 3 taken, 5 - 3 leaves two. With 7 taken the remainder would be -2,
    // which must count as nothing left.
    const std::vector<Case> cases = {
        {"the day's cap",
         {.newFormsPerDay = 5},
         0,
         {key("tener", DrillTense::Presente), key("tener", DrillTense::Preterito), key("tener", DrillTense::Imperfecto),
          key("tener", DrillTense::Futuro), key("hablar", DrillTense::Presente)}},
        {"what is left of it today",
         {.newFormsPerDay = 5},
         3,
         {key("tener", DrillTense::Presente), key("tener", DrillTense::Preterito)}},
        {"cap spent", {.newFormsPerDay = 5}, 7, {}},
        {"drill off", {.newFormsPerDay = 0}, 0, {}},
        {"the learner's tenses, in their order",
         {.newFormsPerDay = 10, .tenses = {DrillTense::Futuro, DrillTense::Presente}},
         0,
         {key("tener", DrillTense::Futuro), key("tener", DrillTense::Presente), key("hablar", DrillTense::Futuro),
          key("hablar", DrillTense::Presente)}},
        {"no tense", {.newFormsPerDay = 10, .tenses = {}}, 0, {}},
    };
    for (const auto& c : cases) {
        // No studied items and no failures are passed, so whatever the sitting shows can only be a
        // newly opened form.
        ReviewQueue sitting = VerbDrill::sitting({}, known, c.settings, c.takenToday, {}, now);
        std::vector<std::string> shown;
        while (!sitting.finished()) {
            shown.push_back(sitting.current());
            // Grading is what moves the queue on, and the loop would not end without it. Good is
            // used so that an item is not asked again; a repeat would appear in the list and fail
            // the comparison.
            sitting.grade(Grade::Good, now);
        }
        EXPECT_EQ(shown, c.expected) << c.name;
    }
}

// Four items are on file but two must be ignored: one for a tense outside the default settings and
// one for a verb missing from the known list, although both were reviewed early enough to be due.
TEST_F(VerbDrillTest, DueItemsComeBeforeNewOnesTheFailedFirstAndForgottenVerbsStayOut) {
    const std::vector<VerbDrill::KnownVerb> known = {{"tener", "have", 10}};
    const std::string presente = verbItemKey({"tener", DrillTense::Presente});
    const std::string futuro = verbItemKey({"tener", DrillTense::Futuro});
    const std::string condicional = verbItemKey({"tener", DrillTense::Condicional});  // not drilled
    const std::string hablar = verbItemKey({"hablar", DrillTense::Presente});         // verb not known
    const std::vector<StudiedWord> items = {
        reviewed(presente, Grade::Good, "2027-01-01T10:00:00Z"),  // due on the 3rd
        reviewed(futuro, Grade::Again, "2027-01-05T09:00:00Z"),   // failed this morning
        reviewed(condicional, Grade::Good, "2027-01-01T10:00:00Z"),
        reviewed(hablar, Grade::Good, "2027-01-01T10:00:00Z"),
    };
    const WallTime now = at("2027-01-05T10:00:00Z");
    const VerbDrill::Settings settings{.newFormsPerDay = 1};
    // The cap of 1 is already spent by the 1 taken today, so no new form can mix with the due
    // ones. The failed futuro must lead although presente has been due since the 3rd.
    ReviewQueue sitting = VerbDrill::sitting(items, known, settings, 1, {futuro}, now);
    std::vector<std::string> shown;
    while (!sitting.finished()) {
        shown.push_back(sitting.current());
        sitting.grade(Grade::Good, now);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{futuro, presente}));
    // The items are unchanged by the sitting above, which graded only its own queue. Raising the
    // cap to 3 with 1 taken leaves 2, and the failed form counts among the due.
    const auto figures = VerbDrill::figures(items, known, {.newFormsPerDay = 3}, 1, {futuro}, now);
    EXPECT_EQ(figures.due, 2);
    EXPECT_EQ(figures.newLeft, 2);  // pretérito and imperfecto
}

// The card's count of due forms asks only of the items' own verbs whether they can be drilled
// (it reads the verb list, not the paradigms), and must still say what the drill's figures say.
TEST_F(VerbDrillTest, TheDueFormsFromTheItemsVerbsAloneAreTheDrillsDueFigure) {
    const std::string tenerPresente = verbItemKey({"tener", DrillTense::Presente});
    const std::string tenerFuturo = verbItemKey({"tener", DrillTense::Futuro});
    const std::string hablarPresente = verbItemKey({"hablar", DrillTense::Presente});
    const std::vector<StudiedWord> words = {
        reviewed("have", Grade::Good, "2027-01-01T10:00:00Z"), reviewed("speak", Grade::Good, "2027-01-01T10:00:00Z"),
        reviewed("complain", Grade::Good, "2027-01-01T10:00:00Z"),  // a known verb with no item yet
    };
    const std::vector<StudiedWord> items = {
        reviewed(tenerPresente, Grade::Good, "2027-01-01T10:00:00Z"),   // due on the 3rd
        reviewed(tenerFuturo, Grade::Again, "2027-01-05T09:00:00Z"),    // failed this morning
        reviewed(hablarPresente, Grade::Easy, "2027-01-04T10:00:00Z"),  // not due yet
    };
    const WallTime now = at("2027-01-05T10:00:00Z");
    // Mimics tables that no longer hold tener while its items are still on file.
    const auto withoutTener = [](std::string_view verb) -> const VerbParadigm* {
        return verb == "tener" ? nullptr : lookup(verb);
    };
    struct Case {
        const char* name;
        std::vector<StudiedWord> words;
        std::vector<StudiedWord> items;
        std::vector<std::string> failed;
        VerbDrill::Settings settings;
        VerbParadigmLookup tables;
    };
    // No case carries an expected number, since the point is that two ways of counting agree. The
    // third case drops "have", so tener is no longer a known verb and its items have to fall out
    // of both counts.
    const std::vector<Case> cases = {
        {"due and failed", words, items, {tenerFuturo}, {.newFormsPerDay = 3}, lookup},
        {"new forms all taken", words, items, {tenerFuturo}, {.newFormsPerDay = 1}, lookup},
        {"a verb no longer in review", {words[1], words[2]}, items, {tenerFuturo}, {.newFormsPerDay = 3}, lookup},
        {"a verb the tables lost", words, items, {tenerFuturo}, {.newFormsPerDay = 3}, withoutTener},
        {"a tense not drilled", words, items, {}, {.newFormsPerDay = 3, .tenses = {DrillTense::Futuro}}, lookup},
        {"drill off", words, items, {tenerFuturo}, {.newFormsPerDay = 0}, lookup},
        {"no item", words, {}, {}, {.newFormsPerDay = 3}, lookup},
    };
    for (const auto& c : cases) {
        LearnerProgress progress;
        progress.words = c.words;
        progress.verbItems = c.items;
        progress.verbItemsTakenUpToday = 1;
        progress.verbItemsFailedToday = c.failed;
        // The long way round: known verbs are worked out from all the words through the paradigms,
        // and the due figure is taken from the drill's own figures.
        const int drill = VerbDrill::figures(progress, VerbDrill::knownVerbs(c.words, c.tables), c.settings, now).due;
        std::set<std::string, std::less<>> asked;
        // The short way gets only a yes-or-no question about a verb. The lambda answers from the
        // same tables as the long way and records each verb it is asked about.
        const int card = VerbDrill::dueForms(progress, c.settings, now, [&](std::string_view verb) {
            // emplace builds the string from the view; insert would not compile, because that
            // conversion is explicit.
            asked.emplace(verb);
            return c.tables(verb) != nullptr;
        });
        EXPECT_EQ(card, drill) << c.name;
        // The word "complain" is in review but its verb has no item, so asking about quejarse
        // would mean the count had walked the word list instead of the items.
        for (const auto& verb : asked) EXPECT_TRUE(verb == "tener" || verb == "hablar") << c.name << ": " << verb;
        if (c.items.empty()) {
            EXPECT_TRUE(asked.empty()) << c.name;
        }
    }
}

TEST_F(VerbDrillTest, ThePersonIsDrawnAmongThoseTheTenseHasAndTheLearnerDrills) {
    const VerbParadigm& tener = *lookup("tener");
    struct Case {
        DrillTense tense;
        bool vosotros;
        std::set<VerbPerson> expected;
    };
    using P = VerbPerson;
    // Yo is missing from the imperative rows because its form is empty in the paradigm, and
    // vosotros drops out when the learner's setting is off. The two rules combine in the last row,
    // leaving four persons.
    const std::vector<Case> cases = {
        {DrillTense::Presente, true, {P::Yo, P::Tu, P::El, P::Nosotros, P::Vosotros, P::Ellos}},
        {DrillTense::Presente, false, {P::Yo, P::Tu, P::El, P::Nosotros, P::Ellos}},
        {DrillTense::Imperativo, true, {P::Tu, P::El, P::Nosotros, P::Vosotros, P::Ellos}},
        {DrillTense::Imperativo, false, {P::Tu, P::El, P::Nosotros, P::Ellos}},
    };
    for (const auto& c : cases) {
        // A counter restarted for each case makes the draws repeatable. Twelve draws are twice the
        // largest set of six, giving every allowed person room to turn up.
        std::uint32_t next = 0;
        const RandomDraw random = [&next] { return next++; };
        // Comparing whole sets catches both faults at once: an allowed person never drawn and an
        // excluded one drawn.
        std::set<VerbPerson> drawn;
        for (int i = 0; i < 12; ++i)
            drawn.insert(VerbDrill::drawPerson(tener, c.tense, {.vosotros = c.vosotros}, random));
        EXPECT_EQ(drawn, c.expected) << drillTenseName(c.tense)
                                     << (c.vosotros ? " with vosotros" : " without vosotros");
    }
    // The same person is named differently by tense, because a command to the third person
    // singular addresses usted.
    EXPECT_EQ(drillPersonName(P::El, DrillTense::Imperativo), "usted");
    EXPECT_EQ(drillPersonName(P::El, DrillTense::Presente), "él / ella");
}

TEST_F(VerbDrillTest, ATypedFormIsJudgedAgainstThePersonsFormAndTheVerbsOthers) {
    using V = AnswerJudge::Verdict;
    using S = VerbDrill::Slip;
    struct Case {
        const char* verb;
        DrillTense tense;
        VerbPerson person;
        const char* typed;
        V verdict;
        Grade grade;
        // Says what kind of mistake was recognised. None covers accepted answers and also wrong
        // ones that match nothing, such as "tenere" or an empty answer.
        S slip;
    };
    // Grades follow verdicts throughout: Right suggests Good, AccentsOff Hard and Wrong Again. The
    // verb's other forms outrank accent leniency: "hablo" differs from "habló" only by its accent
    // but is the present yo form, so it is wrong, whereas "hablare" is no form in the paradigm and
    // costs only the accent. Outer spaces and capitals do not count against the learner.
    const std::vector<Case> cases = {
        {"tener", DrillTense::Preterito, VerbPerson::Nosotros, "tuvimos", V::Right, Grade::Good, S::None},
        {"tener", DrillTense::Preterito, VerbPerson::Nosotros, " Tuvimos ", V::Right, Grade::Good, S::None},
        // The form of another person, or of another tense, is wrong, whatever its accent.
        {"tener", DrillTense::Preterito, VerbPerson::Nosotros, "tuvo", V::Wrong, Grade::Again, S::OtherForm},
        {"hablar", DrillTense::Preterito, VerbPerson::El, "hablo", V::Wrong, Grade::Again, S::OtherForm},
        {"tener", DrillTense::Imperfecto, VerbPerson::Yo, "tengo", V::Wrong, Grade::Again, S::OtherForm},
        // A form shared by two persons is right for either.
        {"tener", DrillTense::Imperfecto, VerbPerson::El, "tenía", V::Right, Grade::Good, S::None},
        // An accent missing that makes no form is a slip.
        {"tener", DrillTense::Imperfecto, VerbPerson::Nosotros, "teniamos", V::AccentsOff, Grade::Hard, S::None},
        {"hablar", DrillTense::Futuro, VerbPerson::Yo, "hablare", V::AccentsOff, Grade::Hard, S::None},
        {"tener", DrillTense::Futuro, VerbPerson::Yo, "tendre", V::AccentsOff, Grade::Hard, S::None},
        {"tener", DrillTense::Futuro, VerbPerson::Yo, "tenere", V::Wrong, Grade::Again, S::None},
        {"tener", DrillTense::Futuro, VerbPerson::Yo, "", V::Wrong, Grade::Again, S::None},
        // A -se verb: the pronoun before a finite form, attached in the imperative.
        {"quejarse", DrillTense::Presente, VerbPerson::Yo, "me quejo", V::Right, Grade::Good, S::None},
        {"quejarse", DrillTense::Presente, VerbPerson::Yo, "quejo", V::Wrong, Grade::Again, S::PronounMissing},
        {"quejarse", DrillTense::Presente, VerbPerson::Yo, "te quejas", V::Wrong, Grade::Again, S::OtherForm},
        {"quejarse", DrillTense::Imperativo, VerbPerson::Tu, "quéjate", V::Right, Grade::Good, S::None},
        {"quejarse", DrillTense::Imperativo, VerbPerson::Tu, "quejate", V::AccentsOff, Grade::Hard, S::None},
    };
    for (const auto& c : cases) {
        const auto judged = VerbDrill::judge(c.typed, *lookup(c.verb), c.tense, c.person);
        const std::string name =
            std::string(c.verb) + " " + std::string(drillTenseName(c.tense)) + " \"" + c.typed + "\"";
        EXPECT_EQ(judged.answer.verdict, c.verdict) << name;
        EXPECT_EQ(judged.answer.suggested, c.grade) << name;
        EXPECT_EQ(judged.slip, c.slip) << name;
    }
    // An OtherForm slip also reports which form was typed, here the present yo, while the answer
    // remains the form that was asked for.
    const auto hablo = VerbDrill::judge("hablo", *lookup("hablar"), DrillTense::Preterito, VerbPerson::El);
    EXPECT_EQ(hablo.otherTense, DrillTense::Presente);
    EXPECT_EQ(hablo.otherPerson, VerbPerson::Yo);
    EXPECT_EQ(hablo.answer.answer, "habló");
}

TEST_F(VerbDrillTest, AnItemsKeyNamesItsVerbAndTenseAndNoWord) {
    const VerbItem item{"levantarse", DrillTense::SubjuntivoImperfecto};
    // levantarse is in no paradigm of this file: the key is plain text, and reading it back needs
    // no verb tables.
    EXPECT_EQ(parseVerbItemKey(verbItemKey(item)), item);
    for (const DrillTense tense : allDrillTenses()) EXPECT_EQ(drillTenseFromName(drillTenseName(tense)), tense);
    // Rejected in turn: no separator, nothing at all, no verb before the separator, and an unknown
    // tense after it. The hex escape ends at the p because p is no hex digit; a tense starting
    // with a to f would be swallowed into it.
    for (const char* key : {"have", "", "\x1Fpresente", "tener\x1Fpasado"}) EXPECT_FALSE(parseVerbItemKey(key)) << key;
}

}  // namespace
}  // namespace lexivo
