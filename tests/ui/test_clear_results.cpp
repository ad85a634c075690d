// Clearing a result grid of the main window and the state behind it.
#include <gtest/gtest.h>

#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Each test builds the main form for one model and channel count through Open; the form is
// unloaded around every test so that Open's Get builds it again.
class ClearResultsTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        frmMain::Unload();
    }
    void TearDown() override
    {
        frmMain::Unload();
        ProgramFolderTest::TearDown();
    }
    // ResetModule runs before the model and channel count are set, so the form that Get builds
    // sees this model rather than one left from an earlier test.
    frmMain& Open(uint8_t id, uint8_t channels)
    {
        ResetModule();
        vm.InstrID = id;
        vm.ChannelCount = channels;
        return frmMain::Get();
    }
    // Standards of channels 0..3 in rows 1..5: every cell "x", ticks,
    // concentrations k + 1, results and curve labels.
    void FillStandards(frmMain& f)
    {
        // Writes "x" into every data column of rows 1 to 5, so the tests can tell which cells
        // ClearResults empties and which it keeps.
        FlexGrid& g = *f.MSFlexGrid1[1];
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(r, c, "x");
        for (int ch = 0; ch < 4; ++ch) {
            for (int k = 0; k < 5; ++k) {
                // Each channel has its own run of nine include boxes: channel ch, standard k is
                // box 9 * ch + k, for example channel B's third box is 9 + 2 = 11.
                f.Check2[9 * ch + k]->setValue(1);
                vm.StdUsed[ch][k] = 1;
                vm.StdConc[ch][k] = float(k + 1);
                vm.StdIF[ch][k] = 100.0f;
                vm.StdMeasured[k] = 1;
            }
            vm.CoefA[ch] = 2.0f;
            vm.CorrR[ch] = 0.999f;
            f.Label20[5 * ch]->setText("2.000");
            f.Label28[ch]->setText("0.9990");
        }
        // Values unlike the ones the clear writes, so the later checks for "8000.000" and "10"
        // show the reset.
        f.Label25[2]->setText("123.000");
        f.Label9[2]->setText("5");
    }
    PromptScript script;
};

TEST_F(ClearResultsTest, MeasuredStandardsKeepTheirConcentrations)
{
    frmMain& f = Open(8, 4);
    FillStandards(f);
    // Four measured rows: only rows 1 to 4 are cleared, and each standard keeps its concentration.
    vm.GridCount[1] = 4;
    f.ClearResults(1);

    FlexGrid& g = *f.MSFlexGrid1[1];
    for (int r = 1; r <= 4; ++r) {
        for (int c = 1; c < g.Cols(); ++c) {
            // Column 1 and each channel's concentration column survive; these are five columns
            // apart, 2 + 5 * ch, giving 2, 7, 12 and 17 for four channels.
            const bool kept = c == 1 || c == 2 || c == 7 || c == 12 || c == 17;
            EXPECT_EQ(g.TextMatrix(r, c), kept ? "x" : "") << r << "," << c;
        }
    }
    // Row 5 lies below the GridCount rows, so it keeps its "x".
    EXPECT_EQ(g.TextMatrix(5, 3), "x");  // rows below the measured ones stay
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_FLOAT_EQ(vm.StdConc[ch][3], 4.0f) << ch;
        EXPECT_EQ(vm.StdUsed[ch][0], 1) << ch;
        EXPECT_EQ(f.Check2[9 * ch]->Value(), 1) << ch;
        // Intensities, coefficients and fit quality are wiped while the concentrations and ticks
        // stay.
        EXPECT_FLOAT_EQ(vm.StdIF[ch][0], 0.0f);
        EXPECT_FLOAT_EQ(vm.CoefA[ch], 0.0f);
        EXPECT_FLOAT_EQ(vm.CorrR[ch], 0.0f);
        EXPECT_EQ(f.Label20[5 * ch]->text(), "");
        EXPECT_EQ(f.Label28[ch]->text(), "");
    }
    // All nine measured flags are zero, not just the five the fill set.
    for (int k = 0; k < 9; ++k) EXPECT_EQ(vm.StdMeasured[k], 0);
    EXPECT_EQ(f.Label25[2]->text(), "8000.000");
    EXPECT_EQ(f.Label9[2]->text(), "10");
    // With the count at 0 and the row at 1, the next measurement writes into row 1 again.
    EXPECT_EQ(vm.GridCount[1], 0);
    EXPECT_EQ(vm.GridRow[1], 1);
}

