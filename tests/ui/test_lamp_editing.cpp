// The lamp grid's in-place editors, the working-lamp boxes, the channel pair
// and the channel merge, through the main window against the simulated
// instrument.
#include "LampFixture.h"

#include "platform/Prompt.h"
#include "state/ChannelBForm.h"
#include "storage/LampMode.h"

namespace {

// Type 8 after an identification: A "Sb" and C "Cd" with auxiliary
// cathodes, B "Hg", D "As" without.
class LampGridTest : public LampTest {
protected:
    // Opens type 8 and runs the identification against the simulated lamp values. It then empties
    // the engine log and ConditionsChanged, so a test counts only the frames and flags that its
    // own actions produce.
    frmMain& Identified()
    {
        frmMain& f = Open(8);
        engine().SetLampValue(0, 0x1002);
        engine().SetLampValue(1, 0x0004);
        engine().SetLampValue(2, 0x100B);
        engine().SetLampValue(3, 0x0001);
        f.IdentifyLamps();
        engine().ClearLog();
        f.ConditionsChanged = 0;
        return f;
    }
};

TEST_F(LampGridTest, TotalCurrentEnteredWithEnterIsLimitedAndSetsTheAuxiliaryCurrent)
{
    struct Case {
        int row;
        QString typed;
        int16_t total, aux;
        QByteArray mainFrame;
    };
    // In every case, the byte after the command equals the total less the auxiliary current. For
    // example, 65 − 32 = 33 and 95 − 48 = 47. Row 2 is channel B, which has no auxiliary cathode:
    // 250 is held to the 150 limit and its auxiliary current stays 0. An empty box stores 0.
    const Case cases[] = {
        {1, "65", 65, 32, Frame({25, 33, 0})},  // 32.5 rounds to even
        {1, "95", 95, 48, Frame({25, 47, 0})},  // 47.5 rounds to even
        {2, "250", 150, 0, Frame({26, 150, 0})},
        {1, "", 0, 0, Frame({25, 0, 0})},
    };
    for (const Case& c : cases) {
        frmMain& f = Identified();
        f.MSFlexGrid2->ClickCell(c.row, 2);
        ASSERT_TRUE(!f.Text3->isHidden());
        f.Text3->setText(c.typed);
        f.Text3->TypeKey(13);
        // Grid row 1 is channel 0, so the channel index is the row less one.
        const int ch = c.row - 1;
        EXPECT_EQ(vm.LampCurrent[ch], c.total) << c.typed.toStdString();
        EXPECT_EQ(vm.AuxCurrent[ch], c.aux) << c.typed.toStdString();
        EXPECT_EQ(f.MSFlexGrid2->TextMatrix(c.row, 2), QString::number(c.total));
        EXPECT_EQ(f.MSFlexGrid2->TextMatrix(c.row, 3), QString::number(c.aux));
        // Committing with Enter sends one set of currents; committing by clicking another cell
        // sends two.
        EXPECT_EQ(CountHeard(25), 1);  // Enter sends one set
        EXPECT_EQ(HeardWith({25 + ch}).last(), c.mainFrame);
        EXPECT_TRUE(f.Text3->isHidden());
        EXPECT_EQ(f.LampEditOpen, 0);
    }
}

TEST_F(LampGridTest, NumberBoxTakesDigitsOnlyAndStopsAtTheUpDownMaximum)
{
    frmMain& f = Identified();
    f.MSFlexGrid2->ClickCell(1, 2);
    // The box does not take more than the UpDown's maximum: 600 is cut back to 500, and the UpDown
    // follows.
    f.Text3->setText("600");
    EXPECT_EQ(f.Text3->Text(), "500");
    EXPECT_EQ(f.UpDown2->Value(), 500);
    // Each rejected key is cleared to 0 and beeps, so '.' and '-' account for the two beeps
    // counted below, while the digit passes unchanged.
    for (int key : {'.', '-'}) {
        int16_t k = int16_t(key);
        f.Text3_KeyPress(k);
        EXPECT_EQ(k, 0);
    }
    int16_t digit = '7';
    f.Text3_KeyPress(digit);
    EXPECT_EQ(digit, '7');
    EXPECT_EQ(script.Beeps(), 2);
    // Changing the UpDown writes its value back into the box.
    f.UpDown2->setValue(42);
    EXPECT_EQ(f.Text3->Text(), "42");
}

TEST_F(LampGridTest, ClickOnAnotherCellCommitsAndSendsTheCurrentsTwice)
{
    frmMain& f = Identified();
    // Edits channel C's total, then commits the edit by clicking A's auxiliary cell.
    f.MSFlexGrid2->ClickCell(3, 2);
    f.Text3->setText("70");
    f.MSFlexGrid2->ClickCell(1, 3);
    EXPECT_EQ(CountHeard(25), 2);
    EXPECT_EQ(vm.LampCurrent[2], 70);
    // The auxiliary current is half the new total: 70 gives 35, and command 83 carries that 35.
    EXPECT_EQ(vm.AuxCurrent[2], 35);
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(3, 2), "70");
    EXPECT_EQ(HeardWith({83}).last(), Frame({83, 35, 0}));
    // The new editor is open over the clicked cell with its text.
    EXPECT_EQ(f.LampEditOpen, 1);
    EXPECT_EQ(f.LampEditRow, 1);
    EXPECT_EQ(f.LampEditCol, 3);
    // The new editor shows A's stored auxiliary current, 40.
    EXPECT_EQ(f.Text3->Text(), "40");
}

