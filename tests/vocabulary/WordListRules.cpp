/*
 * Checks the text of the word list against fixed rules and returns each breach as a message, so
 * one run can show them all. The constructor parses the content once into pairs and notes format
 * problems on the way. The other checks read those pairs and change nothing, so their order does
 * not matter. A line without three columns or a known letter yields no pair, so it is also absent
 * from the later counts. An empty result means that the check found nothing wrong.
 */
#include "tests/vocabulary/WordListRules.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>
#include <set>

#include "vocabulary/UnicodeText.h"
#include "vocabulary/WordGroups.h"

namespace lexivo::testing {
namespace {

// Empty parts are kept, so two separators in a row show up as an empty column, and the result has
// at least one part even for empty text. The parts are views into the given text, which must
// outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string_view::npos; start = end + 1)
        parts.push_back(text.substr(start, end - start));
    parts.push_back(text.substr(start));
    return parts;
}

std::string quoted(std::string_view text) {
    std::string out(1, '"');
    out.append(text);
    out.push_back('"');
    return out;
}

// The one wording for a problem on a known line; overall() is its counterpart for problems of the
// whole list.
std::string at(std::size_t line, std::string_view rule, std::string_view detail) {
    return "line " + std::to_string(line) + ": " + std::string(rule) + ": " + std::string(detail);
}

std::string overall(std::string_view rule, std::string_view detail) {
    return "word list: " + std::string(rule) + ": " + std::string(detail);
}

std::string expectedFound(std::size_t expected, std::size_t found) {
    return "expected " + std::to_string(expected) + ", found " + std::to_string(found);
}

std::size_t characters(std::string_view text) {
    const auto decoded = UnicodeText::fromUtf8(text);
    return decoded ? UnicodeText::characterCount(*decoded) : text.size();
}

// Changes A to Z alone and ignores the locale. The bytes of accented letters pass through
// untouched.
std::string asciiLower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// Dictionary order: case ignored, hyphens and apostrophes skipped.
std::string sortKey(std::string_view english) {
    // "e-mail" gives "email", which places it between "elsewhere" and "embrace"; "n't" gives "nt",
    // between "nowhere" and "nuclear".
    std::string key;
    for (const char c : asciiLower(english))
        if (c != '-' && c != '\'') key += c;
    return key;
}

// Used in both directions by englishWords(): no other word may hold a hyphen or apostrophe, and
// each of these must be in the list.
const std::set<std::string_view> kJoined = {"african-American", "e-mail", "long-term", "mm-hmm", "n't", "so-called"};
// Also both a permission and a requirement. The comparison is exact, so "ok" does not stand in for
// "OK".
const std::set<std::string_view> kCapitalised = {
    "AIDS",     "AM",    "American",   "Bible",   "British",  "Catholic", "Chinese", "Christian", "Christmas",
    "Congress", "DNA",   "Democrat",   "English", "European", "French",   "German",  "God",       "I",
    "Indian",   "Irish", "Israeli",    "Italian", "Japanese", "Jewish",   "Mexican", "Mr",        "Mrs",
    "Ms",       "OK",    "Republican", "Russian", "Soviet",   "Spanish",  "TV"};
// Lower-case letters as UTF-8 text, looked up as substrings; an accented capital does not count.
const std::string_view kAccented[] = {"\u00e1", "\u00e9", "\u00ed", "\u00f3", "\u00fa", "\u00f1"};
// Words with capitals that do not begin with one.
const std::set<std::string_view> kInnerCapitals = {"cEO", "african-American"};

// Rules shared by both columns. One text can break several of them and then adds several problems.
void checkText(std::size_t line, std::string_view text, const char* side, std::vector<std::string>& problems) {
    const std::string what = std::string(side) + " text " + quoted(text);
    if (text.empty()) {
        problems.push_back(at(line, "empty text", std::string(side) + " text is empty"));
        // The checks below read the first and last character, which an empty text does not have.
        return;
    }
    // The cast is needed where char is signed: the bytes of accented letters would be negative
    // there and pass for control characters.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }))
        problems.push_back(at(line, "control character", what + " holds a control character"));
    // The normal form can be judged only for text that decodes, so ill-formed text gets the UTF-8
    // problem alone.
    const auto decoded = UnicodeText::fromUtf8(text);
    if (!decoded) problems.push_back(at(line, "UTF-8", std::string(side) + " text is not well-formed UTF-8"));
    else if (!UnicodeText::isNfc(*decoded)) problems.push_back(at(line, "NFC", what + " is not in NFC"));
    if (text.front() == ' ' || text.back() == ' ')
        problems.push_back(at(line, "spaces", what + " has a leading or trailing space"));
    if (text.find("  ") != std::string_view::npos)
        problems.push_back(at(line, "spaces", what + " has two spaces in a row"));
}

}  // namespace

