// The sample list commands: copying rows, temporary deletion, deletion for
// good and insertion, against real sample files; renumbering keeps every
// record and trace with its own sample.
#include <QClipboard>
#include <QElapsedTimer>
#include <cstdio>
#include <QDir>

#include "SampleListFixture.h"

namespace {

// The fore colour expected on every cell of a temporarily deleted row; rows left alone must show
// some other colour.
constexpr int32_t kGrey = 0x808080;
constexpr int kAsk = 1 + 48;       // OK and Cancel, exclamation
constexpr int kNotice = 0 + 48;    // OK, exclamation

} // namespace

using SampleRowsTest = SampleListTest;

// On the samples tab, Copy joins the cells of each marked row with four spaces after every cell,
// empty ones included, and ends each row with a bare carriage return. Unmarked rows such as row 2
// add nothing.
TEST_F(SampleRowsTest, CopyTakesMarkedSampleRowsAsLinesAndTheHighlightedRowElsewhere)
{
    FlexGrid& g = Samples();
    g.setRows(4);
    // Only columns 0 to 8 are filled; the grid's other columns stay empty and still each add a
    // four-space separator to the copied text.
    const QStringList row1{"1", "S1", "3", "1.0000/1.000", "μg/L", "1", "0.500", "12.500", "1.250000"};
    const QStringList row3{"* 3", "S3", "5", "0.5000/2.000", "mg/L", "2", "0.000", "0.000", "0.000000"};
    for (int c = 0; c < row1.size(); ++c) {
        g.setTextMatrix(1, c, row1[c]);
        g.setTextMatrix(3, c, row3[c]);
    }
    g.setTextMatrix(2, 1, QStringLiteral("S2"));
    // Only row 3 has a value in column 17, so its line is longer than row 1's. Row 1's trailing
    // empty cells still count toward the text.
    g.setTextMatrix(3, 17, QStringLiteral("9.000000"));
    form->MarkSampleRow(1, true);
    form->MarkSampleRow(3, true);
    form->menuCopy_Click();
    const QString nine(36, QLatin1Char(' '));   // nine empty cells
    // The 36 spaces above cover row 1's empty columns 9 to 17 (9 × 4). These 32 cover row 3's
    // empty columns 9 to 16 (8 × 4), which come before its column 17 value.
    const QString eight(32, QLatin1Char(' '));
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("1    S1    3    1.0000/1.000    μg/L    1    0.500    12.500    1.250000    ") + nine +
                  QStringLiteral("\r") +
                  QStringLiteral("* 3    S3    5    0.5000/2.000    mg/L    2    0.000    0.000    0.000000    ") +
                  eight + QStringLiteral("9.000000    \r"));

    // No marked row: an empty text.
    form->UnmarkAllSampleRows();
    // Seeding the clipboard shows that Copy with no marked row overwrites it with an empty string
    // rather than leaving the old text.
    QApplication::clipboard()->setText(QStringLiteral("old"));
    form->menuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(), QString());

    // Standards tab: the highlighted row only, without a line end.
    FlexGrid& std = *form->MSFlexGrid1[1];
    // Every column of row 2 is cleared first, so the expected text can be counted exactly. Empty
    // column 1 adds four spaces after "STD.2", and columns 4 to 20 give the 17 × 4 spaces before
    // column 21.
    for (int c = 0; c < std.Cols(); ++c) std.setTextMatrix(2, c, QString());
    std.setTextMatrix(2, 0, QStringLiteral("STD.2"));
    std.setTextMatrix(2, 2, QStringLiteral("2.000"));
    std.setTextMatrix(2, 3, QStringLiteral("150.000"));
    std.setTextMatrix(2, 21, QStringLiteral("1"));
    // EditRow[1] is the highlighted row of the standards grid. With tab 1 current, Copy takes that
    // single row instead of the marked rows.
    form->EditRow[1] = 2;
    form->SSTab2->setTab(1);
    form->menuCopy_Click();
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("STD.2        2.000    150.000    ") + QString(17 * 4, QLatin1Char(' ')) +
                  QStringLiteral("1    "));
}

