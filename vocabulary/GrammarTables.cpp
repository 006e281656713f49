/*
 * Loads five tab-separated tables into vectors and maps and answers lookups from them. Each file
 * passes through one checked reader, and the first failure abandons the whole load, so a
 * GrammarTables that read() returns has every table. Verbs and entries sit in vectors, while the
 * maps beside them hold positions in those vectors. The shared instance is read once under a
 * once-flag, and its outcome, tables or problem text, is kept. The list of verb names has its own
 * lighter read and cache, so asking for it does not load the rest.
 */
#include "vocabulary/GrammarTables.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "support/BoundedFile.h"
#include "support/Resources.h"
#include "vocabulary/UnicodeText.h"

namespace lexivo {
namespace {

// The tables hold a few hundred kilobytes; a file far past that is not one of them.
constexpr std::size_t kTableFileLimit = std::size_t{16} * 1024 * 1024;

using Row = std::vector<std::string>;

// Keeps empty fields, since a table cell may be blank: "a||b" gives "a", "" and "b", and an empty
// text gives one empty part. The result therefore has one part more than there are separators,
// which the field counts rely on.
std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? text.npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// An empty field means no items. Without this check split would return a list holding one empty
// string.
std::vector<std::string> splitList(const std::string& field) {
    if (field.empty()) return {};
    return split(field, '|');
}

// Reads one table: its header must be `header`, every line as many fields, all UTF-8.
Expected<std::vector<Row>> readTable(const std::filesystem::path& folder, std::string_view name, const Row& header) {
    const std::filesystem::path file = folder / name;
    BoundedFileRead read = readBoundedFile(file, kTableFileLimit);
    if (!read.ok()) return failure("the grammar table " + file.string() + " " + read.problem);
    if (!UnicodeText::isValidUtf8(read.text))
        return failure("the grammar table " + file.string() + " is not UTF-8 text");
    std::vector<Row> rows;
    // A view into read.text, which has to outlive the loop; split copies the fields, so the rows
    // do not depend on it afterwards.
    std::string_view text = read.text;
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The last line needs its newline too, so a file cut off within a line is refused instead
        // of yielding a shortened last field.
        if (end == std::string_view::npos)
            return failure("the grammar table " + file.string() + " ends in the middle of a line");
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        ++lineNumber;
        Row fields = split(line, '\t');
        if (lineNumber == 1) {
            if (fields != header)
                return failure("the grammar table " + file.string() + " has not the header it should");
            continue;
        }
        // Callers index into rows without checking, so this test is what keeps row[i + 1] and
        // row[8] within range.
        if (fields.size() != header.size())
            return failure("the grammar table " + file.string() + " is damaged at line " + std::to_string(lineNumber) +
                           ": " + std::to_string(fields.size()) + " fields, not " + std::to_string(header.size()));
        rows.push_back(std::move(fields));
    }
    if (lineNumber == 0) return failure("the grammar table " + file.string() + " is empty");
    return rows;
}

// Brings a word to the form used as a wordIndex_ key. NFC makes an accented letter typed as letter
// plus combining mark equal to the single-character spelling. Text that is not valid UTF-8 comes
// back unchanged.
std::string lowered(std::string_view text) {
    const auto unicode = UnicodeText::fromUtf8(text);
    return unicode ? UnicodeText::toUtf8(UnicodeText::nfc(UnicodeText::lowered(*unicode))) : std::string(text);
}

// Fields were split at tabs and so cannot contain one, which keeps two different stored pairs from
// making the same key.
std::string joinKey(std::string_view a, std::string_view b) {
    std::string key(a);
    key += '\t';
    key += b;
    return key;
}

// Gives the lookups that return a reference something lasting to refer to when they find nothing.
const std::vector<std::string>& noWords() {
    static const std::vector<std::string> none;
    return none;
}

}  // namespace

// --- VerbParadigm ---------------------------------------------------------------------------

namespace {
// The order must follow VerbTense, because tenseName indexes by the enum's value, and it also
// fixes the order of the columns expected in verbs.tsv.
constexpr std::array<std::string_view, VerbParadigm::kTenseCount> kTenseNames = {
    "presente", "pretérito", "imperfecto", "futuro", "condicional", "subjuntivo presente", "subjuntivo imperfecto"};
constexpr std::array<std::string_view, VerbParadigm::kPersonCount> kPersonNames = {"yo",       "tú",       "él",
                                                                                   "nosotros", "vosotros", "ellos"};
constexpr std::array<std::string_view, VerbParadigm::kImperativeCount> kImperativeNames = {"tú", "usted", "nosotros",
                                                                                           "vosotros", "ustedes"};
}  // namespace

