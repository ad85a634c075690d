// Replicate readings in the pane under the sample grid and in the standards
// replicate window, the running RSD, the two show/hide commands and the
// window's geometry and lifecycle.
#include "ReadingFixture.h"

#include "platform/Files.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"

#include <QCloseEvent>

namespace {
const QString kAsk = QStringLiteral("提示");
}

// The helpers store the reading in ReadingIF and the replicate number in GridCount[7] for samples
// or GridCount[8] for standards before calling the form. Window gives the grid of the one
// standards replicate window.
class ReplicateTest : public ReadingTest {
protected:
    // Replicate n of sample row r as the sample run hands it on.
    void SampleRep(int16_t r, int16_t n, int ch, float reading)
    {
        vm.GridCount[7] = n;
        vm.ReadingIF[ch] = reading;
        form->ShowSampleRepeat(r, n, uint8_t(ch));
    }
    // Replicate n of standard k, which the standards replicate window shows.
    void StdRep(int16_t k, int16_t n, int ch, float reading)
    {
        vm.GridCount[8] = n;
        vm.ReadingIF[ch] = reading;
        form->ShowStdRepeat(k, n, uint8_t(ch));
    }
    FlexGrid& Window() { return *frmStdRepeat::Get().MSFlexGrid1; }
};

TEST_F(ReplicateTest, SampleReplicatesShowTheRunningRsdOfTheirConcentrations)
{
    vm.SampleID[0] = QStringLiteral("S1");
    vm.RepeatCount[0] = 3;
    // With no Line call the concentration equals the reading. The RSD uses the n − 1 deviation: 2
    // and 2.5 have mean 2.25 and SD 0.3536, giving 15.71, and adding 3 gives mean 2.5, SD 0.5 and
    // 20.00. A single replicate shows 0.00.
    const float conc[3] = {2.0f, 2.5f, 3.0f};
    const char* const rsd[3] = {"0.00", "15.71", "20.00"};
    for (int n = 1; n <= 3; ++n) {
        SampleRep(1, int16_t(n), 0, conc[n - 1]);
        // The pane shows the label in column 1, then intensity, concentration and RSD in columns 2
        // to 4. The label joins the sample ID and the replicate number.
        EXPECT_EQ(Pane(n, 1), QStringLiteral("S1.Re%1").arg(n));
        EXPECT_EQ(Pane(n, 4), rsd[n - 1]) << "replicate " << n;
    }
    EXPECT_EQ(Pane(2, 2), "2.500");
    EXPECT_EQ(Pane(2, 3), "2.500000");
    EXPECT_FLOAT_EQ(vm.RepeatConc[0][0][2], 3.0f);
    EXPECT_NEAR(vm.RepeatRSDRow[0][0][1], 15.7135f, 1e-3);
    // The replicate arrays are indexed [channel][row − 1][replicate − 1].
    EXPECT_EQ(form->MSFlexGrid3->ForeColorAt(3, 4), 0xC0);
}

TEST_F(ReplicateTest, RefusedReplicateOverwriteKeepsValuesButRewritesRsd)
{
    vm.SampleID[0] = QStringLiteral("S1");
    vm.RepeatCount[0] = 2;
    SampleRep(1, 1, 0, 2.0f);
    SampleRep(1, 2, 0, 2.5f);
    // This marker shows that the RSD cell is written again even when the overwrite is refused.
    form->MSFlexGrid3->setTextMatrix(2, 4, QStringLiteral("x"));
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("A道强度=9   A道浓度=9.000000    是否覆盖原来数据?"), kAsk, vbOKCancel, vbCancel);
    SampleRep(1, 2, 0, 9.0f);
    script.Verify();
    // Cancel keeps replicate 2 at 2.5 both in the pane and in RepeatIF. The RSD of 2 and 2.5,
    // 15.71, replaces the marker.
    EXPECT_EQ(Pane(2, 2), "2.500");
    EXPECT_FLOAT_EQ(vm.RepeatIF[0][0][1], 2.5f);
    EXPECT_EQ(Pane(2, 4), "15.71");
}

TEST_F(ReplicateTest, BelowBlankSampleReplicateIsZeroAndStandardReplicateNegative)
{
    vm.SampleID[0] = QStringLiteral("S1");
    vm.SampleBlankIF[0] = 10;
    // A sample replicate of 4 − 10 is clamped to 0, with concentration 0.
    SampleRep(1, 1, 0, 4.0f);
    EXPECT_EQ(Pane(1, 2), "0.000");
    EXPECT_EQ(Pane(1, 3), "0.000000");

    vm.StdBlankIF[0] = 10;
    vm.StdConc[0][1] = 0.5f;
    // The standard replicate keeps 4 − 10 = −6. Column 3 shows the standard's entered
    // concentration 0.5 with three decimals.
    StdRep(2, 1, 0, 4.0f);
    EXPECT_EQ(Window().TextMatrix(1, 1), "Std2.Re1");
    EXPECT_EQ(Window().TextMatrix(1, 2), "-6.000");
    EXPECT_EQ(Window().TextMatrix(1, 3), "0.500");
    EXPECT_FLOAT_EQ(vm.StdRepIF[0][1][0], -6.0f);
}