TEST_F(SampleRowsTest, TemporaryDeletionGreysHoldsAndMarksOnlyTheRowsOwnRecord)
{
    PromptScript script;
    // Nothing named: refused, and what "恢复" held is dropped all the same.
    form->TempDeleteSaved = -1;
    form->RedoSaved = -1;
    script.ExpectMsgBox(QStringLiteral("没有样品数据，不能进行删除！"), QStringLiteral("操作提示"), kNotice, vbOK);
    form->menuDelete_Click();
    EXPECT_EQ(form->TempDeleteSaved, 0);
    EXPECT_EQ(form->RedoSaved, 0);

    // Four sample rows are written to the file, each with its SamplePara and SamplesMeasure
    // records and a trace.
    WriteSamples(4);
    // A stale record of row 3 under another name keeps its mark.
    ASSERT_TRUE(Execute(file, QStringLiteral("INSERT INTO SamplePara (ID, SampleID, Shape) VALUES (3, 'old', 0)")));
    form->MarkSampleRow(2, true);
    form->MarkSampleRow(3, true);
    // Answering Cancel must leave the row's colour at 0 and its shape entry untouched; only the OK
    // run below changes anything.
    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbCancel);
    form->menuDelete_Click();
    EXPECT_EQ(Samples().ForeColorAt(2, 1), 0);
    // vm.SampleShape is indexed from 0, so entry 1 belongs to grid row 2.
    EXPECT_EQ(vm.SampleShape[1], 0);

    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDelete_Click();
    script.Verify();
    // Each marked row is greyed across its columns, including the number column 0 and the last
    // column 17, not only the name.
    for (int r : {2, 3})
        for (int c : {0, 1, 5, 7, 17}) EXPECT_EQ(Samples().ForeColorAt(r, c), kGrey) << r << "," << c;
    EXPECT_NE(Samples().ForeColorAt(1, 1), kGrey);
    EXPECT_NE(Samples().ForeColorAt(4, 1), kGrey);
    // The names stay in the grid: temporary deletion neither removes nor moves any row.
    EXPECT_EQ(Names(), (QStringList{"S1", "S2", "S3", "S4"}));
    // Shape 2 is set on entries 1 and 2 (rows 2 and 3); entry 3 (row 4) keeps 0.
    EXPECT_EQ(vm.SampleShape[1], 2);
    EXPECT_EQ(vm.SampleShape[2], 2);
    EXPECT_EQ(vm.SampleShape[3], 0);
    // TempDeleteSaved becomes -1 once the deleted rows have a backup to restore from.
    EXPECT_EQ(form->TempDeleteSaved, -1);
    // TempDeleteBackup is indexed by grid row and column, so [3][7] is row 3's column 7 text and
    // [2][1] is row 2's name.
    EXPECT_EQ(form->TempDeleteBackup[2][1], QStringLiteral("S2"));
    EXPECT_EQ(form->TempDeleteBackup[3][7], QStringLiteral("30.000"));
    // Only records whose SampleID matches the row's name get Shape 2. The stale record (3, 'old')
    // keeps 0 although it shares ID 3 with S3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, Shape FROM SamplePara ORDER BY ID, SampleID")),
              QStringLiteral("1|S1|0;2|S2|2;3|S3|2;3|old|0;4|S4|0"));
    // Results and traces stay.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM SamplesMeasure")), QStringLiteral("4"));
    // SampleIF[0][2] is row 3's value; it stays 30 because temporary deletion clears no
    // measurement.
    EXPECT_FLOAT_EQ(vm.SampleIF[0][2], 30.0f);
}

