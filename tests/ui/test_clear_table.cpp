// Clearing the table on the shown tab: the grids, the backup copy and the
// tables of a real sample file, by the operator's answers.
#include <QDate>
#include <QDir>
#include <QFile>

#include "SampleListFixture.h"

namespace {

constexpr int kAsk = 1 + 48;        // OK and Cancel, exclamation
constexpr int kThreeWay = 3 + 48;   // Yes, No and Cancel, exclamation
const char* const kFirst = "您确定要清除当前表格中的数据吗？";
const char* const kSecond = "是否输入新文件名，否则将覆盖原文件数据！";

// A file that cannot be opened gives an empty array.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The setup writes a sample file with three samples, two repeats of the first sample, two channel
// A standards with curve rows, a standard trace and one blank, then makes sure ClearingTable is
// down.
class ClearTableTest : public SampleListTest {
protected:
    void SetUp() override
    {
        SampleListTest::SetUp();
        if (IsSkipped()) return;
        WriteSamples(3);
        vm.RepeatCount[0] = 2;
        // RepeatCount 2 comes first, so both repeats of sample 0 are saved.
        for (int n = 0; n < 2; ++n) SaveRepeatSample(file, 0, int16_t(n));
        // Standards 1 and 2 of channel A entered and measured.
        FlexGrid& std = *form->MSFlexGrid1[1];
        for (int k = 0; k < 2; ++k) {
            vm.StdConc[0][k] = float(k + 1);
            vm.StdIF[0][k] = float(100 * (k + 1));
            vm.StdUsed[0][k] = 1;
            form->SaveCurve(file, 0, int16_t(k));
            // Grid 1 holds concentration in column 2 and intensity in column 3, for example
            // "2.000" and "200.000" for k = 1.
            std.setTextMatrix(k + 1, 2, QStringLiteral("%1.000").arg(k + 1));
            std.setTextMatrix(k + 1, 3, QStringLiteral("%1.000").arg(100 * (k + 1)));
        }
        vm.GridCount[1] = 2;
        Trace(0, 4444.0f);
        // A trace record for a standard, so a clear of the sample tables still leaves this record.
        SaveMonitorData(samStandard, 1, 0, 1);
        vm.BlankID[0] = QStringLiteral("B1");
        vm.BlankPl[0] = 1;
        vm.BlankRepeat = 1;
        // One blank row in BlankData, which the standards and sample tabs leave alone.
        form->SaveBlankData(file, 0);
        form->ClearingTable = 0;
        // The backup path is the file path with "delete" and today's date in yyyy-MM-dd form
        // appended.
        backup = file + QStringLiteral("delete") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    // Returns the row count as text, the form in which Rows reports the query's result.
    QString Count(const char* table) { return Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))); }
    QString backup;
};

TEST_F(ClearTableTest, StandardsTabWithNoEmptiesGridsAndTablesAfterTheBackup)
{
    form->SSTab2->setTab(1);
    PromptScript script;
    // OK to the first question, then No to the second, which overwrites the original file.
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbNo);
    form->ClearCurrentTable();
    script.Verify();

    EXPECT_EQ(Names(), (QStringList{"", "", ""}));
    // The entered concentration in column 2 stays; the measured intensity in column 3 is gone.
    EXPECT_EQ(Cell(1, 1, 2), QStringLiteral("1.000"));   // entered concentrations stay
    EXPECT_EQ(Cell(1, 2, 3), QString());
    EXPECT_FLOAT_EQ(vm.StdConc[0][1], 2.0f);
    EXPECT_EQ(vm.StdUsed[0][1], 1);
    EXPECT_EQ(vm.KeepStandards, 0);
    EXPECT_EQ(form->ClearingTable, 0);
    for (const char* table : {"Curve", "SamplePara", "SamplesMeasure", "RepeatSample"})
        EXPECT_EQ(Count(table), QStringLiteral("0")) << table;
    // The blank table is not part of this clear.
    EXPECT_EQ(Count("BlankData"), QStringLiteral("1"));
    // The backup holds what was emptied.
    ASSERT_TRUE(FileExists(backup));
    // The backup is taken before the tables are emptied, so it still holds 3 sample rows and 2
    // curve rows.
    EXPECT_EQ(QueryRows(backup, QStringLiteral("SELECT COUNT(*) FROM SamplePara")), QStringLiteral("3"));
    EXPECT_EQ(QueryRows(backup, QStringLiteral("SELECT COUNT(*) FROM Curve")), QStringLiteral("2"));
    // The emptied rows' trace records go too; their files stay with the backup.
    EXPECT_EQ(Count("MonitorData"), QStringLiteral("0"));
    // The file's trace records are emptied, while the backup keeps all four.
    EXPECT_EQ(QueryRows(backup, QStringLiteral("SELECT COUNT(*) FROM MonitorData")), QStringLiteral("4"));
}

