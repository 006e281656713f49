#pragma once
// The program's start-up wiring, done in main() before control goes to UIApplicationMain:
// registers the classes the interface description may name, reads and checks the
// description, has the application build the first screen from it once launching has
// finished, and has the application delegate start the advertising service.

#include <functional>
#include <iosfwd>

namespace lexivo {

class ProgressRecorder;

class MainInterface {
public:
    MainInterface() = delete;

    // False, after one line on `errors` naming the fault, when the interface description is
    // missing or faulty: the program must not start then. The first screen is handed the
    // progress store's owner `storeOwner` gives as the window opens (made after this check, so
    // that a program that cannot show its window makes no store); none without it.
    static bool install(std::ostream& errors, std::function<ProgressRecorder*()> storeOwner = {});

    // The class registrations alone (tests that build screens from descriptions).
    static void registerClasses();
};

}  // namespace lexivo
