// The sample blank definitions and the sample blank choice, driven through
// the prompt script against a real sample file.
#include "../storage/StorageFixture.h"

#include "platform/VbControls.h"
#include "state/SamplerTable.h"
#include "support/PromptScript.h"
#include "ui/results/UnBlankSelect.h"
#include "ui/results/UnBlankSet.h"

#include <QPushButton>

namespace {

// Each test starts on sampler type 7 with a blank repeat count of 1.
class SampleBlanksTest : public StorageTest {
protected:
    void SetUp() override
    {
        // A fresh main window and shared state: no rows left by another test.
        frmMain::Unload();
        ResetModule();
        StorageTest::SetUp();
        if (IsSkipped()) return;
        SetSampler(7);  // round tray, 69 positions, blank position 10
        vm.BlankRepeat = 1;
    }
    // The type must be set before SetSamplerTable, which reads it to rebuild the tray limits used
    // to clamp positions.
    static void SetSampler(uint8_t type)
    {
        vm.InstrCfg[InstrCfgIndex::SamplerType] = type;
        SetSamplerTable();
    }
    // The main window's sample blank grid: row r shows blank index r-1, with columns 3 and 4
    // holding the measured results.
    FlexGrid& BlankGrid() { return *form->MSFlexGrid1[6]; }
    // Shows the definitions dialog; act works it while it is open. Message
    // boxes the dialog shows are expected in `then`, after the form.
    void WithBlankSet(std::function<void(UnBlankSet&)> act, std::function<void()> then = {})
    {
        script.ExpectForm("UnBlankSet", [act](QDialog& d) { act(static_cast<UnBlankSet&>(d)); });
        if (then) then();
        UnBlankSet::ShowModal();
        script.Verify();
    }
    void WithBlankSelect(std::function<void(UnBlankSelect&)> act)
    {
        script.ExpectForm("UnBlankSelect", [act](QDialog& d) { act(static_cast<UnBlankSelect&>(d)); });
        UnBlankSelect::ShowModal();
        script.Verify();
    }
    void TearDown() override
    {
        frmMain::Unload();
        StorageTest::TearDown();
    }
    PromptScript script;
};

TEST_F(SampleBlanksTest, TypedPositionsAreHeldToTheTray)
{
    struct Case { uint8_t sampler; const char* typed; const char* shown; int16_t stored; };
    // On type 7, anything above 69 is clamped to 69 except 254 and 255, which are kept as typed.
    // On type 2, the limit is 79 and 255 is clamped as well. An empty entry takes the blank
    // position 10.
    const Case cases[] = {
        {7, "70", "69", 69}, {7, "253", "69", 69}, {7, "255", "255", 255}, {7, "254", "254", 254},
        {7, "300", "69", 69}, {7, "12", "12", 12}, {7, "", "10", 10},  // empty: the blank position
        {2, "300", "79", 79}, {2, "255", "79", 79},
    };
    for (const Case& c : cases) {
        SetSampler(c.sampler);
        // These are reset on every pass because the previous case's confirm stored its own
        // position. The editor then opens on 40 each time.
        vm.BlankID[0] = "B1";
        vm.BlankPl[0] = 40;
        WithBlankSet([&](UnBlankSet& d) {
            d.MSFlexGrid1->ClickCell(1, 2);
            ASSERT_TRUE(d.Text1->isVisible());
            EXPECT_EQ(d.Text1->Text(), "40");
            d.Text1->setText(c.typed);
            d.Text1->TypeKey(13);
            EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 2), c.shown) << c.typed;
            // Command1 confirms, writing the committed position to BlankPl[0] and to the main
            // blank grid.
            d.Command1->click();
        });
        EXPECT_EQ(vm.BlankPl[0], c.stored) << int(c.sampler) << " " << c.typed;
        EXPECT_EQ(BlankGrid().TextMatrix(1, 2), c.shown);
    }
}

