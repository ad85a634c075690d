// The washing command against the simulated instrument: the washing passes
// of the models with a washing command until "停止", the four-byte models'
// washing until "急停", and the missing carrier gas.
#include "platform/Clock.h"
#include "RunFixture.h"

namespace {

// Copies each int into the frame as one char, so expected frames can be written as byte lists like
// {26, 0, 0, 26}.
QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int x : bytes) b.append(char(x));
    return b;
}

class WashCommandTest : public RunTest {
protected:
    // Returns the heard frames whose first byte equals one of codes. Frames stay in the order they
    // were heard, not grouped by code. A frame is added once for each code it matches, so a code
    // listed twice duplicates it.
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

TEST_F(WashCommandTest, PassesUntilStopWithTheEmergencyStopDisabled)
{
    Online(16);
    engine().SetWashMs(500);
    vm.EStopPending = 1;
    QStringList seen;
    bool emergencyEnabled = true;
    QTimer watch;
    watch.setInterval(2);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString s = f().Label8[0]->text();
        if (seen.isEmpty() || seen.last() != s) seen << s;
        // Polls repeat while the label shows pass 2. The click on 14 happens only while
        // StopAfterPoint is 0, and button 13's state is read at that same moment.
        if (s.endsWith(QStringLiteral("第2次")) && vm.StopAfterPoint == 0) {
            emergencyEnabled = f().tbToolBar->ButtonEnabled(13);
            f().tbToolBar->Click(14);
        }
    });
    watch.start();
    PromptScript s;
    f().tbToolBar->Click(16);
    watch.stop();
    s.Verify();
    EXPECT_FALSE(emergencyEnabled);
    EXPECT_TRUE(seen.contains(QStringLiteral("正在清洗 第1次")));
    EXPECT_TRUE(seen.contains(QStringLiteral("正在清洗 第2次")));
    EXPECT_FALSE(seen.contains(QStringLiteral("正在清洗 第3次")));
    EXPECT_EQ(Commands({80}).size(), 2);
    EXPECT_EQ(vm.EStopPending, 0);
    EXPECT_EQ(f().Label8[0]->text(), "");
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(WashCommandTest, NoCarrierGasStopsBeforeTheWash)
{
    Online(9);
    // Without carrier gas the run ends at the message box with no code-80 frame, leaving AbortFlag
    // and StopAfterPoint both vbTrue.
    engine().SetCarrierGas(false);
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("仪器无载气，不能进行测量！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    f().menuClear_Click();
    s.Verify();
    EXPECT_EQ(Commands({80}).size(), 0);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.StopAfterPoint, vbTrue);
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(WashCommandTest, FourByteModelsWashUntilTheEmergencyStop)
{
    Online(18);
    vm.SuckSpeed = 50;
    vm.PushSpeed = 120;
    vm.InstrCfg[1] = 7;
    bool stopEnabled = true;
    // Records whether button 14 is enabled at that moment, then clicks 13. The test expects 14 to
    // be disabled during this wash.
    During(100, [&] {
        stopEnabled = f().tbToolBar->ButtonEnabled(14);
        f().tbToolBar->Click(13);
    });
    PromptScript s;
    f().WashSampleSystem();
    s.Verify();
    EXPECT_FALSE(stopEnabled);
    // the stop frame is written as the wash ends: give it time to arrive
    WaitUntil([&] { return !Commands({24}).isEmpty(); }, 3000);
    // Commands keeps the heard order, so this checks both the bytes and the sequence, with frame
    // 24 last.
    EXPECT_EQ(Commands({26, 30, 25, 32, 24}),
              QList<QByteArray>({Frame({26, 0, 0, 26}), Frame({30, 50, 120, 30}), Frame({25, 0, 7, 25}),
                                 Frame({32, 0, 0, 32}), Frame({24, 0, 0, 24})}));
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_EQ(f().Label8[0]->text(), "");
    EXPECT_FALSE(IsMeasuring());

    // The log is cleared so the second run's Commands sees only its own frames. With no gas, none
    // of codes 30, 25 or 32 is sent.
    engine().ClearLog();
    engine().SetCarrierGas(false);
    s.ExpectMsgBox(QStringLiteral("无载气!"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    f().WashSampleSystem();
    s.Verify();
    EXPECT_EQ(Commands({30, 25, 32}).size(), 0);
    EXPECT_FALSE(IsMeasuring());
}