// Parses the whole content. Faulty lines are noted and skipped, so a single bad line does not hide
// problems further down.
WordListRules::WordListRules(std::string_view content) {
    std::vector<std::string_view> lines = split(content, '\n');
    // Text that ends with a newline splits into a last empty part, which is not a line. Without
    // that newline the last part is a real line: it is kept and the missing newline is reported.
    // Empty content leaves no lines and no problem here, but groupTable() then misses its pairs.
    if (lines.back().empty()) lines.pop_back();
    else formatProblems_.push_back(at(lines.size(), "final newline", "the file must end with a newline"));

    std::size_t previousGroup = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // Messages count lines from 1, the vector from 0.
        const std::size_t line = n + 1;
        const std::vector<std::string_view> fields = split(lines[n], '\t');
        if (fields.size() != 3) {
            formatProblems_.push_back(
                at(line, "columns",
                   "expected letter<TAB>English<TAB>Spanish, found " + std::to_string(fields.size()) + " column(s)"));
            continue;
        }
        // The length is tested first because find would also accept an empty field, or several
        // letters that stand side by side in kGroupLetters.
        const std::size_t group = fields[0].size() == 1 ? kGroupLetters.find(fields[0]) : std::string_view::npos;
        if (group == std::string_view::npos) {
            formatProblems_.push_back(
                at(line, "group letter", quoted(fields[0]) + " is not one of " + std::string(kGroupLetters)));
            continue;
        }
        if (group < previousGroup)
            formatProblems_.push_back(
                at(line, "group order",
                   std::string("letter ") + kGroupLetters[group] + " after letter " + kGroupLetters[previousGroup]));
        // Keeps the highest group so far, so one stray line gives one problem: in the order C, B,
        // C the B is reported and the second C is not.
        previousGroup = std::max(previousGroup, group);
        checkText(line, fields[1], "English", formatProblems_);
        checkText(line, fields[2], "Spanish", formatProblems_);
        // Pairs whose texts failed checkText are kept too, so that counts and neighbours stay
        // right for the other checks.
        pairs_.push_back({line, group, std::string(fields[1]), std::string(fields[2])});
    }
}

std::vector<std::string> WordListRules::lineFormat() const { return formatProblems_; }

// Checks each word on its own, then for repeats, and last whether the required words are there.
std::vector<std::string> WordListRules::englishWords() const {
    std::vector<std::string> problems;
    std::map<std::string, std::size_t> seen;  // lower-cased word -> line
    // The words exactly as written, for the search for required words at the end; seen holds them
    // in lower case.
    std::set<std::string_view> present;
    for (const Pair& p : pairs_) {
        const std::string_view word = p.english;
        present.insert(word);
        // The constructor has already reported the empty text, and the rules below need a first
        // letter.
        if (word.empty()) continue;
        const bool plain = std::all_of(word.begin(), word.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '\'';
        });
        if (!plain)
            problems.push_back(
                at(p.line, "English characters", quoted(word) + " may hold only ASCII letters, '-' and '''"));
        // The limit is just met by "african-American": 7 letters, a hyphen and 8 letters make 16.
        if (characters(word) > 16)
            problems.push_back(at(p.line, "English length", quoted(word) + " is longer than 16 characters"));
        // Both sides are lowered, so "I" and "itself" both belong to group I, and "cEO" to C.
        if (asciiLower(word.substr(0, 1)) != asciiLower(kGroupLetters.substr(p.group, 1)))
            problems.push_back(
                at(p.line, "English first letter", quoted(word) + " is in group " + kGroupLetters[p.group]));
        if (word.find_first_of("-'") != std::string_view::npos && !kJoined.contains(word))
            problems.push_back(
                at(p.line, "hyphen or apostrophe", quoted(word) + " is not one of the six joined words"));
        // Looks for a capital anywhere in the word, which is why words like "cEO" need a list of
        // their own.
        const bool hasCapital = std::any_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
        if (hasCapital && !kCapitalised.contains(word) && !kInnerCapitals.contains(word))
            problems.push_back(at(p.line, "capitals",
                                  quoted(word) + " must be lower case (only the 34 named words, \"cEO\" "
                                                 "and \"african-American\" have capitals)"));
        // emplace keeps the existing entry when the word is already there, so a third occurrence
        // still refers to the line of the first.
        const auto [previous, fresh] = seen.emplace(asciiLower(word), p.line);
        if (!fresh)
            problems.push_back(
                at(p.line, "unique English",
                   quoted(word) + " repeats line " + std::to_string(previous->second) + " (case ignored)"));
    }
    for (const auto* required : {&kJoined, &kCapitalised, &kInnerCapitals})
        for (std::string_view word : *required)
            if (!present.contains(word))
                problems.push_back(overall("required English words", quoted(word) + " is missing"));
    return problems;
}

