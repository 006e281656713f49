#pragma once
// The program's two diagnostic channels, one line per message:
//  - the console is standard output;
//  - the system log is syslog (identity "lexivo"), mirrored to standard error with --verbose.
// Trace lines (inner steps nobody needs by default) go to the console only when the
// environment variable LEXIVO_TRACE is "1". Error messages of the command line (a bad
// argument, a file that cannot be read) go to standard error as "lexivo: <message>".
//
// Every line is written with its control and bidi-control characters escaped (see
// escapeControls): the text it carries from outside (typed or pasted, settings, file names)
// cannot drive a terminal or forge a log line.
//
// Tests install a sink with ScopedCapture to read what was written instead.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lexivo::diag {

enum class Channel { Console, SystemLog };

void console(std::string_view line);
void systemLog(std::string_view line);
void trace(std::string_view line);
// "lexivo: " and the message, on standard error (never captured).
void error(std::string_view message);

bool tracing();
void setTracing(bool on);
void setVerbose(bool on);

// Formats a double the way the log lines expect: the shortest text that reads back as the
// same value, with at least one digit after the point (500 -> "500.0", 37.4 -> "37.4").
std::string formatDouble(double value);

using Sink = std::function<void(Channel, std::string_view)>;

// While alive, every line goes to this capture instead of stdout and syslog.
class ScopedCapture {
public:
    ScopedCapture();
    ~ScopedCapture();
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;

    const std::vector<std::string>& consoleLines() const { return console_; }
    const std::vector<std::string>& systemLogLines() const { return systemLog_; }
    bool consoleHas(std::string_view line) const;
    bool systemLogHas(std::string_view line) const;
    void clear();

private:
    std::vector<std::string> console_;
    std::vector<std::string> systemLog_;
    Sink previous_;
};

}  // namespace lexivo::diag