TEST_F(SampleBlanksTest, NameCommitsSetDefaultPositionsAndEnterWalksDown)
{
    vm.BlankID[0] = "B1";
    vm.BlankPl[0] = 40;
    vm.BlankID[1] = "B2";
    vm.BlankPl[1] = 7;
    vm.BlankID[2] = "B3";
    vm.BlankPl[2] = 33;
    WithBlankSet([](UnBlankSet& d) {
        FlexGrid& g = *d.MSFlexGrid1;
        EXPECT_EQ(g.TextMatrix(2, 2), "7");
        g.ClickCell(2, 1);
        EXPECT_EQ(d.Text3->Text(), "B2");
        // Committing a name sets the position to the row above's position plus one (40 + 1 = 41)
        // and moves both editors to the next row.
        d.Text3->TypeKey(13);  // unchanged name, committed
        EXPECT_EQ(g.TextMatrix(2, 2), "41");
        EXPECT_EQ(d.EditRow, 3) << "the editor moved to the row below";
        EXPECT_EQ(d.Text3->Text(), "B3");
        d.Text3->setText("");  // row 3 emptied: stays empty, keeps its position text
        d.Text3->TypeKey(13);
        EXPECT_EQ(g.TextMatrix(3, 1), "");
        EXPECT_EQ(g.TextMatrix(3, 2), "33");

        // Row 1 has no row above, so emptying its name gives the default first-blank name and the
        // tray's blank position 10.
        g.ClickCell(1, 1);  // row 1 emptied: the first blank's name and place
        d.Text3->setText("");
        g.ClickCell(5, 2);  // a click elsewhere commits the open edit
        EXPECT_EQ(g.TextMatrix(1, 1), "样品空白1");
        EXPECT_EQ(g.TextMatrix(1, 2), "10");

        // A position typed in a row without a name is lost.
        d.Text1->setText("22");
        d.Text1->TypeKey(13);
        EXPECT_EQ(g.TextMatrix(5, 2), "");
        EXPECT_EQ(d.EditRow, 6);
        EXPECT_EQ(d.Text1->Text(), "");

        g.ClickCell(10, 1);
        d.Text3->setText("Last");
        d.Text3->TypeKey(13);
        EXPECT_EQ(g.TextMatrix(10, 1), "Last");
        // Row 9 is empty, so its position counts as 0 and row 10 gets 1. Row 10 is the last row,
        // so its Enter closes both editors instead of moving down.
        EXPECT_EQ(g.TextMatrix(10, 2), "1") << "empty row above: 0 + 1";
        EXPECT_EQ(d.EditRow, 10);
        EXPECT_FALSE(d.Text3->isVisible()) << "Enter in row 10 ends the editing";
        EXPECT_FALSE(d.Text1->isVisible());

        d.Text1->TypeKey('x');  // letters never reach the position editor
        EXPECT_EQ(d.Text1->Text(), "");
    });
    // The rejected letter is expected to have sounded at least one beep.
    EXPECT_GE(script.Beeps(), 1);
}

TEST_F(SampleBlanksTest, CountOutsideOneToTwentyIsRefused)
{
    // A count of 3 is set first so the tests can show a refused count leaves it untouched.
    vm.BlankRepeat = 3;
    for (const char* count : {"21", "0", ""}) {
        WithBlankSet(
            [&](UnBlankSet& d) {
                d.Text2->setText(count);
                d.Command1->click();
                EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
            },
            [&] { script.ExpectMsgBox("空白重复次数超出限定范围！", "提示", vbOKOnly, vbOK); });
        EXPECT_EQ(vm.BlankRepeat, 3) << count;
        EXPECT_EQ(vm.BlankID[0], "") << "nothing stored";
    }
    WithBlankSet([](UnBlankSet& d) {
        // Enter on 0 corrects the box to 1 and stores that count at once, so the following cancel
        // does not undo it. A '-' key is rejected.
        d.Text2->setText("0");
        d.Text2->TypeKey(13);
        EXPECT_EQ(d.Text2->Text(), "1");
        d.Text2->TypeKey('-');
        EXPECT_EQ(d.Text2->Text(), "1");
        d.Command2->click();
    });
    EXPECT_EQ(vm.BlankRepeat, 1) << "Enter stored the count before the cancel";
    WithBlankSet([](UnBlankSet& d) {
        // 20 is the upper bound and is accepted.
        d.Text2->setText("20");
        d.Command1->click();
    });
    EXPECT_EQ(vm.BlankRepeat, 20);
}

