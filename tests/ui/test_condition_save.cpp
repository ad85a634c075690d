// The conditions dialog's save, its closing checks and its default buttons,
// against real sample files.
#include "ConditionFixture.h"

#include "platform/FlexGrid.h"
#include "state/SamplerTable.h"
#include "storage/SampleTables.h"

#include <QFile>
#include <QTest>

namespace {

// The pump-time notice shared by the reading-step cases, the same text the pump grid shows.
const QString kPumpTime = QStringLiteral("泵转时间要大于读数时间加延迟时间的和，请重新输入！");

} // namespace

TEST_F(ConditionTest, SaveRefusesFrequencyAndIntervalAndStoresNothing)
{
    // Each case types into Text12 or Text3 and gives the expected notice and the box's text
    // afterwards. Text12's 750 is replaced by 500. Text3 keeps the typed 900 or 600, and 600 is
    // refused as well as 900.
    struct Case {
        const char* box;   // "Text12" or "Text3"
        const char* typed;
        const char* message;
        const char* boxAfter;
    };
    const Case cases[] = {
        {"Text12", "750", "斜率频率最大不能超过500！", "500"},
        {"Text3", "900", "等待时间最大不能超过10分钟，即600秒！", "900"},
        {"Text3", "600", "等待时间最大不能超过10分钟，即600秒！", "600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dropDialog();
        vm.CoolingTime = 30;
        vm.HgTrapMode = 0;
        vm.BlankLimit[0] = 5.0f;
        frmCondition& f = open();
        // The box is picked by comparing the case's name, so only the two names listed work.
        VbTextBox* box = QString::fromLatin1(c.box) == "Text12" ? f.Text12 : f.Text3;
        box->setText(QString::fromLatin1(c.typed));
        // Text8[0] and Option3[1] are changed too, so a save that stored anything before refusing
        // would show in BlankLimit[0] or HgTrapMode.
        f.Text8[0]->setText("7");
        f.Option3[1]->setValue(true);
        PromptScript s;
        expectNotice(s, QString::fromUtf8(c.message));
        f.CmdSave_Click();
        s.Verify();
        EXPECT_EQ(box->Text(), QString::fromLatin1(c.boxAfter));
        EXPECT_EQ(vm.CoolingTime, 30);
        EXPECT_EQ(vm.HgTrapMode, 0);
        EXPECT_EQ(vm.BlankLimit[0], 5.0f);
        // An empty MeasureCondition table means nothing reached the file.
        EXPECT_TRUE(Rows("MeasureCondition").empty());
    }
}

TEST_F(ConditionTest, ReadingStepMustOutlastReadingAndDelay)
{
    // Step index 1 reads. With ReadSeconds 5 and DelaySeconds 0.5, the rule read + delay <= time -
    // 1 refuses 6 (5.5 > 5) and passes 7 (5.5 <= 6).
    vm.InstrID = 3;
    vm.ReadSeconds = 5;
    vm.DelaySeconds = 0.5f;
    vm.StepCount = 2;
    vm.StepRead[0] = 0;
    vm.StepRead[1] = 1;
    vm.StepTime[1] = 6;
    frmCondition& f = open(frmCondition::tabConditions);
    f.Text3->setText("45");
    f.Option3[1]->setValue(true);
    f.Text8[0]->setText("9");
    {
        PromptScript s;
        expectNotice(s, kPumpTime);
        f.CmdSave_Click();
        s.Verify();
    }
    // The refusal switches the dialog to tab 2 and leaves it there.
    EXPECT_EQ(f.SSTab1->Tab(), 2);
    EXPECT_EQ(vm.CoolingTime, 45) << "interval and trap switch are stored before the check";
    EXPECT_EQ(vm.HgTrapMode, 1);
    EXPECT_EQ(vm.BlankLimit[0], 5.0f) << "nothing after the check";
    EXPECT_TRUE(Rows("MeasureCondition").empty());

    vm.StepTime[1] = 7;  // 5 + 0.5 <= 7 - 1
    // The second save, with no prompt expected, goes through: BlankLimit[0] takes 9 and one record
    // is written.
    f.CmdSave_Click();
    EXPECT_EQ(vm.BlankLimit[0], 9.0f);
    const auto rows = Rows("MeasureCondition");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ablankj"].toFloat(), 9.0f);
}

TEST_F(ConditionTest, SaveStoresEveryConditionIntoStateAndFile)
{
    // Sampler type 5 with SetSamplerTable gives the blank rows their lists. With ChannelCount 4,
    // Text8[0] lands in ablankj and Text8[3] in dblankj.
    vm.InstrID = 1;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    SetSamplerTable();
    vm.ChannelCount = 4;
    vm.WashTime = 33;
    frmCondition& f = open();

    f.Text3->setText("120");
    f.Option3[1]->setValue(true);
    const char* blanks[4] = {"1.5", "2", "3.25", "4"};
    for (int i = 0; i < 4; ++i) f.Text8[i]->setText(blanks[i]);
    // A ticked row stores a code from Combo4 and ignores Text9: blank2 gives 255, and blank1 gives
    // 254 in the next case. An unticked row stores Text9's number.
    f.Check5[1]->setValue(1);
    f.Combo4[1]->setListIndex(1);            // "blank2"
    f.Text9[1]->setText("17");               // ignored: the row is ticked
    f.Check5[2]->setValue(0);
    f.Text9[2]->setText("21");
    f.Check5[4]->setValue(0);
    f.Text9[4]->setText("40");
    f.Text13[0]->setText("0.9980");
    f.Text13[1]->setText("1.5");
    f.Text13[2]->setText("7000");
    // Text13[6] of 0.4 is raised to 1 in the box, in QcLimit[6] and in para7, and DilutionFactor
    // takes it as a whole number.
    f.Text13[6]->setText("0.4");
    f.Check1[0]->setValue(1);
    f.Check1[2]->setValue(0);
    // Combo lists store their index: Combo5[1] 2 as Answer2, Combo3[0] 3 as STDPoint, and
    // Combo3[1] 6 as ReStd.
    f.Combo5[1]->setListIndex(2);
    f.Text7->setText("4");
    f.Combo3[0]->setListIndex(3);
    f.Combo3[1]->setListIndex(6);
    f.Text12->setText("25");
    f.Option2[0]->setValue(true);
    f.Option6[0]->setValue(true);
    f.Option10[0]->setValue(true);
    // Check3 ticked gives AutoBlankOn -1 in vm but autoblank 1 in the file. Unticked gives 0 in
    // both, as the second save shows.
    f.Check3->setValue(1);
    f.CmdSave_Click();

    EXPECT_EQ(vm.CoolingTime, 120);
    EXPECT_EQ(vm.HgTrapMode, 1);
    EXPECT_EQ(vm.BlankLimit[2], 3.25f);
    EXPECT_EQ(vm.SamplerPos[1], 255);
    EXPECT_EQ(vm.SamplerPos[2], 21);
    EXPECT_EQ(vm.BlankPl[0], 40) << "the sample-blank position becomes the first blank's";
    EXPECT_EQ(f.Text13[6]->Text(), "1");
    EXPECT_EQ(vm.QcLimit[6], 1.0f);
    EXPECT_EQ(vm.DilutionFactor, 1);
    EXPECT_EQ(vm.StdRepeatCount, 4);
    EXPECT_EQ(vm.ReStdInterval.toDouble(), 25.0);
    EXPECT_EQ(vm.StdCheckOn, 1);
    EXPECT_EQ(vm.ReCurveOn, 0);
    EXPECT_EQ(vm.PeakHeightMode, 0);
    EXPECT_EQ(vm.AutoCurveOn, 1);
    EXPECT_EQ(vm.AutoBlankOn, -1);

    auto rows = Rows("MeasureCondition");
    ASSERT_EQ(rows.size(), 1u);
    Row r = rows[0];
    EXPECT_EQ(r["ablankj"].toFloat(), 1.5f);
    EXPECT_EQ(r["dblankj"].toFloat(), 4.0f);
    // ClearTime comes from vm.WashTime (33), which no box sets here.
    EXPECT_EQ(r["ClearTime"].toInt(), 33);
    EXPECT_EQ(r["ClearType"].toInt(), 0);
    EXPECT_EQ(r["sampo1"].toInt(), 255);
    EXPECT_EQ(r["sampo2"].toInt(), 21);
    EXPECT_EQ(r["sampo4"].toInt(), 40);
    EXPECT_EQ(r["para1"].toFloat(), 0.998f);
    EXPECT_EQ(r["para2"].toFloat(), 1.5f);
    EXPECT_EQ(r["para3"].toFloat(), 7000.0f);
    EXPECT_EQ(r["para7"].toFloat(), 1.0f);
    EXPECT_EQ(r["yesno1"].toInt(), 1);
    EXPECT_EQ(r["YesNo3"].toInt(), 0);
    EXPECT_EQ(r["Answer2"].toInt(), 2);
    EXPECT_EQ(r["STDPoint"].toInt(), 3);
    EXPECT_EQ(r["ReStd"].toInt(), 6);
    EXPECT_EQ(r["ReStdNumber"].toDouble(), 25.0);
    EXPECT_EQ(r["ReadMode"].toInt(), 0);
    EXPECT_EQ(r["AutoCurve"].toInt(), 1);
    EXPECT_EQ(r["ReCurve"].toInt(), 0);
    EXPECT_EQ(r["STDYesNo"].toInt(), 1);
    EXPECT_EQ(r["autoblank"].toInt(), 1);

    // A second save edits the one record.
    f.Text8[0]->setText("6.5");
    f.Text13[6]->setText("2.5");
    f.Check3->setValue(0);
    f.CmdSave_Click();
    EXPECT_EQ(vm.DilutionFactor, 2) << "2.5 taken whole goes to the even neighbour";
    rows = Rows("MeasureCondition");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["ablankj"].toFloat(), 6.5f);
    EXPECT_EQ(rows[0]["para7"].toFloat(), 2.5f);
    EXPECT_EQ(rows[0]["autoblank"].toInt(), 0);
    EXPECT_EQ(vm.AutoBlankOn, 0);
}

