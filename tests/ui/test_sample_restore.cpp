// Recalculation of the sample results and the restore button: what is shown,
// kept and written back into a real sample file.
#include <QDir>

#include "SampleListFixture.h"

namespace {

// These colours are compared against grid cells: kGrey is a held row's text, kButtonText is a
// row's normal text, and kCyan is the number cell of a marked row.
constexpr int32_t kGrey = 0x808080;
constexpr int32_t kButtonText = int32_t(0x80000012u);
constexpr int32_t kCyan = 0xFFFF00;
constexpr int kAsk = 1 + 48;   // OK and Cancel, exclamation

} // namespace

// Four rows show 1.000000 on both channels, in columns 8 and 11 (8 + 3 x channel), so every
// recalculated cell can be told apart from an untouched one.
class RecalculationTest : public SampleListTest {
protected:
    void SetUp() override
    {
        SampleListTest::SetUp();
        if (IsSkipped()) return;
        FlexGrid& g = Samples();
        g.setRows(5);
        for (int r = 1; r <= 4; ++r) {
            g.setTextMatrix(r, 0, QString::number(r));
            g.setBackColorAt(r, 0, vbWindowBackground);
            for (int ch = 0; ch < 2; ++ch) {
                g.setTextMatrix(r, 8 + 3 * ch, QStringLiteral("1.000000"));
                vm.SampleConc[ch][r - 1] = 1.0f;
            }
        }
        // Row 1: a result of e; row 2: a coefficient of 0; row 3: no name;
        // row 4: no reading yet.
        const char* names[4] = {"S1", "S2", "", "S4"};
        // Channel B gets twice channel A's intensity, so row 1 comes out as e on A and 2e on B,
        // which is 5.436563.
        const float intensity[4] = {2.7182818f, 5.0f, 7.0f, 0.0f};
        for (int r = 1; r <= 4; ++r) {
            vm.SampleID[r - 1] = QString::fromLatin1(names[r - 1]);
            g.setTextMatrix(r, 1, vm.SampleID[r - 1]);
            vm.SampleIF[0][r - 1] = intensity[r - 1];
            vm.SampleIF[1][r - 1] = 2 * intensity[r - 1];
        }
        // Row 2's coefficient of 0 must give a concentration of 0.
        vm.SampleCoef[1] = 0;
        g.setTextMatrix(3, 8, QStringLiteral("old"));
        vm.GridCount[0] = 4;
        vm.StdUnit = 0;
        // The scope starts at 0 so that the first popup choice sets it.
        form->RecalcAllRows = 0;
    }
    // Returns the shown concentration of rows 1 to 4 for channel `ch`: column 8 for A and column
    // 11 for B.
    QStringList Concentrations(int ch)
    {
        QStringList out;
        for (int r = 1; r <= 4; ++r) out << Samples().TextMatrix(r, 8 + 3 * ch);
        return out;
    }
};

TEST_F(RecalculationTest, CancelPutsTheOldValuesBackAndOkStoresTheShownOnes)
{
    PromptScript script;
    script.ExpectPopup(QStringLiteral("buttonRc"), QStringLiteral("对所有样品重新计算"));
    script.ExpectMsgBox(QStringLiteral("是否覆盖重新计算前的数据结果？"), QStringLiteral("Vyrwork"), kAsk, vbCancel);
    form->btRC_Click();
    // The all-rows choice is kept as -1 even though the cancelled question recalculated nothing.
    EXPECT_EQ(form->RecalcAllRows, -1);
    EXPECT_EQ(Concentrations(0), (QStringList{"1.000000", "1.000000", "old", "1.000000"}));
    EXPECT_FLOAT_EQ(vm.SampleConc[0][0], 1.0f);
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM SamplesMeasure")), QStringLiteral("0"));

    // Dismissing the menu keeps the scope of every row.
    script.ExpectPopup(QStringLiteral("buttonRc"), QString());
    script.ExpectMsgBox(QStringLiteral("是否覆盖重新计算前的数据结果？"), QStringLiteral("Vyrwork"), kAsk, vbOK);
    form->btRC_Click();
    script.Verify();
    // Row 1 shows 2.7182818 rounded to six places. Row 2's coefficient of 0 and row 4's missing
    // reading both give 0, and row 3, which has no name, is skipped on both channels.
    EXPECT_EQ(Concentrations(0), (QStringList{"2.718282", "0.000000", "old", "0.000000"}));
    EXPECT_EQ(Concentrations(1), (QStringList{"5.436563", "0.000000", "1.000000", "0.000000"}));
    // The stored value is the one shown, six decimals.
    EXPECT_EQ(vm.SampleConc[0][0], 2.718282f);
    EXPECT_FLOAT_EQ(vm.SampleConc[0][2], 1.0f);
    // Only named rows are stored. aIF keeps the full intensity, while aConc keeps the rounded
    // concentration.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID FROM SamplesMeasure ORDER BY ID")),
              QStringLiteral("1|S1;2|S2;4|S4"));
    EXPECT_NEAR(Rows(QStringLiteral("SELECT aConc FROM SamplesMeasure WHERE ID=1")).toDouble(), 2.718282, 1e-6);
    EXPECT_NEAR(Rows(QStringLiteral("SELECT aIF FROM SamplesMeasure WHERE ID=1")).toDouble(), 2.7182818, 1e-6);
    EXPECT_FALSE(Samples().isHidden());
}