TEST_F(ReplicateTest, StandardReplicateRsdIsComputedInTheHiddenWindow)
{
    // 400, 500 and 600 give the same RSDs as 2, 2.5 and 3. Mean 450 with SD 70.71 gives 15.71, and
    // mean 500 with SD 100 gives 20.00. The window fills even while it is hidden.
    const float reading[3] = {400, 500, 600};
    const char* const rsd[3] = {"0.00", "15.71", "20.00"};
    for (int n = 1; n <= 3; ++n) {
        StdRep(1, int16_t(n), 0, reading[n - 1]);
        EXPECT_EQ(Window().TextMatrix(n, 4), rsd[n - 1]) << "replicate " << n;
    }
    EXPECT_FALSE(frmStdRepeat::Get().isVisible());
    EXPECT_NEAR(vm.StdRepRSD[0][0][2], 20.0f, 1e-4);
}

TEST_F(ReplicateTest, OpeningAFileEmptiesTheWindow)
{
    const QString file = folder->File(QStringLiteral("Sample/rep.sam"));
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
    // SaveRepeatStd writes 321 to the copied file before the window gets 400. Loading the file
    // empties the window's data cells, keeps the row numbers in column 0, and leaves 321 in the
    // array.
    vm.StdRepeatCount = 2;
    vm.StdRepIF[0][0][1] = 321;
    SaveRepeatStd(file, 0, 1);
    StdRep(1, 1, 0, 400);
    frmStdRepeat::Get().show();
    ASSERT_EQ(Window().TextMatrix(1, 2), "400.000");
    form->LoadRepeatStd(file);
    EXPECT_EQ(Window().TextMatrix(1, 2), "");
    EXPECT_EQ(Window().TextMatrix(1, 1), "");
    EXPECT_EQ(Window().TextMatrix(1, 0), "1");
    EXPECT_FLOAT_EQ(vm.StdRepIF[0][0][1], 321.0f);
}

TEST_F(ReplicateTest, PaneToggleShowsAtSeventySevenPercentAndFillsFromTheArrays)
{
    vm.SampleID[0] = QStringLiteral("S1");
    vm.RepeatCount[0] = 2;
    // The pane shows the replicates of the current row GridRow[0]. A channel whose intensity cell
    // in grid 0 is empty (A column 7, B column 10) gets empty pane cells, so B's RepeatIF of 7 is
    // not shown.
    vm.GridRow[0] = 1;
    form->MSFlexGrid1[0]->setTextMatrix(1, 7, QStringLiteral("2.250"));   // A measured, B not
    vm.RepeatIF[0][0][1] = 2.5f;
    vm.RepeatConc[0][0][1] = 0.25f;
    vm.RepeatRSDRow[0][0][1] = 15.71f;
    vm.RepeatIF[1][0][1] = 7;
    // Stale text in the pane is cleared when the pane is shown.
    form->MSFlexGrid3->setTextMatrix(5, 2, QStringLiteral("old"));

    form->Show_Hide_Repeat_Click();
    EXPECT_TRUE(form->Show_Hide_Repeat->isChecked());
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 77.0f);
    EXPECT_EQ(Pane(5, 2), "");
    EXPECT_EQ(Pane(2, 1), "S1.Re2");
    EXPECT_EQ(Pane(2, 2), "2.500");
    EXPECT_EQ(Pane(2, 3), "0.250000");
    EXPECT_EQ(Pane(2, 4), "15.71");
    EXPECT_EQ(Pane(2, 5), "");   // B has no intensity in the sample grid
    // Filling the pane from the arrays resets the replicate counter GridCount[7] to 0.
    EXPECT_EQ(vm.GridCount[7], 0);

    form->Show_Hide_Repeat_Click();
    EXPECT_FALSE(form->Show_Hide_Repeat->isChecked());
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 100.0f);

    // A share left by the splitter stays.
    vm.GridSplitPct = 60.0f;
    form->Show_Hide_Repeat->setChecked(false);
    // This click shows the pane. With a share other than 100 already set, the share stays at 60
    // instead of moving to 77.
    form->Show_Hide_Repeat_Click();
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 60.0f);
}

TEST_F(ReplicateTest, MenuClickTogglesOnce)
{
    // trigger() flips the check mark and runs the handler. The state has to change once per
    // trigger, not twice.
    form->Show_Hide_Repeat->trigger();
    EXPECT_TRUE(form->Show_Hide_Repeat->isChecked());
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 77.0f);
    form->Show_Hide_Repeat->trigger();
    EXPECT_FALSE(form->Show_Hide_Repeat->isChecked());
    EXPECT_FLOAT_EQ(vm.GridSplitPct, 100.0f);
}