TEST_F(ClearTableTest, ANewSampleAfterClearingNeitherShowsNorOverwritesAnOldTrace)
{
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbNo);
    form->ClearCurrentTable();
    script.Verify();
    // After the clear, sample 1 shows no trace value.
    EXPECT_FLOAT_EQ(TraceOf(1), 0.0f);
    EXPECT_EQ(Rows(QStringLiteral("SELECT SamType FROM MonitorData")), QStringLiteral("1"));   // standards kept
    // The path of the old sample trace is read from the backup, since the file no longer has that
    // record.
    const QString oldTrace = QueryRows(backup, QStringLiteral("SELECT filePath FROM MonitorData WHERE SamType=0 AND SamID=1"));
    ASSERT_FALSE(oldTrace.isEmpty());
    // A new sample 1 saves and reads its own trace of 1234.
    Trace(0, 1234.0f);
    SaveMonitorData(samSample, 1, 0, 1);
    EXPECT_FLOAT_EQ(TraceOf(1), 1234.0f);
    // Reading through the backup still gives the old trace, so saving the new sample did not
    // overwrite the old trace.
    vm.SampleFilePath = backup;
    EXPECT_FLOAT_EQ(TraceOf(1), 100.0f);
}

TEST_F(ClearTableTest, SampleTabWithANewNameLeavesTheOldFileAsItWas)
{
    const QByteArray before = Bytes(file);
    const QString fresh = folder->File(QStringLiteral("Sample/fresh.sam"));
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    // Yes at the second question asks for a new file name through the save dialog; the script
    // answers with the fresh path.
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbYes);
    script.ExpectFileDialog(CommonDialogKind::Save, fresh);
    form->ClearCurrentTable();
    script.Verify();

    // The original file is byte for byte as before, and the program now works on the fresh file.
    EXPECT_EQ(Bytes(file), before);
    EXPECT_EQ(vm.SampleFilePath, fresh);
    for (const char* table : {"SamplePara", "SamplesMeasure", "RepeatSample"})
        EXPECT_EQ(QueryRows(fresh, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))),
                  QStringLiteral("0")) << table;
    // The fresh file keeps the curve rows while its sample tables are empty.
    EXPECT_EQ(QueryRows(fresh, QStringLiteral("SELECT COUNT(*) FROM Curve")), QStringLiteral("2"));
    const QString freshBackup = fresh + QStringLiteral("delete") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(QueryRows(freshBackup, QStringLiteral("SELECT COUNT(*) FROM SamplePara")), QStringLiteral("3"));
    // The backup is named after the fresh file; none is made for the original.
    EXPECT_FALSE(FileExists(backup));
}

TEST_F(ClearTableTest, StandardBlankTabClearsItsGridOnly)
{
    // Main tab 2 with inner tab 3 shows grid 5; this page asks only the first question.
    form->SSTab1->setTab(2);
    form->SSTab4->setTab(3);
    form->MSFlexGrid1[5]->setTextMatrix(1, 2, QStringLiteral("12.000"));
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    form->ClearCurrentTable();
    script.Verify();
    EXPECT_EQ(Cell(5, 1, 2), QString());
    EXPECT_EQ(Names(), (QStringList{"S1", "S2", "S3"}));
    // No backup is made and the sample tables keep their rows.
    EXPECT_FALSE(FileExists(backup));
    EXPECT_EQ(Count("SamplePara"), QStringLiteral("3"));
    EXPECT_EQ(form->ClearingTable, 0);
}