// Comparing neighbours is enough: if each key is greater than the one before it, the whole group
// is in order.
std::vector<std::string> WordListRules::dictionaryOrder() const {
    std::vector<std::string> problems;
    for (std::size_t k = 1; k < pairs_.size(); ++k) {
        const Pair& before = pairs_[k - 1];
        const Pair& p = pairs_[k];
        // Sort keys are compared within a group; the order of the groups themselves is checked by
        // the constructor.
        if (before.group != p.group) continue;
        const std::string a = sortKey(before.english), b = sortKey(p.english);
        // Equal keys are a problem of their own, because then neither word has a definite place:
        // "its" and "it's" would both give "its".
        if (a == b)
            problems.push_back(at(p.line, "dictionary order",
                                  quoted(p.english) + " sorts equal to " + quoted(before.english) + " (line " +
                                      std::to_string(before.line) + ")"));
        else if (b < a)
            problems.push_back(at(p.line, "dictionary order",
                                  quoted(p.english) + " must come before " + quoted(before.english) + " (line " +
                                      std::to_string(before.line) + ")"));
    }
    return problems;
}

std::vector<std::string> WordListRules::spanishTexts() const {
    std::vector<std::string> problems;
    for (const Pair& p : pairs_) {
        // Compares the whole text, so a longer text that merely contains "A.M" is reported.
        if (p.spanish.find('.') != std::string::npos && p.spanish != "A.M")
            problems.push_back(at(p.line, "full stop", quoted(p.spanish) + ": only \"A.M\" holds a full stop"));
        const std::size_t length = characters(p.spanish);
        // 22 characters pass, 23 pass for the one named text, and 24 or more are reported for any
        // text.
        if (length > 23 || (length == 23 && p.spanish != "encogimiento de hombros"))
            problems.push_back(at(p.line, "Spanish length",
                                  quoted(p.spanish) + " has " + std::to_string(length) +
                                      " characters; only \"encogimiento de hombros\" has more than 22"));
    }
    return problems;
}

// Returns the pairs in list order, so front() and back() are the first and last of the group. The
// pointers lead into pairs_ and are valid as long as this object is.
std::vector<const WordListRules::Pair*> WordListRules::group(std::size_t g) const {
    std::vector<const Pair*> members;
    for (const Pair& p : pairs_)
        if (p.group == g) members.push_back(&p);
    return members;
}

// The comparison is exact, including case. Gives the first pair if the word is repeated and null
// if it is missing, which callers must test.
const WordListRules::Pair* WordListRules::findEnglish(std::string_view english) const {
    for (const Pair& p : pairs_)
        if (p.english == english) return &p;
    return nullptr;
}

// The result is in list order, and searchAnswers() relies on that to find the first pair of a
// group.
std::vector<const WordListRules::Pair*> WordListRules::withSpanish(std::string_view spanish) const {
    std::vector<const Pair*> found;
    for (const Pair& p : pairs_)
        if (p.spanish == spanish) found.push_back(&p);
    return found;
}

