// Clearing the table on the shown tab: its grids at once and, after a second
// question, the matching tables of the sample file, either in a new file
// chosen by the operator or in the current one once a backup copy of it
// exists.
#include "ui/main/frmMain.h"

#include <QDate>
#include <QDir>
#include <QStringList>
#include <QVector>

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "ui/results/ResultGrids.h"

namespace {

// ClearingTable goes back to 0 however the clearing ends.
struct ClearingFlag {
    int16_t& flag;
    ~ClearingFlag() { flag = 0; }
};

// The trace records of the emptied rows (kind 0 samples, 1 standards) go
// with them: a new sample or standard of the same number then gets a trace
// file of its own, and the trace files stay with the backup copy.
void ForgetTraces(const QString& file, const QVector<int>& kinds)
{
    RefuseOlderDatabaseWrite(file);
    SampleTable t(file, QStringLiteral("MonitorData"));
    Recordset& rs = t.Rs();
    t.Db().BeginTrans();
    if (rs.RecordCount() > 0) rs.MoveFirst();
    while (!rs.EOF_()) {
        for (int kind : kinds) {
            if (FieldIsNumber(rs, QStringLiteral("SamType"), kind)) {
                rs.Delete();
                break;
            }
        }
        rs.MoveNext();
    }
    t.Db().CommitTrans();
}

} // namespace

void frmMain::ClearCurrentTable()
{
    if (RefuseProtectedFileWrite()) return;
    if (MsgBox(QStringLiteral("您确定要清除当前表格中的数据吗？"), vbOKCancel | vbExclamation, QStringLiteral("提示")) != vbOK)
        return;
    ClearingTable = -1;
    ClearingFlag reset{ClearingTable};
    Text9->setText(QString());

    const int main = SSTab1->Tab();
    const int samples = SSTab2->Tab();
    const int performance = SSTab4->Tab();
    QStringList tables;
    QVector<int> traces;   // kinds of trace records emptied with the tables
    if (main == 1) {
        switch (samples) {
        case 0:
            ClearResults(gkSampleBlanks);
            tables = {QStringLiteral("BlankData")};
            break;
        case 1:
            vm.KeepStandards = -1;
            ClearResults(gkStandards);
            ClearResults(gkSamples);
            tables = {QStringLiteral("Curve"), QStringLiteral("SamplePara"), QStringLiteral("SamplesMeasure"),
                      QStringLiteral("RepeatSample")};
            traces = {0, 1};
            break;
        case 2:
            ClearResults(gkSamples);
            tables = {QStringLiteral("SamplePara"), QStringLiteral("SamplesMeasure"), QStringLiteral("RepeatSample")};
            traces = {0};
            break;
        default:
            break;
        }
    } else if (main == 2) {
        switch (performance) {
        case 0:
            ClearResults(gkPrecision);
            tables = {QStringLiteral("RSDResult")};
            break;
        case 1:
            ClearResults(gkDetectLimit);
            tables = {QStringLiteral("DLResult")};
            break;
        case 2:
            ClearResults(gkInstrumentTest);
            tables = {QStringLiteral("SampleTest")};
            break;
        case 3:
            // The standard blanks and washings are never stored.
            ClearResults(gkBlankWash);
            return;
        default:
            break;
        }
    }

    const int answer = MsgBox(QStringLiteral("是否输入新文件名，否则将覆盖原文件数据！"), vbYesNoCancel | vbExclamation,
                              QStringLiteral("提示"));
    if (answer != vbYes && answer != vbNo) return;
    if (answer == vbYes) {
        SaveToChosenFile();
        if (ChosenFileSaveFailed == -1) return;
    }
    ClearingTable = 0;

    // No table is emptied before its data is kept in the backup copy.
    const QString file = vm.SampleFilePath;
    const QString backup = ClearBackupCopyPath(file, QDate::currentDate());
    if (!CopyFileOver(file, backup)) {
        MsgBox(QStringLiteral("备份文件无法写入，样品文件中的数据没有清除：\n") + QDir::toNativeSeparators(backup),
               vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
        return;
    }
    bool failed = false;
    for (const QString& table : tables) {
        try {
            Clear_DataBase(file, table);
        } catch (const std::exception&) {
            failed = true;   // the other tables are still emptied
        }
    }
    if (!traces.isEmpty()) {
        try {
            ForgetTraces(file, traces);
        } catch (const std::exception&) {
            failed = true;
        }
    }
    if (failed)
        MsgBox(QStringLiteral("样品文件中的数据没有全部清除：\n") + QDir::toNativeSeparators(file),
               vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}
