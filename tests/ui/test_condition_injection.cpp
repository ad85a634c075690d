// The injection parameters of the syringe models: each box checked on
// Enter and on a lost focus, stored into the pump programme or refused.
#include "ConditionFixture.h"

#include <QApplication>
#include <QTest>

namespace {

// Every message box these tests expect carries this title; PromptScript matches the text, the
// button style, this title and then the answer it gives.
const QString kTitle = QStringLiteral("提示");

// Each helper fills the shared variables in vm first and then opens the dialog on the conditions
// tab, because opening reads vm to fill the boxes; the order cannot be swapped.
class Injection : public ConditionTest {
protected:
    // The presets differ from each other so that a refusal can be traced back to the box it came
    // from: box 0 shows 500, box 1 shows 600, box 2 shows 90 and Text22 shows 10; ReadSeconds 10
    // plus DelaySeconds 1.5 gives 11.5, the bound the pump-time test crosses.
    frmCondition& flow(int autoSampling)
    {
        vm.InstrID = 9;
        vm.AutoSampling = int16_t(autoSampling);
        vm.StepSpeed[0][0] = 500;
        vm.StepSpeed[0][1] = 600;
        vm.StepSpeed[0][3] = 80;
        vm.StepSpeed[1][1] = 90;
        vm.StepSpeed[1][3] = 70;
        vm.StepTime[0] = 6;
        vm.StepTime[1] = 20;
        vm.StepTime[2] = 7;
        vm.StepTime[3] = 25;
        vm.AutoDiluteFactor = 10;
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 1.5f;
        return open(frmCondition::tabConditions);
    }
    // Preset for model 15: StepSpeed[0][0] at 1000 is the sample volume below the bubble-gap
    // threshold, StepSpeed[1][1] at 120 is shown back after a refused Text25[2], and push times 16
    // stand ready for the push-speed test to change.
    frmCondition& sequential(int autoSampling)
    {
        vm.InstrID = 15;
        vm.AutoSampling = int16_t(autoSampling);
        vm.StepSpeed[0][0] = 1000;
        vm.StepSpeed[0][1] = 1900;
        vm.StepSpeed[1][1] = 120;
        vm.StepTime[1] = 21;
        vm.StepTime[6] = 16;
        vm.StepTime[7] = 16;
        vm.StepSpeed[0][6] = 230;
        vm.StepSpeed[0][7] = 142;
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 1.5f;
        return open(frmCondition::tabConditions);
    }
};

} // namespace

// Each refusal shows a range message with style 0, answer 1, turns SSTab1 to tab 5, puts the
// stored value back in the box, keeps the focus there and sets ParamCheckFailed.
TEST_F(Injection, FlowRefusalsShowTheStoredValueAndTakeTheFocus)
{
    struct Case {
        int index;  // 6 is Text22
        const char* typed;
        const char* message;
        const char* shownAfter;
    };
    const Case cases[] = {
        {0, "0", "请输入1～2000之间的数字", "500"},
        {0, "2001", "请输入1～2000之间的数字", "500"},
        {1, "301", "请输入0～300之间的数字", "600"},
        {2, "301", "请输入0～300之间的数字", "90"},
        {6, "31", "请输入0～30之间的数字", "10"},
        {6, "0", "请输入0～30之间的数字", "10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " " << c.typed);
        // A new dialog for each case, so that one case's refusal state does not carry into the
        // next.
        dropDialog();
        frmCondition& f = flow(-1);
        // Index 6 stands for Text22, the dilution factor box; the other indices pick Text20.
        VbTextBox* box = c.index == 6 ? f.Text22 : f.Text20[c.index];
        PromptScript s;
        s.ExpectMsgBox(QString::fromUtf8(c.message), kTitle, 0, 1);
        enter(box, QString::fromLatin1(c.typed));
        s.Verify();
        EXPECT_EQ(f.SSTab1->Tab(), 5);
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.shownAfter));
        EXPECT_EQ(f.focusWidget(), box);
        EXPECT_TRUE(f.ParamCheckFailed);
    }
    // After six refusals vm still holds the presets, so no refused value was written.
    EXPECT_EQ(vm.StepSpeed[0][0], 500);
    EXPECT_EQ(vm.AutoDiluteFactor, 10);
}