TEST_F(ConditionTest, TickedBlankRowWithoutChoiceStoresBlank1)
{
    // Row 3 is ticked with no list index, only the edit text blank1. Saving replaces its 10 with
    // 254 in vm and in sampo3.
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 6;
    SetSamplerTable();
    vm.SamplerPos[3] = 10;
    frmCondition& f = open();
    f.Check5[3]->setValue(1);
    f.Combo4[3]->setListIndex(-1);
    f.Combo4[3]->setEditText("blank1");
    f.CmdSave_Click();
    EXPECT_EQ(vm.SamplerPos[3], 254);
    EXPECT_EQ(Rows("MeasureCondition")[0]["sampo3"].toInt(), 254);
}

// The sample file is plain text, so the save's write fails. The prompt carries flags 48 and is
// answered with 1.
TEST_F(ConditionTest, UnwritableSampleFileIsReportedAndDialogStaysOpen)
{
    // A sample file that is no database at all.
    const QString bad = folder->File("Sample/broken.sam");
    QFile out(bad);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("not a database, just text that fills the first page of the file........");
    out.close();
    vm.SampleFilePath = bad;
    frmCondition& f = frmCondition::Get();
    f.show();
    f.Text8[1]->setText("8");
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("测量条件没有保存到样品文件：\n") + QDir::toNativeSeparators(bad),
                   QStringLiteral("操作提示"), 48, 1);
    f.CmdSave_Click();
    s.Verify();
    // After the failed write, the dialog is neither unloaded nor hidden.
    EXPECT_TRUE(frmCondition::Loaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(vm.BlankLimit[1], 8.0f) << "what was stored before the write stays";
    f.hide();
}