TEST_F(LampGridTest, AuxiliaryCurrentAboveTheTotalIsRefused)
{
    frmMain& f = Identified();
    // The same refusal is checked once with Enter and once with a click on another cell.
    for (bool byClick : {false, true}) {
        engine().ClearLog();
        f.MSFlexGrid2->ClickCell(1, 3);
        f.Text3->setText("100");
        script.ExpectMsgBox("辅灯电流不能大于总灯电流，请重新输入！", "操作提示", vbExclamation, vbOK);
        if (byClick) f.MSFlexGrid2->ClickCell(1, 2);
        else f.Text3->TypeKey(13);
        script.Verify();
        // The refused value leaves the stored current and the grid at 40, and no current frame is
        // sent.
        EXPECT_EQ(vm.AuxCurrent[0], 40);
        EXPECT_EQ(f.MSFlexGrid2->TextMatrix(1, 3), "40");
        EXPECT_TRUE(CurrentFrames().isEmpty());
        // Closes the editor so the next round's click opens a new one.
        f.HideLampGridEditors();
    }
    // On a lamp without auxiliary cathode the auxiliary current is always 0.
    f.MSFlexGrid2->ClickCell(4, 3);
    f.Text3->setText("20");
    f.Text3->TypeKey(13);
    EXPECT_EQ(vm.AuxCurrent[3], 0);
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(4, 3), "0");
}

TEST_F(LampGridTest, DroppedElementEditLeavesTheChannelAsTheGridShowsIt)
{
    // Leaves the element combo by clicking a header cell, first (0,1) and then (1,0). Neither
    // click commits the picked "None".
    for (auto [r, c] : {std::pair{0, 1}, std::pair{1, 0}}) {
        frmMain& f = Identified();
        f.MSFlexGrid2->ClickCell(2, 1);
        EXPECT_FALSE(f.Combo1->isHidden());
        f.Combo1->setText("None");  // picked from the list
        // Picking from the list already raises ConditionsChanged, even though the pick is dropped
        // later.
        EXPECT_EQ(f.ConditionsChanged, -1);
        f.MSFlexGrid2->ClickCell(r, c);
        EXPECT_TRUE(f.Combo1->isHidden());
        EXPECT_EQ(f.LampEditOpen, 0);
        EXPECT_EQ(f.MSFlexGrid2->TextMatrix(2, 1), "Hg");
        EXPECT_EQ(vm.ChannelElement[1], "Hg");
        EXPECT_EQ(vm.ChannelOn[1], -1);
        EXPECT_TRUE(CurrentFrames().isEmpty());
    }
}