// With automatic sampling (-1) boxes 0, 1 and 2 and Text22 store into StepSpeed[0][0],
// StepSpeed[0][1], StepSpeed[1][1] and AutoDiluteFactor; 1, 300 and 30 are the inclusive ends of
// their ranges.
TEST_F(Injection, FlowValuesInRangeAreStoredByTheSamplingMode)
{
    frmCondition& f = flow(-1);
    enter(f.Text20[0], "1");
    enter(f.Text20[1], "300");
    enter(f.Text20[2], "");
    enter(f.Text22, "30");
    EXPECT_FALSE(f.ParamCheckFailed);
    EXPECT_EQ(vm.StepSpeed[0][0], 1);
    EXPECT_EQ(vm.StepSpeed[0][1], 300);
    EXPECT_EQ(vm.StepSpeed[1][1], 0) << "an empty speed is 0";
    EXPECT_EQ(vm.AutoDiluteFactor, 30);
    // The manual-sampling half needs a dialog opened with AutoSampling 0, since the mode is read
    // on opening.
    dropDialog();

    // Manual sampling: the volume goes to step 1, the wait times to steps 0
    // and 2, a wait of 0 is stored as 1 while the box keeps 0.
    frmCondition& g = flow(0);
    enter(g.Text20[0], "700");
    enter(g.Text20[4], "0");
    enter(g.Text20[5], "20");
    EXPECT_EQ(vm.StepSpeed[0][1], 700);
    EXPECT_EQ(vm.StepSpeed[0][0], 500);
    EXPECT_EQ(vm.StepTime[0], 1);
    EXPECT_EQ(g.Text20[4]->Text(), "0");
    EXPECT_EQ(vm.StepTime[2], 20);
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("请输入1～20之间的数字"), kTitle, 0, 1);
    // 21 is one above the range of 1 to 20, so StepTime[2] keeps 20 and the box shows 20 again.
    enter(g.Text20[5], "21");
    s.Verify();
    EXPECT_EQ(vm.StepTime[2], 20);
    EXPECT_EQ(g.Text20[5]->Text(), "20");
}

// The pump time must exceed ReadSeconds + DelaySeconds; 11 against 11.5 fails, so a notice with
// style 64 appears and the box is raised to the sum plus 1, 12.5, while StepTime[1] holds 12.
TEST_F(Injection, PumpTimeIsCorrectedToOutlastReadingAndDelay)
{
    frmCondition& f = flow(-1);
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("蠕动泵转动时间必须大于(读数时间10s + 延迟时间1.5s)的和!"), kTitle, 64, 1);
        enter(f.Text20[3], "11");
        s.Verify();
    }
    EXPECT_EQ(f.Text20[3]->Text(), "12.5");
    EXPECT_EQ(vm.StepTime[1], 12);
    EXPECT_FALSE(f.ParamCheckFailed) << "a correction, not a refusal";
    EXPECT_EQ(f.SSTab1->Tab(), 5);

    // No PromptScript is set up here, since 12 lies above 11.5 and no message is expected.
    enter(f.Text20[3], "12");  // 11.5 < 12: silent
    EXPECT_EQ(vm.StepTime[1], 12);

    // A time equal to the sum is corrected too.
    vm.ReadSeconds = 16;
    vm.DelaySeconds = 4.0f;
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("蠕动泵转动时间必须大于(读数时间16s + 延迟时间4s)的和!"), kTitle, 64, 1);
        enter(f.Text20[3], "20");
        s.Verify();
    }
    EXPECT_EQ(f.Text20[3]->Text(), "21");
    EXPECT_EQ(vm.StepTime[1], 21);

    // A corrected time above 50 is refused and the stored time comes back.
    vm.ReadSeconds = 50;
    vm.DelaySeconds = 0.5f;
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("蠕动泵转动时间必须大于(读数时间50s + 延迟时间0.5s)的和!"), kTitle, 64, 1);
    s.ExpectMsgBox(QStringLiteral("请输入0～50之间的数字"), kTitle, 0, 1);
    enter(f.Text20[3], "20");
    s.Verify();
    EXPECT_EQ(f.Text20[3]->Text(), "21");
    EXPECT_EQ(vm.StepTime[1], 21);
    EXPECT_TRUE(f.ParamCheckFailed);
}

