// The sample-introduction options: default pump programmes by type and
// mode, and the mode exchange of the four-byte instruments.
#include "LampFixture.h"

#include <QTimer>

#include "platform/Prompt.h"
#include "storage/SampleFile.h"

namespace {

class SamplingTest : public LampTest {
protected:
    // Open shows the window for instrument type id. The sampler type is set after it, and the
    // engine log is cleared so Heard() holds only what the test itself provokes.
    frmMain& Window(uint8_t id, uint8_t samplerType = 0)
    {
        frmMain& f = Open(id);
        vm.InstrCfg[InstrCfgIndex::SamplerType] = samplerType;
        engine().ClearLog();
        return f;
    }
    // Times, pump A, pump B and read flags of the steps in use.
    static std::vector<int> Times() { return Row([](int i) { return int(vm.StepTime[i]); }); }
    static std::vector<int> PumpA() { return Row([](int i) { return int(vm.StepSpeed[0][i]); }); }
    static std::vector<int> PumpB() { return Row([](int i) { return int(vm.StepSpeed[1][i]); }); }
    static std::vector<int> Reads() { return Row([](int i) { return int(vm.StepRead[i]); }); }
    // Collects f(i) for the first StepCount steps only, so the length of each vector is the step
    // count.
    template <class F> static std::vector<int> Row(F f)
    {
        std::vector<int> out;
        for (int i = 0; i < vm.StepCount; ++i) out.push_back(f(i));
        return out;
    }
};

// For plain instrument type 2, the defaults depend on the sampler type and option index. Index 1
// loads four steps and index 0 two, with pump speeds of 80/100 for sampler type 3 instead of
// 100/120.
TEST_F(SamplingTest, PlainTypesTakeTheProgrammeOfTheirSamplerType)
{
    struct Case {
        uint8_t sampler;
        int index;
        std::vector<int> times, a, b, reads;
    };
    const Case cases[] = {
        {0, 1, {6, 10, 6, 18}, {0, 100, 0, 120}, {0, 100, 0, 120}, {0, 0, 0, 1}},
        {0, 0, {10, 18}, {100, 120}, {100, 120}, {0, 1}},
        {3, 0, {10, 18}, {80, 100}, {80, 100}, {0, 1}},
        {3, 1, {6, 10, 6, 18}, {0, 80, 0, 100}, {0, 80, 0, 100}, {0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        frmMain& f = Window(2, c.sampler);
        // Start from the other mode so that the click is a change.
        vm.FiaAutoMode = c.index == 1 ? 0 : 1;
        vm.StepCount = 1;
        f.Option1_Click(int16_t(c.index));
        EXPECT_EQ(Times(), c.times);
        EXPECT_EQ(PumpA(), c.a);
        EXPECT_EQ(PumpB(), c.b);
        EXPECT_EQ(Reads(), c.reads);
        EXPECT_EQ(vm.FiaAutoMode, c.index == 1 ? 1 : 0);
        // Index 0 sets FiaAutoMode 0 and AutoSampling -1; index 1 sets FiaAutoMode 1 and
        // AutoSampling 0.
        EXPECT_EQ(vm.AutoSampling, c.index == 1 ? 0 : -1);
    }
    // Type 2 exchanges nothing with the instrument on a mode change.
    EXPECT_TRUE(Heard().isEmpty());
}

TEST_F(SamplingTest, TheModeInForceChangesOnlyTheFlag)
{
    frmMain& f = Window(2);
    vm.FiaAutoMode = 0;
    vm.StepCount = 3;
    vm.StepTime[0] = 33;
    vm.AutoSampling = 0;
    f.Option1_Click(2);  // the syringe option means automatic too
    // Because FiaAutoMode already is 0, only AutoSampling changes; the three-step programme and
    // its times are kept.
    EXPECT_EQ(vm.AutoSampling, -1);
    EXPECT_EQ(vm.StepCount, 3);
    EXPECT_EQ(vm.StepTime[0], 33);
}

// Type 15 keeps the stored programme when switched to mode 1. Switching to 0 loads its own
// programme, which also writes steps past StepCount, such as step 6.
TEST_F(SamplingTest, OwnCycleTypesKeepTheirProgrammeInManualMode)
{
    frmMain& f = Window(15);
    vm.FiaAutoMode = 0;
    vm.StepCount = 5;
    vm.StepTime[1] = 44;
    f.Option1_Click(1);
    EXPECT_EQ(vm.FiaAutoMode, 1);
    EXPECT_EQ(vm.StepCount, 5);
    EXPECT_EQ(vm.StepTime[1], 44);

    f.Option1_Click(0);
    EXPECT_EQ(vm.StepCount, 2);
    EXPECT_EQ(vm.StepTime[1], 21);
    EXPECT_EQ(vm.StepTime[6], 15);
    EXPECT_EQ(vm.StepSpeed[0][6], 255);
    // Pump A of step 7 follows the reductant volume of step 1.
    const int expected7[][2] = {{4500, 360}, {2000, 160}, {1900, 152}, {1500, 120}};
    bool found = false;
    for (const auto& e : expected7) {
        if (vm.StepSpeed[0][1] != e[0]) continue;
        found = true;
        EXPECT_EQ(vm.StepSpeed[0][7], e[1]);
    }
    // Fails if step 1's pump A is none of the four listed values, so the loop cannot pass by
    // checking nothing.
    EXPECT_TRUE(found) << vm.StepSpeed[0][1];
}

TEST_F(SamplingTest, Type17TellsTheInstrumentTheMode)
{
    frmMain& f = Window(17);
    vm.FiaAutoMode = 0;
    f.Option1_Click(1);
    // Two frames are sent, checked byte for byte against the expected ones. The four-step
    // programme is loaded and AbortFlag ends at -1.
    EXPECT_EQ(HeardWith({20, 34}), QList<QByteArray>({Frame({20, 0, 136, 20}), Frame({34, 0, 0, 34})}));
    EXPECT_EQ(Times(), std::vector<int>({6, 10, 6, 18}));
    EXPECT_EQ(vm.AbortFlag, -1);
}

// The reply is waited for with the window's events running: a click then
// must not start a second exchange.
TEST_F(SamplingTest, AClickWhileTheModeIsAskedStartsNoSecondExchange)
{
    frmMain& f = Window(17);
    vm.FiaAutoMode = 0;
    // Delaying the reply by 600 keeps the exchange waiting long enough for the zero-delay timer to
    // fire inside it.
    engine().DelayNextReply(600);
    bool clicked = false;
    // The timer fires while the exchange waits and clicks option 0. The expectations below show
    // that this click sent no frames and did not change the mode.
    QTimer::singleShot(0, [&] {
        f.Option1[0]->setValue(true);
        clicked = true;
    });
    f.Option1[1]->setValue(true);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(HeardWith({20, 34}), QList<QByteArray>({Frame({20, 0, 136, 20}), Frame({34, 0, 0, 34})}));
    EXPECT_EQ(vm.FiaAutoMode, 1);
    // The options show the mode in force.
    EXPECT_TRUE(f.Option1[1]->Value());
    // AutoSampling 0 and the four-step programme show that the second click changed nothing at
    // all.
    EXPECT_EQ(vm.AutoSampling, 0);
    EXPECT_EQ(Times(), std::vector<int>({6, 10, 6, 18}));
}

TEST_F(SamplingTest, Type18WithTheSyringePumpUnpoweredSaysSoAndSendsNoMode)
{
    frmMain& f = Window(18);
    // The handler answers this query with a fixed reply, which the window reads as an unpowered
    // syringe pump.
    engine().SetHandler(35, [](vyrsim::Engine& e, const QByteArray&) {
        e.Reply(vyrsim::Engine::Bytes({35, 0, 1, 35, 0}));
    });
    vm.FiaAutoMode = 1;
    vm.AbortFlag = 0;
    script.ExpectMsgBox(QString::fromUtf8("请检查注射泵电源！"), "Vyrwork", vbOKOnly, vbOK);
    f.Option1_Click(0);
    script.Verify();
    EXPECT_EQ(f.Label8[0]->text(), QString::fromUtf8("未上电！"));
    EXPECT_EQ(HeardWith({20, 35}), QList<QByteArray>({Frame({20, 0, 0, 20}), Frame({35, 0, 0, 35})}));
    // No mode frame is sent after the warning, yet the mode flag changes and the three-step
    // programme is loaded.
    EXPECT_TRUE(HeardWith({34}).isEmpty());
    EXPECT_EQ(vm.FiaAutoMode, 0);
    EXPECT_EQ(vm.AbortFlag, -1);
    EXPECT_EQ(Times(), std::vector<int>({1, 1, 12}));
}

TEST_F(SamplingTest, AFileFillKeepsTheStoredProgrammeAndSendsNothing)
{
    frmMain& f = Window(18);
    vm.FiaAutoMode = 0;
    vm.StepCount = 4;
    vm.StepTime[3] = 25;
    {
        // While the FileFillScope is alive, a click only sets the flags: no default programme is
        // loaded and nothing is sent.
        FileFillScope filling;
        // Reset inside the scope so that the click is a mode change.
        vm.FiaAutoMode = 0;
        f.Option1_Click(1);
    }
    EXPECT_EQ(vm.FiaAutoMode, 1);
    EXPECT_EQ(vm.AutoSampling, 0);
    EXPECT_EQ(vm.StepCount, 4);
    EXPECT_EQ(vm.StepTime[3], 25);
    EXPECT_TRUE(Heard().isEmpty());
}

} // namespace
