// The on-line dilution of chosen sample rows against the simulated
// instrument, and its ratio dialog.
#include "SampleRunFixture.h"
#include "ui/results/frmAutoXiShi.h"

namespace {

// Title the prompts of the dilution run carry.
const QString kAsk = QStringLiteral("提示");
// Title of the message that refuses a row without a sample ID.
const QString kNoTitle = QStringLiteral("Vyrwork");
// Text of the message shown each time the dialog refuses a ratio.
const QString kRange = QStringLiteral("自动稀释样品的范围是1-100倍！");

// Types `text` into the ratio box key by key and confirms it.
std::function<void(QDialog&)> Ratio(const char* text)
{
    // Empties the box first so the typed keys replace the default of 10; the keys go through
    // TypeKey so the dialog's key filter applies, and Command1 confirms.
    return [text](QDialog& d) {
        auto& x = static_cast<frmAutoXiShi&>(d);
        x.Text1->setText(QString());
        for (const char* p = text; *p; ++p) x.Text1->TypeKey(*p);
        x.Command1->click();
    };
}

// SetUp clears AutoDiluteRatio so every test starts with no ratio confirmed; the closed-dialog
// test shows that a ratio set beforehand changes what a close does.
class DilutionTest : public SampleRowsTest {
protected:
    void SetUp() override
    {
        SampleRowsTest::SetUp();
        vm.AutoDiluteRatio = QVariant();
    }
};

} // namespace

// Ratio 4 on speeds 90 and 50: 22.5 and 12.5 go to the even 22 and 12;
// on type 9 pump B keeps its speed. The current row is 3, the range 2 to 4
// and row 7 cyan: rows 3, 4 and 7 are measured, each restored after.
TEST_F(DilutionTest, ChosenRowsFromTheCurrentOneAreMeasuredAtDividedSpeeds)
{
    struct Case {
        uint8_t type;
        QList<int> diluted;
    };
    const Case cases[] = {{1, {22, 12}}, {9, {22, 50}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Rows({"S1", "S2", "S3", "S4", "S5", "S6", "S7"}, c.type);
        // Indices 2, 3 and 6 are rows 3, 4 and 7, the rows that are measured.
        for (int x : {2, 3, 6}) {
            vm.SampleCy[x] = 0.2f;
            vm.SampleX[x] = 1;
            vm.SampleVolume[x] = 50;
        }
        // Row 3 is current and the selection is rows 2 to 4, so row 2, lying before the current
        // row, stays unmeasured while row 7 is added by its mark.
        vm.GridCount[0] = 7;
        vm.GridRow[0] = 3;
        f().SelStartRow = 2;
        f().SelEndRow = 4;
        f().MarkSampleRow(7, true);
        // One channel-A reading for each measured row, in the order 3, 4, 7.
        QueueA({30, 40, 70});
        PromptScript s;
        s.ExpectForm(QStringLiteral("frmAutoXiShi"), Ratio("4"));
        f().btXiShi->trigger();   // "自动稀释样品" of the sample grid's menu
        s.Verify();
        EXPECT_EQ(Positions(), QList<int>({3, 4, 7}));
        EXPECT_EQ(Speeds(), QList<QList<int>>({c.diluted, c.diluted, c.diluted}));
        // The step speeds are back at 90 and 50 after the run.
        EXPECT_EQ(vm.StepSpeed[0][0], 90);
        EXPECT_EQ(vm.StepSpeed[1][0], 50);
        // 200.000 is consistent with the row's volume of 50 times the ratio 4.
        EXPECT_EQ(Sample(3, SampleCol::Factor), "0.200/200.000");
        EXPECT_EQ(Sample(3, SampleCol::Intensity(0)), "30.000");
        EXPECT_EQ(Sample(3, SampleCol::Conc(0)), "12.000000");   // 30 / 10 x 4
        EXPECT_EQ(Sample(2, SampleCol::Intensity(0)), "");
        EXPECT_FLOAT_EQ(vm.AutoXSrate[6], 4.0f);
        // Row 2 was not measured and keeps rate 1.
        EXPECT_FLOAT_EQ(vm.AutoXSrate[1], 1.0f);
        EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplePara"), 7, QStringLiteral("AutoXSrate")).toFloat(), 4.0f);
        // Row 7's stored concentration: 70 / 10 x 4 = 28.
        EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 7, QStringLiteral("aConc")).toFloat(), 28.0f);
        EXPECT_EQ(f().StatusBar1->PanelText(8), "正在自动稀释测量未知样品");
        EXPECT_FALSE(IsMeasuring());
    }
}

