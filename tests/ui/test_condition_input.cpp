// The input rules of the conditions dialog: key filters, Enter in the
// boxes, the boxes coupled with spin controls and the option switches.
#include "ConditionFixture.h"

#include "measure/CurveDisplay.h"
#include "state/SamplerTable.h"
#include "measure/Standards.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

// Text7 is held by UpDown5 to the range 1 to 20: 30 shows 20, empty shows 1, and typing 5 after 2
// makes 25, which shows 20; Text5 is held by UpDown2 to 60.
TEST_F(ConditionTest, RepeatBoxFollowsItsSpinControl)
{
    frmCondition& f = open();
    f.Text7->setText("30");
    EXPECT_EQ(f.Text7->Text(), "20");
    EXPECT_EQ(f.UpDown5->Value(), 20);
    f.Text7->setText("");
    EXPECT_EQ(f.Text7->Text(), "1");
    f.Text7->setText("2");
    f.Text7->TypeKey('5');
    EXPECT_EQ(f.Text7->Text(), "20");
    f.UpDown5->ClickDown();
    EXPECT_EQ(f.Text7->Text(), "19");
    f.Text5->setText("75");
    EXPECT_EQ(f.Text5->Text(), "60");
    EXPECT_EQ(f.UpDown2->Value(), 60);
}

// The tray type has to be set, and SetSamplerTable run, before opening, because the box's maximum
// of 79 comes from that table.
TEST_F(ConditionTest, PositionBoxIsHeldToTheTrayAndStoredOnEnter)
{
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 2;  // 79 positions
    SetSamplerTable();
    frmCondition& f = open(frmCondition::tabSampler);
    f.Text9[2]->setText("200");
    EXPECT_EQ(f.Text9[2]->Text(), "79");
    // Enter stores the held 79 into SamplerPos[2] and moves the focus to cmdOK.
    f.Text9[2]->TypeKey(13);
    EXPECT_EQ(vm.SamplerPos[2], 79);
    EXPECT_EQ(f.focusWidget(), f.cmdOK);
}

// In a ticked row Enter keeps the stored 254 or 255 even though the box shows 1; once the row is
// unticked, Enter stores the number in the box.
TEST_F(ConditionTest, EnterInATickedBlankRowKeepsItsBlankCup)
{
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    SetSamplerTable();
    vm.SamplerPos[1] = 254;
    vm.SamplerPos[4] = 255;
    frmCondition& f = open(frmCondition::tabSampler);
    ASSERT_EQ(f.Text9[1]->Text(), "1");
    f.Text9[1]->TypeKey(13);
    EXPECT_EQ(vm.SamplerPos[1], 254) << "not position 1 of the tray";
    f.Text9[4]->TypeKey(13);
    EXPECT_EQ(vm.SamplerPos[4], 255);
    // Untick the row: the box's number counts.
    f.Check5[4]->setValue(0);
    enter(f.Text9[4], "12");
    EXPECT_EQ(vm.SamplerPos[4], 12);
}