TEST_F(ConditionTest, CloseButtonNeedsOneReadingStepOnFourByteModels)
{
    // For model 18 with no step flagged for reading, cmdOK shows the sampling-flag notice, moves
    // to tab 2 and stays open.
    vm.InstrID = 18;
    for (int i = 0; i < 11; ++i) vm.StepRead[i] = 0;
    frmCondition& f = frmCondition::Get();
    f.SSTab1->setTab(frmCondition::tabConditions);
    f.show();
    {
        PromptScript s;
        expectNotice(s, QStringLiteral("采样标志设置有误，请重新输入！"));
        f.cmdOK->click();
        s.Verify();
    }
    EXPECT_EQ(f.SSTab1->Tab(), 2);
    EXPECT_TRUE(f.isVisible());

    f.close();  // the close box has no such check
    EXPECT_FALSE(frmCondition::Loaded());

    // One reading step: "关  闭" closes.
    vm.StepRead[2] = 1;
    // After the unload, Get gives a dialog again. The flag set on step index 2 lets cmdOK close
    // it.
    frmCondition& g = frmCondition::Get();
    g.show();
    g.cmdOK->click();
    EXPECT_FALSE(frmCondition::Loaded());
}

TEST_F(ConditionTest, ShortReadingStepKeepsTheDialogOpenOnEveryClose)
{
    // ReadSeconds 10 plus DelaySeconds 4 make 14. StepTime[0] of 14 leaves 13 after the 1, so both
    // cmdOK and close() refuse and stay on tab 2. With 15, 14 >= 14 and the dialog closes.
    vm.InstrID = 2;
    vm.ReadSeconds = 10;
    vm.DelaySeconds = 4.0f;
    vm.StepRead[0] = 1;
    vm.StepTime[0] = 14;
    frmCondition& f = frmCondition::Get();
    f.show();
    PromptScript s;
    expectNotice(s, kPumpTime);
    f.cmdOK->click();
    expectNotice(s, kPumpTime);
    f.close();
    s.Verify();
    EXPECT_TRUE(frmCondition::Loaded());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.SSTab1->Tab(), 2);

    vm.StepTime[0] = 15;
    f.close();
    EXPECT_FALSE(frmCondition::Loaded());
}