TEST_F(RecalculationTest, SelectedScopeTakesTheRangeAndTheMarkedRowsOnly)
{
    // Row 2 is the selected range and row 4 is marked; row 4 gets a reading of 3 so that its
    // change is visible.
    form->SelStartRow = 2;
    form->SelEndRow = 2;
    form->MarkSampleRow(4, true);
    vm.SampleIF[0][3] = 3.0f;
    PromptScript script;
    script.ExpectPopup(QStringLiteral("buttonRc"), QStringLiteral("对选定样品重新计算"));
    script.ExpectMsgBox(QStringLiteral("是否覆盖重新计算前的数据结果？"), QStringLiteral("Vyrwork"), kAsk, vbOK);
    form->btRC_Click();
    script.Verify();
    // Row 1, which is in neither the range nor the marks, keeps 1.000000.
    EXPECT_EQ(Concentrations(0), (QStringList{"1.000000", "0.000000", "old", "3.000000"}));
    // The range row gets the mark as well.
    EXPECT_EQ(Samples().BackColorAt(2, 0), kCyan);
    EXPECT_NE(Samples().BackColorAt(1, 0), kCyan);
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM SamplesMeasure")), QStringLiteral("2,4"));
}

TEST_F(RecalculationTest, AFailedWriteIsToldOnce)
{
    // The trigger refuses only the insert for ID 2, so row 1 is stored before the failure.
    ASSERT_TRUE(Execute(file, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON SamplesMeasure "
                                             "WHEN NEW.ID = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END")));
    PromptScript script;
    script.ExpectPopup(QStringLiteral("buttonRc"), QStringLiteral("对所有样品重新计算"));
    script.ExpectMsgBox(QStringLiteral("是否覆盖重新计算前的数据结果？"), QStringLiteral("Vyrwork"), kAsk, vbOK);
    // The whole run gives a single warning that names the file.
    script.ExpectMsgBox(QStringLiteral("重新计算的结果没有全部保存到样品文件：\n") + QDir::toNativeSeparators(file),
                        QStringLiteral("操作提示"), 48, vbOK);
    form->btRC_Click();
    script.Verify();
    // Row 4 is not stored either, because writing stops at the first refused row.
    EXPECT_EQ(Rows(QStringLiteral("SELECT GROUP_CONCAT(ID) FROM SamplesMeasure")), QStringLiteral("1"));
    EXPECT_FALSE(Samples().isHidden());
}

using RestoreTest = SampleListTest;

TEST_F(RestoreTest, OverwriteAcceptedForOneChannelComesBackOnce)
{
    vm.SampleID[0] = QStringLiteral("S1");
    Samples().setTextMatrix(1, 1, QStringLiteral("S1"));
    vm.SampleBlankIF[0] = vm.SampleBlankIF[1] = 0;
    // Both readings are taken against a zero blank, so A shows 100 and B shows 200; these are the
    // values a restore can bring back.
    Show(0, 1, 0, 100.0f);
    Show(0, 1, 1, 200.0f);
    ASSERT_EQ(Cell(0, 1, 7), QStringLiteral("100.000"));

    PromptScript script;
    // With the blanks now 5, each new reading asks before it replaces the old one. A is accepted
    // and shows 300 - 5 = 295; B is refused and keeps 200.
    vm.SampleBlankIF[0] = vm.SampleBlankIF[1] = 5;
    script.ExpectMsgBoxStartingWith(QStringLiteral("A道强度="), QStringLiteral("提示"), 1, vbOK);
    Show(0, 1, 0, 300.0f);
    script.ExpectMsgBoxStartingWith(QStringLiteral("B道强度="), QStringLiteral("提示"), 1, vbCancel);
    Show(0, 1, 1, 400.0f);
    script.Verify();
    ASSERT_EQ(Cell(0, 1, 7), QStringLiteral("295.000"));

    // Restore brings back A's earlier intensity and its concentration of 100, keeps the new blank,
    // and writes the restored row to the file.
    form->btReturn_Click();
    EXPECT_EQ(Cell(0, 1, 7), QStringLiteral("100.000"));
    EXPECT_EQ(Cell(0, 1, 8), QStringLiteral("100.000000"));
    EXPECT_FLOAT_EQ(vm.SampleIF[0][0], 100.0f);
    EXPECT_FLOAT_EQ(vm.SampleConc[0][0], 100.0f);
    EXPECT_EQ(Cell(0, 1, 6), QStringLiteral("5.000"));      // the new blank stays
    EXPECT_EQ(Cell(0, 1, 10), QStringLiteral("200.000"));   // B was never replaced
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, aIF, aConc, bIF FROM SamplesMeasure")), QStringLiteral("1|100.0|100.0|200.0"));

    // A second press changes nothing.
    vm.SampleIF[0][0] = 100.0f;
    form->btReturn_Click();
    EXPECT_EQ(Cell(0, 1, 7), QStringLiteral("100.000"));
    EXPECT_EQ(Cell(0, 1, 10), QStringLiteral("200.000"));
    EXPECT_FALSE(Samples().isHidden());
}