TEST_F(ClearTableTest, ABackupThatCannotBeWrittenEmptiesNoTable)
{
    // A directory already occupies the backup path, so the copy cannot be written there.
    ASSERT_TRUE(QDir().mkpath(backup));   // a folder stands where the copy would go
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbNo);
    // A third message with style 48 alone reports the backup path; no table is emptied after it.
    script.ExpectMsgBox(QStringLiteral("备份文件无法写入，样品文件中的数据没有清除：\n") + QDir::toNativeSeparators(backup),
                        QStringLiteral("操作提示"), 48, vbOK);
    form->ClearCurrentTable();
    script.Verify();
    for (const char* table : {"SamplePara", "SamplesMeasure", "RepeatSample"})
        EXPECT_NE(Count(table), QStringLiteral("0")) << table;
    EXPECT_EQ(form->ClearingTable, 0);
}

TEST_F(ClearTableTest, CancelAtEitherQuestion)
{
    PromptScript script;
    // Cancel at the first question changes nothing.
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbCancel);
    form->ClearCurrentTable();
    EXPECT_EQ(Names(), (QStringList{"S1", "S2", "S3"}));

    // At the second question the grid is emptied already and the file kept;
    // the flag that holds back the include boxes' writes is down again.
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbCancel);
    form->ClearCurrentTable();
    script.Verify();
    // The grid was emptied before the second question, but the file keeps its rows and no backup
    // exists.
    EXPECT_EQ(Names(), (QStringList{"", "", ""}));
    EXPECT_EQ(Count("SamplePara"), QStringLiteral("3"));
    EXPECT_FALSE(FileExists(backup));
    EXPECT_EQ(form->ClearingTable, 0);

    // Cancel in the file dialog after Yes: nothing is written either.
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbYes);
    // Cancelling the save dialog leaves the program on the original file, with nothing written.
    script.ExpectFileDialogCancel(CommonDialogKind::Save);
    form->ClearCurrentTable();
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, file);
    EXPECT_EQ(Count("SamplePara"), QStringLiteral("3"));
    EXPECT_EQ(form->ClearingTable, 0);
}

TEST_F(ClearTableTest, EachPageClearsItsOwnGridAndTable)
{
    // Main tab, inner tab, the grid that page shows, and the table it empties.
    struct Case { int main, inner, grid; const char* table; };
    const Case cases[] = {
        {1, 0, 6, "BlankData"}, {2, 0, 2, "RSDResult"}, {2, 1, 3, "DLResult"}, {2, 2, 4, "SampleTest"},
    };
    for (const Case& k : cases) {
        // A default row makes the table non-empty, so its emptying is visible.
        ASSERT_TRUE(Execute(file, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(QLatin1String(k.table))));
        form->MSFlexGrid1[k.grid]->setTextMatrix(1, 2, QStringLiteral("9.000"));
        form->SSTab1->setTab(k.main);
        (k.main == 1 ? form->SSTab2 : form->SSTab4)->setTab(k.inner);
        PromptScript script;
        script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
        script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbNo);
        form->ClearCurrentTable();
        script.Verify();
        EXPECT_EQ(Cell(k.grid, 1, 2), QString()) << k.table;
        EXPECT_EQ(Count(k.table), QStringLiteral("0")) << k.table;
        // These pages empty their own table and leave the sample tables and names alone.
        EXPECT_EQ(Count("SamplePara"), QStringLiteral("3")) << k.table;
        EXPECT_EQ(Names(), (QStringList{"S1", "S2", "S3"})) << k.table;
    }
    // The conditions page: both questions and the backup, but no table.
    form->SSTab1->setTab(0);
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8(kFirst), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QString::fromUtf8(kSecond), QStringLiteral("提示"), kThreeWay, vbNo);
    form->ClearCurrentTable();
    script.Verify();
    EXPECT_TRUE(FileExists(backup));
    EXPECT_EQ(Count("SamplePara"), QStringLiteral("3"));
    EXPECT_EQ(Count("Curve"), QStringLiteral("2"));
}
