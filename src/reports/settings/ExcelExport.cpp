// The spreadsheet export of the main window: the nine-sheet workbook of the
// conditions and every result table, the command that names its file, and
// the menu and toolbar entry that exports again.
#include "ui/main/frmMain.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <QTemporaryFile>

#include "platform/CommonDialog.h"
#include "platform/DesktopOpen.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/Workbook.h"
#include "reports/settings/ExcelSheets.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {

// The busy lock with the main window disabled, released on every way out.
class ExportLock {
public:
    explicit ExportLock(frmMain& f) : f_(f)
    {
        SetBusy(1);
        f_.setEnabled(false);
    }
    ~ExportLock() { Release(); }
    void Release()
    {
        if (!held_) return;
        held_ = false;
        SetBusy(0);
        f_.setEnabled(true);
    }

private:
    frmMain& f_;
    bool held_ = true;
};

// A new file in the system's temporary folder for a workbook without a
// chosen name; empty when none can be made.
QString NewTemporaryWorkbook()
{
    QTemporaryFile f(QDir::tempPath() + QStringLiteral("/Vyrwork工作数据_XXXXXX.xlsx"));
    f.setAutoRemove(false);
    if (!f.open()) return QString();
    return f.fileName();
}

// The workbook's file name for a name chosen in the dialog: always .xlsx.
QString WorkbookFileName(const QString& chosen)
{
    if (chosen.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) return chosen;
    if (chosen.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return chosen.left(chosen.size() - 4) + ".xlsx";
    return chosen + ".xlsx";
}

} // namespace

void frmMain::toExcel_Click() { ExportToExcel(); }

void frmMain::ExcelasName_Click()
{
    CommonDialog& d = *dlgCommonDialog;
    d.DialogTitle = QStringLiteral("测量结果 Excel 文件名");
    d.Filter = QStringLiteral("MS Excel (*.xlsx)|*.xlsx");
    d.FilterIndex = 1;
    d.FileName = QStringLiteral("*.xlsx");
    d.DefaultExt = QStringLiteral("xlsx");
    d.InitDir = AppFile(QStringLiteral("Sample"));
    // Ask before replacing, existing folder only, no read-only file.
    d.Flags = cdlOFNOverwritePrompt | cdlOFNPathMustExist | 0x8000;
    const bool cancelError = d.CancelError;
    d.CancelError = true;
    try {
        d.ShowSave();
    } catch (const VbError&) {
        d.CancelError = cancelError;
        return;   // Cancel: nothing exported
    }
    d.CancelError = cancelError;
    if (d.FileName.isEmpty() || d.FileName.contains(u'*') || d.FileName.contains(u'?')) return;

    const QString name = WorkbookFileName(d.FileName);
    // The dialog asked about the name as chosen; a file under the name
    // actually written is not replaced without asking either.
    if (name != d.FileName && ::FileExists(name) &&
        MsgBox(QDir::toNativeSeparators(name) + QStringLiteral(" 已经存在。\n要替换它吗？"),
               vbYesNo + vbExclamation + vbDefaultButton2, QStringLiteral("操作提示")) != vbYes)
        return;
    vm.ExcelPath = name;
    ExportToExcel();
}

void frmMain::ExportToExcel()
{
    ExportLock lock(*this);

    Workbook wb(excel::SheetNames());
    wb.Title = QStringLiteral("Vyrwork原子荧光光度计工作数据 ") + NowDateText() + u'_' + NowTimeText();

    using Fill = std::function<void(excel::Cells&)>;
    const std::pair<const char*, Fill> sheets[] = {
        {excel::kConditions, [](excel::Cells& c) { excel::FillConditions(c); }},
        {excel::kPumpProgramme, [](excel::Cells& c) { excel::FillPumpProgramme(c); }},
        {excel::kInstrumentTest, [this](excel::Cells& c) { excel::FillInstrumentTest(c, *MSFlexGrid1[gkInstrumentTest]); }},
        {excel::kDetectionLimit, [this](excel::Cells& c) { excel::FillDetectionLimit(c, *MSFlexGrid1[gkDetectLimit]); }},
        {excel::kPrecision, [this](excel::Cells& c) { excel::FillPrecision(c, *MSFlexGrid1[gkPrecision]); }},
        {excel::kSamples, [this](excel::Cells& c) { excel::FillSamples(c, *MSFlexGrid1[gkSamples]); }},
        {excel::kSampleStatistics, [this](excel::Cells& c) { excel::FillSampleStatistics(c, *MSFlexGrid1[gkSamples]); }},
        {excel::kStdStatistics, [](excel::Cells& c) { excel::FillStdStatistics(c); }},
        {excel::kCurve, [](excel::Cells& c) { excel::FillCurve(c); }},
    };
    excel::Cells cells(wb);
    for (const auto& [name, fill] : sheets) {
        const QString sheet = QString::fromUtf8(name);
        wb.Activate(sheet);
        if (sheet != QString::fromUtf8(excel::kCurve)) cells.Text("B1", sheet);
        try {
            fill(cells);
        } catch (const std::exception&) {
            // A sheet that cannot be finished keeps what it has; the next follows.
        }
    }
    wb.Activate(QString::fromUtf8(excel::kCurve));

    const QString target = vm.ExcelPath.isEmpty() ? NewTemporaryWorkbook() : vm.ExcelPath;
    if (target.isEmpty() || !wb.SaveAs(target)) {
        if (vm.ExcelPath.isEmpty() && !target.isEmpty()) QFile::remove(target);   // the reserved name
        lock.Release();
        const QString shown = target.isEmpty() ? QDir::toNativeSeparators(QDir::tempPath()) : QDir::toNativeSeparators(target);
        MsgBox(QStringLiteral("测量结果 Excel 文件无法保存：") + shown, vbExclamation, QStringLiteral("操作提示"));
        return;
    }
    if (!OpenWithDesktop(target)) {
        lock.Release();
        MsgBox(QStringLiteral("没有找到能打开 Excel 文件的程序。测量结果已保存在：") + QDir::toNativeSeparators(target),
               vbInformation, QStringLiteral("操作提示"));
    }
}