TEST_F(ReplicateTest, WindowToggleFillsTheHighlightedStandard)
{
    vm.StdRepeatCount = 2;
    // EditRow[1] = 3 marks standard row 3, so the window reads StdConc[0][2] and
    // StdRepIF[0][2][replicate − 1]. The concentration shows with four decimals here, against
    // three when a replicate arrives through StdRep.
    form->EditRow[1] = 3;
    form->MSFlexGrid1[1]->setTextMatrix(3, 3, QStringLiteral("510.000"));
    vm.StdConc[0][2] = 1.5f;
    vm.StdRepIF[0][2][0] = 500;
    vm.StdRepIF[0][2][1] = 520;
    vm.StdRepRSD[0][2][1] = 2.77f;
    form->Show_Std_Repeat_Click();
    frmStdRepeat& w = frmStdRepeat::Get();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(form->Show_Std_Repeat->isChecked());
    EXPECT_EQ(Window().TextMatrix(2, 1), "Std3.Re2");
    EXPECT_EQ(Window().TextMatrix(2, 2), "520.000");
    EXPECT_EQ(Window().TextMatrix(2, 3), "1.5000");
    EXPECT_EQ(Window().TextMatrix(2, 4), "2.77");

    form->Show_Std_Repeat_Click();   // hidden, still loaded with its cells
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(frmStdRepeat::Loaded());
    EXPECT_EQ(Window().TextMatrix(2, 2), "520.000");

    // No intensity in channel A's column: shown with empty rows.
    form->MSFlexGrid1[1]->setTextMatrix(3, 3, QString());
    form->Show_Std_Repeat_Click();
    // An empty channel A intensity cell leaves the window's rows empty even though StdRepIF still
    // holds 500 and 520.
    EXPECT_EQ(Window().TextMatrix(2, 2), "");
}

TEST_F(ReplicateTest, WindowGeometryAndCloseBox)
{
    struct Case {
        int channels;
        int left, top, width;
    };
    // Left, top and width in twips for one channel and for two. Channel B's intensity column 5 is
    // 1150 wide and titled only when ChannelOn[1] is true.
    const Case cases[] = {{1, 7000, 5200, 5100}, {2, 6500, 6600, 8440}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        vm.ChannelOn[1] = c.channels == 2 ? vbTrue : vbFalse;
        form->Show_Std_Repeat_Click();
        frmStdRepeat& w = frmStdRepeat::Get();
        EXPECT_EQ(w.LeftTw(), c.left);
        EXPECT_EQ(w.TopTw(), c.top);
        EXPECT_EQ(w.WidthTw(), c.width);
        EXPECT_EQ(w.HeightTw(), 1900);
        EXPECT_EQ(Window().ColWidth(5), c.channels == 2 ? 1150 : 0);
        EXPECT_EQ(Window().TextMatrix(0, 5), c.channels == 2 ? QStringLiteral("B:强度") : QString());

        w.resize(20, 20);   // never below 1500 x 1500 twips
        QApplication::processEvents();
        EXPECT_EQ(w.WidthTw(), 1500);
        EXPECT_EQ(w.HeightTw(), 1500);

        w.close();   // the close box unloads it and clears the check mark
        QApplication::processEvents();
        EXPECT_FALSE(frmStdRepeat::Loaded());
        EXPECT_FALSE(form->Show_Std_Repeat->isChecked());
    }
}

TEST_F(ReplicateTest, PaneClickHighlightsTheReplicateRow)
{
    vm.SampleID[0] = QStringLiteral("S1");
    vm.GridRow[0] = 1;
    vm.GridCount[0] = 1;
    // Clicking a replicate row paints its column 3 with 0xFFFF00 and repaints the row highlighted
    // before with 0x80000005. It also moves the current column to 0. A later header click keeps
    // RepeatPaneHighlightRow at 1.
    form->MSFlexGrid3->ClickCell(2, 1);
    EXPECT_EQ(form->RepeatPaneHighlightRow, 2);
    EXPECT_EQ(form->MSFlexGrid3->BackColorAt(2, 3), 0xFFFF00);
    form->MSFlexGrid3->ClickCell(1, 1);
    EXPECT_EQ(form->MSFlexGrid3->BackColorAt(2, 3), int32_t(0x80000005u));
    EXPECT_EQ(form->MSFlexGrid3->BackColorAt(1, 3), 0xFFFF00);
    EXPECT_EQ(form->MSFlexGrid3->Col(), 0);

    form->MSFlexGrid3->setRow(0);   // the header changes nothing
    form->MSFlexGrid3_Click();
    EXPECT_EQ(form->RepeatPaneHighlightRow, 1);
}
