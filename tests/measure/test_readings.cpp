// A channel's reading into the result grid of its kind: blanks, sample
// concentrations with their factors, the overwrite questions with the
// restore state, the detection-limit smoothing and the check standard.
#include "ReadingFixture.h"

#include <QRegularExpression>

namespace {
const QString kAsk = QStringLiteral("提示");
}

// With Line(0, 3250) and Line(1, 100) the expected concentrations are the blank-corrected
// intensity over 3250 and over 100: A gives (420 − 20) / 3250 = 0.123077 and B gives (308 − 8) /
// 100 = 3. In grid 0 channel A's blank, intensity and concentration sit in columns 6 to 8 and
// channel B's in 9 to 11.
TEST_F(ReadingTest, RemeasuredSampleAsksPerChannelAndKeepsTheRestoreState)
{
    vm.SampleID[0] = QStringLiteral("S1");
    Line(0, 3250.0f);
    Line(1, 100.0f);
    vm.SampleBlankIF[0] = 20;
    vm.SampleBlankIF[1] = 8;
    Show(0, 1, 0, 420.0f);
    Show(0, 1, 1, 308.0f);   // first measurement: no question
    EXPECT_EQ(Cell(0, 1, 6), "20.000");
    EXPECT_EQ(Cell(0, 1, 7), "400.000");
    EXPECT_EQ(Cell(0, 1, 8), "0.123077");
    EXPECT_EQ(Cell(0, 1, 10), "300.000");
    EXPECT_EQ(Cell(0, 1, 11), "3.000000");
    EXPECT_EQ(form->RemeasuredRowSaved, 0);

    vm.SampleBlankIF[0] = 10;
    vm.SampleBlankIF[1] = 5;
    // The lower blanks give A 822.5 − 10 = 812.5, which is 0.25, and B 455 − 5 = 450, which is
    // 4.5. Each channel asks on its own, with its own intensity and concentration in the text.
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("A道强度=812.5   A道浓度=0.250000    是否覆盖原来数据?"), kAsk, vbOKCancel, vbCancel);
    script.ExpectMsgBox(QStringLiteral("B道强度=450   B道浓度=4.500000    是否覆盖原来数据?"), kAsk, vbOKCancel, vbOK);
    Show(0, 1, 0, 822.5f);
    // After A is refused the auto-dilution flag is still 0. It only becomes -1 once B is accepted.
    EXPECT_EQ(vm.AutoDiluteRunning, 0);
    Show(0, 1, 1, 455.0f);
    script.Verify();

    // A refused: old intensity and concentration under the new blank.
    EXPECT_EQ(Cell(0, 1, 6), "10.000");
    EXPECT_EQ(Cell(0, 1, 7), "400.000");
    EXPECT_EQ(Cell(0, 1, 8), "0.123077");
    EXPECT_FLOAT_EQ(vm.SampleBlank[0][0], 10.0f);
    EXPECT_FLOAT_EQ(vm.SampleIF[0][0], 400.0f);
    // B accepted and its previous values kept for the restore command.
    EXPECT_EQ(Cell(0, 1, 9), "5.000");
    EXPECT_EQ(Cell(0, 1, 10), "450.000");
    EXPECT_EQ(Cell(0, 1, 11), "4.500000");
    EXPECT_FLOAT_EQ(vm.SampleConc[1][0], 4.5f);
    EXPECT_EQ(form->MSFlexGrid1[0]->ForeColorAt(1, 11), 0xC1);
    EXPECT_EQ(vm.AutoDiluteRunning, -1);
    EXPECT_EQ(form->RemeasuredRowSaved, -1);
    EXPECT_EQ(form->RemeasuredRow, 1);
    // RestoreText is indexed [row][column]. B's blank column holds the current blank 5, while its
    // intensity and concentration hold the earlier 300 and 3. A's columns stay empty because A was
    // refused.
    EXPECT_EQ(form->RestoreText[1][9], "5.000");
    EXPECT_EQ(form->RestoreText[1][10], "300.000");
    EXPECT_EQ(form->RestoreText[1][11], "3.000000");
    EXPECT_EQ(form->RestoreText[1][7], "");
}

TEST_F(ReadingTest, SilentAutoDilutionOverwritesWithoutQuestionOrRestoreState)
{
    vm.SampleID[0] = QStringLiteral("S1");
    Show(0, 1, 0, 100.0f);
    // QcAction[1] at 2 together with AutoDiluteRunning at -1 makes the second reading overwrite
    // without asking.
    vm.QcAction[1] = 2;
    vm.AutoDiluteRunning = -1;
    form->RestoreText[1][7] = QStringLiteral("kept");
    Show(0, 1, 0, 250.0f);   // no script: any question fails the test
    EXPECT_EQ(Cell(0, 1, 7), "250.000");
    // Without a Line call the concentration equals the intensity here, so 250 shows as 250.000000.
    EXPECT_EQ(Cell(0, 1, 8), "250.000000");
    EXPECT_EQ(form->RestoreText[1][7], "kept");
    EXPECT_EQ(form->RemeasuredRowSaved, 0);
}

