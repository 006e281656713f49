/*
 * Narrows the learner's verb items to drilled tenses of known verbs, queues and counts them for a
 * sitting, and judges typed forms. Data runs from the words in review to known verbs, from these
 * to item keys in opening order, and then with the items' memories into a ReviewQueue. The counts
 * come from that same queue, so they follow its filter and limits. Nothing is kept between calls:
 * the caller passes in the day's counts, the failed keys and the time. A form must be judged with
 * the person drawn for it.
 */
#include "study/VerbDrill.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>

#include "study/CatalogueWords.h"
#include "vocabulary/WordRanks.h"

namespace lexivo {
namespace {

// No cap on the day's due items but the sitting's own length: the drill's workload is set by
// its new forms a day.
constexpr int kNoReviewCap = std::numeric_limits<int>::max() / 2;

bool drilled(DrillTense tense, const VerbDrill::Settings& settings) {
    return std::find(settings.tenses.begin(), settings.tenses.end(), tense) != settings.tenses.end();
}

// The items of drilled tenses of known verbs.
std::vector<StudiedWord> drilledItems(const std::vector<StudiedWord>& items,
                                      const std::vector<VerbDrill::KnownVerb>& known,
                                      const VerbDrill::Settings& settings) {
    // The set holds views into `known`, which outlives it here; a key that does not parse, or
    // whose verb is gone from `known`, is dropped.
    std::set<std::string_view> verbs;
    for (const auto& verb : known) verbs.insert(verb.verb);
    std::vector<StudiedWord> kept;
    for (const auto& item : items) {
        const auto parsed = parseVerbItemKey(item.english);
        if (parsed && verbs.contains(parsed->verb) && drilled(parsed->tense, settings)) kept.push_back(item);
    }
    return kept;
}

// With the drill off the allowance for new items is 0.
ReviewQueue::Limits limitsOf(const VerbDrill::Settings& settings, int newTakenUpToday) {
    return {.newWordsPerDay = settings.drills() ? settings.newFormsPerDay : 0,
            .newTakenUpToday = newTakenUpToday,
            .reviewsPerDay = kNoReviewCap,
            .reviewsDoneToday = 0};
}

// Keeps the order of `failed` and drops keys that have no item in `items`, so a form failed today
// whose tense has since been switched off does not come back.
std::vector<std::string> failedAmong(const std::vector<std::string>& failed, const std::vector<StudiedWord>& items) {
    std::vector<std::string> kept;
    for (const auto& key : failed)
        if (std::any_of(items.begin(), items.end(), [&key](const StudiedWord& item) { return item.english == key; }))
            kept.push_back(key);
    return kept;
}

// knownVerbs with `conjugates` saying which Spanish words are verbs that can be drilled.
template <typename Conjugates>
std::vector<VerbDrill::KnownVerb> knownVerbsWhere(const std::vector<StudiedWord>& words, const Conjugates& conjugates) {
    // One entry per Spanish verb, since several English words can lead to the same one;
    // std::less<> lets find() take a string_view without building a string.
    std::map<std::string, VerbDrill::KnownVerb, std::less<>> byVerb;
    for (const auto& word : words) {
        if (word.memory.state != MemoryState::Review || isVerbItemKey(word.english)) continue;
        // A word without a rank gets the largest int, so its verb sorts behind every ranked one.
        const int rank = WordRanks::rankOf(word.english).value_or(std::numeric_limits<int>::max());
        for (const auto spanish : spanishWordsFor(word.english)) {
            if (!conjugates(spanish)) continue;
            auto found = byVerb.find(spanish);
            // The lowest rank wins whatever the order of the words: met at 800 and then at 120, a
            // verb ends with 120 and that word's English. On equal ranks the first word met stays.
            if (found == byVerb.end())
                byVerb.emplace(std::string(spanish), VerbDrill::KnownVerb{std::string(spanish), word.english, rank});
            else if (rank < found->second.rank) found->second = {std::string(spanish), word.english, rank};
        }
    }
    std::vector<VerbDrill::KnownVerb> known;
    known.reserve(byVerb.size());
    for (auto& [verb, entry] : byVerb) known.push_back(std::move(entry));
    // The map hands the verbs over in text order and the sort is stable, so verbs of equal rank
    // keep that order from one call to the next.
    std::stable_sort(known.begin(), known.end(),
                     [](const VerbDrill::KnownVerb& a, const VerbDrill::KnownVerb& b) { return a.rank < b.rank; });
    return known;
}

// A `-se` verb's finite form without the pronoun before it ("me levanto" -> "levanto").
std::string withoutPronoun(std::string_view form) {
    const auto space = form.find(' ');
    return std::string(space == std::string_view::npos ? form : form.substr(space + 1));
}

}  // namespace

std::vector<VerbDrill::KnownVerb> VerbDrill::knownVerbs(const std::vector<StudiedWord>& words,
                                                        const VerbParadigmLookup& lookup) {
    return knownVerbsWhere(words, [&lookup](std::string_view spanish) { return lookup(spanish) != nullptr; });
}

std::vector<std::string> VerbDrill::newItemOrder(const std::vector<KnownVerb>& known,
                                                 const std::vector<StudiedWord>& items, const Settings& settings) {
    // Only an item in the Review state counts as started; one in another state is still offered as
    // new.
    std::set<std::string_view> started;
    for (const auto& item : items)
        if (item.memory.state == MemoryState::Review) started.insert(item.english);
    std::vector<std::string> order;
    // Verbs outside, tenses inside: with two verbs and two tenses, both tenses of the first verb
    // open before the second verb's first.
    for (const auto& verb : known)
        for (const DrillTense tense : settings.tenses) {
            std::string key = verbItemKey({verb.verb, tense});
            if (!started.contains(key)) order.push_back(std::move(key));
        }
    return order;
}

ReviewQueue VerbDrill::sitting(const std::vector<StudiedWord>& items, const std::vector<KnownVerb>& known,
                               const Settings& settings, int newTakenUpToday,
                               const std::vector<std::string>& failedToday, WallTime now) {
    if (!settings.drills()) return ReviewQueue({}, {}, limitsOf(settings, newTakenUpToday), now);
    const std::vector<StudiedWord> kept = drilledItems(items, known, settings);
    ReviewQueue queue(kept, newItemOrder(known, kept, settings), limitsOf(settings, newTakenUpToday), now);
    // The failed keys are matched against `kept`, not `items`, so the queue is only asked to bring
    // back items that passed the filter.
    queue.bringBackFirst(failedAmong(failedToday, kept));
    return queue;
}

VerbDrill::Figures VerbDrill::figures(const std::vector<StudiedWord>& items, const std::vector<KnownVerb>& known,
                                      const Settings& settings, int newTakenUpToday,
                                      const std::vector<std::string>& failedToday, WallTime now) {
    if (!settings.drills()) return {};
    const std::vector<StudiedWord> kept = drilledItems(items, known, settings);
    const auto fresh = static_cast<int>(newItemOrder(known, kept, settings).size());
    Figures figures;
    // With 10 a day and 4 taken up, 6 are left, or 3 if only 3 unopened items exist; 12 taken up
    // gives -2, raised to 0.
    figures.newLeft = std::clamp(settings.newFormsPerDay - newTakenUpToday, 0, fresh);
    const ReviewQueue queue = sitting(items, known, settings, newTakenUpToday, failedToday, now);
    // The queue does not tell its parts apart here, so due is what remains after the new ones: 14
    // remaining with 6 new gives 8. This holds only while newLeft equals the number of new items
    // the queue admits, so both must use the same limits and order.
    figures.due = static_cast<int>(queue.remaining()) - figures.newLeft;
    return figures;
}

ReviewQueue VerbDrill::sitting(const LearnerProgress& progress, const std::vector<KnownVerb>& known,
                               const Settings& settings, WallTime now) {
    return sitting(progress.verbItems, known, settings, progress.verbItemsTakenUpToday, progress.verbItemsFailedToday,
                   now);
}

VerbDrill::Figures VerbDrill::figures(const LearnerProgress& progress, const std::vector<KnownVerb>& known,
                                      const Settings& settings, WallTime now) {
    return figures(progress.verbItems, known, settings, progress.verbItemsTakenUpToday, progress.verbItemsFailedToday,
                   now);
}

int VerbDrill::dueForms(const LearnerProgress& progress, const Settings& settings, WallTime now,
                        const VerbCheck& conjugates) {
    if (!settings.drills()) return 0;
    // Owns its strings, because each parsed item is gone after its loop step.
    std::set<std::string, std::less<>> itemVerbs;
    for (const auto& item : progress.verbItems)
        if (const auto parsed = parseVerbItemKey(item.english)) itemVerbs.insert(parsed->verb);
    if (itemVerbs.empty()) return 0;
    // The other known verbs only add new items, which the due count leaves out (an item failed
    // today has been graded, so it is never new).
    const auto known = knownVerbsWhere(progress.words, [&itemVerbs, &conjugates](std::string_view spanish) {
        // The cheap set lookup comes first, so `conjugates` is asked only about verbs that already
        // have an item.
        return itemVerbs.contains(spanish) && conjugates(spanish);
    });
    // Only due is returned: with `known` cut down to these verbs, newLeft could come out too
    // small.
    return figures(progress, known, settings, now).due;
}

VerbDrill::VerbCheck VerbDrill::tablesVerbCheck() {
    return [](std::string_view infinitive) { return GrammarTables::sharedVerbNames().contains(infinitive); };
}

// Without tables each lookup gives nullptr, which knownVerbs takes as a verb that cannot be
// drilled, so its list is empty.
VerbParadigmLookup VerbDrill::tablesLookup() {
    return [](std::string_view infinitive) -> const VerbParadigm* {
        const GrammarTables* tables = GrammarTables::shared();
        return tables ? tables->verb(infinitive) : nullptr;
    };
}

std::vector<VerbPerson> VerbDrill::askablePersons(const VerbParadigm& forms, DrillTense tense,
                                                  const Settings& settings) {
    std::vector<VerbPerson> persons;
    for (std::size_t i = 0; i < kDrillPersonCount; ++i) {
        const auto person = static_cast<VerbPerson>(i);
        if (person == VerbPerson::Vosotros && !settings.vosotros) continue;
        // An empty form means the tense lacks that person, as the imperative lacks yo.
        if (!drillForm(forms, tense, person).empty()) persons.push_back(person);
    }
    return persons;
}

VerbPerson VerbDrill::drawPerson(const VerbParadigm& forms, DrillTense tense, const Settings& settings,
                                 const RandomDraw& random) {
    const std::vector<VerbPerson> persons = askablePersons(forms, tense, settings);
    // Also keeps the modulo below from dividing by zero. With five persons a draw of 13 gives
    // index 3.
    if (persons.empty()) return VerbPerson::Yo;
    return persons[random() % persons.size()];
}

// Tries the asked form first, then the verb's other forms, then the form without its pronoun. The
// order matters: a near miss of the asked form may be an exact hit on another one, and that must
// override the milder verdict.
VerbDrill::Judgement VerbDrill::judge(std::string_view typed, const VerbParadigm& forms, DrillTense tense,
                                      VerbPerson person) {
    const AnswerJudge judge;
    Judgement result;
    result.answer = judge.judge(typed, {std::string(drillForm(forms, tense, person))});
    if (result.answer.verdict == AnswerJudge::Verdict::Right || result.answer.verdict == AnswerJudge::Verdict::Unjudged)
        return result;
    // Another real form of the verb is a wrong answer however close its spelling.
    for (const DrillTense other : allDrillTenses())
        for (std::size_t i = 0; i < kDrillPersonCount; ++i) {
            const auto otherPerson = static_cast<VerbPerson>(i);
            const std::string written(drillForm(forms, other, otherPerson));
            // Only an exact hit counts here. The asked form is visited too but cannot match, as it
            // was not Right above.
            if (written.empty() || judge.judge(typed, {written}).verdict != AnswerJudge::Verdict::Right) continue;
            // Verdict and grade are replaced, while the rest of the answer still describes the
            // form that was asked for.
            result.answer.verdict = AnswerJudge::Verdict::Wrong;
            result.answer.suggested = Grade::Again;
            result.slip = Slip::OtherForm;
            result.otherTense = other;
            result.otherPerson = otherPerson;
            return result;
        }
    // The imperative is left out because Spanish joins the pronoun to the end of an affirmative
    // command ("levántate"), so there is nothing in front to cut. A near miss of the bare form
    // also counts as a missing pronoun.
    if (isPronominal(forms) && tense != DrillTense::Imperativo &&
        judge.judge(typed, {withoutPronoun(drillForm(forms, tense, person))}).verdict != AnswerJudge::Verdict::Wrong) {
        result.answer.verdict = AnswerJudge::Verdict::Wrong;
        result.answer.suggested = Grade::Again;
        result.slip = Slip::PronounMissing;
    }
    // The first judgement stands, whether Wrong or a lesser slip, with Slip::None.
    return result;
}

}  // namespace lexivo