TEST_F(RestoreTest, DeletedRowsComeBackWithColoursUnitsAndFactorsAfterTheTableWasCleared)
{
    // Row 2 gets its own factors so a restore must bring them back after ClearResults resets the
    // coefficient to 1.
    vm.SampleCy[1] = 1;
    vm.SampleVolume[1] = 10;
    vm.SampleX[1] = 5;
    vm.SampleCoef[1] = 0.02f;
    WriteSamples(3);
    // Row 2 gets an unknown unit text and row 3 gets "%"; after the restore they read as units 0
    // and 8, whatever SampleUnit held before.
    Samples().setTextMatrix(2, 4, QStringLiteral("furlong"));
    vm.SampleUnit[1] = 3;
    Samples().setTextMatrix(3, 4, QStringLiteral("%"));
    form->MarkSampleRow(2, true);
    form->MarkSampleRow(3, true);
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDelete_Click();
    script.Verify();
    // A plain delete keeps the row in the file, marked with Shape 2.
    ASSERT_EQ(Rows(QStringLiteral("SELECT Shape FROM SamplePara WHERE ID=2")), QStringLiteral("2"));

    form->ClearResults(0);
    ASSERT_FLOAT_EQ(vm.SampleCoef[1], 1.0f);
    form->btReturn_Click();
    EXPECT_EQ(Names(), (QStringList{"", "S2", "S3"}));
    // Restored rows get normal text in columns 0 to 5 and the channel colours on A and B only.
    for (int c = 0; c <= 5; ++c) EXPECT_EQ(Samples().ForeColorAt(2, c), kButtonText) << c;
    EXPECT_EQ(Samples().ForeColorAt(2, 7), vm.ChannelColor[0]);
    EXPECT_EQ(Samples().ForeColorAt(2, 10), vm.ChannelColor[1]);
    EXPECT_NE(Samples().ForeColorAt(2, 13), vm.ChannelColor[2]);   // channel C is not in use
    // Row 2's intensity of 20 and coefficient of 0.02 come back, even though ClearResults had set
    // the coefficient to 1.
    EXPECT_EQ(Cell(0, 2, 7), QStringLiteral("20.000"));
    EXPECT_EQ(vm.SampleShape[1], 0);
    EXPECT_FLOAT_EQ(vm.SampleCoef[1], 0.02f);
    EXPECT_FLOAT_EQ(vm.SampleVolume[1], 10.0f);
    EXPECT_FLOAT_EQ(vm.SampleIF[0][1], 20.0f);
    EXPECT_EQ(vm.SampleUnit[1], 0);
    EXPECT_EQ(vm.SampleUnit[2], 8);
    EXPECT_EQ(vm.SamplePo[2], 3);
    // Shape returns to 0 on both rows, and the coefficient is stored as the float 0.02 widened to
    // double.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, Shape, cofficient, unit FROM SamplePara WHERE ID IN (2, 3) ORDER BY ID")),
              QStringLiteral("2|0|0.0199999995529652|0;3|0|1.0|8"));
    // Row 2's backup slot is emptied once it has been used.
    EXPECT_EQ(form->TempDeleteBackup[2][1], QString());
    EXPECT_FALSE(Samples().isHidden());
}