TEST_F(ReadingTest, StandardOverwriteQuestionAndCancel)
{
    // The standard grid holds channel A's intensity in column 3, and its question names only the
    // intensity. StdMeasured counts the standard as done after the first reading.
    vm.StdRepeatCount = 1;
    Show(1, 1, 0, 500.0f);
    EXPECT_EQ(Cell(1, 1, 3), "500.000");
    EXPECT_EQ(vm.StdMeasured[0], 1);
    {
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("A道强度=700    是否覆盖原来数据?"), kAsk, vbOKCancel, vbCancel);
        Show(1, 1, 0, 700.0f);
    }
    EXPECT_EQ(Cell(1, 1, 3), "500.000");
    EXPECT_FLOAT_EQ(vm.StdIF[0][0], 500.0f);
    {
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("A道强度=700    是否覆盖原来数据?"), kAsk, vbOKCancel, vbOK);
        Show(1, 1, 0, 700.0f);
    }
    EXPECT_EQ(Cell(1, 1, 3), "700.000");
    EXPECT_FLOAT_EQ(vm.StdIF[0][0], 700.0f);
}

TEST_F(ReadingTest, ControlSampleSubtractsTheStandardBlank)
{
    vm.SampleID[0] = QStringLiteral("管理样");
    vm.StdBlankIF[0] = 50;
    vm.SampleBlankIF[0] = 10;
    // 250 − 50 = 200: the intensity is corrected with the standard blank, while the blank column
    // still shows the sample blank 10.
    Show(0, 1, 0, 250.0f);
    EXPECT_EQ(Cell(0, 1, 6), "10.000");
    EXPECT_EQ(Cell(0, 1, 7), "200.000");
    EXPECT_FLOAT_EQ(vm.ReadingIF[0], 200.0f);
}

TEST_F(ReadingTest, BelowBlankIsZeroInSampleAndStandardGridsAndNegativeElsewhere)
{
    struct Case {
        uint8_t grid;
        int col;
        const char* shown;
        float stored;
    };
    // Every grid reads 6.5 against blanks of 10, so the corrected value is −3.5. Grids 0 and 1
    // clamp it to 0, grids 2 to 4 keep it, and grids 5 and 6 show and store the reading 6.5 with
    // no blank taken off.
    const Case cases[] = {
        {0, 7, "0.000", 0.0f},   {1, 3, "0.000", 0.0f},   {2, 2, "-3.500", -3.5f},
        {3, 2, "-3.500", -3.5f}, {4, 3, "-3.500", -3.5f}, {5, 2, "6.500", 6.5f},
        {6, 3, "6.500", 6.5f},
    };
    vm.SampleID[0] = QStringLiteral("S1");
    vm.SampleBlankIF[0] = 10;
    vm.StdBlankIF[0] = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.grid));
        Show(c.grid, 1, 0, 6.5f);
        EXPECT_EQ(Cell(c.grid, 1, c.col), c.shown);
        EXPECT_FLOAT_EQ(vm.ReadingIF[0], c.stored);
    }
    // The clamped sample intensity gives concentration 0. The three grids that keep the negative
    // value leave −3.5 in RsdIF, DlIF and TestIF.
    EXPECT_EQ(Cell(0, 1, 8), "0.000000");
    EXPECT_FLOAT_EQ(vm.RsdIF[0][0], -3.5f);
    EXPECT_FLOAT_EQ(vm.DlIF[0][0], -3.5f);
    EXPECT_FLOAT_EQ(vm.TestIF[0][0], -3.5f);
}

TEST_F(ReadingTest, SampleConcentrationAppliesCoefficientRateAndUnit)
{
    vm.SampleID[0] = QStringLiteral("S1");
    vm.SampleID[1] = QStringLiteral("S2");
    vm.StdUnit = 0;   // μg/L
    vm.SampleUnit[0] = 1;   // mg/L
    vm.SampleCoef[0] = 2;
    vm.AutoXSrate[0] = 5;
    Show(0, 1, 0, 400.0f);
    // 400 / 2 x 5 x 0.001
    EXPECT_EQ(Cell(0, 1, 8), "1.000000");
    EXPECT_FLOAT_EQ(vm.SampleConc[0][0], 1.0f);

    vm.SampleCoef[1] = 0;   // no division: concentration 0
    Show(0, 2, 0, 400.0f);
    EXPECT_EQ(Cell(0, 2, 7), "400.000");
    EXPECT_EQ(Cell(0, 2, 8), "0.000000");
    // Results are indexed [channel][row − 1], so row 2 lands in SampleConc[0][1].
    EXPECT_FLOAT_EQ(vm.SampleConc[0][1], 0.0f);
}

