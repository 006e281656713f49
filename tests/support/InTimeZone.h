#pragma once
// Runs a test in a fixed time zone (a POSIX rule such as "UTC0" or "XXX-2": no zone database
// needed), and gives the process back the zone it had.

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace lexivo {

class InTimeZone {
public:
    explicit InTimeZone(const char* zone = "UTC0") {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~InTimeZone() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
    InTimeZone(const InTimeZone&) = delete;
    InTimeZone& operator=(const InTimeZone&) = delete;

private:
    std::optional<std::string> previous_;
};

}  // namespace lexivo