// A trigger aborting every UPDATE of SamplePara makes storing the shape change fail. The test
// checks that the grid colour, the shape array and the held state all stay as before, and that a
// notice names the file.
TEST_F(SampleRowsTest, TemporaryDeletionThatCannotBeStoredChangesNothing)
{
    WriteSamples(3);
    ASSERT_TRUE(Execute(file, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON SamplePara "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    form->MarkSampleRow(2, true);
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    // The notice gives the file path in native separators after a line break.
    script.ExpectMsgBox(QStringLiteral("样品没有删除，样品文件没有改变：\n") + QDir::toNativeSeparators(file),
                        QStringLiteral("操作提示"), kNotice, vbOK);
    form->menuDelete_Click();
    script.Verify();
    EXPECT_NE(Samples().ForeColorAt(2, 1), kGrey);
    EXPECT_EQ(vm.SampleShape[1], 0);
    EXPECT_EQ(form->TempDeleteSaved, 0);
    // The grid is visible after the failure, so any hiding during the update is also undone on the
    // error path.
    EXPECT_FALSE(Samples().isHidden());
}

TEST_F(SampleRowsTest, DeletionForGoodRenumbersGridTablesAndTracesTogether)
{
    WriteSamples(9);
    // Replicates of S5, a standard trace numbered 3, and the marker of row 5.
    vm.RepeatCount[4] = 2;
    SaveSamplePara(file, 4);
    for (int n = 0; n < 2; ++n) SaveRepeatSample(file, 4, int16_t(n));
    // A trace of 7777 is stored as standard number 3, with SamType 1. It must keep SamID 3 while
    // sample 3's traces are renumbered.
    Trace(0, 7777.0f);
    SaveMonitorData(samStandard, 3, 0, 1);
    // The number column may carry prefixes such as "* " and "*X "; renumbering keeps the prefix
    // and replaces only the number.
    Samples().setTextMatrix(5, 0, QStringLiteral("* 5"));
    Samples().setTextMatrix(8, 0, QStringLiteral("*X 8"));
    form->MarkSampleRow(2, true);
    form->MarkSampleRow(4, true);

    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDeleteC_Click();
    script.Verify();

    // Deleting rows 2 and 4 moves every later row up. S5 goes from row 5 to row 3, and "*X 8"
    // becomes "*X 6".
    EXPECT_EQ(Names(), (QStringList{"S1", "S3", "S5", "S6", "S7", "S8", "S9"}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "* 3", "4", "5", "*X 6", "7"}));
    const QString expected = QStringLiteral("1|S1;2|S3;3|S5;4|S6;5|S7;6|S8;7|S9");
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplePara ORDER BY ID")), expected);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplesMeasure ORDER BY ID")), expected);
    // Both replicates of S5 now carry its new ID 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, RepeatNo FROM RepeatSample ORDER BY RepeatNo")),
              QStringLiteral("3|S5|0;3|S5|1"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUP_CONCAT(SamID) FROM (SELECT SamID FROM MonitorData "
                                  "WHERE SamType=0 ORDER BY SamID)")),
              QStringLiteral("1,2,3,4,5,6,7"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT SamID FROM MonitorData WHERE SamType=1")), QStringLiteral("3"));
    // The arrays follow the grid; entries past the new last row are empty.
    EXPECT_FLOAT_EQ(vm.SampleIF[0][1], 30.0f);
    EXPECT_FLOAT_EQ(vm.SampleIF[0][6], 90.0f);
    // SampleID[7] and SampleIF[0][8] lie past the seven remaining rows and have been cleared.
    EXPECT_EQ(vm.SampleID[7], QString());
    EXPECT_FLOAT_EQ(vm.SampleIF[0][8], 0.0f);
    // RepeatCount[2] is row 3, now S5, which carries its count of 2 from entry 4.
    EXPECT_EQ(vm.RepeatCount[2], 2);
    EXPECT_FALSE(Samples().isHidden());

    // Each sample still shows its own trace ...
    const float own[7] = {100, 300, 500, 600, 700, 800, 900};
    for (int r = 1; r <= 7; ++r) EXPECT_FLOAT_EQ(TraceOf(r), own[r - 1]) << r;
    // ... also once its new row (S5, now 3) and its old row number (5, now S7)
    // are measured again.
    Trace(0, 5555.0f);
    SaveMonitorData(samSample, 3, 0, 1);
    Trace(0, 7070.0f);
    SaveMonitorData(samSample, 5, 0, 1);
    const float after[7] = {100, 300, 5555, 600, 7070, 800, 900};
    for (int r = 1; r <= 7; ++r) EXPECT_FLOAT_EQ(TraceOf(r), after[r - 1]) << r;
    // The trace is cleared first so the reload is visible. Standard trace 3 still holds 7777 after
    // the renumbering and two new sample traces.
    vm.Trace[0][0] = 0;
    LoadMonitorData(samStandard, 3, 0, 1);
    EXPECT_FLOAT_EQ(vm.Trace[0][0], 7777.0f);
}

TEST_F(SampleRowsTest, DeletionForGoodOfTheRangeOfEveryRowAndOfTheOnlyRow)
{
    PromptScript script;
    WriteSamples(4);
    // The dragged range 2..3: deleted, and left empty afterwards.
    form->SelFirstRow = 2;
    form->SelLastRow = 3;
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDeleteC_Click();
    EXPECT_EQ(Names(), (QStringList{"S1", "S4"}));
    EXPECT_EQ(form->SelLastRow, 1);

    // Nothing selected: nothing deleted, and Cancel changes nothing either.
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    // No row is marked and the range was cleared by the last deletion, so OK here deletes nothing.
    form->menuDeleteC_Click();
    form->MarkSampleRow(1, true);
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbCancel);
    form->menuDeleteC_Click();
    EXPECT_EQ(Names(), (QStringList{"S1", "S4"}));

    // Every row: one empty row is left.
    form->MarkSampleRow(2, true);
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDeleteC_Click();
    script.Verify();
    // Rows() of 2 is the header row plus one empty data row. GridCount[0] still counts no sample.
    EXPECT_EQ(Samples().Rows(), 2);
    EXPECT_EQ(Names(), QStringList{QString()});
    EXPECT_EQ(Numbers(), QStringList{QStringLiteral("1")});
    EXPECT_EQ(vm.GridCount[0], 0);
    EXPECT_EQ(vm.SampleID[0], QString());
    // All three sample tables are emptied, and so are the sample traces (SamType 0) in
    // MonitorData.
    for (const char* table : {"SamplePara", "SamplesMeasure", "RepeatSample"})
        EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), QStringLiteral("0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM MonitorData WHERE SamType=0")), QStringLiteral("0"));
}

