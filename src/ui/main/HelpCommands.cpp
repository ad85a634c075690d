// The help menu: the operating manual opened with the desktop (and by F1
// once it was opened from the menu), and the about box.
#include "ui/main/frmMain.h"

#include <QDir>
#include <QShortcut>

#include "platform/DesktopOpen.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "ui/about/frmAbout.h"

namespace {
QString g_helpFile;  // empty until the manual was asked for from the menu
} // namespace

QString frmMain::HelpFile() { return g_helpFile; }

void frmMain::OpenHelpFile()
{
    if (g_helpFile.isEmpty()) return;
    if (!FileExists(g_helpFile) || !OpenWithDesktop(g_helpFile))
        MsgBox(QStringLiteral("无法打开软件操作指南：\n") + QDir::toNativeSeparators(g_helpFile), vbExclamation | vbOKOnly,
               QStringLiteral("操作提示"));
}

void frmMain::SoftOprate_Click()
{
    g_helpFile = AppPath() + QStringLiteral("/Vyrwork双道原子荧光光度计软件操作手册（正式）.chm");
    if (!helpKey_) {
        helpKey_ = new QShortcut(QKeySequence(Qt::Key_F1), this);
        helpKey_->setContext(Qt::ApplicationShortcut);
        connect(helpKey_, &QShortcut::activated, this, [this] { OpenHelpFile(); });
    }
    OpenHelpFile();
}

void frmMain::AboutMenu_Click() { frmAbout::ShowModal(); }
