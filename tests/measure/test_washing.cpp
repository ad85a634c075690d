// Washing against the simulated instrument: measured passes at raised pump
// speeds with the blank check after them, the instrument's own washing
// command, and the continuous washing that only "停止" ends.
#include "RunFixture.h"
#include "ProtocolVectors.h"

namespace {

const QString kAsk = QStringLiteral("提示");
// Question asked when the washing did not reach the cleanliness standard. Each test either answers
// it or expects it not to appear.
const QString kFailed = QStringLiteral("在正常清洗流程后，没有达到清洗合格标准，是否继续下面的操作？");

QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int x : bytes) b.append(char(x));
    return b;
}

class WashTest : public RunTest {
protected:
    // Prepares a one-lamp run with blank limit 1000 and every step speed 0 except step 1 (35 for
    // pump A, 60 for pump B). The shown and stored blank are both 200, the blank that later
    // readings are checked against.
    void Measured()
    {
        Online();
        CommitWorkingLamps(1);
        vm.BlankLimit[0] = 1000;
        for (auto& pump : vm.StepSpeed)
            for (int16_t& s : pump) s = 0;
        vm.StepSpeed[0][1] = 35;
        vm.StepSpeed[1][1] = 60;
        f().Label40[0]->setText(QStringLiteral("200.000"));
        vm.StdBlankIF[0] = 200;
    }
    // Pump A's and pump B's speed of step 1 at each sampling start heard.
    QList<QList<int>> Speeds()
    {
        QList<QList<int>> out;
        // Starts at -1, so a sampling start heard before any speed frame reads {-1, -1}. Each
        // code-60 frame snapshots the latest speeds.
        int a = -1, b = -1;
        for (const QByteArray& fr : Heard()) {
            const int c = uint8_t(fr[0]);
            if (c == 42) a = uint8_t(fr[1]);
            if (c == 43) b = uint8_t(fr[1]);
            if (c == 60) out.append({a, b});
        }
        return out;
    }
    // Same as in the washing command tests: first-byte match, order heard, one copy per matching
    // code.
    QList<QByteArray> Commands(std::initializer_list<int> codes)
    {
        QList<QByteArray> out;
        for (const QByteArray& fr : Heard())
            for (int c : codes)
                if (uint8_t(fr[0]) == c) out.append(fr);
        return out;
    }
};

} // namespace

TEST_F(WashTest, MeasuredPassesThenTheBlankIsCheckedAgainstTheOneBefore)
{
    struct Case {
        double blank;
        bool asks;
    };
    // Against the prior blank of 200, the passing values 170 and 240 lie between the asking values
    // 160 and 260.
    const Case cases[] = {{240, false}, {170, false}, {260, true}, {160, true}};
    for (const Case& c : cases) {
        Measured();
        QueueAreas({{50, 0}, {50, 0}, {c.blank, 0}, {c.blank, 0}});
        PromptScript s;
        if (c.asks) s.ExpectMsgBox(kFailed, kAsk, vbOKCancel | vbExclamation, vbCancel);
        f().RunWashing(0);
        s.Verify();
        EXPECT_EQ(Cell(5, 1, 1), " Clear1");
        EXPECT_EQ(Cell(5, 2, 1), " Clear2");
        // Four readings: the passes at 150, the blank at the programme's speeds.
        EXPECT_EQ(Speeds(), (QList<QList<int>>{{150, 150}, {150, 150}, {35, 60}, {35, 60}})) << c.blank;
        // Pump A's step speeds are back at the programme's values after the passes ran at 150.
        EXPECT_EQ(vm.StepSpeed[0][1], 35);
        EXPECT_EQ(vm.StepSpeed[0][2], 0);
        EXPECT_EQ(vm.AbortFlag, c.asks ? vbTrue : 0) << c.blank;
        EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 200.0f);   // the blank before stays in force
        // Both labels keep 200.000; the new blank replaces neither of them.
        EXPECT_EQ(f().Label40[0]->text(), "200.000");
        EXPECT_EQ(f().Label34[0]->text(), "200.000");
        EXPECT_FALSE(IsMeasuring());
    }
}

TEST_F(WashTest, WashingCommandModelsQueryTheGasAndWashTwice)
{
    Online(11);
    CommitWorkingLamps(1);
    vm.BlankLimit[0] = 1000;
    f().Label40[0]->setText(QStringLiteral("0.000"));
    vm.EStopPending = 1;
    engine().SetWashMs(200);
    PromptScript s;
    s.ExpectMsgBox(kFailed, kAsk, vbOKCancel | vbExclamation, vbOK);   // the blank shown was 0
    f().RunWashing(0);
    s.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    // Only the first four frames are compared: code 71 then 80, twice, one pair per wash.
    EXPECT_EQ(Commands({71, 80}).mid(0, 4), QList<QByteArray>({Frame({71, 0, 255}), Frame({80, 255, 255}), Frame({71, 0, 255}),
                                                     Frame({80, 255, 255})}));
    EXPECT_EQ(vm.EStopPending, 0);
    EXPECT_EQ(Cell(6, 1, 1), "StdBlk.1");   // the blank check followed
}

TEST_F(WashTest, NoCarrierGasEndsWithoutTheBlankCheck)
{
    Online(9);
    engine().SetCarrierGas(false);
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("无载气!"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    f().RunWashing(0);
    s.Verify();
    EXPECT_EQ(Commands({80}).size(), 0);
    // Row 6 stays empty: the run stopped at the box, before the blank check.
    EXPECT_EQ(Cell(6, 1, 1), "");
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(WashTest, AWashThatNeverAnsweredPaysNoCleaning)
{
    Online(11);
    vm.EStopPending = 1;
    // Scale 0.004 shortens the program's waits to 0.4% of their length. A wash of 6,000,000 ms
    // keeps the simulated instrument from answering within the run.
    VyrClock::SetScale(0.004);
    engine().SetWashMs(6000000);
    for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = vbFalse;   // no blank check can fail
    PromptScript s;
    f().RunWashing(0);
    s.Verify();
    EXPECT_EQ(Commands({80}).size(), 2);
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(WashTest, ContinuousWashingEndsOnStopAfterThePassWithoutEmergencyStop)
{
    Measured();
    bool stopEnabled = true;
    // Sets StopAfterPoint as "停止" would, and records button 13's state at that moment.
    During(30, [&] {
        stopEnabled = f().tbToolBar->ButtonEnabled(13);
        vm.StopAfterPoint = vbTrue;
    });
    PromptScript s;
    f().RunWashing(1);
    s.Verify();
    EXPECT_FALSE(stopEnabled);
    EXPECT_EQ(Cell(5, 1, 1), " Clear1");
    // Only one pass ran: column 2 of row 5 is empty and Speeds holds a single reading at 150.
    EXPECT_EQ(Cell(5, 2, 1), "");
    EXPECT_EQ(Speeds(), (QList<QList<int>>{{150, 150}}));
    EXPECT_EQ(vm.StepSpeed[1][1], 60);
    // The status panel still shows the washing text after the run has ended.
    EXPECT_EQ(f().StatusBar1->PanelText(8), "正在进行清洗");
    EXPECT_FALSE(IsMeasuring());
}