// A row with three replicates: their mean, its concentration times the ratio.
TEST_F(DilutionTest, AReplicatedRowGetsTheMeanOfItsDilutedReadings)
{
    Rows({"S1"});
    vm.RepeatCount[0] = 3;
    // The three replicates of row 1 are read at positions 20, 21 and 22.
    for (int k = 0; k < 3; ++k) vm.RepeatPos[0][k] = int16_t(20 + k);
    vm.SamplePo[0] = 20;
    f().MarkSampleRow(1, true);
    QueueA({10, 20, 60});
    StripWatch strip(f().Label8[0]);
    PromptScript s;
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), Ratio("5"));
    f().btXiShi_Click();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>({20, 21, 22}));
    EXPECT_TRUE(strip.seen.contains("在线稀释S1重复3"));
    // Mean of 10, 20 and 60 is 30; with ratio 5 the concentration is 30 / 10 x 5 = 15.
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "30.000");
    EXPECT_EQ(Sample(1, SampleCol::Conc(0)), "15.000000");
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("RepeatSample"), 1, QStringLiteral("aIF"), 2).toFloat(), 60.0f);
}

// Row 1 held a result and the operator keeps it; row 2 had none. Row 2's
// stored rate is the ratio its concentration was computed with.
TEST_F(DilutionTest, ARefusalOnOneRowLeavesTheNextRowsRateWithItsResult)
{
    Rows({"S1", "S2"});
    // Row 1 gets an earlier result of 50, so its new reading of 20 brings the overwrite question,
    // which is cancelled.
    Earlier(1, 50);
    f().MarkSampleRow(1, true);
    f().MarkSampleRow(2, true);
    QueueA({20, 30});
    PromptScript s;
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), Ratio("4"));
    s.ExpectMsgBox(QStringLiteral("A道强度=20   A道浓度=8.000000    是否覆盖原来数据?"), kAsk, vbOKCancel, vbCancel);
    f().btXiShi_Click();
    s.Verify();
    EXPECT_EQ(Sample(1, SampleCol::Intensity(0)), "50.000");
    EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 1.0f);
    EXPECT_EQ(Sample(1, SampleCol::Factor), "0.000/0.000");
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplePara"), 1, QStringLiteral("AutoXSrate")).toFloat(), 1.0f);
    // Row 2 had no result: 30 / 10 x 4 = 12, stored together with rate 4.
    EXPECT_EQ(Sample(2, SampleCol::Conc(0)), "12.000000");
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplePara"), 2, QStringLiteral("AutoXSrate")).toFloat(), 4.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplesMeasure"), 2, QStringLiteral("aConc")).toFloat(), 12.0f);
}

