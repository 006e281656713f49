/*
 * Escapes a message, locks the shared state, then hands the line to the installed sink or, without
 * one, to the real output. One mutex guards the settings and the sink, and also keeps lines from
 * different threads from mixing. Error messages take the same lock but go past the sink.
 */
#include "support/Diagnostics.h"

#include <syslog.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "support/PrintableText.h"

namespace lexivo::diag {
namespace {

struct State {
    std::mutex mutex;
    Sink sink;
    bool verbose = false;
    int tracing = -1;  // -1: not yet read from the environment
    bool syslogOpen = false;
};

// Built on first use, so a message from another file's static initialiser finds it ready.
State& state() {
    static State s;
    return s;
}

void writeStream(FILE* stream, std::string_view line) {
    std::fwrite(line.data(), 1, line.size(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

}  // namespace

void console(std::string_view text) {
    const std::string line = escapeControls(text);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        // Runs with the mutex held, which is not recursive: a sink must not write a diagnostic
        // line itself.
        s.sink(Channel::Console, line);
        return;
    }
    writeStream(stdout, line);
}

void systemLog(std::string_view text) {
    const std::string line = escapeControls(text);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.sink) {
        s.sink(Channel::SystemLog, line);
        return;
    }
    if (!s.syslogOpen) {
        openlog("lexivo", LOG_PID, LOG_USER);
        s.syslogOpen = true;
    }
    // The text is passed as an argument, so a percent sign in it is not taken for a format.
    syslog(LOG_NOTICE, "%s", line.c_str());
    if (s.verbose) writeStream(stderr, line);
}

// The environment is read at the first call and the answer kept; after an earlier setTracing it is
// not read at all.
bool tracing() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.tracing < 0) {
        const char* env = std::getenv("LEXIVO_TRACE");
        s.tracing = (env != nullptr && std::string_view(env) == "1") ? 1 : 0;
    }
    return s.tracing == 1;
}

void setTracing(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.tracing = on ? 1 : 0;
}

void trace(std::string_view line) {
    if (tracing()) console(line);
}

void error(std::string_view text) {
    const std::string line = "lexivo: " + escapeControls(text);
    auto& s = state();
    std::lock_guard lock(s.mutex);
    writeStream(stderr, line);
}

void setVerbose(bool on) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.verbose = on;
}

std::string formatDouble(double value) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, ec == std::errc() ? end : buffer);
    // Infinity and NaN must not get a ".0", and no finite number is written with an n or i. A text
    // such as "1e+30" is left alone for its e.
    const bool finite = text.find_first_of("ni") == std::string::npos;  // not inf / nan
    if (finite && text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

ScopedCapture::ScopedCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // The displaced sink is kept and put back by the destructor, so captures may nest if they end
    // in reverse order.
    previous_ = std::move(s.sink);
    s.sink = [this](Channel channel, std::string_view line) {
        (channel == Channel::Console ? console_ : systemLog_).emplace_back(line);
    };
}

ScopedCapture::~ScopedCapture() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(previous_);
}

// Compares whole lines as they were escaped: a tab in the message has to be looked for as a
// backslash and a t.
bool ScopedCapture::consoleHas(std::string_view line) const {
    return std::find(console_.begin(), console_.end(), line) != console_.end();
}

bool ScopedCapture::systemLogHas(std::string_view line) const {
    return std::find(systemLog_.begin(), systemLog_.end(), line) != systemLog_.end();
}

void ScopedCapture::clear() {
    console_.clear();
    systemLog_.clear();
}

}  // namespace lexivo::diag