const std::array<std::string, VerbParadigm::kSlotCount>& VerbParadigm::slotNames() {
    // Seven tenses of six persons fill slots 0 to 41, the imperatives 42 to 46, gerundio 47 and
    // participio 48. form(), imperative() and the gerund and participle constants use this same
    // layout, and the header check ties the file to it, so a change to the order has to be made in
    // all of them.
    static const std::array<std::string, kSlotCount> names = [] {
        std::array<std::string, kSlotCount> made;
        std::size_t i = 0;
        for (std::string_view tense : kTenseNames)
            for (std::string_view person : kPersonNames) made[i++] = std::string(tense) + " " + std::string(person);
        for (std::string_view person : kImperativeNames) made[i++] = "imperativo " + std::string(person);
        made[i++] = "gerundio";
        made[i] = "participio";
        return made;
    }();
    return names;
}

std::string_view VerbParadigm::tenseName(VerbTense tense) { return kTenseNames.at(static_cast<std::size_t>(tense)); }
std::string_view VerbParadigm::personName(VerbPerson person) {
    return kPersonNames.at(static_cast<std::size_t>(person));
}
std::string_view VerbParadigm::imperativeName(ImperativePerson person) {
    return kImperativeNames.at(static_cast<std::size_t>(person));
}

std::string_view VerbParadigm::form(VerbTense tense, VerbPerson person) const {
    // Imperfecto (2) with Nosotros (3) gives 2 * 6 + 3 = slot 15. The index is not range-checked,
    // unlike in slot().
    return forms_[static_cast<std::size_t>(tense) * kPersonCount + static_cast<std::size_t>(person)];
}

std::string_view VerbParadigm::imperative(ImperativePerson person) const {
    // Skips the 42 tense slots: Usted (1) is slot 43.
    return forms_[kTenseCount * kPersonCount + static_cast<std::size_t>(person)];
}

// --- EntryGrammar ---------------------------------------------------------------------------

std::string EntryGrammar::withArticle() const {
    if (article.empty()) return spanish;
    // The article is used as it stands, so a noun with "el/la" keeps both: "el/la estudiante".
    return article + " " + lowered(spanish);
}

// Rewrites the slash as the list separator so that "el/la" becomes two articles; "la" gives one
// and an empty article none.
std::vector<std::string> EntryGrammar::articles() const { return splitList(article == "el/la" ? "el|la" : article); }

// --- GrammarTables --------------------------------------------------------------------------

Expected<GrammarTables> GrammarTables::read(const std::filesystem::path& folder) {
    GrammarTables tables;

    // The expected header is the infinitive followed by the 49 slot names, so a table with its
    // columns in another order is rejected instead of putting forms in the wrong slots.
    Row verbHeader{"infinitivo"};
    for (const std::string& name : VerbParadigm::slotNames()) verbHeader.push_back(name);
    auto verbs = readTable(folder, "verbs.tsv", verbHeader);
    if (!verbs) return tl::unexpected(verbs.error());
    for (Row& row : *verbs) {
        std::array<std::string, VerbParadigm::kSlotCount> forms;
        for (std::size_t i = 0; i < forms.size(); ++i) forms[i] = std::move(row[i + 1]);
        // Copies the infinitive into the index before the next line moves it out of the row. The
        // index holds a position and not a pointer, because verbs_ reallocates as it grows. For a
        // repeated infinitive emplace keeps the first position.
        tables.verbIndex_.emplace(row[0], tables.verbs_.size());
        tables.verbs_.emplace_back(std::move(row[0]), std::move(forms));
    }

    auto entries = readTable(
        folder, "entries.tsv",
        {"english", "spanish", "part", "gender", "article", "plural article", "plural", "other gender", "note"});
    if (!entries) return tl::unexpected(entries.error());
    for (Row& row : *entries) {
        EntryGrammar entry{std::move(row[0]), std::move(row[1]), std::move(row[2]),
                           std::move(row[3]), std::move(row[4]), std::move(row[5]),
                           std::move(row[6]), std::move(row[7]), std::move(row[8])};
        // entries_.size() is the position this entry is about to take, so the index lines must
        // stay ahead of the push_back, which also moves the strings they read.
        tables.entryIndex_.emplace(joinKey(entry.english, entry.spanish), tables.entries_.size());
        const std::string spanish = lowered(entry.spanish), english = lowered(entry.english);
        tables.wordIndex_.emplace(spanish, tables.entries_.size());
        // A word spelt the same in both languages is indexed once; otherwise entriesFor would
        // return its entry twice.
        if (english != spanish) tables.wordIndex_.emplace(english, tables.entries_.size());
        tables.entries_.push_back(std::move(entry));
    }

    auto adjectives = readTable(folder, "adjectives.tsv", {"lemma", "m sg", "f sg", "m pl", "f pl"});
    if (!adjectives) return tl::unexpected(adjectives.error());
    // Keyed by the lemma column, while the four forms come from the columns after it.
    for (Row& row : *adjectives) tables.adjectives_.emplace(row[0], AdjectiveForms{row[1], row[2], row[3], row[4]});

    auto translations = readTable(folder, "translations.tsv", {"english", "part", "spanish"});
    if (!translations) return tl::unexpected(translations.error());
    // The key joins the English word and its part of speech, so one word can have separate
    // translations as a noun and as a verb.
    for (Row& row : *translations) tables.translations_.emplace(joinKey(row[0], row[1]), splitList(row[2]));

    auto accents = readTable(folder, "accents.tsv", {"form", "other words"});
    if (!accents) return tl::unexpected(accents.error());
    for (Row& row : *accents) tables.accents_.emplace(row[0], splitList(row[1]));

    return tables;
}

