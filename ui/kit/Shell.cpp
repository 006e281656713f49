/*
 * Owns the one shell waiting to run the application; take() moves it out and leaves null, so a
 * second take() yields nothing.
 */
#include "ui/kit/Shell.h"

namespace lexivo {

namespace {
std::unique_ptr<Shell>& installedShell() {
    static std::unique_ptr<Shell> shell;
    return shell;
}
}  // namespace

std::unique_ptr<Shell> Shell::install(std::unique_ptr<Shell> shell) {
    auto previous = std::move(installedShell());
    installedShell() = std::move(shell);
    return previous;
}

std::unique_ptr<Shell> Shell::take() { return std::move(installedShell()); }

}  // namespace lexivo
