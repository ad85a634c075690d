#include "platform/DesktopOpen.h"

#include <QDesktopServices>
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
