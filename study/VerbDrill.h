#pragma once
// The conjugation drill's rules. Its items are the verbs the learner knows, tense by tense: a
// verb counts once one of the catalogue words it translates is in review, and its items open
// the most used verb first (by the rank of its most used English word), each verb's tenses in
// the order the learner set them, at most the day's "new verb forms" (0 turns the drill off).
// A sitting is a ReviewQueue over the items' keys: the due items, those failed earlier today
// first, then the new ones; Again brings an item back later in the sitting, and undo works
// as in the review. Each time an item comes up its person is drawn afresh (among those the
// tense has and the learner drills), and the typed form is judged against that person's form:
// a form of another person or tense of the same verb is wrong, even when only its accent
// differs (hablo for habló); an accent missing that makes no form is a slip (Hard); a `-se`
// verb's finite form wants its pronoun ("me levanto").
//
//     const auto known = VerbDrill::knownVerbs(progress.words, lookup);
//     ReviewQueue sitting = VerbDrill::sitting(items, known, settings, takenToday, failed, now);
//     const VerbPerson person = VerbDrill::drawPerson(*tables->verb(item.verb), item.tense, settings, random);

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "study/AnswerJudge.h"
#include "study/ProgressSummary.h"
#include "study/RandomDraw.h"
#include "study/ReviewQueue.h"
#include "study/StudyPlan.h"
#include "study/VerbItem.h"

namespace lexivo {

class VerbDrill {
public:
    static constexpr int kDefaultNewFormsPerDay = 10;

    struct Settings {
        int newFormsPerDay = kDefaultNewFormsPerDay;  // 0: no drill
        std::vector<DrillTense> tenses = defaultDrilledTenses();
        bool vosotros = true;
        bool drills() const { return newFormsPerDay > 0 && !tenses.empty(); }
    };

    // A verb the learner knows: its infinitive, the English of its most used catalogue word,
    // and that word's rank.
    struct KnownVerb {
        std::string verb;
        std::string english;
        int rank = 0;
        bool operator==(const KnownVerb&) const = default;
    };

    // The verbs among the words in review that `lookup` can conjugate, the most used first.
    static std::vector<KnownVerb> knownVerbs(const std::vector<StudiedWord>& words, const VerbParadigmLookup& lookup);

    // The keys of the items not yet started, in the order they open.
    static std::vector<std::string> newItemOrder(const std::vector<KnownVerb>& known,
                                                 const std::vector<StudiedWord>& items, const Settings& settings);

    // A sitting: `items` are the items' memories (keys of verbItemKey), `newTakenUpToday` the
    // items first graded today, `failedToday` the items whose last grade today was Again. Items
    // of a tense not drilled, or of a verb no longer known, are left out.
    static ReviewQueue sitting(const std::vector<StudiedWord>& items, const std::vector<KnownVerb>& known,
                               const Settings& settings, int newTakenUpToday,
                               const std::vector<std::string>& failedToday, WallTime now);

    // The items a sitting would show now: due (failed today included) and new.
    struct Figures {
        int due = 0;
        int newLeft = 0;
    };
    static Figures figures(const std::vector<StudiedWord>& items, const std::vector<KnownVerb>& known,
                           const Settings& settings, int newTakenUpToday, const std::vector<std::string>& failedToday,
                           WallTime now);

    // The same from what the progress reader gives.
    static ReviewQueue sitting(const LearnerProgress& progress, const std::vector<KnownVerb>& known,
                               const Settings& settings, WallTime now);
    static Figures figures(const LearnerProgress& progress, const std::vector<KnownVerb>& known,
                           const Settings& settings, WallTime now);

    // The items due now (failed today included), as figures() counts them, from the items' own
    // verbs: only those verbs are looked for among the words in review, and `conjugates` says
    // only whether a verb can be drilled, so no paradigm is read (tablesVerbCheck()). No item:
    // nothing is asked.
    using VerbCheck = std::function<bool(std::string_view infinitive)>;
    static int dueForms(const LearnerProgress& progress, const Settings& settings, WallTime now,
                        const VerbCheck& conjugates);
    // The program's verb list (GrammarTables::sharedVerbNames(): the verb table's first column).
    static VerbCheck tablesVerbCheck();

    // The program's paradigms (GrammarTables::shared(), read on first use: off the screen's
    // thread); nothing for every verb when the tables cannot be read.
    static VerbParadigmLookup tablesLookup();

    // The persons an item may ask: those the verb has in the tense, vosotros only when drilled.
    static std::vector<VerbPerson> askablePersons(const VerbParadigm& forms, DrillTense tense,
                                                  const Settings& settings);
    // One of them, drawn from the program's random source (yo when there is none).
    static VerbPerson drawPerson(const VerbParadigm& forms, DrillTense tense, const Settings& settings,
                                 const RandomDraw& random);

    enum class Slip {
        None,
        OtherForm,       // the typed text is the verb's form for another person or tense
        PronounMissing,  // a `-se` verb's form typed without its pronoun
    };
    struct Judgement {
        AnswerJudge::Judgement answer;  // verdict, suggested grade, the form, the diff
        Slip slip = Slip::None;
        // For OtherForm: which form it was (the first, in table order, when several).
        std::optional<DrillTense> otherTense;
        std::optional<VerbPerson> otherPerson;
    };
    // Judges `typed` as the form of `person` in `tense`.
    static Judgement judge(std::string_view typed, const VerbParadigm& forms, DrillTense tense, VerbPerson person);
};

}  // namespace lexivo
