#include "app/LookupCommand.h"

#include <CLI/CLI.hpp>

#include <istream>
#include <ostream>
#include <stdexcept>

#include "support/PrintableText.h"
#include "vocabulary/UnicodeText.h"
#include "vocabulary/WordSearch.h"

namespace lexivo {

LookupCommand::LookupCommand(CLI::App& app)
    : command_(app.add_subcommand("lookup",
                                  "Look words up with the program's search: an English word shows "
                                  "its Spanish translation, a Spanish one its English word")) {
    command_->add_option("TEXT", texts_,
                         "Whole words to look up (case does not matter, accents do); without "
                         "TEXT, one query per line is read from standard input");
}

bool LookupCommand::selected() const {
    return command_->parsed();
}

int LookupCommand::run(std::istream& in, std::ostream& out, std::ostream& err) const {
    bool allMatched = true;
    if (!texts_.empty()) {
        for (std::size_t i = 0; i < texts_.size(); ++i)
            allMatched &= lookUp(texts_[i], "argument " + std::to_string(i + 1), out, err);
    } else {
        std::string line;
        for (std::size_t number = 1; std::getline(in, line); ++number) {
            if (!line.empty() && line.back() == '\r') line.pop_back();  // CRLF input
            allMatched &= lookUp(line, "line " + std::to_string(number), out, err);
        }
    }
    out.flush();
    return allMatched ? 0 : 1;
}

bool LookupCommand::lookUp(std::string_view query, const std::string& where, std::ostream& out,
                           std::ostream& err) {
    if (!UnicodeText::isValidUtf8(query)) {
        err << "lexivo lookup: " << where << " is not valid UTF-8: \""
            << escapeControls(UnicodeText::repairedUtf8(query)) << "\" (bad bytes shown as U+FFFD)\n";
        return false;
    }
    SearchResult result;
    try {
        result = WordSearch::catalogue().search(query);
    } catch (const std::exception& error) {  // ICU out of memory, a query too long for ICU
        err << "lexivo lookup: " << where << " could not be searched: " << error.what() << "\n";
        return false;
    }
    switch (result.effect) {
    case SearchEffect::ShowMatch:
        out << escapeControls(result.firstLabel) << '\t' << escapeControls(result.secondLabel) << '\n';
        return true;
    case SearchEffect::ClearAll:
        out << "(empty query: the search field and both labels are cleared)\n";
        return false;
    case SearchEffect::KeepLabels:
        break;
    }
    out << "no catalogue word matches \"" << escapeControls(query) << "\"\n";
    return false;
}

}  // namespace lexivo