// Compares the size and the two end pairs of each group with fixed values, so a lost, added or
// misplaced line is noticed even if the text itself is well formed.
std::vector<std::string> WordListRules::groupTable() const {
    struct Row {
        std::size_t pairs;
        const char* first[2];
        const char* last[2];
    };
    // The rows follow the order of kGroupLetters, since the group number is the index. The sizes
    // add up to the 2999 pairs checked below, so a change to one must be matched in the other.
    static const Row table[kGroupCount] = {
        {220, {"abandon", "abandonar"}, {"awful", "horrible"}},
        {145, {"baby", "beb\u00e9"}, {"by", "por"}},
        {304, {"cabin", "cabina"}, {"cycle", "ciclo"}},
        {163, {"dad", "pap\u00e1"}, {"duty", "deber"}},
        {166, {"each", "cada"}, {"eye", "ojo"}},
        {142, {"fabric", "tela"}, {"future", "futuro"}},
        {79, {"gain", "ganancia"}, {"guy", "chico"}},
        {92, {"habit", "h\u00e1bito"}, {"hypothesis", "hip\u00f3tesis"}},
        {126, {"I", "yo"}, {"itself", "s\u00ed mismo"}},
        {23, {"jacket", "chaqueta"}, {"justify", "justificar"}},
        {16, {"keep", "guardar"}, {"knowledge", "conocimiento"}},
        {102, {"lab", "laboratorio"}, {"lung", "pulm\u00f3n"}},
        {140, {"machine", "m\u00e1quina"}, {"myth", "mito"}},
        {64, {"naked", "desnudo"}, {"nut", "nuez"}},
        {81, {"object", "objeto"}, {"owner", "propietario"}},
        {249, {"pace", "paso"}, {"put", "poner"}},
        {12, {"qualify", "calificar"}, {"quote", "citar"}},
        {165, {"race", "carrera"}, {"Russian", "ruso"}},
        {338, {"sacred", "sagrado"}, {"system", "sistema"}},
        {175, {"table", "mesa"}, {"typically", "t\u00edpicamente"}},
        {37, {"ugly", "feo"}, {"utility", "utilidad"}},
        {45, {"vacation", "vacaciones"}, {"vulnerable", "vulnerable"}},
        {99, {"wage", "salario"}, {"wrong", "incorrecto"}},
        {15, {"yard", "yarda"}, {"youth", "juventud"}},
        {1, {"zone", "zona"}, {"zone", "zona"}},
    };
    std::vector<std::string> problems;
    if (pairs_.size() != 2999) problems.push_back(overall("pairs", expectedFound(2999, pairs_.size())));
    for (std::size_t g = 0; g < kGroupCount; ++g) {
        const std::string name = std::string("group ") + kGroupLetters[g];
        const std::vector<const Pair*> members = group(g);
        const Row& row = table[g];
        if (members.size() != row.pairs)
            problems.push_back(overall(name + " size", expectedFound(row.pairs, members.size())));
        // An empty group has no first or last pair to read; its wrong size has been reported just
        // above.
        if (members.empty()) continue;
        // The expected texts are taken as a reference to an array of two, so a row's first or last
        // can be passed directly.
        const auto check = [&](const Pair& p, const char* const(&expected)[2], const char* which) {
            if (p.english != expected[0] || p.spanish != expected[1])
                problems.push_back(at(p.line, name + " " + which + " pair",
                                      "expected " + quoted(expected[0]) + " / " + quoted(expected[1]) + ", found " +
                                          quoted(p.english) + " / " + quoted(p.spanish)));
        };
        // In group Z the first and last pair are the same one, which both of these checks then
        // look at.
        check(*members.front(), row.first, "first");
        check(*members.back(), row.last, "last");
    }
    return problems;
}