namespace {
struct SharedTables {
    std::optional<GrammarTables> tables;
    std::string problem;
};

SharedTables& sharedTables() {
    static SharedTables shared;
    static std::once_flag once;
    // Threads that arrive during the first read wait here until it is done. A failed read counts
    // as done as well: its message is kept and later calls do not try the files again.
    std::call_once(once, [] {
        const std::filesystem::path folder = resourceDir() / "grammar";
        auto read = GrammarTables::read(folder);
        if (read) shared.tables = std::move(*read);
        else shared.problem = read.error().message;
    });
    return shared;
}
}  // namespace

const GrammarTables* GrammarTables::shared() {
    SharedTables& shared = sharedTables();
    // Points into a static, so the pointer stays good for later calls and callers do not own it.
    return shared.tables ? &*shared.tables : nullptr;
}

// Triggers the read itself if nothing has yet, so it may be called before shared().
std::string GrammarTables::sharedProblem() { return sharedTables().problem; }

std::set<std::string, std::less<>> GrammarTables::readVerbNames(const std::filesystem::path& folder) {
    const BoundedFileRead read = readBoundedFile(folder / "verbs.tsv", kTableFileLimit);
    if (!read.ok() || !UnicodeText::isValidUtf8(read.text)) return {};
    std::string header = "infinitivo";
    for (const std::string& name : VerbParadigm::slotNames()) header += "\t" + name;
    // A line of 50 fields, the infinitive and 49 forms, has 49 tabs. Counting them checks the
    // field number without splitting the line.
    const auto tabs = static_cast<std::ptrdiff_t>(VerbParadigm::kSlotCount);
    std::set<std::string, std::less<>> names;
    std::string_view text = read.text;
    bool first = true;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Any fault discards the names gathered so far, so a caller gets the full list or none.
        if (end == std::string_view::npos) return {};
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        if (std::exchange(first, false)) {
            if (line != header) return {};
            continue;
        }
        if (std::count(line.begin(), line.end(), '\t') != tabs) return {};
        // The tab count has already been checked, so find does locate a tab here and the name ends
        // before it.
        names.emplace(line.substr(0, line.find('\t')));
    }
    return names;
}

const std::set<std::string, std::less<>>& GrammarTables::sharedVerbNames() {
    // The static's initialisation runs once even with several threads calling. An empty result
    // from a failed read is kept too.
    static const std::set<std::string, std::less<>> names = readVerbNames(resourceDir() / "grammar");
    return names;
}

const VerbParadigm* GrammarTables::verb(std::string_view infinitive) const {
    const auto found = verbIndex_.find(infinitive);
    return found == verbIndex_.end() ? nullptr : &verbs_[found->second];
}

const EntryGrammar* GrammarTables::entry(std::string_view english, std::string_view spanish) const {
    // Both words must match the table's spelling exactly, including case; entriesFor is the lookup
    // that ignores case.
    const auto found = entryIndex_.find(joinKey(english, spanish));
    return found == entryIndex_.end() ? nullptr : &entries_[found->second];
}

std::vector<const EntryGrammar*> GrammarTables::entriesFor(std::string_view word) const {
    // The query is folded just as the keys were, so "Casa" finds "casa". The range covers each
    // entry that has the word on either side.
    const auto [first, last] = wordIndex_.equal_range(lowered(word));
    std::vector<std::size_t> indices;
    for (auto it = first; it != last; ++it) indices.push_back(it->second);
    std::sort(indices.begin(), indices.end());  // catalogue order
    std::vector<const EntryGrammar*> found;
    found.reserve(indices.size());
    // The pointers refer to elements of entries_, so they are usable only while these tables
    // exist.
    for (const std::size_t i : indices) found.push_back(&entries_[i]);
    return found;
}

const AdjectiveForms* GrammarTables::adjective(std::string_view masculineSingular) const {
    // Matches the lemma exactly as written in the table; a feminine or plural form is not traced
    // back to it.
    const auto found = adjectives_.find(masculineSingular);
    return found == adjectives_.end() ? nullptr : &found->second;
}

const std::vector<std::string>& GrammarTables::translations(std::string_view english, std::string_view part) const {
    // A pair that is not in the table gives the shared empty list, so callers can loop over the
    // result without a check.
    const auto found = translations_.find(joinKey(english, part));
    return found == translations_.end() ? noWords() : found->second;
}

const std::vector<std::string>& GrammarTables::accentNeighbours(std::string_view form) const {
    const auto found = accents_.find(form);
    return found == accents_.end() ? noWords() : found->second;
}

}  // namespace lexivo