// Typing 1, a, ., 2, 3 leaves "12": the letter and the point are dropped, and the 3 is dropped
// because the box already holds two characters.
TEST_F(Injection, KeysOfTheInjectionBoxes)
{
    frmCondition& f = flow(-1);
    f.Text20[3]->setText("");
    PromptScript s;
    for (int key : {'1', 'a', '.', '2', '3'}) f.Text20[3]->TypeKey(key);
    EXPECT_EQ(f.Text20[3]->Text(), "12") << "two characters at most, letters dropped";
    // Esc goes through Text20_KeyPress directly, so the key code itself can be checked for being
    // passed unchanged.
    int16_t k = 27;
    f.Text20_KeyPress(3, k);
    EXPECT_EQ(k, 27) << "Esc passes";
    EXPECT_EQ(s.Beeps(), 0) << "dropped silently";
}

// Leaving Text20[1] with 400 gives one range message and returns the focus there; that return
// would leave Text20[2], yet its 500 is not checked.
TEST_F(Injection, LostFocusChecksOnceAndTakesTheFocusBack)
{
    frmCondition& f = flow(-1);
    f.SSTab1->setTab(frmCondition::tabFlowInjection);
    f.show();
    f.activateWindow();
    // Focus changes and lost-focus events need an active window; without one the test cannot run.
    if (!QTest::qWaitForWindowActive(&f)) GTEST_SKIP() << "no active window on this platform";
    f.Text20[1]->setFocus();
    f.Text20[1]->setText("400");
    f.Text20[2]->setText("500");  // out of range too, but not yet left
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("请输入0～300之间的数字"), kTitle, 0, 1);
    f.Text20[2]->setFocus();
    // Delivers the focus change, so the lost-focus check of Text20[1] runs before Verify.
    QCoreApplication::processEvents();
    s.Verify();
    EXPECT_EQ(s.Seen().size(), 1) << "taking the focus back starts no second check";
    EXPECT_EQ(QApplication::focusWidget(), f.Text20[1]);
    EXPECT_EQ(f.Text20[1]->Text(), "600");
    EXPECT_EQ(f.Text20[2]->Text(), "500");
    EXPECT_EQ(vm.StepSpeed[0][1], 600);
    EXPECT_EQ(vm.StepSpeed[1][1], 90);
    f.hide();
}

// The push time in Text25[6] is copied to StepTime[6], StepTime[7] and Text25[7]; StepSpeed[0][6]
// is round(6000 / t) - 145 and StepSpeed[0][7] is round(1.5 × that rounded quotient) / 5.
TEST_F(Injection, PushTimeDerivesThePushSpeeds)
{
    frmCondition& f = sequential(-1);
    f.Text25[1]->setText("1500");
    enter(f.Text25[6], "22");
    EXPECT_EQ(vm.StepTime[6], 22);
    EXPECT_EQ(vm.StepTime[7], 22);
    EXPECT_EQ(vm.StepSpeed[0][6], 128);   // 6000/22 = 272.7 -> 273, less 145
    EXPECT_EQ(vm.StepSpeed[0][7], 82);    // 1.5 * 273 = 409.5 -> 410, / 5
    EXPECT_EQ(f.Text25[7]->Text(), "22");

    struct Edge { const char* t; int sample; };
    // At both ends of the 15 to 30 range: 6000 / 15 = 400 - 145 = 255, and 6000 / 30 = 200 - 145 =
    // 55.
    for (const Edge e : {Edge{"15", 255}, Edge{"30", 55}}) {
        enter(f.Text25[6], QString::fromLatin1(e.t));
        EXPECT_EQ(vm.StepSpeed[0][6], e.sample) << e.t;
    }

    enter(f.Text25[6], "22");
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("请输入15～30之间的数字"), kTitle, 0, 1);
    // 14 is one below the range; all four stored values and both boxes return to the state that 22
    // gave, and the dialog shows tab 6.
    enter(f.Text25[6], "14");
    s.Verify();
    EXPECT_EQ(vm.StepTime[6], 22);
    EXPECT_EQ(vm.StepTime[7], 22);
    EXPECT_EQ(vm.StepSpeed[0][6], 128);
    EXPECT_EQ(vm.StepSpeed[0][7], 82);
    EXPECT_EQ(f.Text25[6]->Text(), "22");
    EXPECT_EQ(f.Text25[7]->Text(), "22");
    EXPECT_EQ(f.SSTab1->Tab(), 6);
}

