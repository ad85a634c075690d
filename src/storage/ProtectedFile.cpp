// The current sample file when the program may not write it: the refusal
// every writing command asks for first, and the window's sign of it.
#include <QDir>

#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

bool frmMain::RefuseProtectedFileWrite()
{
    const QString path = vm.SampleFilePath;
    const WriteRefusal why = SampleFileWriteRefusal(path);
    if (why == WriteRefusal::None) return false;
    ShowCurrentFile();
    MsgBox(WriteRefusalText(why, path), vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
    return true;
}

bool frmMain::RefuseRunOnProtectedFile()
{
    if (!RefuseProtectedFileWrite()) return false;
    vm.RunCancelled = vbTrue;
    return true;
}

void frmMain::ReportReadOnlyAtOpen()
{
    const QString path = vm.SampleFilePath;
    if (SampleFileWriteRefusal(path) != WriteRefusal::ReadOnly) return;
    MsgBox(QStringLiteral("打开的文件是只读的（文件完好，数据已全部调入），软件不能向它写入任何数据：\n") +
               QDir::toNativeSeparators(path) + QStringLiteral("\n") + QString::fromUtf8(kWayOnSaveUnderNewName),
           vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}