TEST_F(LampGridTest, PickedElementTakesItsDefaults)
{
    frmMain& f = Identified();
    f.MSFlexGrid2->ClickCell(1, 1);
    // Picking Hg from the list and pressing Enter loads Hg's defaults: one cathode, 30 mA total
    // and no auxiliary current. It also sets the gas and height boxes: carrier 400, shield 1000
    // and height 10.
    f.Combo1->setText("Hg");
    f.Combo1->TypeKey(13);
    EXPECT_EQ(vm.LampCathodes[0], 1);
    EXPECT_EQ(vm.LampCurrent[0], 30);
    EXPECT_EQ(vm.AuxCurrent[0], 0);
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(1, 1), "Hg");
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(1, 2), "30");
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(1, 3), "0");
    EXPECT_EQ(vm.CarrierGas, 400);
    EXPECT_EQ(vm.ShieldGas, 1000);
    EXPECT_EQ(f.Text8[3]->Text(), "10");
    EXPECT_EQ(f.ConditionsChanged, -1);

    // A typed element outside the list: in use at 80 mA, auxiliary by kind.
    f.MSFlexGrid2->ClickCell(3, 1);
    f.Combo1->setEditText("Cu");
    int16_t digit = '5';
    // A digit typed into the element box is rejected: the key is cleared to 0 and beeps.
    f.Combo1_KeyPress(digit);
    EXPECT_EQ(digit, 0);
    EXPECT_EQ(script.Beeps(), 1);
    f.Combo1->TypeKey(13);
    EXPECT_EQ(vm.ChannelElement[2], "Cu");
    EXPECT_EQ(vm.ChannelOn[2], -1);
    EXPECT_EQ(vm.LampCurrent[2], 80);
    // Channel C identified with an auxiliary cathode, so the 80 mA total gets a 40 mA auxiliary
    // current.
    EXPECT_EQ(vm.AuxCurrent[2], 40);
    EXPECT_TRUE(CurrentFrames().isEmpty());  // new defaults go with the next download

    // "None" takes the channel out of use and empties its currents.
    f.MSFlexGrid2->ClickCell(4, 1);
    f.Combo1->setText("None");
    f.Combo1->TypeKey(13);
    EXPECT_EQ(vm.ChannelOn[3], 0);
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(4, 2), "");
    EXPECT_EQ(f.MSFlexGrid2->TextMatrix(4, 3), "");
}

// ---------------------------------------------------------- working lamps

TEST_F(LampGridTest, TickingAChannelWithoutElementIsRefused)
{
    frmMain& f = Identified();
    // D has no element. Pair CD is selected first so that D's box is enabled. ConditionsChanged is
    // reset so the -1 checked below comes from the refused tick.
    vm.ChannelElement[3] = "None";
    f.Option4[1]->setValue(true);
    f.ConditionsChanged = 0;
    script.ExpectMsgBox("请先选择灯元素，再选择工作灯！", "提示", vbExclamation, vbOK);
    f.Check1[3]->setValue(1);
    // The refused tick is undone in the box and leaves channel D unused.
    EXPECT_EQ(f.Check1[3]->Value(), 0);
    EXPECT_EQ(vm.ChannelOn[3], 0);
    EXPECT_EQ(f.ConditionsChanged, -1);
}

TEST_F(LampGridTest, ChannelPairEnablesItsBoxesAndClearsTheOtherPair)
{
    frmMain& f = Identified();
    // Ticks A and B under pair AB, then switches to pair CD.
    f.Option4[0]->setValue(true);
    f.Check1[0]->setValue(1);
    f.Check1[1]->setValue(1);
    ASSERT_EQ(vm.ChannelOn[0], -1);
    f.Option4[1]->setValue(true);
    // Switching pairs unticks and disables A and B and takes them out of use. The boxes of C and D
    // become enabled but are not ticked.
    EXPECT_EQ(f.Check1[0]->Value(), 0);
    EXPECT_EQ(f.Check1[1]->Value(), 0);
    EXPECT_FALSE(f.Check1[0]->isEnabled());
    EXPECT_FALSE(f.Check1[1]->isEnabled());
    EXPECT_EQ(vm.ChannelOn[0], 0);
    EXPECT_EQ(vm.ChannelOn[1], 0);
    EXPECT_TRUE(f.Check1[2]->isEnabled());
    EXPECT_TRUE(f.Check1[3]->isEnabled());
    EXPECT_EQ(f.Check1[2]->Value(), 0);
    EXPECT_EQ(f.Check1[3]->Value(), 0);
}

TEST_F(LampTest, FourByteModelIgnoresTheChannelPair)
{
    frmMain& f = Open(17);
    vm.ChannelElement[0] = "As";
    f.Check1[0]->setValue(1);
    f.ConditionsChanged = 0;
    f.Option4[1]->setValue(true);
    // On type 17, neither setting the option nor calling its handler directly changes A's tick or
    // ConditionsChanged.
    f.Option4_Click(1);
    EXPECT_EQ(f.Check1[0]->Value(), 1);
    EXPECT_EQ(f.ConditionsChanged, 0);
}

