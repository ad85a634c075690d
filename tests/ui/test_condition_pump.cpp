// The pump programme grid of the conditions dialog, edited cell by cell.
#include "ConditionFixture.h"

#include "platform/FlexGrid.h"

namespace {

// Fixture that writes a pump programme straight into vm before the dialog opens. Rows are steps
// counted from 1, so row 2 is step index 1. Columns 1 to 4 are time, pump A speed, pump B speed
// and the read flag, as the assertions below pair them.
class PumpGrid : public ConditionTest {
protected:
    // A programme of `steps` steps of 5 s, pump A 100, pump B 50, no reading.
    void programme(int steps)
    {
        vm.StepCount = uint8_t(steps);
        // All 11 slots are filled whatever `steps` is, so rows past StepCount still hold data in
        // vm. Only StepCount tells which rows are steps, as the read-flag case on row 5 shows.
        for (int i = 0; i < 11; ++i) {
            vm.StepTime[i] = 5;
            vm.StepSpeed[0][i] = 100;
            vm.StepSpeed[1][i] = 50;
            vm.StepRead[i] = 0;
        }
    }
    // Dereferences the dialog's MSFlexGrid1, so the dialog must already be open.
    FlexGrid& grid(frmCondition& f) { return *f.MSFlexGrid1; }
};

} // namespace

TEST_F(PumpGrid, ReadingStepTimeIsRefusedWhenTooShort)
{
    // Step index 1 is the reading step. The save file's rule is read + delay <= time - 1. Here 7 +
    // 2.5 = 9.5, so 10 is refused (10 - 1 = 9 < 9.5) and 11 is accepted (10 >= 9.5).
    vm.InstrID = 1;
    vm.ReadSeconds = 7;
    vm.DelaySeconds = 2.5f;
    programme(3);
    vm.StepRead[1] = 1;
    vm.StepTime[1] = 12;
    frmCondition& f = open(frmCondition::tabPump);
    FlexGrid& g = grid(f);

    g.ClickCell(2, 1);
    ASSERT_FALSE(f.Text1->isHidden());
    EXPECT_EQ(f.Text1->Text(), "12");
    // PumpEditOpen is 1 while an entry is pending. After the refusal it drops to 0, though the
    // editor stays visible and empty.
    EXPECT_EQ(f.PumpEditOpen, 1);
    {
        PromptScript s;
        expectNotice(s, QStringLiteral("泵转时间要大于读数时间加延迟时间的和，请重新输入！"));
        enter(f.Text1, "10");
        s.Verify();
    }
    EXPECT_EQ(g.TextMatrix(2, 1), "12");
    EXPECT_EQ(vm.StepTime[1], 12);
    EXPECT_FALSE(f.Text1->isHidden()) << "the editor stays for a new entry";
    EXPECT_EQ(f.Text1->Text(), "");
    EXPECT_EQ(f.PumpEditOpen, 0);

    // No new click is needed: the editor left visible takes the next entry for the same cell.
    enter(f.Text1, "11");
    EXPECT_EQ(g.TextMatrix(2, 1), "11");
    EXPECT_EQ(vm.StepTime[1], 11);
    EXPECT_TRUE(f.Text1->isHidden());
    EXPECT_EQ(vm.StepCount, 3);

    // 1 on a reading step becomes 2 and is refused like any short time.
    g.ClickCell(2, 1);
    {
        PromptScript s;
        expectNotice(s, QStringLiteral("泵转时间要大于读数时间加延迟时间的和，请重新输入！"));
        // Under the same rule, 2 - 1 = 1 is below 9.5, so the cell keeps 11.
        enter(f.Text1, "1");
        s.Verify();
    }
    EXPECT_EQ(g.TextMatrix(2, 1), "11");
    EXPECT_EQ(vm.StepTime[1], 11);
}