// Gathers all figures in one pass over the pairs and then compares them with the expected numbers.
// These are exact, so an edit to the list usually means updating some of them here.
std::vector<std::string> WordListRules::catalogueFigures() const {
    std::vector<std::string> problems;
    std::size_t accented = 0, multiWord = 0, capital = 0, fullStop = 0, longer17 = 0, identical = 0;
    std::size_t longest = 0;
    std::map<std::string, std::vector<std::size_t>> lines;  // Spanish text -> its lines
    std::set<std::string> longTexts;
    for (const Pair& p : pairs_) {
        const std::string& es = p.spanish;
        // Counts a text once, however many accented letters it has.
        if (std::any_of(std::begin(kAccented), std::end(kAccented),
                        [&](std::string_view letter) { return es.find(letter) != std::string::npos; }))
            ++accented;
        // A comparison adds 1 when true and 0 when false.
        multiWord += es.find(' ') != std::string::npos;
        fullStop += es.find('.') != std::string::npos;
        identical += es == p.english;
        // Tests the first character as a whole code point, so an accented capital counts too.
        // Empty or ill-formed texts are left out.
        if (const auto decoded = UnicodeText::fromUtf8(es); decoded && !decoded->isEmpty())
            capital += u_isupper(decoded->char32At(0)) ? 1 : 0;
        const std::size_t length = characters(es);
        longest = std::max(longest, length);
        if (length > 17) {
            // The counter takes pairs while the set takes distinct texts, so a long text used
            // twice counts twice but is stored once.
            ++longer17;
            longTexts.insert(es);
        }
        // The lines are added in ascending order, which the report on repeats below depends on.
        lines[es].push_back(p.line);
    }
    const auto expect = [&](const char* rule, std::size_t expected, std::size_t found) {
        if (expected != found) problems.push_back(overall(rule, expectedFound(expected, found)));
    };
    expect("Spanish texts with \u00e1 \u00e9 \u00ed \u00f3 \u00fa \u00f1", 550, accented);
    expect("Spanish texts of several words", 123, multiWord);
    expect("Spanish texts beginning with a capital", 116, capital);
    expect("Spanish texts with a full stop", 1, fullStop);
    expect("Spanish texts longer than 17 characters", 12, longer17);
    expect("longest Spanish text (characters)", 23, longest);
    expect("pairs with the same text on both sides", 106, identical);
    // "Desafortunadamente" has 18 characters, the shortest length that still counts as longer than
    // 17.
    for (const char* required : {"encogimiento de hombros", "medios de comunicaci\u00f3n", "Desafortunadamente"})
        if (!longTexts.contains(required))
            problems.push_back(
                overall("Spanish texts longer than 17 characters", quoted(required) + " is not among them"));

    // The first counts texts and the second the pairs that use them: "cerca" with its five English
    // words adds 1 and 5.
    std::size_t repeated = 0, repeatedPairs = 0;
    for (const auto& [text, where] : lines) {
        if (where.size() < 2) continue;
        ++repeated;
        repeatedPairs += where.size();
        // Five uses are allowed. The problem is placed at where[5], the sixth line and the first
        // one too many, and lists them all.
        if (where.size() > 5) {
            std::string list;
            for (std::size_t line : where) list += (list.empty() ? "" : ", ") + std::to_string(line);
            problems.push_back(at(where[5], "repeats",
                                  quoted(text) + " occurs " + std::to_string(where.size()) +
                                      " times, at most 5 allowed (lines " + list + ")"));
        }
    }
    expect("Spanish texts occurring more than once", 284, repeated);
    expect("pairs sharing their Spanish text", 613, repeatedPairs);
    return problems;
}

