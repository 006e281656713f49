#pragma once
// `lexivo word TEXT... [--json]`: the card of each Spanish or English word of the catalogue (or
// of the learner's own words): its part of speech, article and gender, plural, English, the
// other translations a teacher accepts; a verb's whole paradigm as a table; an adjective's four
// forms. A word with several entries (gente: folk, people) gets a card for each. With --json,
// one JSON object a card, a line each:
//   {"spanish", "english", "partOfSpeech", "article", "gender", "plural", "accepted": [...],
//    "forms": a verb's {"presente": {"yo": ..., "ellos": ...}, ..., "imperativo": {"tú", "usted",
//    "nosotros", "vosotros", "ustedes"}, "gerundio": ..., "participio": ...}, an adjective's
//    {"m sg", "f sg", "m pl", "f pl"}, or null}
// (null where the word has none). A verb no card asks for but the verb drills have (estar,
// conocer) gets a card of its forms, its English null. Exit status as lookup's: 0 when every
// word was found, 1 when one was not or the grammar tables could not be read (said on standard
// error; the cards then give what the own words know).

#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace lexivo {

class WordCommand {
public:
    explicit WordCommand(CLI::App& app);

    bool selected() const;
    int run(std::ostream& out, std::ostream& err) const;

private:
    CLI::App* command_;
    std::vector<std::string> texts_;
    bool json_ = false;
};

}  // namespace lexivo