TEST_F(ClearResultsTest, UnmeasuredStandardsAreForgottenForTheConfiguredChannels)
{
    frmMain& f = Open(1, 2);
    FillStandards(f);
    // No measured rows: the clear forgets the standards themselves for channels within the channel
    // count.
    vm.GridCount[1] = 0;
    f.ClearResults(1);

    FlexGrid& g = *f.MSFlexGrid1[1];
    for (int r = 1; r < g.Rows(); ++r) {
        // Column 1 keeps the text in rows 1 to 5 where the fill wrote it; rows below were never
        // filled.
        EXPECT_EQ(g.TextMatrix(r, 1), r <= 5 ? "x" : "");
        for (int c = 2; c < g.Cols(); ++c) EXPECT_EQ(g.TextMatrix(r, c), "") << r << "," << c;
    }
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(f.Check2[9 * ch + 2]->Value(), 0) << ch;
        EXPECT_EQ(vm.StdUsed[ch][2], 0) << ch;
        EXPECT_FLOAT_EQ(vm.StdConc[ch][2], 0.0f) << ch;
    }
    // Channel C is beyond the channel count: left as it was.
    EXPECT_EQ(f.Check2[18]->Value(), 1);
    EXPECT_EQ(vm.StdUsed[2][0], 1);
}

TEST_F(ClearResultsTest, KeptStandardsStayOnceAndTheSwitchResets)
{
    frmMain& f = Open(8, 4);
    FillStandards(f);
    vm.GridCount[1] = 0;
    // KeepStandards keeps the ticks and concentrations even though nothing is measured.
    vm.KeepStandards = vbTrue;
    f.ClearResults(1);
    EXPECT_EQ(f.Check2[0]->Value(), 1);
    EXPECT_EQ(vm.StdUsed[0][0], 1);
    EXPECT_FLOAT_EQ(vm.StdConc[1][4], 5.0f);
    EXPECT_EQ(vm.StdMeasured[0], 0);
    // The switch is down again after one clear, so the following clear forgets the standards as
    // usual.
    EXPECT_EQ(vm.KeepStandards, 0);
}

