// Selection and in-place editing of the result grids: marks made with the
// mouse, the context menus, the editors' commits with their defaults and
// recomputed concentrations, written at once to a real sample file.
#include <QApplication>
#include <sqlite3.h>

#include "../measure/ReadingFixture.h"
#include "measure/frmStdRepeat.h"
#include "platform/Files.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "storage/SampleFile.h"

namespace {

// The back colour that Marked() and the highlight checks compare cells against; a marked row
// carries it in column 0.
constexpr int32_t kCyan = 0xFFFF00;

// Reads one number or text from the file with a query of the test's own.
QString Query(const QString& file, const QString& sql)
{
    // The handle is closed on every path, including when the open fails, because sqlite3_open_v2
    // can still hand back a handle that must be released; closing a null handle does nothing.
    sqlite3* db = nullptr;
    QString out;
    // The file is opened read-only, so a check cannot change what the code under test wrote.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        // Only the first column of the first row is read. A failed prepare, no row or a NULL value
        // all give an empty string, so tests that need to tell "no record" apart use COUNT(*),
        // which yields "0".
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL)
            out = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        // Finalizing a statement that was never prepared is harmless, so this also runs after a
        // failed prepare.
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return out;
}

} // namespace

// Each test gets its own copy of the sample template as the active sample file, so commits are
// written to a real file that Query() can read back. It also gets a 100-row sample grid with no
// marks and cleared selection and editor state.
class GridSelectionTest : public ReadingTest {
protected:
    void SetUp() override
    {
        ReadingTest::SetUp();
        // The base fixture can skip the test; returning here keeps the setup from touching a
        // folder or form that was not prepared.
        if (IsSkipped()) return;
        file = folder->File(QStringLiteral("Sample/edit.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        // Commits write to this path, so Para() and Query() read the same file the form saved.
        vm.SampleFilePath = file;
        // Row 0 is the header and rows 1 to 100 are data; painting column 0 with the window colour
        // makes Marked() start empty.
        form->MSFlexGrid1[0]->setRows(101);
        for (int r = 1; r < 101; ++r) form->MSFlexGrid1[0]->setBackColorAt(r, 0, vbWindowBackground);
        // AutoXSrate is reset to 1 in every slot; the factor test then sets slot 0 to 2 on
        // purpose.
        for (int i = 0; i < 500; ++i) {
            vm.SampleID[i].clear();
            vm.RepeatCount[i] = 0;
            vm.AutoXSrate[i] = 1;
        }
        form->SelRowCount = 0;
        form->SelFirstRow = form->SelLastRow = 0;
        form->CtrlSelActive = 0;
        // The seven indices match the grids MSFlexGrid1[0] to [6]; the blank tests use grid 6.
        for (int k = 0; k < 7; ++k) form->EditOpen[k] = form->EditRow[k] = form->EditCol[k] = 0;
        form->LastGrid = 0;
        vm.GridRow[0] = 0;
    }
    void TearDown() override
    {
        // Editors that a test leaves open are hidden before the base teardown runs.
        form->Text9->setVisible(false);
        form->Combo5->setVisible(false);
        form->Command1->setVisible(false);
        ReadingTest::TearDown();
    }

    FlexGrid& Samples() { return *form->MSFlexGrid1[0]; }

    // A left-button drag on the sample grid from row `from` to row `to`.
    void Drag(int from, int to, int shift = 0)
    {
        FlexGrid& g = Samples();
        g.setRow(from);
        g.setCol(0);
        emit g.MouseDown(1, shift, 0, 0);
        g.setRowSel(to);
        emit g.MouseUp(1, shift, 0, 0);
        emit g.Click();
    }
    std::vector<int> Marked()
    {
        std::vector<int> rows;
        // Only column 0 is checked, and the scan starts at row 1 so the header is skipped.
        for (int r = 1; r < Samples().Rows(); ++r)
            if (Samples().BackColorAt(r, 0) == kCyan) rows.push_back(r);
        return rows;
    }
    // Opens the editor over (r, c) of grid k and commits `text` into it.
    void Commit(int k, int r, int c, const QString& text)
    {
        form->MSFlexGrid1[k]->ClickCell(r, c);
        VbTextBox* box = k == 0 ? form->Text9 : k == 1 ? form->Text7 : form->Text2;
        ASSERT_FALSE(box->isHidden()) << "no editor over " << r << "," << c;
        box->setText(text);
        form->CommitGridEdit(int16_t(k));
    }
    // Column 1 holds the sample ID; naming a row first is what lets the other columns of that row
    // take defaults.
    void Name(int r, const QString& id) { Commit(0, r, 1, id); }
    // A SamplePara ID equals the grid row, while the vm arrays use row minus one, e.g. row 3 is
    // vm.SampleID[2].
    QString Para(const QString& field, int id)
    {
        return Query(file, QStringLiteral("SELECT \"%1\" FROM SamplePara WHERE ID=%2").arg(field).arg(id));
    }
    QString file;
};

// Dragging upward from 9 to 6 still stores the range in ascending order.
TEST_F(GridSelectionTest, DragMarksRangeAndTheFollowingClickMakesNoRowCurrent)
{
    Drag(9, 6);
    EXPECT_EQ(Marked(), (std::vector<int>{6, 7, 8, 9}));
    EXPECT_EQ(form->SelFirstRow, 6);
    EXPECT_EQ(form->SelLastRow, 9);
    EXPECT_EQ(form->SelRowCount, 4);
    EXPECT_EQ(vm.GridRow[0], 0);
    EXPECT_EQ(form->EditRow[0], 0);
    // Both ends of the range and the rows just outside it are checked.
    for (int r : {5, 6, 9, 10}) EXPECT_EQ(form->IsSampleRowMarked(int16_t(r)), r >= 6 && r <= 9) << r;
}

TEST_F(GridSelectionTest, CtrlDragKeepsThePlainRangeBesideTheNewOne)
{
    // A Ctrl drag adds a second range, and SelFirstRow and SelLastRow follow only the newest one.
    Drag(3, 4);
    Drag(14, 16, 2);
    EXPECT_EQ(Marked(), (std::vector<int>{3, 4, 14, 15, 16}));
    EXPECT_EQ(form->SelFirstRow, 14);
    EXPECT_EQ(form->SelLastRow, 16);
    // A Ctrl click above the range marks everything down to it.
    Drag(10, 12);
    Drag(5, 5, 2);
    EXPECT_EQ(Marked(), (std::vector<int>{5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(form->SelRowCount, 1);
    // A plain click on another grid ends the Ctrl selection and its marks.
    form->MSFlexGrid1[2]->ClickCell(1, 1);
    EXPECT_TRUE(Marked().empty());
    EXPECT_EQ(form->CtrlSelActive, 0);
    EXPECT_EQ(form->SelRowCount, 0);
}

TEST_F(GridSelectionTest, ClickOnSingleRowMakesItCurrentAndRunsCallsAlwaysSelect)
{
    // The row is named first so that clicking it has a sample to make current.
    Name(4, QStringLiteral("S4"));
    Samples().ClickCell(4, 0);
    EXPECT_EQ(vm.GridRow[0], 4);
    EXPECT_EQ(form->EditRow[0], 4);
    EXPECT_EQ(Marked(), (std::vector<int>{4}));
    Drag(1, 3);
    Samples().setRow(7);
    Samples().setCol(0);
    // After a multi-row drag, the click handler leaves the current row at 4, while SelectGridCell
    // moves it to the cell's row 7 regardless.
    form->MSFlexGrid1_Click(0);
    EXPECT_EQ(vm.GridRow[0], 4);
    form->SelectGridCell(0);
    EXPECT_EQ(vm.GridRow[0], 7);
}

TEST_F(GridSelectionTest, HighlightMovesBetweenGrids)
{
    FlexGrid& std = *form->MSFlexGrid1[1];
    FlexGrid& rsd = *form->MSFlexGrid1[2];
    // Column 8 of the standards grid only highlights the row, shown from column 1, and opens no
    // editor.
    std.ClickCell(3, 8);
    EXPECT_EQ(std.BackColorAt(3, 1), kCyan);
    EXPECT_TRUE(form->Text7->isHidden());
    // Selecting on grid 2 clears grid 1's highlight and records grid 2 as LastGrid.
    rsd.ClickCell(5, 1);
    EXPECT_EQ(std.BackColorAt(3, 1), vbWindowBackground);
    EXPECT_EQ(rsd.BackColorAt(5, 3), kCyan);
    EXPECT_EQ(vm.GridRow[2], 5);
    EXPECT_EQ(form->LastGrid, 2);
    // The entered-concentration cell of channel B opens the editor with its text.
    std.setTextMatrix(4, 7, QStringLiteral("2.500"));
    std.ClickCell(4, 7);
    EXPECT_FALSE(form->Text7->isHidden());
    EXPECT_EQ(form->Text7->Text(), QStringLiteral("2.500"));
    EXPECT_EQ(form->EditOpen[1], 1);
}

TEST_F(GridSelectionTest, SampleEditorHasTheButtonOnFactorAndOnPositionOfReplicatedSamples)
{
    vm.SamplerPos[5] = 1;
    vm.TrayPositions = 79;
    Name(2, QStringLiteral("S2"));
    // Widths of 1200 keep each cell above the 600 floor that the check below needs.
    for (int c = 1; c <= 3; ++c) Samples().setColWidth(c, 1200);
    struct Case { int col; int repeats; bool button; };
    // Row 2 uses RepeatCount[1]. The button shows for the factor column always, and for the
    // position column only with several replicates; when it shows, the editor is about 280 twips
    // narrower than the cell.
    for (Case k : {Case{3, 1, true}, Case{2, 1, false}, Case{2, 3, true}, Case{1, 3, false}}) {
        vm.RepeatCount[1] = uint8_t(k.repeats);
        Samples().ClickCell(2, k.col);
        Samples().setCol(k.col);
        const int full = Samples().CellWidth();
        EXPECT_EQ(!form->Command1->isHidden(), k.button) << k.col << "/" << k.repeats;
        ASSERT_GT(full, 600);
        EXPECT_NEAR(WidthTw(form->Text9), k.button ? full - 280 : full, 15) << k.col << "/" << k.repeats;
        // Closing everything between cases makes the next ClickCell open a fresh editor.
        form->Text9->setVisible(false);
        form->Command1->setVisible(false);
        form->EditOpen[0] = 0;
    }
    EXPECT_EQ(form->Command1->text(), QStringLiteral("…"));
}

TEST_F(GridSelectionTest, RightClickOnTheStandardsOffersItsItemsAndRunsTheOneChosen)
{
    const QStringList items{QStringLiteral("复制"), QStringLiteral("打印"), QStringLiteral("清除"),
                            QStringLiteral("-"), QStringLiteral("显示/隐藏标准曲线统计测量数据")};
    // Row 2 is made current first, so the test can show that a right click on row 5 does not move
    // it.
    form->MSFlexGrid1[1]->ClickCell(2, 3);
    PromptScript script;
    // Escape: nothing runs and the row stays.
    script.ExpectPopup(QStringLiteral("VKBlank"), items, QString());
    form->MSFlexGrid1[1]->ClickCell(5, 3, 2);
    script.Verify();
    EXPECT_EQ(vm.GridRow[1], 2);
    EXPECT_FALSE(form->Show_Std_Repeat->isChecked());
    EXPECT_FALSE(frmStdRepeat::Loaded() && frmStdRepeat::Get().isVisible());

    script.ExpectPopup(QStringLiteral("VKBlank"), items, QStringLiteral("显示/隐藏标准曲线统计测量数据"));
    form->MSFlexGrid1[1]->ClickCell(5, 3, 2);
    script.Verify();
    EXPECT_EQ(vm.GridRow[1], 2);
    EXPECT_TRUE(form->Show_Std_Repeat->isChecked());
    ASSERT_TRUE(frmStdRepeat::Loaded());
    EXPECT_TRUE(frmStdRepeat::Get().isVisible());
    // The form is unloaded so it does not outlive the test.
    frmStdRepeat::Unload();
}

TEST_F(GridSelectionTest, SampleBlankMenuOnlyOverADefinedBlank)
{
    FlexGrid& blanks = *form->MSFlexGrid1[6];
    // The first two right clicks, on "StdBlk.1" and on an empty cell, must show no menu; only
    // "Blk1" does.
    PromptScript script;   // a popup shown here without an expectation fails
    blanks.setTextMatrix(1, 1, QStringLiteral("StdBlk.1"));
    blanks.ClickCell(1, 1, 2);
    blanks.setTextMatrix(1, 1, QString());
    blanks.ClickCell(1, 1, 2);
    EXPECT_TRUE(script.Seen().isEmpty());

    blanks.setTextMatrix(1, 1, QStringLiteral("Blk1"));
    script.ExpectPopup(QStringLiteral("UnBlk"), QStringList{QStringLiteral("重测样品空白")}, QString());
    blanks.ClickCell(1, 1, 2);
    script.Verify();
}

TEST_F(GridSelectionTest, RightClickOnSampleRowCommitsThePendingEditAndOpensTheMenu)
{
    const QStringList items{QStringLiteral("插入一个样品"), QStringLiteral("-"), QStringLiteral("暂时删除样品"),
                            QStringLiteral("-"), QStringLiteral("彻底删除样品"), QStringLiteral("-"),
                            QStringLiteral("自动稀释样品"), QStringLiteral("-"), QStringLiteral("选择样品空白…"),
                            QStringLiteral("-"), QStringLiteral("复制"), QStringLiteral("打印"),
                            QStringLiteral("清除"), QStringLiteral("-"), QStringLiteral("显示/隐藏统计测量数据")};
    vm.SamplerPos[5] = 1;
    vm.TrayPositions = 79;
    vm.GridSplitPct = 100.0f;
    Samples().ClickCell(3, 1);
    // The ID is typed but not committed, so the right click itself has to commit it.
    form->Text9->setText(QStringLiteral("R3"));
    PromptScript script;
    script.ExpectPopup(QStringLiteral("VKBlank"), items, QStringLiteral("显示/隐藏统计测量数据"));
    Samples().ClickCell(6, 0, 2);
    script.Verify();
    // Row 3's pending ID reaches both vm.SampleID[2] and the file before the menu runs. Unlike the
    // standards grid, the right-clicked row becomes current.
    EXPECT_EQ(vm.SampleID[2], QStringLiteral("R3"));
    EXPECT_EQ(Para("SampleID", 3), QStringLiteral("R3"));
    EXPECT_EQ(vm.GridRow[0], 6);
    // The chosen item ran: the replicate pane opens beside the grid.
    EXPECT_TRUE(form->Show_Hide_Repeat->isChecked());
    // Opening the replicate pane narrows the grid split from 100 to 77 percent.
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 77.0f);

    // Escape: the pane stays as it is.
    script.ExpectPopup(QStringLiteral("VKBlank"), items, QString());
    Samples().ClickCell(4, 0, 2);
    script.Verify();
    EXPECT_EQ(vm.GridRow[0], 4);
    EXPECT_TRUE(form->Show_Hide_Repeat->isChecked());
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 77.0f);
}

TEST_F(GridSelectionTest, SampleIdFillsDefaultsWithWrappingPositionAndIsSaved)
{
    // Positions start at SamplerPos[5] = 15 and advance one per row: row 5 gives 15+5-1 = 19, row
    // 65 gives 79, and row 66 would give 80, past TrayPositions, so it wraps to 1.
    vm.InstrCfg[2] = 2;
    vm.SamplerPos[5] = 15;
    vm.TrayPositions = 79;
    struct Case { int row; const char* pos; };
    for (Case k : {Case{5, "19"}, Case{65, "79"}, Case{66, "1"}}) {
        Name(k.row, QStringLiteral("S%1").arg(k.row));
        EXPECT_EQ(Cell(0, k.row, 2), QString::fromLatin1(k.pos));
        EXPECT_EQ(Cell(0, k.row, 3), QStringLiteral("1.0000/1.000"));
        EXPECT_EQ(Cell(0, k.row, 4), QStringLiteral("μg/L"));
        EXPECT_EQ(Cell(0, k.row, 5), QStringLiteral("1"));
        EXPECT_EQ(Para("SampleID", k.row), QStringLiteral("S%1").arg(k.row));
        EXPECT_EQ(Para("SamplePo", k.row), QString::fromLatin1(k.pos));
    }
    EXPECT_TRUE(form->Text9->isHidden());
    EXPECT_EQ(form->EditOpen[0], 0);
    // An empty entry never erases an existing ID; on an unnamed row it empties the row.
    Name(5, QString());
    EXPECT_EQ(Cell(0, 5, 1), QStringLiteral("S5"));
    EXPECT_EQ(vm.SampleID[4], QStringLiteral("S5"));
    Name(7, QString());
    EXPECT_EQ(Cell(0, 7, 2), QString());
    EXPECT_EQ(Query(file, QStringLiteral("SELECT COUNT(*) FROM SamplePara WHERE ID=7")), QStringLiteral("0"));
}

TEST_F(GridSelectionTest, PositionAndReplicateEntriesAreLimited)
{
    vm.SamplerPos[5] = 15;
    vm.TrayPositions = 79;
    Name(3, QStringLiteral("S3"));
    // 95 exceeds TrayPositions and is clamped to 79.
    Commit(0, 3, 2, QStringLiteral("95"));
    EXPECT_EQ(Cell(0, 3, 2), QStringLiteral("79"));
    EXPECT_EQ(vm.SamplePo[2], 79);
    struct Case { const char* entry; const char* shown; };
    // Replicate counts are kept within 1 to 50; both 0 and an empty entry become 1.
    for (Case k : {Case{"0", "1"}, Case{"51", "50"}, Case{"", "1"}}) {
        Commit(0, 3, 5, QString::fromLatin1(k.entry));
        EXPECT_EQ(Cell(0, 3, 5), QString::fromLatin1(k.shown)) << k.entry;
    }
    EXPECT_EQ(Query(file, QStringLiteral("SELECT COUNT(*) FROM RepeatSample")), QStringLiteral("50"));
}

TEST_F(GridSelectionTest, TwoReplicatesWriteTwoRecordsAndShowThePane)
{
    vm.SamplerPos[5] = 1;
    vm.TrayPositions = 79;
    Name(2, QStringLiteral("S2"));
    // Position 20 is set first, so both replicate records inherit it.
    Commit(0, 2, 2, QStringLiteral("20"));
    // The pane is unchecked first, so the check after two replicates shows the commit itself
    // opened it; going back to one closes it.
    form->Show_Hide_Repeat->setChecked(false);
    Commit(0, 2, 5, QStringLiteral("2"));
    EXPECT_EQ(vm.RepeatCount[1], 2);
    EXPECT_EQ(vm.RepeatPos[1][0], 20);
    EXPECT_EQ(vm.RepeatPos[1][1], 20);
    EXPECT_EQ(Query(file, QStringLiteral("SELECT COUNT(*) FROM RepeatSample WHERE ID=2")), QStringLiteral("2"));
    EXPECT_EQ(Query(file, QStringLiteral("SELECT MAX(repeatpo) FROM RepeatSample WHERE ID=2")), QStringLiteral("20"));
    EXPECT_TRUE(form->Show_Hide_Repeat->isChecked());
    Commit(0, 2, 5, QStringLiteral("1"));
    EXPECT_FALSE(form->Show_Hide_Repeat->isChecked());
}

TEST_F(GridSelectionTest, FactorCommitRecomputesTheConcentrationAndWritesIt)
{
    vm.SamplerPos[5] = 1;
    vm.TrayPositions = 79;
    vm.StdUnit = 0;
    Name(1, QStringLiteral("S1"));
    vm.SampleCy[0] = 1;
    vm.SampleVolume[0] = 10;
    vm.SampleX[0] = 5;
    vm.AutoXSrate[0] = 2;
    // Both channels read 0.5, and the intensity cells are set so the commit has values to
    // recompute from.
    vm.SampleIF[0][0] = 0.5f;   // the line of slope 1 inverts it to 0.5
    vm.SampleIF[1][0] = 0.5f;
    Samples().setTextMatrix(1, 7, QStringLiteral("0.500"));
    Samples().setTextMatrix(1, 8, QStringLiteral("9.999999"));
    Samples().setTextMatrix(1, 10, QStringLiteral("0.000"));
    Samples().setTextMatrix(1, 11, QStringLiteral("9.999999"));
    // The factor commit yields coefficient 0.02 and puts 50.000000 in column 8, drawn in the
    // channel colour and saved as aConc.
    Commit(0, 1, 3, QStringLiteral("7"));
    EXPECT_FLOAT_EQ(vm.SampleCoef[0], 0.02f);
    EXPECT_EQ(Cell(0, 1, 3), QStringLiteral("1.0000/1.000"));
    EXPECT_EQ(Cell(0, 1, 8), QStringLiteral("50.000000"));
    EXPECT_EQ(Cell(0, 1, 11), QStringLiteral("0.000000"));
    EXPECT_EQ(Samples().ForeColorAt(1, 8), vm.ChannelColor[0]);
    EXPECT_NEAR(Query(file, QStringLiteral("SELECT aConc FROM SamplesMeasure WHERE ID=1")).toDouble(), 50.0, 1e-4);
    EXPECT_NEAR(Para("cofficient", 1).toDouble(), 0.02, 1e-6);

    // A new unit recomputes whatever the intensity cell holds; a coefficient of 0 gives 0.
    form->Combo5->setListIndex(1);   // mg/L
    // The unit combo is committed without a click, so the edit row and column are set by hand.
    form->EditRow[0] = 1;
    form->EditCol[0] = 4;
    form->CommitGridEdit(0);
    EXPECT_EQ(Cell(0, 1, 4), form->Combo5->itemText(1));
    // Moving from μg/L to mg/L divides by 1000: 50 becomes 0.050000.
    EXPECT_EQ(Cell(0, 1, 8), QStringLiteral("0.050000"));
    EXPECT_EQ(Cell(0, 1, 11), QStringLiteral("0.050000"));
    // With SampleCy zero the concentration is written as 0 instead of being divided.
    vm.SampleCy[0] = 0;
    Commit(0, 1, 3, QString());
    EXPECT_EQ(Cell(0, 1, 8), QStringLiteral("0.000000"));
}

TEST_F(GridSelectionTest, StandardConcentrationTicksThePoint)
{
    vm.ChannelCount = 4;
    // -1 turns every channel on.
    for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = -1;
    form->Check2[35]->setValue(0);
    vm.StdUsed[3][8] = 0;
    form->MSFlexGrid1[1]->setTextMatrix(9, 18, QString());
    // Row 9 is standard point 8 of channel 3 (column 17). The entry is shown with three decimals,
    // ticks the point and its Check2 box, and leaves the point unmeasured.
    Commit(1, 9, 17, QStringLiteral("7"));
    EXPECT_EQ(Cell(1, 9, 17), QStringLiteral("7.000"));
    EXPECT_EQ(form->Check2[35]->Value(), 1);
    EXPECT_EQ(vm.StdUsed[3][8], 1);
    EXPECT_FLOAT_EQ(vm.StdConc[3][8], 7.0f);
    EXPECT_EQ(vm.StdMeasured[8], 0);
    EXPECT_TRUE(form->Text7->isHidden());
}

TEST_F(GridSelectionTest, BlankPositionIsLimitedToTheSamplerAndNotWritten)
{
    vm.InstrCfg[2] = 7;
    vm.TrayPositions = 69;
    const QString before = Query(file, QStringLiteral("SELECT COUNT(*) FROM SamplePara"));
    struct Case { const char* entry; const char* shown; };
    // Entries above TrayPositions clamp to 69, except 254 and 255, which are kept as entered;
    // BlankPl[1] follows row 2.
    for (Case k : {Case{"260", "69"}, Case{"255", "255"}, Case{"254", "254"}, Case{"100", "69"}, Case{"12", "12"}}) {
        Commit(6, 2, 2, QString::fromLatin1(k.entry));
        EXPECT_EQ(Cell(6, 2, 2), QString::fromLatin1(k.shown)) << k.entry;
        EXPECT_EQ(vm.BlankPl[1], QString::fromLatin1(k.shown).toInt());
        EXPECT_TRUE(form->Text2->isHidden());
    }
    // Typing goes through the key filter and Enter commits.
    PromptScript script;
    form->MSFlexGrid1[6]->ClickCell(3, 2);
    form->Text2->clear();
    // The filter drops 'x' with a beep, and Enter (13) commits "42".
    for (int key : {int('4'), int('x'), int('2'), 13}) form->Text2->TypeKey(key);
    EXPECT_EQ(Cell(6, 3, 2), QStringLiteral("42"));
    EXPECT_EQ(script.Beeps(), 1);
    // Blank positions never add SamplePara records.
    EXPECT_EQ(Query(file, QStringLiteral("SELECT COUNT(*) FROM SamplePara")), before);
}
