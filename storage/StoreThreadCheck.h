#pragma once
// A check that no SQLite call is made on a thread that must never wait on a store (the screen's).
// A test marks such a thread for a while; every connection opened and every statement prepared
// on it meanwhile is counted, with the last one's SQL, so the test can fail on it. Unmarked
// threads pay one thread-local read per statement.
//
//     NoStoreCallsOnThisThread screen;
//     ... tap, star, close panels ...
//     EXPECT_EQ(screen.calls(), 0u) << screen.lastCall();

#include <cstddef>
#include <string>
#include <string_view>

namespace lexivo {

class NoStoreCallsOnThisThread {
public:
    NoStoreCallsOnThisThread();
    ~NoStoreCallsOnThisThread();
    NoStoreCallsOnThisThread(const NoStoreCallsOnThisThread&) = delete;
    NoStoreCallsOnThisThread& operator=(const NoStoreCallsOnThisThread&) = delete;

    // The calls made on this thread since it was marked, and the last one ("open FILE" or its SQL).
    std::size_t calls() const;
    std::string lastCall() const;
};

// Notes a call on this thread if it is marked (SqliteDatabase's opening and statements).
void noteStoreCall(std::string_view what);

}  // namespace lexivo