TEST_F(ClearResultsTest, SampleGridLosesResultsAndMarkersButKeepsSelections)
{
    frmMain& f = Open(8, 4);
    FlexGrid& g = *f.MSFlexGrid1[0];
    g.setRows(21);
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(r, c, "v");
    // Row headers with a "*" or "*X" marker go back to the bare row number.
    g.setTextMatrix(12, 0, "*X 12");
    g.setTextMatrix(13, 0, "* 13");
    // Row 5 is turned grey across all columns; the clear puts every cell's fore colour back to
    // 0x80000012.
    for (int c = 0; c < g.Cols(); ++c) g.setForeColorAt(5, c, 0x808080);
    // A back colour in column 0 is not a result marker and stays.
    g.setBackColorAt(7, 0, 0xFFFF00);
    vm.SampleID[4] = "S5";
    vm.SampleShape[4] = 2;
    vm.SampleCoef[4] = 0.5f;
    vm.RepeatCount[4] = 3;
    // Intensities and concentrations of sample 5 stay; only its name, shape, coefficient and
    // repeat count are reset.
    vm.SampleIF[0][4] = 12.5f;
    vm.SampleConc[1][4] = 0.25f;
    vm.GridCount[0] = 20;
    // Clearing grid 0 also zeroes the count of grid 7.
    vm.GridCount[7] = 3;
    // Row 1 must exist before the result cell is written.
    if (f.MSFlexGrid3->Rows() < 2) f.MSFlexGrid3->setRows(2);
    f.MSFlexGrid3->setTextMatrix(1, 2, "1.000");
    f.MSFlexGrid3->setTextMatrix(1, 0, "1");

    f.ClearResults(0);

    EXPECT_EQ(g.TextMatrix(12, 0), "12");
    EXPECT_EQ(g.TextMatrix(13, 0), "13");
    for (int c = 0; c < g.Cols(); ++c) EXPECT_EQ(g.ForeColorAt(5, c), int32_t(0x80000012u)) << c;
    for (int c = 1; c < g.Cols(); ++c) EXPECT_EQ(g.TextMatrix(5, c), "") << c;
    EXPECT_EQ(g.BackColorAt(7, 0), 0xFFFF00);
    EXPECT_EQ(vm.SampleID[4], "");
    EXPECT_EQ(vm.SampleShape[4], 0);
    EXPECT_FLOAT_EQ(vm.SampleCoef[4], 1.0f);
    EXPECT_EQ(vm.RepeatCount[4], 1);
    EXPECT_FLOAT_EQ(vm.SampleIF[0][4], 12.5f);
    EXPECT_FLOAT_EQ(vm.SampleConc[1][4], 0.25f);
    EXPECT_EQ(f.MSFlexGrid3->TextMatrix(1, 2), "");
    EXPECT_EQ(f.MSFlexGrid3->TextMatrix(1, 0), "1");
    EXPECT_EQ(vm.GridCount[0], 0);
    EXPECT_EQ(vm.GridCount[7], 0);
    EXPECT_EQ(vm.GridRow[0], 1);
    EXPECT_FALSE(g.isHidden());
}

TEST_F(ClearResultsTest, SampleBlanksAndSeriesLabels)
{
    frmMain& f = Open(1, 2);
    // Eleven blanks (0 to 10) are filled, but clearing grid 6 resets ten of them, 0 to 9, so blank
    // 10 keeps its name.
    for (int b = 0; b <= 10; ++b) {
        vm.BlankID[b] = "B";
        vm.BlankIF[0][b] = 3.0f;
    }
    f.MSFlexGrid1[6]->setTextMatrix(1, 1, "样品空白1");
    f.MSFlexGrid1[6]->setTextMatrix(1, 3, "3.000");
    f.ClearResults(6);
    for (int b = 0; b < 10; ++b) {
        EXPECT_EQ(vm.BlankID[b], "") << b;
        EXPECT_FLOAT_EQ(vm.BlankIF[0][b], 0.0f) << b;
    }
    EXPECT_EQ(vm.BlankID[10], "B");
    EXPECT_EQ(f.MSFlexGrid1[6]->TextMatrix(1, 1), "");
    EXPECT_EQ(f.MSFlexGrid1[6]->TextMatrix(1, 3), "");

    // Precision and detection-limit grids keep their row names in column 1.
    f.Label18[0]->setText("9.000");
    f.Label19[1]->setText("0.010");
    // Grids 2 and 3 keep their row names in column 1 and lose the values in column 2.
    for (uint8_t k : {uint8_t(2), uint8_t(3)}) {
        FlexGrid& g = *f.MSFlexGrid1[k];
        const QString name = g.TextMatrix(1, 1);
        g.setTextMatrix(1, 2, "9.000");
        f.ClearResults(k);
        EXPECT_EQ(g.TextMatrix(1, 1), name);
        EXPECT_EQ(g.TextMatrix(1, 2), "");
    }
    // After both clears the two labels set above are empty.
    EXPECT_EQ(f.Label18[0]->text(), "");
    EXPECT_EQ(f.Label19[1]->text(), "");
}

} // namespace