TEST_F(SampleRowsTest, DeletingEveryOtherRowOfAFullListKeepsTheRestInOrder)
{
    // Two recursive inserts fill 500 records directly. Record i gets the name 'N'||i and aIF = i,
    // so after the even rows go, new row r must hold N(2r-1) and a value of 2r-1.
    ASSERT_TRUE(Execute(file, QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO SamplePara (ID, SampleID, unit, Shape, cofficient, SampleCy, volumes, SampleX, Repeat, "
        "SamplePo, AutoXSrate) SELECT i, 'N' || i, 0, 0, 1, 1, 1, 1, 1, i, 1 FROM n; "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO SamplesMeasure (ID, SampleID, ablank, aIF, aConc, bblank, bIF, bConc, cblank, cIF, cConc, "
        "dblank, dif, dConc) SELECT i, 'N' || i, 0, i, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM n")));
    Load();
    ASSERT_EQ(Samples().Rows(), 501);
    // Marks the 250 even rows 2, 4, …, 500.
    for (int r = 2; r <= 500; r += 2) form->MarkSampleRow(int16_t(r), true);
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    QElapsedTimer clock;
    clock.start();
    form->menuDeleteC_Click();
    // The time is only printed, not asserted.
    std::printf("deleting 250 of 500 rows took %lld ms\n", static_cast<long long>(clock.elapsed()));
    script.Verify();
    ASSERT_EQ(Samples().Rows(), 251);
    // Row 125, for example, must show N249 with the plain number 125 and a SampleIF of 249.
    for (int r : {1, 2, 125, 250}) {
        EXPECT_EQ(Samples().TextMatrix(r, 1), QStringLiteral("N%1").arg(2 * r - 1)) << r;
        EXPECT_EQ(Samples().TextMatrix(r, 0), QString::number(r)) << r;
        EXPECT_FLOAT_EQ(vm.SampleIF[0][r - 1], float(2 * r - 1)) << r;
    }
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*), MAX(ID) FROM SamplePara")), QStringLiteral("250|250"));
    // Every remaining SamplesMeasure record with ID i holds N(2i-1), so this table was renumbered
    // in the same order as SamplePara.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM SamplesMeasure WHERE SampleID <> 'N' || (2 * ID - 1)")),
              QStringLiteral("0"));
    // SampleID[250] is the first entry past the 250 remaining rows.
    EXPECT_EQ(vm.SampleID[250], QString());
}

TEST_F(SampleRowsTest, FailedRenumberingLeavesTheFileAndShowsTheGridAsTheFileHoldsIt)
{
    WriteSamples(5);
    // Row 4 (entry 3) gets two replicates so that the renumbering must update RepeatSample, where
    // the trigger aborts.
    vm.RepeatCount[3] = 2;
    for (int n = 0; n < 2; ++n) SaveRepeatSample(file, 3, int16_t(n));
    ASSERT_TRUE(Execute(file, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON RepeatSample "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    // A snapshot of the file taken before the attempt, used to compare both refused commands
    // against.
    const QString before = Rows(QStringLiteral("SELECT ID, SampleID FROM SamplePara ORDER BY ID"));
    // The grid shows a name the file does not hold; the reading back corrects it.
    Samples().setTextMatrix(5, 1, QStringLiteral("typo"));
    form->MarkSampleRow(2, true);

    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    script.ExpectMsgBox(QStringLiteral("样品没有删除，样品文件没有改变：\n") + QDir::toNativeSeparators(file),
                        QStringLiteral("操作提示"), kNotice, vbOK);
    form->menuDeleteC_Click();
    script.Verify();
    // The SamplePara and SamplesMeasure updates made before the RepeatSample failure are undone
    // too; all tables still number 1 to 5.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplePara ORDER BY ID")), before);
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM SamplesMeasure")), QStringLiteral("1,2,3,4,5"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUP_CONCAT(SamID) FROM MonitorData")), QStringLiteral("1,2,3,4,5"));
    // The grid is read back from the file, so "typo" in row 5 is replaced by S5.
    EXPECT_EQ(Names(), (QStringList{"S1", "S2", "S3", "S4", "S5"}));
    EXPECT_FALSE(Samples().isHidden());

    // Insertion refused the same way.
    form->EditRow[0] = 1;
    script.ExpectMsgBox(QStringLiteral("样品没有插入，样品文件没有改变：\n") + QDir::toNativeSeparators(file),
                        QStringLiteral("操作提示"), kNotice, vbOK);
    form->menuInsert_Click();
    script.Verify();
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplePara ORDER BY ID")), before);
    EXPECT_EQ(Names(), (QStringList{"S1", "S2", "S3", "S4", "S5"}));
}