TEST_F(PumpGrid, ValuesAreHeldToTheModelsLimits)
{
    // Each case gives InstrID, SpeedSplitMode, column, typed text, shown text and stored value.
    // Values over the model's limit are cut to it rather than refused. For model 1, a time of 75
    // becomes 60 and a speed of 300 becomes 250. Model 17 caps pump A at 200 with split 0 but at
    // 300 with split 1. Model 18 with split 1 caps pump A at 1500 and pump B at 200.
    struct Case {
        int type, split, col;
        const char* typed;
        const char* shown;
        int stored;
    };
    const Case cases[] = {
        {1, 0, 1, "75", "60", 60},
        {1, 0, 1, "0", "0", 0},
        {1, 0, 2, "300", "250", 250},
        {12, 0, 3, "300", "250", 250},
        {17, 0, 2, "300", "200", 200},
        {17, 1, 2, "300", "300", 300},
        {18, 1, 2, "2000", "1500", 1500},
        {18, 1, 3, "201", "200", 200},
        {18, 0, 3, "0", "0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.split << " col " << c.col << " " << c.typed);
        dropDialog();
        vm.InstrID = uint8_t(c.type);
        vm.SpeedSplitMode = uint8_t(c.split);
        programme(2);
        frmCondition& f = open(frmCondition::tabPump);
        grid(f).ClickCell(1, c.col);
        enter(f.Text1, QString::fromLatin1(c.typed));
        EXPECT_EQ(grid(f).TextMatrix(1, c.col), QString::fromLatin1(c.shown));
        // Column 1 maps to StepTime, and columns 2 and 3 map to StepSpeed[0] and StepSpeed[1] of
        // step index 0.
        const int stored = c.col == 1 ? vm.StepTime[0] : vm.StepSpeed[c.col - 2][0];
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(vm.StepCount, 2) << "a time of 0 keeps the step in use";
    }
}

TEST_F(PumpGrid, ClearingATimeEndsTheProgramme)
{
    // Clearing step index 1's time cuts a six-step programme to 1 step, unlike a time of 0 in the
    // case above.
    vm.InstrID = 0;
    programme(6);
    frmCondition& f = open(frmCondition::tabPump);
    grid(f).ClickCell(2, 1);
    enter(f.Text1, "");
    EXPECT_EQ(grid(f).TextMatrix(2, 1), "");
    EXPECT_EQ(vm.StepCount, 1);
}

TEST_F(PumpGrid, ReadFlagFromTheList)
{
    vm.InstrID = 4;
    programme(3);
    frmCondition& f = open(frmCondition::tabPump);
    FlexGrid& g = grid(f);

    // Column 4 opens Combo1 instead of Text1. Enter (key 13) on list index 1 writes Yes to the
    // cell and 1 to StepRead[1].
    g.ClickCell(2, 4);
    ASSERT_FALSE(f.Combo1->isHidden());
    EXPECT_EQ(f.Combo1->Text(), "No");
    f.Combo1->setListIndex(1);
    f.Combo1->TypeKey(13);
    EXPECT_EQ(g.TextMatrix(2, 4), "Yes");
    EXPECT_EQ(vm.StepRead[1], 1);
    EXPECT_TRUE(f.Combo1->isHidden());

    // An empty read cell (no step there) stays empty.
    g.ClickCell(5, 4);
    f.Combo1->setListIndex(1);
    f.Combo1->TypeKey(13);
    EXPECT_EQ(g.TextMatrix(5, 4), "");
    EXPECT_EQ(vm.StepRead[4], 0);
    EXPECT_EQ(vm.StepCount, 3);
}

TEST_F(PumpGrid, ClickOnAnotherCellTakesTheOpenEditOver)
{
    vm.InstrID = 5;
    programme(2);
    frmCondition& f = open(frmCondition::tabPump);
    FlexGrid& g = grid(f);
    // With 120 pending in row 1's pump A cell, a click on row 2's time first stores 120 in that
    // cell and in StepSpeed[0][0]. It then reopens the editor on the new cell with its 5.
    g.ClickCell(1, 2);
    f.Text1->setText("120");
    g.ClickCell(2, 1);
    EXPECT_EQ(g.TextMatrix(1, 2), "120");
    EXPECT_EQ(vm.StepSpeed[0][0], 120);
    EXPECT_FALSE(f.Text1->isHidden());
    EXPECT_EQ(f.Text1->Text(), "5") << "the editor opened on the new cell";
    EXPECT_EQ(f.PumpEditRow, 2);
    EXPECT_EQ(f.PumpEditCol, 1);
}

TEST_F(PumpGrid, EditorsTakeOnlyTheirKeys)
{
    vm.InstrID = 1;
    programme(2);
    frmCondition& f = open(frmCondition::tabPump);
    grid(f).ClickCell(1, 2);
    f.Text1->setText("");
    PromptScript s;
    // Digits and backspace (8) are taken, while x and . each beep. Traced: 4, beep, beep, 42,
    // backspace gives 4, then 47.
    for (int key : {int('4'), int('x'), int('.'), int('2'), 8, int('7')}) f.Text1->TypeKey(key);
    EXPECT_EQ(f.Text1->Text(), "47");
    EXPECT_EQ(s.Beeps(), 2);
    grid(f).ClickCell(1, 4);
    int16_t k = 'Y';
    // Combo1 takes no typed key: the handler sets it to 0 and beeps, the third beep in all.
    f.Combo1_KeyPress(k);
    EXPECT_EQ(k, 0);
    EXPECT_EQ(s.Beeps(), 3);
}

TEST_F(PumpGrid, ModelsWithoutTheGridOpenNoEditor)
{
    // For these models a click on row 1's time neither shows Text1 nor sets PumpEditOpen.
    for (int type : {8, 9, 10, 15, 16}) {
        SCOPED_TRACE(type);
        dropDialog();
        vm.InstrID = uint8_t(type);
        programme(2);
        frmCondition& f = open();
        f.MSFlexGrid1->ClickCell(1, 1);
        EXPECT_TRUE(f.Text1->isHidden());
        EXPECT_EQ(f.PumpEditOpen, 0);
    }
}