TEST_F(LampTest, TickingALampOnTheDualSyringeModelSetsTheReductantSpeed)
{
    frmMain& f = Open(16);
    // Only A has an element, so ticking A is the only tick that takes effect.
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = 0;
    vm.ChannelElement[0] = "Bi";
    for (int ch = 1; ch < 4; ++ch) vm.ChannelElement[ch] = "None";
    f.Option4[0]->setValue(true);
    vm.StepSpeed[0][1] = 999;
    vm.StepSpeed[0][7] = 77;
    f.Check1[0]->setValue(1);
    // Ticking the lamp sets the speed at index 1 to 1500 and leaves index 7 at the value set
    // before.
    EXPECT_EQ(vm.StepSpeed[0][1], 1500);
    EXPECT_EQ(vm.StepSpeed[0][7], 77);
}

TEST_F(LampGridTest, LampModeRunsTheBoxHandlers)
{
    frmMain& f = Identified();
    vm.ChannelElement[1] = "None";
    script.ExpectMsgBox("请先选择灯元素，再选择工作灯！", "提示", vbExclamation, vbOK);
    // Mode 5 ticks A and B through their box handlers. B has no element, so its tick is refused
    // with the usual message, and only A ends up in use.
    SetLampMode(5);
    script.Verify();
    const int16_t onA[4] = {-1, 0, 0, 0};
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(vm.ChannelOn[ch], onA[ch]) << ch;

    // Mode 6 selects pair CD: A and B are unticked and disabled, and C and D are in use.
    SetLampMode(6);
    EXPECT_TRUE(f.Option4[1]->Value());
    EXPECT_EQ(f.Check1[0]->Value(), 0);
    EXPECT_FALSE(f.Check1[0]->isEnabled());
    EXPECT_FALSE(f.Check1[1]->isEnabled());
    const int16_t onCD[4] = {0, 0, -1, -1};
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(vm.ChannelOn[ch], onCD[ch]) << ch;

    // A reset of the window clears every box and puts no channel in use.
    frmMain::Unload();
    frmMain& g = frmMain::Get();
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(g.Check1[ch]->Value(), 0) << ch;
        EXPECT_EQ(vm.ChannelOn[ch], 0) << ch;
    }
}

// ------------------------------------------------------------ channel merge

class MergeTest : public LampTest {
protected:
    // Type 8 in lamp mode 5 with A = B = "Se", results in the grids.
    frmMain& Ready()
    {
        // Type 8 identified with the same element on A and B, then set to lamp mode 5 so that pair
        // AB is ticked.
        frmMain& f = Open(8);
        engine().SetLampValue(0, 0x1005);
        engine().SetLampValue(1, 0x1005);
        engine().SetLampValue(2, 0x100B);
        engine().SetLampValue(3, 0x0009);
        f.IdentifyLamps();
        SetLampMode(5);
        // Row 1, column 3 of all seven result grids gets a value, so the tests can see whether a
        // merge clears the results.
        for (int k = 0; k < 7; ++k) f.MSFlexGrid1[k]->setTextMatrix(1, 3, "1.234");
        engine().ClearLog();
        return f;
    }
    // Queues a script for the merge dialog: it selects the option and confirms with Command1.
    // Option 1 asks for the merge and option 0 for no merge.
    void Answer(int option)
    {
        script.ExpectForm("ChannelBForm", [option](QDialog& d) {
            auto& form = static_cast<ChannelBForm&>(d);
            form.Option1[option]->setValue(true);
            form.Command1->click();
        });
    }
};

TEST_F(MergeTest, MergingAPairLeavesOnlyItsFirstChannel)
{
    frmMain& f = Ready();
    Answer(1);
    f.ChannelB_Click();

    // Both the merge flag and its previous value become 1.
    EXPECT_EQ(vm.ChannelMerge, 1);
    EXPECT_EQ(vm.ChannelMergeOld, 1);
    const int16_t on[4] = {-1, 0, 0, 0};
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(vm.ChannelOn[ch], on[ch]) << ch;
    // The merged channel B is emptied: its element becomes "None" and it leaves use, while the
    // lamp table keeps all four rows.
    EXPECT_EQ(vm.ChannelElement[1], "None");
    EXPECT_EQ(f.MSFlexGrid2->Rows(), 5);
    EXPECT_EQ(LampColumn(1), QStringList({"Se", "None", "Cd", "Pb"}));
    for (int k = 0; k < 7; ++k) EXPECT_EQ(f.MSFlexGrid1[k]->TextMatrix(1, 3), "") << k;
    // The element of A is kept in ChannelElementCopy and shown in the condition summary label.
    EXPECT_EQ(vm.ChannelElementCopy[0], "Se");
    EXPECT_EQ(f.Label21[0]->text(), "A道：Se");
    // The summary starts 10800 twips from the left, and the lamp-current label sits at 11640.
    EXPECT_EQ(LeftTw(f.Label21[0]), 10800);
    // On the condition summary's line, 310 above the bottom of the tab
    // control, whatever the window's height; a later layout leaves it there.
    EXPECT_EQ(TopTw(f.Label21[0]), HeightTw(f.SSTab1) - 310);
    f.Form_Resize();
    EXPECT_EQ(TopTw(f.Label21[0]), HeightTw(f.SSTab1) - 310);
    EXPECT_EQ(TopTw(f.Label46[4]), HeightTw(f.SSTab1) - 310);
    EXPECT_EQ(f.Label46[0]->text(), "灯电流：80");
    EXPECT_EQ(LeftTw(f.Label46[0]), 11640);
    EXPECT_TRUE(f.Label21[1]->isHidden());
    // No lamp-grid edit was open: nothing is stored or sent.
    EXPECT_TRUE(CurrentFrames().isEmpty());
    EXPECT_EQ(vm.LampCurrent[0], 80);
}