TEST_F(SampleRowsTest, InsertionOpensAnEmptyRowAndMovesTheRestDown)
{
    WriteSamples(4);
    // S3 (row 3, entry 2) gets two replicates, which the insertion must move to ID 4.
    vm.RepeatCount[2] = 2;
    for (int n = 0; n < 2; ++n) SaveRepeatSample(file, 2, int16_t(n));
    Samples().setTextMatrix(3, 0, QStringLiteral("*X 3"));
    // Entry 1 belongs to row 2 (S2); saving it puts the coefficient and shape in the file for the
    // row that will move.
    vm.SampleCoef[1] = 0.25f;
    vm.SampleShape[1] = 2;
    SaveSamplePara(file, 1);
    // Clicking the number cell of row 2 highlights it; the new row is opened at the highlighted
    // row.
    Samples().ClickCell(2, 0);
    ASSERT_EQ(form->EditRow[0], 2);

    form->menuInsert_Click();
    EXPECT_EQ(Names(), (QStringList{"S1", "", "S2", "S3", "S4"}));
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "*X 4", "5"}));
    // ID 2 has no record: the new empty row has nothing in the file yet.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplePara ORDER BY ID")),
              QStringLiteral("1|S1;3|S2;4|S3;5|S4"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplesMeasure ORDER BY ID")),
              QStringLiteral("1|S1;3|S2;4|S3;5|S4"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT DISTINCT ID FROM RepeatSample")), QStringLiteral("4"));
    EXPECT_EQ(form->EditRow[0], 2);
    EXPECT_EQ(Samples().Row(), 2);
    // The new row's entries are at their start values; the moved ones follow.
    EXPECT_EQ(vm.SampleID[1], QString());
    EXPECT_FLOAT_EQ(vm.SampleIF[0][1], 0.0f);
    // The new entry gets the start values: coefficient 1, shape 0 and repeat count 1. Entry 2 (row
    // 3) now holds S2's 20 and 0.25.
    EXPECT_FLOAT_EQ(vm.SampleCoef[1], 1.0f);
    EXPECT_EQ(vm.SampleShape[1], 0);
    EXPECT_EQ(vm.RepeatCount[1], 1);
    EXPECT_FLOAT_EQ(vm.SampleIF[0][2], 20.0f);
    EXPECT_FLOAT_EQ(vm.SampleCoef[2], 0.25f);
    // The traces move with their samples. Row r now shows 100 × (r-1), for example row 3 (S2)
    // shows 200, while the new row 2 has none.
    for (int r : {3, 4, 5}) EXPECT_FLOAT_EQ(TraceOf(r), float(100 * (r - 1))) << r;
    EXPECT_FLOAT_EQ(TraceOf(2), 0.0f);

    // Measuring the new row keeps the moved sample's trace.
    Trace(0, 2222.0f);
    SaveMonitorData(samSample, 2, 0, 1);
    EXPECT_FLOAT_EQ(TraceOf(2), 2222.0f);
    EXPECT_FLOAT_EQ(TraceOf(3), 200.0f);

    // A full list takes no more rows.
    Samples().setRows(501);
    form->EditRow[0] = 3;
    form->menuInsert_Click();
    EXPECT_EQ(Samples().Rows(), 501);
    EXPECT_EQ(Samples().TextMatrix(3, 1), QStringLiteral("S2"));
}

TEST_F(SampleRowsTest, InstrumentMenuOpensTheLampRegisterAndTheTrapDialog)
{
    PromptScript script;
    // Each form expectation is registered before its menu action, which must open exactly that
    // form.
    script.ExpectForm(QStringLiteral("frmLampHistroy"));
    form->menuHCLhistry->trigger();
    script.ExpectForm(QStringLiteral("frmHgPast"));
    form->menuHgPast->trigger();
    script.Verify();
}
