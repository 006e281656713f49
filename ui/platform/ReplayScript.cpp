/*
 * Turns the text of a replay script into a list of typed commands, or throws a ReplayError at the
 * first line it cannot accept. load() reads the file within its size limit and hands the text to
 * parse(), which cuts it into lines, skips blanks and comments and gives each remaining line to a
 * LineParser. Names and arguments travel as views into the source text, and only the finished
 * commands own copies. Limits on one duration and on the script's total time are checked here,
 * before a command can be played.
 */
#include "ui/platform/ReplayScript.h"

#include <glib.h>

#include <array>
#include <charconv>
#include <cmath>

#include "support/AtomicFile.h"
#include "support/BoundedFile.h"

namespace lexivo::platform {
namespace {

constexpr std::string_view kBlanks = " \t";

// The result is a view into the same characters, so it lasts only as long as they do; a string of
// nothing but blanks gives an empty view.
std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

// Splits the arguments of a numeric command into words, ending at a "#" comment.
std::vector<std::string_view> words(std::string_view s) {
    // The "#" need not follow a blank: "10 20#x" gives the words 10 and 20.
    if (auto hash = s.find('#'); hash != std::string_view::npos) s = s.substr(0, hash);
    std::vector<std::string_view> out;
    while (true) {
        // Trimming at the top of each round drops the blanks that the cut below leaves in front,
        // so runs of blanks never make an empty word.
        s = trim(s);
        if (s.empty()) return out;
        const auto end = s.find_first_of(kBlanks);
        out.push_back(s.substr(0, end));
        if (end == std::string_view::npos) return out;
        s = s.substr(end);
    }
}

// A word of the script as the error message shows it (escaped where the message is written).
std::string quoted(std::string_view s) {
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "\"" + std::string(s).
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

// Parses one line whose name is already split off. `rest` is either empty or starts with the blank
// that ended the name, which text() relies on.
class LineParser {
public:
    LineParser(int line, std::string_view name, std::string_view rest) : line_(line), name_(name), rest_(rest) {}

    ReplayCommand parse() {
        ReplayCommand command;
        command.line = line_;
        if (name_ == "tap") {
            command.kind = ReplayCommand::Kind::Tap;
            auto n = numbers(2, "X Y");
            command.x1 = n[0];
            command.y1 = n[1];
        } else if (name_ == "drag") {
            command.kind = ReplayCommand::Kind::Drag;
            auto n = numbers(5, "X1 Y1 X2 Y2 SECONDS");
            command.x1 = n[0];
            command.y1 = n[1];
            command.x2 = n[2];
            command.y2 = n[3];
            command.seconds = duration(n[4]);
        } else if (name_ == "wait") {
            command.kind = ReplayCommand::Kind::Wait;
            command.seconds = duration(numbers(1, "SECONDS")[0]);
        } else if (name_ == "key") {
            command.kind = ReplayCommand::Kind::Key;
            command.key = keyName();
        } else if (name_ == "type" || name_ == "paste") {
            command.kind = name_ == "type" ? ReplayCommand::Kind::Type : ReplayCommand::Kind::Paste;
            command.text = text();
        } else if (name_ == "screenshot") {
            command.kind = ReplayCommand::Kind::Screenshot;
            // Blanks at both ends go, unlike in type and paste, but those inside the file name
            // stay.
            command.text = std::string(trim(rest_));
            if (command.text.empty()) fail("screenshot needs a FILE");
            // A folder, a device or a FIFO there is refused before the replay starts.
            if (auto problem = outputFileProblem(command.text)) fail(*problem);
        } else {
            fail("unknown command " + quoted(name_) + " (expected tap, drag, type, key, paste, wait or screenshot)");
        }
        return command;
    }

private:
    [[noreturn]] void fail(const std::string& message) const { throw ReplayError(line_, message); }

    // Returns exactly `count` finite values or throws, so callers index the result unchecked.
    std::vector<double> numbers(std::size_t count, std::string_view usage) const {
        const auto args = words(rest_);
        if (args.size() != count) fail(std::string(name_) + " takes " + std::string(usage));
        std::vector<double> values;
        for (auto word : args) {
            double value = 0;
            const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
            // from_chars stops at the first character it cannot use, so "12px" is caught by the
            // end check; it also reads "inf" and "nan", which isfinite refuses.
            if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
                fail(quoted(word) + " is not a number");
            values.push_back(value);
        }
        return values;
    }

    double duration(double seconds) const {
        if (seconds < 0) fail("a time in seconds cannot be negative");
        // Exactly 86400 passes. A wait of 7200 passes here too, and is then refused by the total
        // in ReplayScript::parse().
        if (seconds > 24 * 3600) fail("a time longer than a day is not a replay");
        return seconds;
    }

    Key keyName() const {
        const auto args = words(rest_);
        // No word, several words and an unknown name all fall through to the same message.
        if (args.size() == 1)
            if (auto key = keyNamed(args[0])) return *key;
        fail("key takes one of " + keyNames());
    }

    std::string text() const {
        // One blank separates the command from its text; everything after it is the text.
        std::string_view t = rest_.empty() ? rest_ : rest_.substr(1);
        // "type" alone and "type" with one blank both end here; with two blanks the text is a
        // single blank and is accepted.
        if (t.empty()) fail(std::string(name_) + " needs TEXT");
        if (!g_utf8_validate(t.data(), static_cast<gssize>(t.size()), nullptr))
            fail(std::string(name_) + " text is not valid UTF-8");
        return std::string(t);
    }

    int line_;
    std::string_view name_;
    std::string_view rest_;
};

}  // namespace

ReplayError::ReplayError(int line, const std::string& message)
    : std::runtime_error(line > 0 ? "replay line " + std::to_string(line) + ": " + message : "replay: " + message),
      line_(line) {}

ReplayScript ReplayScript::parse(std::string_view source) {
    ReplayScript script;
    int lineNumber = 0;
    double totalSeconds = 0;
    while (!source.empty() || lineNumber == 0) {
        const auto newline = source.find('\n');
        std::string_view line = source.substr(0, newline);
        // A newline at the very end leaves the source empty, so it adds no further line to the
        // count.
        source = newline == std::string_view::npos ? std::string_view() : source.substr(newline + 1);
        ++lineNumber;
        // With CR LF line ends the CR would otherwise become part of typed text or spoil the last
        // number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        // The command name ends at the first blank; what follows is kept as it is for the
        // commands whose text runs to the end of the line.
        const std::string_view body = line.substr(std::min(line.size(), line.find_first_not_of(kBlanks)));
        if (body.empty() || body.front() == '#') continue;
        // Without a blank the search gives npos, which min turns into the whole length: the name
        // is the full body and the rest is empty.
        const auto nameEnd = std::min(body.size(), body.find_first_of(kBlanks));
        auto command = LineParser(lineNumber, body.substr(0, nameEnd), body.substr(nameEnd)).parse();
        // Commands other than wait and drag add 0. Two waits of 1800 just fit; another of 0.5
        // throws, naming its own line.
        totalSeconds += command.seconds;
        if (totalSeconds > kMaxTotalSeconds)
            throw ReplayError(lineNumber, "the script's waits and drags last more than an hour in all");
        script.commands_.push_back(std::move(command));
    }
    return script;
}

ReplayScript ReplayScript::load(const std::filesystem::path& file) {
    const auto read = readBoundedFile(file, kMaxFileBytes, FileKinds::AnyButFolder);
    if (read.status == BoundedFileRead::Status::NotAFile)
        throw ReplayError(0, file.string() + " is a folder, not a script");
    if (read.status == BoundedFileRead::Status::TooLarge)
        throw ReplayError(0, file.string() + " is larger than " +
                                 std::to_string(kMaxFileBytes / (std::size_t{1024} * 1024)) +
                                 " MiB, too long for a script");
    if (!read.ok()) throw ReplayError(0, file.string() + " " + read.problem);
    // The commands hold their own strings, so the text read may go when this returns.
    return parse(read.text);
}

}  // namespace lexivo::platform
