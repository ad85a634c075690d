/*
 * Ends the program through a replaceable action: a stored action, when set, runs instead of
 * leaving Qt's event loop with exit code 0.
 */
#include "platform/ProgramEnd.h"

#include <QCoreApplication>

namespace {
std::function<void()>& EndAction() {
    static std::function<void()> action;
    return action;
}
}  // namespace

void SetEndProgramAction(std::function<void()> action) { EndAction() = std::move(action); }

void EndProgram() {
    if (const auto action = EndAction()) {
        action();
        return;
    }
    QCoreApplication::exit(0);
}