TEST_F(RestoreTest, HeldRowsFollowTheirSampleAndNeverLandOnAnother)
{
    WriteSamples(6);
    PromptScript script;
    // S5 is held by a plain delete, and S2 is then deleted for good, which moves S5 up from row 5
    // to row 4, where it shows grey.
    form->MarkSampleRow(5, true);
    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDelete_Click();
    form->UnmarkAllSampleRows();
    form->MarkSampleRow(2, true);
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDeleteC_Click();
    script.Verify();
    ASSERT_EQ(Names(), (QStringList{"S1", "S3", "S4", "S5", "S6"}));
    EXPECT_EQ(Samples().ForeColorAt(4, 1), kGrey);

    form->btReturn_Click();
    // S5 comes back where it now stands; S6 at the old number is left alone.
    EXPECT_EQ(Samples().ForeColorAt(4, 1), kButtonText);
    // S6 stays at row 5 with its own reading of 60, not S5's.
    EXPECT_EQ(Numbers(), (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(Names(), (QStringList{"S1", "S3", "S4", "S5", "S6"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, Shape FROM SamplePara ORDER BY ID")),
              QStringLiteral("1|S1|0;2|S3|0;3|S4|0;4|S5|0;5|S6|0"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, aIF FROM SamplesMeasure WHERE ID>=4 ORDER BY ID")),
              QStringLiteral("4|S5|50.0;5|S6|60.0"));

    // An insertion above a held row moves it along as well.
    form->UnmarkAllSampleRows();
    form->MarkSampleRow(2, true);
    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDelete_Click();
    form->UnmarkAllSampleRows();
    form->EditRow[0] = 1;
    form->menuInsert_Click();
    ASSERT_EQ(Names(), (QStringList{"", "S1", "S3", "S4", "S5", "S6"}));
    form->btReturn_Click();
    EXPECT_EQ(Samples().ForeColorAt(3, 1), kButtonText);
    EXPECT_EQ(Names(), (QStringList{"", "S1", "S3", "S4", "S5", "S6"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, Shape FROM SamplePara ORDER BY ID")),
              QStringLiteral("2|S1|0;3|S3|0;4|S4|0;5|S5|0;6|S6|0"));

    // A row held from one file is not put into another.
    form->UnmarkAllSampleRows();
    form->MarkSampleRow(2, true);
    script.ExpectMsgBox(QStringLiteral("您确定删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDelete_Click();
    const QString other = folder->File(QStringLiteral("Sample/other.sam"));
    ASSERT_TRUE(CopyFileOver(file, other));
    vm.SampleFilePath = other;
    form->btReturn_Click();
    EXPECT_EQ(Samples().ForeColorAt(2, 1), kGrey);
    // The copy's row stays held with Shape 2, and the grid row stays grey.
    EXPECT_EQ(QueryRows(other, QStringLiteral("SELECT Shape FROM SamplePara WHERE ID=2")), QStringLiteral("2"));
}

TEST_F(RestoreTest, AnOverwrittenRowMovesWithItsSampleAndIsDroppedWithIt)
{
    WriteSamples(3);
    vm.SampleBlankIF[0] = 0;
    PromptScript script;
    script.ExpectMsgBoxStartingWith(QStringLiteral("A道强度="), QStringLiteral("提示"), 1, vbOK);
    // Re-measuring row 3 with 99 replaces S3's earlier 30 and records row 3 as the replaced row.
    Show(0, 3, 0, 99.0f);
    SaveSamplesMeasure(file, 2);   // as the run stores the row
    ASSERT_EQ(form->RemeasuredRow, 3);
    form->MarkSampleRow(1, true);
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDeleteC_Click();
    // Deleting row 1 for good moves the replaced row number down, with its sample, to 2.
    EXPECT_EQ(form->RemeasuredRow, 2);
    ASSERT_EQ(Cell(0, 2, 7), QStringLiteral("99.000"));
    form->btReturn_Click();
    EXPECT_EQ(Cell(0, 2, 7), QStringLiteral("30.000"));   // S3's earlier intensity, on S3
    EXPECT_EQ(Cell(0, 1, 7), QStringLiteral("20.000"));
    // S1 is gone, and S2 and S3 are stored under IDs 1 and 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, aIF FROM SamplesMeasure ORDER BY ID")),
              QStringLiteral("1|S2|20.0;2|S3|30.0"));

    // Once its row is deleted for good there is nothing to put back.
    script.ExpectMsgBoxStartingWith(QStringLiteral("A道强度="), QStringLiteral("提示"), 1, vbOK);
    Show(0, 2, 0, 77.0f);
    SaveSamplesMeasure(file, 1);
    form->UnmarkAllSampleRows();
    form->MarkSampleRow(2, true);
    script.ExpectMsgBox(QStringLiteral("您确定彻底删除选中的样品吗？"), QStringLiteral("提示"), kAsk, vbOK);
    form->menuDeleteC_Click();
    script.Verify();
    // Deleting the replaced row itself for good clears the saved reading, so the restore that
    // follows changes nothing.
    EXPECT_EQ(form->RedoSaved, 0);
    form->btReturn_Click();
    EXPECT_EQ(Cell(0, 1, 7), QStringLiteral("20.000"));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ID, SampleID, aIF FROM SamplesMeasure ORDER BY ID")), QStringLiteral("1|S2|20.0"));
}