// Text13[6] is held to 1..100 on Enter: 180 shows 100, 0.5 and 0 show 1, and 2.5 stays because
// decimals pass.
TEST_F(ConditionTest, DilutionFactorBoxIsClampedOnEnter)
{
    frmCondition& f = open(frmCondition::tabLimits);
    struct Case { const char* typed; const char* shown; };
    for (const Case c : {Case{"180", "100"}, Case{"0.5", "1"}, Case{"0", "1"}, Case{"2.5", "2.5"}}) {
        enter(f.Text13[6], QString::fromLatin1(c.typed));
        EXPECT_EQ(f.Text13[6]->Text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    enter(f.Text13[0], "5");
    EXPECT_EQ(f.Text13[0]->Text(), "5") << "the other limits have no clamp";
}

// Text3 stores on Enter and moves the focus to cmdSave; 600 gives a notice and keeps 599, and an
// empty box leaves the value as it was.
TEST_F(ConditionTest, IntervalIsStoredOnEnterBelow600)
{
    vm.CoolingTime = 30;
    frmCondition& f = open();
    enter(f.Text3, "599");
    EXPECT_EQ(vm.CoolingTime, 599);
    EXPECT_EQ(f.focusWidget(), f.cmdSave);
    {
        PromptScript s;
        expectNotice(s, QStringLiteral("等待时间最大不能超过10分钟，即600秒！"));
        enter(f.Text3, "600");
        s.Verify();
    }
    EXPECT_EQ(vm.CoolingTime, 599);
    enter(f.Text3, "");
    EXPECT_EQ(vm.CoolingTime, 599) << "an empty box stores nothing";
}

// Each case types one key after "1" with the cursor at the end: an accepted key is appended, and a
// dropped key leaves "1" and beeps once; Enter is dropped with a beep in Text8 and Text12, and the
// point is accepted only in Text8 and Text13 of these.
TEST_F(ConditionTest, KeyFiltersOfTheNumberBoxes)
{
    frmCondition& f = open();
    struct Case {
        const char* name;
        VbTextBox* box;
        int key;
        bool passes;
    };
    const Case cases[] = {
        {"Text8 .", f.Text8[0], '.', true},
        {"Text8 a", f.Text8[0], 'a', false},
        {"Text8 Enter", f.Text8[0], 13, false},
        {"Text13 .", f.Text13[1], '.', true},
        {"Text7 .", f.Text7, '.', false},
        {"Text12 Enter", f.Text12, 13, false},
        {"Text12 7", f.Text12, '7', true},
        {"Text2 .", f.Text2[0], '.', false},
        {"Text9 x", f.Text9[3], 'x', false},
        {"Text3 8", f.Text3, '8', true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PromptScript s;
        c.box->setText("1");
        c.box->setCursorPosition(1);
        c.box->TypeKey(c.key);
        EXPECT_EQ(c.box->Text(), c.passes ? "1" + QString(QChar(c.key)) : QStringLiteral("1"));
        EXPECT_EQ(s.Beeps(), c.passes ? 0 : 1);
    }
}

// Option1[3] turns the prompt off and the silent mode on; the manual choice Option1[4] turns all
// three switches off, and reopening selects the manual option from those stored values.
TEST_F(ConditionTest, ManualDilutionTurnsTheThreeSwitchesOff)
{
    vm.InstrID = 8;
    vm.NoDilution = QVariant(false);
    vm.AutoDilutePrompt = QVariant(true);
    vm.AutoDiluteSilent = QVariant(false);
    frmCondition& f = open(frmCondition::tabFlowInjection);
    f.Option1[3]->setValue(true);
    EXPECT_FALSE(vm.AutoDilutePrompt.toBool());
    EXPECT_TRUE(vm.AutoDiluteSilent.toBool());
    f.Option1[4]->setValue(true);
    EXPECT_FALSE(vm.NoDilution.toBool());
    EXPECT_FALSE(vm.AutoDilutePrompt.toBool());
    EXPECT_FALSE(vm.AutoDiluteSilent.toBool());
    dropDialog();
    frmCondition& g = open(frmCondition::tabFlowInjection);
    EXPECT_TRUE(g.Option1[4]->Value()) << "reopened on the manual choice";
}

namespace {

// Channel A's standards (0, 0), (1, 10), (2, 30): the line 15 C - 1.667;
// with the slope reset on standard 2 against a reference of 20, every
// intensity counts twice: 30 C - 3.333.
void SlopeResetStandards()
{
    // The standards are cleared first, so the three Std calls are the only standards behind the
    // fit.
    ResetStandards();
    Std(0, 0, 0, 0);
    Std(0, 1, 1, 10);
    Std(0, 2, 2, 30);
    vm.GridCount[1] = 3;
    vm.ReStdPoint = 1;
    vm.ReStdChannelOn[0] = 1;
    vm.ReStdRefIF[0] = 20;
    vm.StdCheckOn = 0;
}

} // namespace

// Recalibration (Option2) and slope reset (Option11) turn each other off; turning slope reset on
// sets ReCurveOn to 1 and refits the main form's labels to slope 30 and intercept -3.333, and
// recalibration brings back 15.
TEST_F(ConditionTest, SlopeResetAndRecalibrationExcludeEachOtherAndRefit)
{
    SlopeResetStandards();
    vm.ReCurveOn = 0;
    ShowCurveResults();
    // ShowCurveResults draws the plain fit before opening, so the later label changes come from
    // the switches alone.
    ASSERT_EQ(form->Label20[0]->text(), "15.000");
    frmCondition& f = open(frmCondition::tabCurve);
    f.Option2[0]->setValue(true);  // recalibration on, slope reset already off
    EXPECT_TRUE(f.Option11[1]->Value());
    EXPECT_EQ(vm.ReCurveOn, 0);

    f.Option11[0]->setValue(true);
    EXPECT_TRUE(f.Option2[1]->Value());
    EXPECT_EQ(vm.ReCurveOn, 1);
    EXPECT_EQ(form->Label20[0]->text(), "30.000");
    EXPECT_EQ(form->Label20[1]->text(), "-3.333");

    f.Option2[0]->setValue(true);
    EXPECT_TRUE(f.Option11[1]->Value());
    EXPECT_EQ(vm.ReCurveOn, 0);
    EXPECT_EQ(form->Label20[0]->text(), "15.000");
}

// Opening copies vm into the controls without running their handlers: the flags keep their mixed
// values and Label20 is not refitted.
TEST_F(ConditionTest, OpeningRunsNoSwitch)
{
    SlopeResetStandards();
    vm.ReCurveOn = 1;
    vm.StdCheckOn = 1;
    vm.InstrID = 8;
    vm.NoDilution = QVariant(true);
    vm.AutoDilutePrompt = QVariant(true);
    vm.AutoDiluteSilent = QVariant(false);
    form->Label20[0]->setText("untouched");
    frmCondition& f = open();
    EXPECT_TRUE(f.Option11[0]->Value());
    EXPECT_EQ(vm.ReCurveOn, 1);
    EXPECT_EQ(vm.StdCheckOn, 1);
    EXPECT_TRUE(vm.NoDilution.toBool());
    EXPECT_TRUE(vm.AutoDilutePrompt.toBool());
    EXPECT_EQ(form->Label20[0]->text(), "untouched");
}

// Enter in Combo5 moves the focus to cmdSave without saving anything, so no MeasureCondition row
// appears; Enter in Text3 stores 45 and still saves nothing.
TEST_F(ConditionTest, EnterInAnActionListOnlyMovesTheFocus)
{
    frmCondition& f = open(frmCondition::tabLimits);
    f.show();
    f.activateWindow();
    if (!QTest::qWaitForWindowActive(&f)) GTEST_SKIP() << "no active window on this platform";
    f.Combo5[1]->setFocus();
    QTest::keyClick(f.Combo5[1], Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), f.cmdSave);
    EXPECT_TRUE(Rows("MeasureCondition").empty()) << "the key does not press the save button";
    // Enter in a box whose Enter has a meaning presses no button either.
    f.Text3->setFocus();
    f.Text3->setText("45");
    QTest::keyClick(f.Text3, Qt::Key_Return);
    EXPECT_EQ(vm.CoolingTime, 45);
    EXPECT_TRUE(Rows("MeasureCondition").empty());
    f.hide();
}
