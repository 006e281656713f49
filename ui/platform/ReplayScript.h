#pragma once
// A script of input events for --replay, one command a line, coordinates in points:
//
//   tap X Y                        press and release at a point
//   drag X1 Y1 X2 Y2 SECONDS       press, move in a straight line over SECONDS, release
//   type TEXT                      the rest of the line (after one space), UTF-8, typed as text
//   key NAME                       a key by name: backspace, return, escape, left, right, up,
//                                  down, pageup, pagedown, home, end, delete, space, tab, a to z
//   paste TEXT                     the rest of the line, pasted as from the clipboard
//   wait SECONDS                   let time pass: timers fire, animations run
//   screenshot FILE                write the screen as it is now to a PNG file
//
// Blank lines and lines whose first non-blank character is "#" are comments; after the numbers
// and names of tap, drag, key and wait a "#" starts a comment too. The text of type and paste
// and the file of screenshot run to the end of the line, "#" included.

#include "ui/kit/Key.h"

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo::platform {

struct ReplayCommand {
    enum class Kind { Tap, Drag, Type, Key, Paste, Wait, Screenshot };
    Kind kind = Kind::Wait;
    int line = 0;           // 1-based line in the script
    double x1 = 0, y1 = 0;  // tap point, drag start
    double x2 = 0, y2 = 0;  // drag end
    double seconds = 0;     // drag and wait
    Key key = Key::Return;
    std::string text;  // type and paste text, screenshot file
};

// A script line that cannot be read; what() is the one-line message, with the line number.
class ReplayError : public std::runtime_error {
public:
    ReplayError(int line, const std::string& message);
    int line() const { return line_; }

private:
    int line_;
};

class ReplayScript {
public:
    // Reads a whole script; the first bad line throws ReplayError.
    static ReplayScript parse(std::string_view source);
    // A script longer than this is a mistake (a link to /dev/zero, a stream without end):
    // thousands of commands take well under a megabyte.
    static constexpr std::size_t kMaxFileBytes = std::size_t{8} * 1024 * 1024;
    // The time all waits and drags of a script let pass together. A replay runs its timers
    // and animations through every simulated second, so a longer script would run for hours
    // of real time; real scripts take minutes.
    static constexpr double kMaxTotalSeconds = 3600;

    // Reads a script file (a pipe too); a folder, an unreadable file or one of more than
    // kMaxFileBytes throws ReplayError with line 0.
    static ReplayScript load(const std::filesystem::path& file);

    const std::vector<ReplayCommand>& commands() const { return commands_; }

private:
    std::vector<ReplayCommand> commands_;
};

}  // namespace lexivo::platform
