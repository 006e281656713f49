/*
 * Counts store calls in thread-local state that a guard switches on when built and clears when
 * destroyed.
 */
#include "storage/StoreThreadCheck.h"

namespace lexivo {
namespace {

struct Marked {
    bool on = false;
    std::size_t calls = 0;
    std::string last;
};

thread_local Marked marked;

}  // namespace

NoStoreCallsOnThisThread::NoStoreCallsOnThisThread() { marked = Marked{true, 0, {}}; }

// Guards must not nest: the inner one's end unmarks the thread.
NoStoreCallsOnThisThread::~NoStoreCallsOnThisThread() { marked = Marked{}; }

std::size_t NoStoreCallsOnThisThread::calls() const { return marked.calls; }

std::string NoStoreCallsOnThisThread::lastCall() const { return marked.last; }

void noteStoreCall(std::string_view what) {
    if (!marked.on) return;
    ++marked.calls;
    // Copied, as the viewed text may not outlive the call.
    marked.last = std::string(what);
}

}  // namespace lexivo