TEST_F(MergeTest, AnOpenLampGridEditIsStoredByTheMerge)
{
    frmMain& f = Ready();
    // Opens an edit of A's total before the merge, so the merge has to commit it.
    f.MSFlexGrid2->ClickCell(1, 2);
    f.Text3->setText("100");
    Answer(1);
    f.ChannelB_Click();
    EXPECT_EQ(vm.LampCurrent[0], 100);
    // 100 mA gives an auxiliary current of 50, and 100 − 50 = 50 is sent on command 25.
    EXPECT_EQ(vm.AuxCurrent[0], 50);
    EXPECT_EQ(HeardWith({25}).last(), Frame({25, 50, 0}));
    EXPECT_EQ(f.LampEditOpen, 0);
}

TEST_F(MergeTest, SwitchingTheMergeOffQueriesTheLampsAgain)
{
    frmMain& f = Ready();
    Answer(1);
    f.ChannelB_Click();
    engine().ClearLog();
    // FileLoadMode is set to 2 so the test can see that switching the merge off resets it to 0.
    f.FileLoadMode = 2;
    Answer(0);
    f.ChannelB_Click();
    EXPECT_EQ(vm.ChannelMerge, 0);
    EXPECT_EQ(f.FileLoadMode, 0);
    // Each of the four lamp queries (20, 21, 87, 88) is heard again, and B shows Se once more.
    EXPECT_EQ(HeardWith({20, 21, 87, 88}).size(), 4);
    EXPECT_EQ(LampColumn(1), QStringList({"Se", "Se", "Cd", "Pb"}));
}

TEST_F(MergeTest, MergeIsRefusedWithoutAFullPairOfOneElement)
{
    struct Case {
        uint8_t mode;
        QString c, d;
        QString message;
    };
    // "Pb" and "pb" differ only in case and are still refused, so the elements are compared with
    // case taken into account. Mode 2 gives the single-channel message.
    const Case cases[] = {
        {6, "Pb", "pb", "双道元素不一致，不能进行通道合并！"},
        {2, "Pb", "Pb", "单道元素或无元素不能进行通道合并！"},
    };
    for (const Case& c : cases) {
        frmMain& f = Ready();
        vm.ChannelElement[2] = c.c;
        vm.ChannelElement[3] = c.d;
        SetLampMode(c.mode);
        Answer(1);
        script.ExpectMsgBox(c.message, "Vyrwork", vbOKOnly, vbOK);
        f.ChannelB_Click();
        script.Verify();
        EXPECT_EQ(vm.ChannelMerge, 0);
        // Checking only the samples grid is enough to show that no result was cleared.
        EXPECT_EQ(f.MSFlexGrid1[0]->TextMatrix(1, 3), "1.234");  // nothing cleared
    }
}

TEST_F(MergeTest, ClosingTheDialogChangesNothing)
{
    frmMain& f = Ready();
    // The option is selected but Command1 is never clicked, so the dialog closes without
    // confirming and nothing changes.
    script.ExpectForm("ChannelBForm", [](QDialog& d) {
        static_cast<ChannelBForm&>(d).Option1[1]->setValue(true);
    });
    f.ChannelB_Click();
    EXPECT_EQ(vm.ChannelMerge, 0);
    EXPECT_EQ(vm.ChannelOn[1], -1);
    EXPECT_EQ(f.MSFlexGrid1[0]->TextMatrix(1, 3), "1.234");
}

} // namespace