// Checks single pairs, then runs of neighbouring words, then one fixed position.
std::vector<std::string> WordListRules::namedPairs() const {
    std::vector<std::string> problems;
    // A null Spanish text means that the English word has to be there but its translation is left
    // open.
    const struct {
        const char* english;
        const char* spanish;
    } pairs[] = {
        {"about", "acerca de"},
        {"actor", "actor"},
        {"actress", "Actriz"},
        {"AIDS", "SIDA"},
        {"AM", "A.M"},
        {"african-American", nullptr},
        {"billion", "Mil millones"},
        {"close", "cerca"},
        {"closer", "cerca"},
        {"cEO", nullptr},
        {"e-mail", "correo electr\u00f3nico"},
        {"fence", "cerca"},
        {"foot", "pie"},
        {"home", "casa"},
        {"house", "casa"},
        {"long-term", nullptr},
        {"media", "medios de comunicaci\u00f3n"},
        {"mm-hmm", nullptr},
        {"near", "cerca"},
        {"nearby", "cerca"},
        {"n't", "Nuevo Testamento"},
        {"pie", "tarta"},
        {"plus", "m\u00e1s"},
        {"safe", "seguro"},
        {"shrug", "encogimiento de hombros"},
        {"so-called", nullptr},
        {"unfortunately", "Desafortunadamente"},
    };
    for (const auto& named : pairs) {
        const Pair* p = findEnglish(named.english);
        // The missing word is handled first because the next test reads through the pointer.
        if (!p) problems.push_back(overall("named pairs", quoted(named.english) + " is missing"));
        else if (named.spanish && p->spanish != named.spanish)
            problems.push_back(at(
                p->line, "named pairs",
                quoted(named.english) + " must translate as " + quoted(named.spanish) + ", not " + quoted(p->spanish)));
    }

    // These runs contain words whose capitals, hyphen or apostrophe would put them elsewhere in a
    // plain byte order; "AIDS", for instance, would come before "aid".
    const std::vector<std::vector<const char*>> runs = {{"aid", "aide", "AIDS", "aim"},
                                                        {"jail", "Japanese", "jet"},
                                                        {"nowhere", "n't", "nuclear"},
                                                        {"elsewhere", "e-mail", "embrace"}};
    for (const auto& run : runs) {
        for (std::size_t k = 1; k < run.size(); ++k) {
            const Pair* before = findEnglish(run[k - 1]);
            const Pair* p = findEnglish(run[k]);
            // Names the earlier word if that one is missing, otherwise the later one. A word
            // missing from the middle of a run is therefore reported twice, once for each
            // neighbour.
            if (!before || !p)
                problems.push_back(overall("consecutive words", quoted(before ? run[k] : run[k - 1]) + " is missing"));
            else if (p->line != before->line + 1)
                problems.push_back(at(p->line, "consecutive words",
                                      quoted(run[k]) + " must directly follow " + quoted(run[k - 1]) + " (line " +
                                          std::to_string(before->line) + ")"));
        }
    }
    // Index 45 counts from 0, so this is the 46th word of E. The size test guards the access;
    // groupTable() reports a group that is too short.
    const std::vector<const Pair*> e = group(4);
    if (e.size() > 45 && e[45]->english != "e-mail")
        problems.push_back(at(e[45]->line, "e-mail position",
                              "index 45 of group E must be \"e-mail\", found " + quoted(e[45]->english)));
    return problems;
}

// Guards the answers the search is documented to give: a new pair with one of these Spanish texts
// could change what is shown.
std::vector<std::string> WordListRules::searchAnswers() const {
    std::vector<std::string> problems;
    const struct {
        const char* spanish;
        std::set<std::string_view> english;
    } reserved[] = {
        {"cerca", {"close", "closer", "fence", "near", "nearby"}},
        {"casa", {"home", "house"}},
        {"acerca de", {"about"}},
        {"Mil millones", {"billion"}},
        {"A.M", {"AM"}},
    };
    // Reports additions alone. A reserved pair that has disappeared is the business of
    // namedPairs().
    for (const auto& r : reserved)
        for (const Pair* p : withSpanish(r.spanish))
            if (!r.english.contains(p->english))
                problems.push_back(
                    at(p->line, "reserved answer", quoted(r.spanish) + " may not translate " + quoted(p->english)));

    // The search shows the first pair of the last group holding a text: these must stay the answer.
    const struct {
        const char* spanish;
        const char* answer;
        std::size_t group;
    } last[] = {{"m\u00e1s", "plus", 15}, {"seguro", "safe", 18}};
    for (const auto& l : last) {
        const std::vector<const Pair*> holders = withSpanish(l.spanish);
        for (const Pair* p : holders) {
            if (p->group > l.group)
                problems.push_back(at(p->line, "reserved answer",
                                      quoted(l.spanish) + " may not be used after group " + kGroupLetters[l.group]));
        }
        // The holders are in list order, so the first one found in this group is the one the
        // search would show.
        const auto firstInGroup =
            std::find_if(holders.begin(), holders.end(), [&](const Pair* p) { return p->group == l.group; });
        // If the group has no such pair, nothing is reported here; namedPairs() notices when
        // "plus" or "safe" has lost its translation.
        if (firstInGroup != holders.end() && (*firstInGroup)->english != l.answer)
            problems.push_back(at((*firstInGroup)->line, "reserved answer",
                                  quoted(l.answer) + " must be the first pair of group " +
                                      std::string(1, kGroupLetters[l.group]) + " translated " + quoted(l.spanish)));
    }
    return problems;
}

}  // namespace lexivo::testing
