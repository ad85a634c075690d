// The conditions dialog: its tabs for each model and the fill from the
// shared state.
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "ui/conditions/frmCondition.h"

#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test starts from module defaults with no dialog loaded; Get builds a dialog and open runs
// the fill that activation does.
struct ConditionDialog : ::testing::Test {
    void SetUp() override
    {
        // InitModuleDefaults loads the dialog, as the start-up test shows, so Unload has to follow
        // it to give each test a fresh dialog.
        InitModuleDefaults();
        frmCondition::Unload();
        // Deletions posted with deleteLater are carried out here, so a widget scheduled for
        // deletion is gone before the test begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void TearDown() override
    {
        frmCondition::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A freshly loaded dialog, filled as its activation does.
    frmCondition& open(int tab = -1)
    {
        frmCondition& f = frmCondition::Get();
        if (tab >= 0) f.SSTab1->setTab(tab);
        f.Form_Activate();
        return f;
    }
    // Checks tabs 0 to 6 and returns the visible ones in order.
    static QList<int> shownTabs(const frmCondition& f)
    {
        QList<int> t;
        for (int i = 0; i < 7; ++i)
            if (f.SSTab1->TabVisible(i)) t << i;
        return t;
    }
};

} // namespace

TEST_F(ConditionDialog, TabsForEachModel)
{
    struct Case {
        int type;
        int autoSampling;
        QList<int> tabs;
    };
    // For example model 8 with AutoSampling -1 shows tab 5 but not 2, model 16 shows 6 in place of
    // 5, models 0 and 14 hide 3, and models 3 and 17 show tabs 0 to 4.
    const Case cases[] = {
        {8, -1, {0, 1, 3, 4, 5}},
        {11, 0, {0, 1, 3, 4, 5}},
        {16, -1, {0, 1, 3, 4, 6}},
        {0, 0, {0, 1, 2, 4}},
        {14, 0, {0, 1, 2, 4}},
        {3, -1, {0, 1, 2, 3, 4}},
        {17, -1, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Defaults and an unload for every case, so no layout carries over from the model before.
        InitModuleDefaults();
        vm.InstrID = c.type;
        vm.AutoSampling = c.autoSampling;
        frmCondition::Unload();
        frmCondition& f = open();
        EXPECT_EQ(shownTabs(f), c.tabs);
    }
}

TEST_F(ConditionDialog, ManualWaitTimesOnlyInManualSampling)
{
    vm.InstrID = 9;
    // With AutoSampling -1 the manual wait frame and its time box are disabled.
    vm.AutoSampling = -1;
    frmCondition& f = open();
    EXPECT_FALSE(f.Frame1[1]->isEnabled());
    EXPECT_FALSE(f.Text20[4]->isEnabled());
    frmCondition::Unload();

    vm.AutoSampling = 0;
    vm.StepTime[0] = 7;
    vm.StepTime[2] = 9;
    vm.StepSpeed[0][1] = 300;
    frmCondition& g = open();
    EXPECT_TRUE(g.Frame1[1]->isEnabled());
    EXPECT_EQ(g.Text20[4]->Text(), "7");
    EXPECT_EQ(g.Text20[5]->Text(), "9");
    // In manual sampling the volume box shows the second step's speed, StepSpeed[0][1].
    EXPECT_EQ(g.Text20[0]->Text(), "300") << "manual sampling takes the volume from step 2";
}

TEST_F(ConditionDialog, OpenerTabSurvivesTheModelRules)
{
    vm.InstrID = 15;
    // The opener asks for the limits tab, and tab 4 is still current after the model 15 rules hide
    // tabs 2 and 5.
    frmCondition& f = open(frmCondition::tabLimits);
    EXPECT_EQ(f.SSTab1->Tab(), 4);
    EXPECT_FALSE(f.SSTab1->TabVisible(2));
    EXPECT_FALSE(f.SSTab1->TabVisible(5));
    frmCondition::Unload();

    // The design tab 3 hidden on a model without autosampler: tab 0 comes forward.
    vm.InstrID = 0;
    // Model 0 hides the design's current tab 3, so tab 0 becomes current.
    frmCondition& g = open();
    EXPECT_EQ(g.SSTab1->Tab(), 0);
}

TEST_F(ConditionDialog, BlankPositionsFromSamplerType5)
{
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    vm.InstrID = 1;
    vm.TrayPositions = 180;
    // With sampler type 5, positions 254 and 255 show as position 1 with blank ticked and "blank1"
    // or "blank2" chosen; position 12 stays a plain number.
    vm.SamplerPos[1] = 254;
    vm.SamplerPos[2] = 12;
    vm.SamplerPos[4] = 255;
    frmCondition& f = open();

    EXPECT_EQ(f.Text9[4]->Text(), "1");
    EXPECT_EQ(f.Check5[4]->Value(), 1);
    EXPECT_EQ(f.Combo4[4]->Text(), "blank2");
    EXPECT_EQ(f.Text9[1]->Text(), "1");
    EXPECT_EQ(f.Check5[1]->Value(), 1);
    EXPECT_EQ(f.Combo4[1]->Text(), "blank1");
    EXPECT_EQ(f.Text9[2]->Text(), "12");
    EXPECT_EQ(f.Check5[2]->Value(), 0);
    EXPECT_EQ(f.UpDown7[2]->Value(), 12);
    // The spinner's maximum and the label both follow TrayPositions.
    EXPECT_EQ(f.UpDown7[2]->Max, 180);
    EXPECT_EQ(f.Label7->text(), "样品盘可容纳的样品管数量是180位。");
    EXPECT_FALSE(f.Check5[4]->isHidden());
    EXPECT_TRUE(f.Check5[0]->isHidden()) << "the carrier row has no blank choice";
    EXPECT_FALSE(f.Text9[0]->isEnabled());
    EXPECT_FALSE(f.Image4->isHidden());
    EXPECT_TRUE(f.Image2->isHidden());
    EXPECT_TRUE(f.Image3->isHidden());
    frmCondition::Unload();

    // Below type 5 the numbers are shown as they are, without the blank choices.
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 1;
    // Under type 1 the 40 is shown as it is, and Image2 replaces Image4.
    vm.SamplerPos[4] = 40;
    frmCondition& g = open();
    EXPECT_EQ(g.Text9[4]->Text(), "40");
    EXPECT_TRUE(g.Check5[4]->isHidden());
    EXPECT_TRUE(g.Combo4[4]->isHidden());
    EXPECT_FALSE(g.Image2->isHidden());
    EXPECT_TRUE(g.Image3->isHidden());
}

TEST_F(ConditionDialog, StartUpDefaultsAsShown)
{
    frmCondition& f = open();
    EXPECT_EQ(f.Text13[0]->Text(), "0.9950");
    EXPECT_EQ(f.Text13[1]->Text(), "1.0");
    EXPECT_EQ(f.Text13[2]->Text(), "6000");
    EXPECT_EQ(f.Text13[6]->Text(), "2");
    EXPECT_EQ(f.Text13[3]->Text(), "10");
    EXPECT_EQ(f.Text13[4]->Text(), "80");
    EXPECT_EQ(f.Text13[5]->Text(), "120");
    EXPECT_EQ(f.Combo5[0]->ListCount(), 2);
    EXPECT_EQ(f.Combo5[1]->List(1), "自动稀释，并标记“X”");
    EXPECT_EQ(f.Combo3[1]->List(8), "Std9");
    // The box is ticked and cannot be changed here.
    EXPECT_EQ(f.Check2->Value(), 1);
    EXPECT_FALSE(f.Check2->isEnabled());
    EXPECT_EQ(f.Combo1->List(1), "Yes");
    EXPECT_TRUE(f.Text1->isHidden());
    EXPECT_EQ(f.windowTitle(), "测量条件设置");
}

TEST_F(ConditionDialog, FillsFromTheSharedState)
{
    vm.ChannelCount = 2;
    vm.BlankLimit[0] = 0.1f;
    vm.BlankLimit[1] = 25.5f;
    vm.StdRepeatCount = 3;
    vm.QcLimit[0] = 0.99f;
    vm.QcEnabled[1] = 1;
    vm.QcAction[1] = 2;
    vm.StdCheckOn = 0;
    vm.ReCurveOn = 1;
    vm.PeakHeightMode = 1;
    vm.AutoBlankOn = -1;
    vm.HgTrapMode = 1;
    vm.CoolingTime = 45;
    vm.StdCheckPoint = 4;
    frmCondition& f = open();

    // Limits show without padding, "0.1" and "25.5", while the fit threshold shows four decimals,
    // "0.9900".
    EXPECT_EQ(f.Text8[0]->Text(), "0.1");
    EXPECT_EQ(f.Text8[1]->Text(), "25.5");
    EXPECT_TRUE(f.Text8[2]->isHidden()) << "two channels: no C and D thresholds";
    EXPECT_TRUE(f.Label13[3]->isHidden());
    EXPECT_EQ(f.Text7->Text(), "3");
    EXPECT_EQ(f.Text13[0]->Text(), "0.9900");
    EXPECT_EQ(f.Check1[1]->Value(), 1);
    EXPECT_EQ(f.Combo5[1]->ListIndex(), 2);
    EXPECT_TRUE(f.Option2[1]->Value());
    EXPECT_TRUE(f.Option11[0]->Value());
    EXPECT_TRUE(f.Option6[1]->Value());
    EXPECT_EQ(f.Check3->Value(), 1);
    EXPECT_TRUE(f.Option3[1]->Value());
    EXPECT_EQ(f.Text3->Text(), "45");
    // StdCheckPoint 4 selects the fifth entry, "Std5".
    EXPECT_EQ(f.Combo3[0]->Text(), "Std5");
    frmCondition::Unload();

    vm.ChannelCount = 4;
    frmCondition& g = open();
    // With four channels the D threshold box is shown.
    EXPECT_FALSE(g.Text8[3]->isHidden());
}

TEST_F(ConditionDialog, PumpProgrammeGrid)
{
    vm.InstrID = 17;
    vm.SpeedSplitMode = 1;
    vm.StepCount = 2;
    vm.StepTime[1] = 12;
    vm.StepSpeed[0][1] = 800;
    vm.StepSpeed[1][1] = 90;
    vm.StepRead[1] = 1;
    vm.StepRead[0] = 0;
    vm.SuckSpeed = 55;
    vm.PushSpeed = 130;
    frmCondition& f = open();
    FlexGrid& g = *f.MSFlexGrid1;
    // Model 17 with SpeedSplitMode 1 labels column 2 as volume and column 3 as pump speed, and
    // gives column 3 a width of 1800.
    EXPECT_EQ(g.TextMatrix(0, 2), "吸样量(0-1500)");
    EXPECT_EQ(g.TextMatrix(0, 3), "泵转速(0-250)");
    // Step index 1 appears in row 2; StepRead 1 shows "Yes" and 0 shows "No".
    EXPECT_EQ(g.TextMatrix(2, 1), "12");
    EXPECT_EQ(g.TextMatrix(2, 2), "800");
    EXPECT_EQ(g.TextMatrix(2, 3), "90");
    EXPECT_EQ(g.TextMatrix(2, 4), "Yes");
    EXPECT_EQ(g.TextMatrix(1, 4), "No");
    EXPECT_EQ(g.TextMatrix(3, 1), "") << "rows beyond the programme stay empty";
    EXPECT_EQ(g.TextMatrix(10, 0), "10");
    EXPECT_EQ(g.ColWidth(3), 1800);
    // The height is given in twips at 15 per pixel: 3975 / 15 = 265 pixels, and 265 * 15 = 3975.
    EXPECT_EQ(g.height() * 15, 3975 / 15 * 15);
    // SuckSpeed fills Text20[7] and PushSpeed fills Text20[6].
    EXPECT_EQ(f.Text20[7]->Text(), "55");
    EXPECT_EQ(f.Text20[6]->Text(), "130");
    frmCondition::Unload();

    vm.SpeedSplitMode = 0;
    vm.InstrID = 12;
    frmCondition& h = open();
    EXPECT_EQ(h.MSFlexGrid1->TextMatrix(0, 2), "A泵转速(0-250)");
    EXPECT_EQ(h.MSFlexGrid1->TextMatrix(0, 3), "B泵转速(0-250)");
    // SpeedSplitMode 0 on model 12 names A and B pump speeds and hides column 3 at width 0.
    EXPECT_EQ(h.MSFlexGrid1->ColWidth(3), 0);
    EXPECT_EQ(h.Text20[7]->Text(), "50") << "the design text stays for other models";
}

TEST_F(ConditionDialog, DilutionChoiceOfTheFlowInjectionModels)
{
    struct Case {
        QVariant no, prompt, silent;
        int selected;
    };
    // The three flags pick one of options 1 to 3; all three at 0 select option 4.
    const Case cases[] = {
        {QVariant(-1), QVariant(0), QVariant(0), 1},
        {QVariant(0), QVariant(-1), QVariant(0), 2},
        {QVariant(0), QVariant(0), QVariant(-1), 3},
        {QVariant(0), QVariant(0), QVariant(0), 4},  // manual dilution
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        InitModuleDefaults();
        vm.InstrID = 8;
        vm.NoDilution = c.no;
        vm.AutoDilutePrompt = c.prompt;
        vm.AutoDiluteSilent = c.silent;
        vm.AutoDiluteFactor = 12;
        frmCondition::Unload();
        frmCondition& f = open();
        // Exactly one option is chosen, and the factor box shows AutoDiluteFactor.
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(f.Option1[i]->Value(), i == c.selected) << i;
        EXPECT_EQ(f.Text22->Text(), "12");
    }
}

TEST_F(ConditionDialog, SequentialInjectionParameters)
{
    vm.InstrID = 16;
    vm.StepSpeed[0][0] = 1000;
    vm.StepSpeed[0][1] = 2500;
    vm.StepSpeed[1][1] = 120;
    vm.StepTime[1] = 20;
    vm.StepTime[6] = 18;
    vm.StepTime[7] = 22;
    frmCondition& f = open();
    // Text25 boxes 0 and 1 take StepSpeed[0][0] and [0][1], box 2 takes StepSpeed[1][1], and boxes
    // 3, 6 and 7 take StepTime[1], [6] and [7].
    EXPECT_EQ(f.Text25[0]->Text(), "1000");
    EXPECT_EQ(f.Text25[1]->Text(), "2500");
    EXPECT_EQ(f.Text25[2]->Text(), "120");
    EXPECT_EQ(f.Text25[3]->Text(), "20");
    EXPECT_EQ(f.Text25[6]->Text(), "18");
    EXPECT_EQ(f.Text25[7]->Text(), "22");
    EXPECT_FALSE(f.Text25[7]->isEnabled());
    EXPECT_EQ(f.Check4->Value(), 1);
}

TEST_F(ConditionDialog, StartUpDefaultsCreateTheDialogHidden)
{
    frmCondition::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    InitModuleDefaults();
    // The defaults load the dialog without showing it, with 50 and 120 in the two speed boxes.
    ASSERT_TRUE(frmCondition::Loaded());
    frmCondition& f = frmCondition::Get();
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.Text20[7]->Text(), "50");
    EXPECT_EQ(f.Text20[6]->Text(), "120");
}

TEST_F(ConditionDialog, ActionListsTakeNoTyping)
{
    frmCondition& f = open();
    int16_t key = 'a';
    // KeyPress clears the key for any character.
    f.Combo5_KeyPress(1, key);
    EXPECT_EQ(key, 0) << "any key but Enter is dropped";
    key = 13;
    f.Combo5_KeyPress(1, key);
    // Enter is cleared too, after moving the focus to the save button.
    EXPECT_EQ(key, 0) << "Enter only moves the focus to the save button";
    EXPECT_EQ(f.focusWidget(), static_cast<QWidget*>(f.cmdSave));
    // Through the control itself: the selection stays.
    f.Combo5[0]->setListIndex(1);
    // A key typed into the control does not change the selection.
    f.Combo5[0]->TypeKey('x');
    EXPECT_EQ(f.Combo5[0]->ListIndex(), 1);
}

TEST_F(ConditionDialog, ShowingRunsTheFill)
{
    vm.InstrID = 8;
    frmCondition& f = frmCondition::Get();
    // Get alone does not run the model rules; tab 2 is still as designed.
    EXPECT_TRUE(f.SSTab1->TabVisible(2)) << "as designed before the first showing";
    f.show();
    EXPECT_FALSE(f.SSTab1->TabVisible(2));
    EXPECT_TRUE(f.SSTab1->TabVisible(5));
    f.close();
    // Closing the dialog unloads it, so the next Get builds a new one.
    EXPECT_FALSE(frmCondition::Loaded()) << "closing unloads the dialog";
}

TEST_F(ConditionDialog, LayoutForTheModelAtStartUp)
{
    vm.InstrID = 14;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 3;
    frmCondition& f = frmCondition::Get();
    // LayoutForInstrument applies the model's layout without the activation fill: model 14 hides
    // tab 3 and column 3.
    f.LayoutForInstrument();
    EXPECT_FALSE(f.SSTab1->TabVisible(3));
    EXPECT_EQ(f.MSFlexGrid1->ColWidth(3), 0);
    EXPECT_FALSE(f.Image2->isHidden());
    frmCondition::Unload();

    vm.InstrID = 11;
    vm.AutoSampling = -1;
    frmCondition& g = frmCondition::Get();
    g.LayoutForInstrument();
    EXPECT_FALSE(g.SSTab1->TabVisible(2));
    EXPECT_TRUE(g.SSTab1->TabVisible(5));
    // Model 11 with AutoSampling -1 hides tab 2, shows tab 5, disables the manual wait frame and
    // keeps column 3 at 1800.
    EXPECT_FALSE(g.Frame1[1]->isEnabled());
    EXPECT_EQ(g.MSFlexGrid1->ColWidth(3), 1800);
}

// What the dialog draws on each tab: the page of that tab alone, at the
// dialog's fixed size, and a picture of its own (the program condition_shots
// writes these pictures for a person to look at).
TEST_F(ConditionDialog, EachTabDrawsItsOwnPageAtTheDialogSize)
{
    // Model 3 shows tabs 0 to 4, and sampler type 5 with position 254 puts "blank1" on the
    // autosampler page.
    vm.InstrID = 3;
    vm.ChannelCount = 4;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    vm.SamplerPos[1] = 254;
    vm.StepCount = 3;
    frmCondition& f = frmCondition::Get();
    f.show();
    // The window has to be exposed before grab returns the drawn pixels.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), "测量条件设置");
    QList<QImage> pictures;
    for (int tab : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(tab);
        f.SSTab1->setTab(tab);
        QCoreApplication::processEvents();
        EXPECT_EQ(f.SSTab1->Tab(), tab);
        // Only the selected tab's page is visible; every other page is hidden.
        for (int other = 0; other < f.SSTab1->Tabs(); ++other)
            EXPECT_EQ(f.SSTab1->Page(other)->isVisible(), other == tab) << "page " << other;
        const QImage img = f.grab().toImage();
        EXPECT_EQ(img.width(), 816);
        EXPECT_EQ(img.size(), f.size());
        // Each grab differs from every earlier one, so no two tabs draw the same page.
        for (const QImage& earlier : pictures) EXPECT_NE(img, earlier) << "the tab drew a page of its own";
        pictures << img;
    }
    // The autosampler page shows the standard blank at the tray's blank1.
    f.SSTab1->setTab(3);
    QCoreApplication::processEvents();
    // On tab 3 the blank choice is visible, with "blank1" chosen and blank ticked.
    EXPECT_TRUE(f.Combo4[1]->isVisible());
    EXPECT_EQ(f.Combo4[1]->Text(), "blank1");
    EXPECT_EQ(f.Check5[1]->Value(), 1);
    EXPECT_TRUE(f.Text9[1]->isVisible());
    f.close();
}
