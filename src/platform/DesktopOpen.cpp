/*
 * Opens a file through a replaceable opener held in a function-local static, falling back to the
 * desktop's URL handler when that opener is empty, and starts programs detached.
 */
#include "platform/DesktopOpen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace {
DesktopOpener& Opener()
{
    static DesktopOpener opener;
    return opener;
}
} // namespace

bool OpenWithDesktop(const QString& path)
{
    if (Opener()) return Opener()(path);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void SetDesktopOpener(DesktopOpener opener) { Opener() = std::move(opener); }

bool StartProgram(const QString& path) { return QProcess::startDetached(path, {}); }