TEST_F(SampleBlanksTest, ConfirmKeepsMeasuredResultsAndClearsUnmeasuredOnes)
{
    // First blank unmeasured on channel B: old definitions go.
    vm.BlankID[3] = "old";
    // The result sits only in column 3 (channel A). With no channel B result, confirming rewrites
    // every definition and clears the result columns.
    BlankGrid().setTextMatrix(1, 1, "old1");
    BlankGrid().setTextMatrix(1, 3, "1.000");
    BlankGrid().setTextMatrix(4, 1, "old");
    WithBlankSet([](UnBlankSet& d) {
        // Row 1, emptied in the dialog, comes back with the default name and blank position 10.
        // Row 4, emptied, clears BlankID[3].
        d.MSFlexGrid1->setTextMatrix(1, 1, "");
        d.MSFlexGrid1->setTextMatrix(4, 1, "");
        d.Command1->click();
    });
    EXPECT_EQ(vm.BlankID[0], "样品空白1");
    EXPECT_EQ(vm.BlankPl[0], 10);
    EXPECT_EQ(vm.BlankID[3], "");
    EXPECT_EQ(BlankGrid().TextMatrix(1, 1), "样品空白1");
    EXPECT_EQ(BlankGrid().TextMatrix(1, 2), "10");
    EXPECT_EQ(BlankGrid().TextMatrix(1, 3), "");
    EXPECT_EQ(BlankGrid().TextMatrix(4, 1), "");

    // Measured on both channels: named rows are rewritten, results stay, an
    // emptied row keeps its old name.
    vm.BlankID[1] = "keep";
    for (int r = 1; r <= 2; ++r) {
        // With results in both columns for rows 1 and 2, the confirm keeps them.
        BlankGrid().setTextMatrix(r, 3, "2.500");
        BlankGrid().setTextMatrix(r, 4, "3.500");
    }
    BlankGrid().setTextMatrix(2, 1, "keep");
    WithBlankSet([](UnBlankSet& d) {
        d.MSFlexGrid1->setTextMatrix(1, 1, "平行1");
        d.MSFlexGrid1->setTextMatrix(1, 2, "30");
        d.MSFlexGrid1->setTextMatrix(2, 1, "");
        d.Command1->click();
    });
    EXPECT_EQ(vm.BlankID[0], "平行1");
    EXPECT_EQ(vm.BlankPl[0], 30);
    EXPECT_EQ(vm.BlankID[1], "keep");
    EXPECT_EQ(BlankGrid().TextMatrix(1, 1), "平行1");
    EXPECT_EQ(BlankGrid().TextMatrix(1, 3), "2.500");
    EXPECT_EQ(BlankGrid().TextMatrix(2, 1), "keep");

    // A first blank named as a standard blank series is always discarded.
    BlankGrid().setTextMatrix(1, 1, "StdBlk1");
    WithBlankSet([](UnBlankSet& d) { d.Command1->click(); });
    EXPECT_EQ(BlankGrid().TextMatrix(1, 3), "");
    EXPECT_EQ(BlankGrid().TextMatrix(2, 3), "");
    EXPECT_EQ(BlankGrid().TextMatrix(2, 1), "keep") << "the dialog's rows are written back";
}

TEST_F(SampleBlanksTest, ClearAllEmptiesGridsStateAndTableAndCancelBringsNothingBack)
{
    // The blank is set up in the table, the arrays and the main grid alike, so the clear can be
    // checked in all three.
    AddRow("BlankData", {{"ID", 1}, {"BlankID", "B1"}, {"BlankPl", 12}, {"Repeat", 2}, {"aIF", 1.5}});
    vm.BlankID[0] = "B1";
    vm.BlankPl[0] = 12;
    vm.BlankIF[0][0] = 1.5f;
    BlankGrid().setTextMatrix(1, 1, "B1");
    BlankGrid().setTextMatrix(1, 3, "1.500");

    const QString question = "是否清除所有样品空白信息和数据？";
    WithBlankSet([&](UnBlankSet& d) {
        // Each Command3 click asks first. The cancelled question changes neither the dialog nor
        // the table; the confirmed one empties the names and positions but keeps the row numbers,
        // and the dialog stays open.
        d.Command3->click();  // cancelled
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 1), "B1");
        EXPECT_EQ(Rows("BlankData").size(), 1u);
        d.Command3->click();
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 1), "");
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 2), "");
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 0), "1");
        EXPECT_TRUE(d.isVisible());
        d.Command2->click();
    }, [&] {
        script.ExpectMsgBox(question, "Vyrwork", vbOKCancel + vbExclamation, vbCancel);
        script.ExpectMsgBox(question, "Vyrwork", vbOKCancel + vbExclamation, vbOK);
    });
    // Closing with Command2 afterwards brings nothing back. The table row, names and results are
    // gone, while the stored position BlankPl[0] keeps its 12.
    EXPECT_TRUE(Rows("BlankData").empty());
    EXPECT_EQ(vm.BlankID[0], "");
    EXPECT_EQ(vm.BlankIF[0][0], 0.0f);
    EXPECT_EQ(vm.BlankPl[0], 12);
    EXPECT_EQ(BlankGrid().TextMatrix(1, 1), "");
    EXPECT_EQ(BlankGrid().TextMatrix(1, 3), "");
}

