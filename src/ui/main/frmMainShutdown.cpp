// Closing the main window ends the program: the conditions are saved, the
// day's backup copy written, the untitled file marked clean or offered for
// saving, and the operator confirms.
#include <QApplication>
#include <QDate>
#include <QDir>

#include "measure/Traces.h"
#include "platform/Files.h"
#include "platform/ProgramEnd.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/FileKinds.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"

namespace {

const QString kTitle = QStringLiteral("操作提示");

} // namespace

void frmMain::Exit_Click() { close(); }

void frmMain::Form_QueryUnload(int16_t& Cancel, int16_t)
{
    // A run, washing or handshake waits inside a handler: the window stays.
    if (IsMeasuring() || IsBusy()) {
        MsgBox(QStringLiteral("仪器正在工作，请等待当前操作结束或停止测量后再退出软件！"), vbInformation | vbOKOnly, kTitle);
        Cancel = -1;
    }
}

void frmMain::Form_Unload(int16_t& Cancel)
{
    const QString current = vm.SampleFilePath;

    // A file the program may not write (read in part, read-only, gone) is not
    // given the conditions (as for a failed write, the operator is told) nor
    // a backup copy: a copy of a file read in part would replace the day's
    // good copy of the same name.
    const bool writable = SampleFileWriteRefusal(current) == WriteRefusal::None;

    // 1. The conditions of the current file (an older multi-file database is
    // never written here).
    if (vm.LegacyFileOpen != 1) {
        bool saved = writable;
        if (saved) {
            try {
                SaveAllConditions(current);
            } catch (const VbError&) {
                saved = false;
            }
        }
        if (!saved)
            MsgBox(QStringLiteral("测量条件无法保存到当前文件：\n") + QDir::toNativeSeparators(current),
                   vbExclamation | vbOKOnly, kTitle);
    }

    // 2. The day's backup copy.
    const QString daily = DailyBackupCopyPath(GetFileBaseName(current), QDate::currentDate());
    if (writable && (!EnsureDir(PicFolderPath()) || !CopyFileOver(current, daily)))
        MsgBox(QStringLiteral("当日备份文件无法写入：\n") + QDir::toNativeSeparators(daily), vbExclamation | vbOKOnly,
               kTitle);

    // 4. The untitled working file.
    if (!SameFile(current, UntitledSampleFilePath())) {
        try {
            WriteCleanMark(UntitledSampleFilePath());
        } catch (const VbError&) {
            // Missing or damaged: the next start renews it anyway.
        }
    } else if (MsgBox(QStringLiteral("您还没有保存文件，为了您的数据安全,请按<确定>键存盘！按<取消>键退出软件！"),
                      vbOKCancel | vbInformation, kTitle) == vbOK) {
        Cancel = -1;
        SaveDataBase_Click();
        if (SampleFileWriteRefusal(vm.SampleFilePath) == WriteRefusal::None)
            CopyFileOver(vm.SampleFilePath, SaveBackupCopyPath(GetFileBaseName(vm.SampleFilePath)));
        return;
    }

    // 5.
    if (isMinimized()) {
        MsgBox(QStringLiteral("仪器应用程序的窗口在最小化状态下，不能退出。请恢复到正常状态！"), vbInformation | vbOKOnly,
               kTitle);
        Cancel = -1;
        return;
    }

    // 6.
    if (MsgBox(QStringLiteral("您确定要退出当前应用程序吗？"), vbOKCancel | vbInformation, kTitle) != vbOK) {
        Cancel = -1;
        return;
    }
    Cancel = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible()) w->close();
    if (MSComm1.PortOpen()) MSComm1.setPortOpen(false);
    EndProgram();
}