// An emergency stop in the reading: nothing written, the rate and speeds
// as before.
TEST_F(DilutionTest, AnAbortedReadingKeepsTheRowsRate)
{
    Rows({"S1", "S2"});
    f().MarkSampleRow(1, true);
    f().MarkSampleRow(2, true);
    vm.AutoXSrate[0] = 2;
    // "急停" once the sampling has started.
    QTimer press;
    press.setInterval(1);
    const int before = stream().Started();
    // Polls every millisecond and presses the stop once the stream reports a new sampling start,
    // so the stop falls inside the first reading.
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (stream().Started() > before) {
            press.stop();
            EmergencyStopPressed();
        }
    });
    press.start();
    PromptScript s;
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), Ratio("4"));
    f().btXiShi_Click();
    s.Verify();
    // Only the first row's position was reached before the stop.
    EXPECT_EQ(Positions().size(), 1);
    EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 2.0f);
    EXPECT_FLOAT_EQ(Stored(QStringLiteral("SamplePara"), 1, QStringLiteral("AutoXSrate")).toFloat(), 2.0f);
    EXPECT_EQ(vm.StepSpeed[0][0], 90);
    EXPECT_EQ(Records(QStringLiteral("SamplesMeasure")), 0);
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(DilutionTest, TheRatioDialogTakesDigitsOnlyAndRefusesARatioOutsideItsRange)
{
    Rows({"S1"});
    vm.GridRow[0] = 0;
    PromptScript s;
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), [&](QDialog& d) {
        auto& x = static_cast<frmAutoXiShi&>(d);
        EXPECT_EQ(x.Text1->Text(), "10");
        EXPECT_EQ(x.Label1->text(), "自动稀释样品的范围是1-100倍");
        x.Text1->setText(QString());
        // Only digits get through the key filter: '1', '.', 'a', '-', '2' leave "12".
        for (char k : {'1', '.', 'a', '-', '2'}) x.Text1->TypeKey(k);
        EXPECT_EQ(x.Text1->Text(), "12");
        // Each of 0, 150 and an empty box is refused with the range message, and the dialog stays
        // open; the three messages are expected below.
        for (const char* bad : {"0", "150", ""}) {
            x.Text1->setText(QString::fromUtf8(bad));
            x.Command1->click();
            EXPECT_TRUE(x.isVisible()) << bad;
        }
        // A leading zero is accepted, giving ratio 12.
        x.Text1->setText(QStringLiteral("012"));
        x.Command1->click();
    });
    s.ExpectMsgBox(kRange, QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    s.ExpectMsgBox(kRange, QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    s.ExpectMsgBox(kRange, QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    QueueA({10});
    f().btXiShi_Click();
    s.Verify();
    EXPECT_EQ(s.Beeps(), 0);
    EXPECT_FLOAT_EQ(vm.AutoDiluteRatio.toFloat(), 12.0f);
    // The current row moves from 0 to 1, but row 1 is not marked, so nothing is measured.
    EXPECT_EQ(vm.GridRow[0], 1);
    EXPECT_EQ(Positions(), QList<int>());   // row 1 is not chosen
}

// "取消", or the frame closed before any ratio was confirmed, measures
// nothing; the frame closed after a confirmation goes on with that ratio.
TEST_F(DilutionTest, CancelledOrClosedWithoutARatioMeasuresNothing)
{
    Rows({"S1"});
    f().MarkSampleRow(1, true);
    PromptScript s;
    // Command2 cancels: the run ends with AbortFlag set, RunCancelled still 0 and tab 2 shown.
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), [](QDialog& d) { static_cast<frmAutoXiShi&>(d).Command2->click(); });
    f().btXiShi_Click();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.RunCancelled, 0);
    EXPECT_EQ(f().SSTab2->Tab(), 2);

    // Closing the frame with no ratio confirmed measures nothing and leaves panel 8 empty.
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), [](QDialog& d) { d.close(); });
    f().btXiShi_Click();
    EXPECT_EQ(Positions(), QList<int>());
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");

    // With a ratio already confirmed, a close goes on and measures at that ratio.
    vm.AutoDiluteRatio = QVariant::fromValue(8.0f);
    s.ExpectForm(QStringLiteral("frmAutoXiShi"), [](QDialog& d) { d.close(); });
    QueueA({10});
    f().btXiShi_Click();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>({1}));
    EXPECT_FLOAT_EQ(vm.AutoXSrate[0], 8.0f);
}

TEST_F(DilutionTest, NoSampleIdOrAnUnlitFurnaceRefusesIt)
{
    // Row 1 has no sample ID, so the run is refused with the kNoTitle message.
    Rows({"", "S2"});
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("请先输入“样品标识”等信息再进行测量！"), kNoTitle, vbOKOnly, vbOK);
    f().btXiShi_Click();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    vm.GridRow[0] = 2;
    vm.GridCount[0] = 2;
    // Row 2 has an ID, but the furnace is out; cancelling the question sends nothing to the
    // instrument.
    vm.FurnaceLit = 0;
    s.ExpectMsgBox(QStringLiteral("石英炉尚未点火,要继续测量吗?"), kAsk, vbOKCancel | vbCritical, vbCancel);
    f().btXiShi_Click();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(engine().LogSize(), 0u);
}