// Refused boxes keep their stored values; the sample volume decides Check4 and BubbleGap, 1200
// ticking them and 1000 clearing them.
TEST_F(Injection, SequentialRangesAndTheBubbleGap)
{
    frmCondition& f = sequential(-1);
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("请输入60～240之间的数字"), kTitle, 0, 1);
        enter(f.Text25[2], "59");
        s.ExpectMsgBox(QStringLiteral("请输入1～1500之间的数字"), kTitle, 0, 1);
        enter(f.Text25[0], "1501");
        s.ExpectMsgBox(QStringLiteral("请输入0～4500之间的数字"), kTitle, 0, 1);
        enter(f.Text25[1], "4501");
        s.Verify();
    }
    EXPECT_EQ(vm.StepSpeed[1][1], 120);
    EXPECT_EQ(f.Text25[2]->Text(), "120");
    EXPECT_EQ(vm.StepSpeed[0][0], 1000);

    enter(f.Text25[0], "1200");
    EXPECT_EQ(vm.StepSpeed[0][0], 1200);
    EXPECT_EQ(f.Check4->Value(), 1);
    EXPECT_EQ(vm.BubbleGap, 1);
    // setText without Enter stores nothing, yet the Enter in Text25[2] reads the sample-volume box
    // again and clears the gap.
    f.Text25[0]->setText("1000");
    enter(f.Text25[2], "240");  // any box's check follows the sample volume
    EXPECT_EQ(f.Check4->Value(), 0);
    EXPECT_EQ(vm.BubbleGap, 0);
    EXPECT_EQ(vm.StepSpeed[1][1], 240);
    dropDialog();

    // Manual sampling: nothing on tab 6 is checked or stored.
    frmCondition& g = sequential(0);
    // Both are set to 0 after opening, so a tick from the 1400 would show up here.
    vm.BubbleGap = 0;
    g.Check4->setValue(0);
    enter(g.Text25[0], "1400");
    enter(g.Text25[2], "10");
    EXPECT_EQ(vm.StepSpeed[0][0], 1000);
    EXPECT_EQ(vm.StepSpeed[1][1], 120);
    EXPECT_EQ(g.Check4->Value(), 0);
    EXPECT_EQ(vm.BubbleGap, 0);
}

// On model 17 Text20[6] has the range 1 to 200; the refused 0 brings the box to 120 while
// vm.PushSpeed keeps 130, and the refusal turns the dialog to tab 0.
TEST_F(Injection, TransferPumpSpeedsOfTheFourByteModels)
{
    vm.InstrID = 17;
    vm.PushSpeed = 130;
    vm.SuckSpeed = 60;
    frmCondition& f = open(frmCondition::tabPump);
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("请输入1～200之间的数字"), kTitle, 0, 1);
    enter(f.Text20[6], "0");
    s.Verify();
    EXPECT_EQ(f.SSTab1->Tab(), 0);
    EXPECT_EQ(f.Text20[6]->Text(), "120");
    EXPECT_EQ(vm.PushSpeed, 130);
    enter(f.Text20[7], "150");
    EXPECT_EQ(vm.SuckSpeed, 150);
    // The 999 adds no message, so Seen still counts the single refusal.
    enter(f.Text20[3], "999");  // no check of its own on these models
    EXPECT_EQ(s.Seen().size(), 1);
}