TEST_F(ConditionTest, RefusedInjectionParameterLeavesThePumpProgrammeInTheFile)
{
    // Model 9 with a stored two-step FIA programme. Pump A's 800 at step 0 is what Text20[0]
    // returns to after a refused entry.
    vm.InstrID = 9;
    vm.AutoSampling = -1;
    vm.StepCount = 2;
    vm.StepSpeed[0][0] = 800;
    vm.StepSpeed[0][1] = 100;
    vm.StepSpeed[1][1] = 90;
    vm.StepTime[1] = 20;
    vm.AutoDiluteFactor = 10;
    vm.ReadSeconds = 10;
    vm.DelaySeconds = 1.5f;
    SaveFIACondition(file);
    const auto before = Rows("FIACondition");
    ASSERT_EQ(before.size(), 2u);

    frmCondition& f = open();
    // 0 lies outside 1 to 2000, so the save shows the range prompt (flags 0). FIACondition stays
    // exactly as before, though MeasureCondition already has its record.
    f.Text20[0]->setText("0");
    f.Text8[0]->setText("3");
    {
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("请输入1～2000之间的数字"), QStringLiteral("提示"), 0, 1);
        f.CmdSave_Click();
        s.Verify();
    }
    EXPECT_EQ(Rows("FIACondition"), before);
    EXPECT_EQ(Rows("MeasureCondition").size(), 1u) << "the options were written before the checks";
    EXPECT_EQ(f.Text20[0]->Text(), "800");

    // 1200 passes and lands in aRMP of the first FIACondition row. fiaAuto is 0 though
    // AutoSampling was -1.
    f.Text20[0]->setText("1200");
    f.CmdSave_Click();
    const auto after = Rows("FIACondition");
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[0]["aRMP"].toInt(), 1200);
    EXPECT_EQ(after[0]["fiaAuto"].toInt(), 0);
}

TEST_F(ConditionTest, SequentialDefaultsButton)
{
    // Model 15 with AutoHeight 1 and both channels on. Check4 is cleared so that Command1 setting
    // it back to 1 can be seen.
    vm.InstrID = 15;
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = 1;
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vbTrue;
    vm.ChannelOn[1] = vbTrue;
    vm.ChannelElement[0] = "As";
    vm.ChannelElement[1] = "Bi";
    frmCondition& f = open(frmCondition::tabSequential);
    f.Check4->setValue(0);
    f.Command1->click();
    // Text25 indices 4 and 5 are not checked, hence their null entries.
    const char* texts[8] = {"1500", "2000", "120", "21", nullptr, nullptr, "15", "15"};
    for (int i : {0, 1, 2, 3, 6, 7}) EXPECT_EQ(f.Text25[i]->Text(), QString::fromLatin1(texts[i])) << i;
    EXPECT_EQ(vm.StepSpeed[0][0], 1500);
    EXPECT_EQ(vm.StepSpeed[0][1], 2000);
    EXPECT_EQ(vm.StepSpeed[1][1], 120);
    EXPECT_EQ(vm.StepTime[1], 21);
    EXPECT_EQ(vm.StepTime[6], 15);
    EXPECT_EQ(vm.StepTime[7], 15);
    EXPECT_EQ(f.Check4->Value(), 1);
}

TEST_F(ConditionTest, PositionDefaultsButton)
{
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    SetSamplerTable();
    // Positions 31 to 36 are stored first so the defaults visibly replace them.
    for (int i = 1; i <= 6; ++i) vm.SamplerPos[i] = 30 + i;
    frmCondition& f = open(frmCondition::tabSampler);
    EXPECT_EQ(f.Text9[1]->Text(), "31");
    f.Command6->click();
    // Type 5: 0, 254, 1, 255, 10, 11, 255.
    EXPECT_EQ(vm.SamplerPos[1], 254);
    EXPECT_EQ(f.Check5[1]->Value(), 1);
    EXPECT_EQ(f.Combo4[1]->Text(), "blank1");
    EXPECT_EQ(f.Text9[1]->Text(), "1");
    EXPECT_EQ(f.Text9[2]->Text(), "1");
    EXPECT_EQ(f.Check5[2]->Value(), 0);
    EXPECT_EQ(f.Combo4[3]->Text(), "blank2");
    EXPECT_EQ(f.Text9[5]->Text(), "11");
}