TEST_F(SampleBlanksTest, FailedClearIsToldWithTheFileName)
{
    // The file is never created, so the clear cannot reach it. The in-memory names are still
    // cleared, and a message names the file.
    vm.SampleFilePath = folder->File("Sample/missing.sam");
    vm.BlankID[0] = "B1";
    WithBlankSet(
        [](UnBlankSet& d) {
            d.Command3->click();
            d.Command2->click();
        },
        [&] {
            script.ExpectMsgBox("是否清除所有样品空白信息和数据？", "Vyrwork", vbOKCancel + vbExclamation, vbOK);
            script.ExpectMsgBox("样品空白数据没有从样品文件中清除：\n" + QDir::toNativeSeparators(vm.SampleFilePath),
                                "操作提示", vbExclamation, vbOK);
        });
    EXPECT_EQ(vm.BlankID[0], "");
}

// Channel A only in use for the choice.
class BlankChoiceTest : public SampleBlanksTest {
protected:
    void SetUp() override
    {
        SampleBlanksTest::SetUp();
        if (IsSkipped()) return;
        // Only channel A is in use here. SampleBlankIF[1] is set to -1 so the tests can show
        // channel B's value is left alone.
        vm.ChannelOn[1] = vbFalse;
        vm.GridRow[0] = 1;
        vm.BlankChoice = 0;
        vm.BlankChosen = 0;
        // The two blanks named with the 平行 prefix feed the mean row 11: (5.1204 + 5.1236) / 2 =
        // 5.122. C stands alone.
        vm.BlankID[0] = "平行A";
        vm.BlankID[1] = "平行B";
        vm.BlankID[2] = "C";
        vm.BlankIF[0][0] = 5.1204f;
        vm.BlankIF[0][1] = 5.1236f;
        vm.BlankIF[0][2] = 7.65432f;
        vm.BlankIF[1][2] = 9.0f;
        vm.SampleBlankIF[1] = -1.0f;
    }
    // The sample's current blank value is column 6 of main grid row 1, the row GridRow[0] points
    // at.
    void SetSampleBlank(const QString& text) { form->MSFlexGrid1[0]->setTextMatrix(1, 6, text); }
};

TEST_F(BlankChoiceTest, ListShowsParallelMeanAndPreticksTheSamplesBlank)
{
    SetSampleBlank("5.124");
    WithBlankSelect([](UnBlankSelect& d) {
        FlexGrid& g = *d.MSFlexGrid1;
        EXPECT_EQ(d.windowTitle(), "空白选择");
        EXPECT_EQ(g.TextMatrix(0, 2), "A:强度");
        EXPECT_EQ(g.TextMatrix(0, 3), "");
        // Channel B's column is given no width and no header.
        EXPECT_EQ(g.ColWidth(3), 0);
        EXPECT_EQ(g.TextMatrix(1, 2), "5.120");
        EXPECT_EQ(g.TextMatrix(2, 2), "5.124");
        EXPECT_EQ(g.TextMatrix(3, 2), "7.654");
        EXPECT_EQ(g.TextMatrix(4, 2), "") << "undefined row";
        EXPECT_EQ(g.TextMatrix(11, 0), "11");
        EXPECT_EQ(g.TextMatrix(11, 1), "平行空白平均值");
        EXPECT_EQ(g.TextMatrix(11, 2), "5.122");
        // Boxes of the 平行 rows are hidden, while the separate blank and the mean have boxes. The
        // hidden box 1 is still pre-ticked, because row 2's shown 5.124 matches the sample's blank
        // text.
        EXPECT_TRUE(d.Check1[0]->isHidden());
        EXPECT_TRUE(d.Check1[1]->isHidden());
        EXPECT_FALSE(d.Check1[2]->isHidden());
        EXPECT_FALSE(d.Check1[10]->isHidden());
        for (int i = 0; i < 11; ++i) EXPECT_EQ(d.Check1[i]->Value(), i == 1 ? 1 : 0) << i;
        d.Command1->click();
    });
    // Command1 records the ticked box index as the choice and takes that row's shown, rounded
    // value as channel A's sample blank.
    EXPECT_EQ(vm.BlankChosen, -1);
    EXPECT_EQ(vm.BlankChoice, 1);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 5.124f);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[1], -1.0f) << "a channel not in use keeps its blank";

    SetSampleBlank("5.122");  // no row matches: the mean's box
    WithBlankSelect([](UnBlankSelect& d) {
        EXPECT_EQ(d.Check1[10]->Value(), 1);
        d.Command1->click();
    });
    EXPECT_EQ(vm.BlankChoice, 10);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 5.122f);
}