TEST_F(ReadingTest, DetectionLimitBlanksAreSmoothedAndRowTwelveIsTheFirstStandard)
{
    vm.StdBlankIF[0] = 2;
    const float raw[3] = {20, 29, 35};   // corrected 18, 27, 33
    const char* const shown[3] = {"18.000", "21.000", "24.000"};
    // Rows 1 to 3 are blanks. From row 2 on the shown value differs from the corrected reading,
    // DlIF keeps the shown 24 for row 3, and DlConc stays 0 for each of them.
    for (int r = 1; r <= 3; ++r) {
        Show(3, int16_t(r), 0, raw[r - 1]);
        EXPECT_EQ(Cell(3, r, 2), shown[r - 1]) << "row " << r;
        EXPECT_FLOAT_EQ(vm.DlConc[0][r - 1], 0.0f);
    }
    EXPECT_FLOAT_EQ(vm.DlIF[0][2], 24.0f);

    vm.StdConc[0][0] = 0.5f;
    form->MSFlexGrid1[3]->setRows(22);   // the run's rows for its standards
    // With 22 rows, row 12 takes the standard path. 102 − 2 = 100 goes unchanged into the cell and
    // StdIF, and DlConc at index 11 takes the standard's 0.5.
    Show(3, 12, 0, 102.0f);
    EXPECT_EQ(Cell(3, 12, 2), "100.000");
    EXPECT_FLOAT_EQ(vm.StdIF[0][0], 100.0f);
    EXPECT_FLOAT_EQ(vm.DlConc[0][11], 0.5f);
}

TEST_F(ReadingTest, CheckStandardOnlySetsItsLabelAndReference)
{
    vm.StdCheckOn = 1;
    vm.StdBlankIF[0] = 9.5f;
    form->MSFlexGrid1[1]->setTextMatrix(2, 3, QStringLiteral("123.000"));
    vm.StdIF[0][1] = 123;
    // With StdCheckOn set, 650 − 9.5 = 640.5 goes only to the row-2 label, ReStdRefIF and the
    // channel flag. The grid cell and StdIF keep 123.
    Show(1, 2, 0, 650.0f);
    EXPECT_EQ(form->Label41[0]->text(), QStringLiteral("STD2：640.500"));
    EXPECT_EQ(Cell(1, 2, 3), "123.000");
    EXPECT_FLOAT_EQ(vm.StdIF[0][1], 123.0f);
    EXPECT_FLOAT_EQ(vm.ReStdRefIF[0], 640.5f);
    EXPECT_EQ(vm.ReStdChannelOn[0], 1);
}

TEST_F(ReadingTest, UninvokedHelpers)
{
    vm.SampleIF[0][3] = 400;
    vm.SampleVolume[3] = 25;
    vm.SampleX[3] = 2;
    vm.SampleCy[3] = 0.5f;
    // Intensity 400 with volume 25, X 2 and Cy 0.5 gives 40000. With Cy 0 the bare 400 comes back.
    EXPECT_FLOAT_EQ(form->SampleConcWithFactors(3, 0), 40000.0f);
    vm.SampleCy[3] = 0;
    EXPECT_FLOAT_EQ(form->SampleConcWithFactors(3, 0), 400.0f);

    for (int k = 0; k < 10; ++k) vm.RsdIF[0][k] = 10;
    vm.RsdIF[0][10] = 21;   // mean 11, SD sqrt(110 / 11)
    // 28.7479 is the RSD in percent, sqrt(10) / 11 × 100, with the squared deviations divided by
    // the count 11 rather than 10.
    EXPECT_NEAR(form->ResultStatistics(0, 0, 11), 28.7479f, 1e-3);

    // A pending row number waits for a grid index in 0..2.
    vm.PendingGridIndex = -1;
    // With PendingGridIndex at -1 nothing is written.
    form->ApplyPendingRowNumber();
    vm.PendingGridIndex = 1;
    vm.PendingGridRow[1] = 10003;
    form->ApplyPendingRowNumber();
    // 10003 lands as the text 3 in column 0 of row 3 of grid 1, and the pending value is reset to
    // 0.
    EXPECT_EQ(Cell(1, 3, 0), "3");
    EXPECT_EQ(vm.PendingGridRow[1], 0);

    // Hours, minutes and seconds carry no leading zero, and minutes and seconds stay below 60.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[1-9]?\\d:[1-5]?\\d:[1-5]?\\d$")).match(form->TimeText()).hasMatch());
}