TEST_F(BlankChoiceTest, ChoiceTakesTheShownValueAndCancelTakesNothing)
{
    struct Case { int box; float expected; int16_t choice; };
    // Box 2 yields 7.654, the shown value, not 7.65432. Box 6 is an undefined row and yields 0.
    // With no tick, the choice stays at 6 from the case before.
    for (Case c : {Case{2, 7.654f, 2}, Case{6, 0.0f, 6}, Case{-1, 0.0f, 6}}) {  // -1: no tick repeats
        WithBlankSelect([&](UnBlankSelect& d) {
            if (c.box >= 0) d.Check1[c.box]->setValue(1);
            d.Command1->click();
        });
        EXPECT_EQ(vm.BlankChosen, -1);
        EXPECT_EQ(vm.BlankChoice, c.choice);
        EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], c.expected) << c.box;
    }
    vm.SampleBlankIF[0] = 3.0f;
    vm.BlankChosen = -1;
    WithBlankSelect([](UnBlankSelect& d) {
        d.Check1[2]->setValue(1);
        d.Command2->click();
    });
    // Both Command2 and the close box set BlankChosen to 0 and leave the choice and the sample
    // blank as they were.
    EXPECT_EQ(vm.BlankChosen, 0);
    vm.BlankChosen = -1;
    WithBlankSelect([](UnBlankSelect& d) {
        d.Check1[2]->setValue(1);
        d.close();
    });
    EXPECT_EQ(vm.BlankChosen, 0);
    EXPECT_EQ(vm.BlankChoice, 6);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 3.0f);
}

TEST_F(BlankChoiceTest, EveryShowingListsTheBlanksInForceAndKeepsTheRunsPreselection)
{
    SetSampleBlank("7.654");
    // The preselection holds for the next showing only, and overrides the row whose value matches
    // the sample's 7.654.
    UnBlankSelect::PreselectParallelMean();
    vm.BlankIF[0][1] = 6.1236f;  // measured again after the run
    WithBlankSelect([](UnBlankSelect& d) {
        // Values are recomputed on each showing. The new 6.1236 shows as 6.124, and the mean
        // becomes (5.1204 + 6.1236) / 2 = 5.622.
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(2, 2), "6.124");
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(11, 2), "5.622");
        EXPECT_EQ(d.Check1[10]->Value(), 1);
        EXPECT_EQ(d.Check1[2]->Value(), 0);
        d.Command2->click();
    });
    // That showing used up the preselection, so the next one ticks the matching row 3 again.
    EXPECT_FALSE(UnBlankSelect::ParallelMeanPreselected());
    WithBlankSelect([](UnBlankSelect& d) {
        EXPECT_EQ(d.Check1[2]->Value(), 1) << "the sample's own blank again";
        EXPECT_EQ(d.Check1[10]->Value(), 0);
        d.Command2->click();
    });
}

TEST_F(BlankChoiceTest, WithoutParallelBlanksTheMeanRowStaysEmpty)
{
    // Without the 平行 prefix no blank counts as parallel, so the mean row stays empty and the first
    // blanks get visible boxes.
    vm.BlankID[0] = "A";
    vm.BlankID[1] = "B";
    WithBlankSelect([](UnBlankSelect& d) {
        EXPECT_TRUE(d.Check1[10]->isHidden());
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(11, 1), "");
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(11, 2), "");
        EXPECT_FALSE(d.Check1[0]->isHidden());
        d.Command2->click();
    });
}

} // namespace
