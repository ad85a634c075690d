// Start-up defaults: values by type code, sampling and sampler type, the text
// tables, what the defaults leave alone, and the default syringe volume.
#include "StateFixture.h"

#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "ui/conditions/frmCondition.h"

#include <QLineEdit>
#include <vector>

namespace {

// Sets the fields the defaults depend on and fixes ChannelCount at 2. AutoSampling is stored twice
// with opposite sense so the two places agree: auto sampling gives vbTrue and InstrCfg sampleauto
// 0, while sampling by hand gives vbFalse and 1.
void Configure(uint8_t id, bool autoSampling, uint8_t samplerType, uint8_t autoHeight = 0)
{
    vm.InstrID = id;
    vm.ChannelCount = 2;
    vm.AutoSampling = autoSampling ? vbTrue : vbFalse;
    vm.InstrCfg[InstrCfgIndex::sampleauto] = autoSampling ? 0 : 1;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = samplerType;
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = autoHeight;
}

// Copies the first n elements of a fixed array into a vector so a prefix can be compared whole
// with EXPECT_EQ. The caller keeps n within N.
template <typename T, std::size_t N>
std::vector<int> Head(const T (&arr)[N], int n)
{
    return std::vector<int>(std::begin(arr), std::begin(arr) + n);
}

} // namespace

using Defaults = StateTest;

TEST_F(Defaults, PumpProgrammeAndReadingTimesByModel)
{
    // Each expected vector is only as long as the prefix worth checking, and Head compares just
    // that many leading entries. For example, "type 17 auto" checks four step times although
    // StepCount is 8.
    struct Case {
        const char* what;
        uint8_t id;
        bool autoSampling;
        uint8_t sampler;
        uint8_t autoHeight;
        int stepCount;
        std::vector<int> times, reads, pumpA, pumpB;
        int readSeconds;
        float delay;
        int splitMode, samplingMode;
    };
    // Types 15 and 16 differ only in autoHeight, and entry 1 of pumpA follows DefaultPumpSpeed
    // with no channel element set: 1900 for the fixed atomizer and 4500 for the lifting one, as in
    // the pump speed test below. Type 18 switches between 3 steps with split mode 1 and sampling
    // mode 2 when sampling automatically, and 8 steps with both modes 0 by hand.
    const Case cases[] = {
        {"type 8", 8, true, 0, 0, 2, {0, 21, 0, 0, 0}, {0, 1, 0, 0, 0}, {1500, 100, 0, 0, 0}, {0, 120, 0, 0, 0}, 16, 4.0f, 0, 0},
        {"type 11 by hand", 11, false, 1, 0, 2, {0, 21, 0, 0, 0}, {0, 1, 0, 0, 0}, {1500, 100, 0, 0, 0}, {0, 120, 0, 0, 0}, 16, 4.0f, 0, 0},
        {"type 17 auto", 17, true, 0, 0, 8, {10, 2, 18, 0}, {0, 0, 1, 0}, {100, 0, 120, 0}, {100, 0, 120, 0}, 10, 1.0f, 0, 0},
        {"type 18 auto", 18, true, 0, 0, 3, {1, 1, 12, 0, 0}, {0, 0, 1, 0, 0}, {1500, 0, 0, 0, 0}, {0, 0, 120, 0, 0}, 10, 1.0f, 1, 2},
        {"type 18 by hand", 18, false, 0, 0, 8, {6, 10, 6, 18}, {0, 0, 0, 1}, {0, 100, 0, 120}, {0, 100, 0, 120}, 10, 1.0f, 0, 0},
        {"type 1 auto sampler 0", 1, true, 0, 0, 2, {10, 18}, {0, 1}, {100, 120}, {100, 120}, 10, 1.0f, 0, 0},
        {"type 1 auto sampler 3", 1, true, 3, 0, 2, {10, 18}, {0, 1}, {80, 100}, {80, 100}, 10, 1.0f, 0, 0},
        {"type 1 by hand sampler 1", 1, false, 1, 0, 4, {6, 10, 6, 18}, {0, 0, 0, 1}, {0, 80, 0, 100}, {0, 80, 0, 100}, 10, 1.0f, 0, 0},
        {"type 2 by hand sampler 5", 2, false, 5, 0, 4, {6, 10, 6, 18}, {0, 0, 0, 1}, {0, 100, 0, 120}, {0, 100, 0, 120}, 10, 1.0f, 0, 0},
        {"type 15, fixed height", 15, true, 5, 0, 2, {0, 21, 0, 0, 0, 0, 15, 15}, {0, 1, 0, 0, 0}, {1500, 1900, 0, 0, 0, 0, 255, 152}, {0, 120, 0, 0, 0}, 9, 3.0f, 0, 0},
        {"type 16, lifting atomizer", 16, true, 5, 1, 2, {0, 21, 0, 0, 0, 0, 15, 15}, {0, 1, 0, 0, 0}, {1500, 4500, 0, 0, 0, 0, 255, 360}, {0, 120, 0, 0, 0}, 9, 3.0f, 0, 0},
    };
    for (const Case& c : cases) {
        // The reset comes first so nothing set by the previous case leaks in. Configure has to run
        // before InitModuleDefaults because the results depend on id, sampling and sampler type.
        ResetModule();
        Configure(c.id, c.autoSampling, c.sampler, c.autoHeight);
        InitModuleDefaults();
        SCOPED_TRACE(c.what);
        EXPECT_EQ(vm.StepCount, c.stepCount);
        EXPECT_EQ(Head(vm.StepTime, int(c.times.size())), c.times);
        EXPECT_EQ(Head(vm.StepRead, int(c.reads.size())), c.reads);
        EXPECT_EQ(Head(vm.StepSpeed[0], int(c.pumpA.size())), c.pumpA);
        EXPECT_EQ(Head(vm.StepSpeed[1], int(c.pumpB.size())), c.pumpB);
        EXPECT_EQ(vm.ReadSeconds, c.readSeconds);
        EXPECT_EQ(vm.DelaySeconds, c.delay);
        EXPECT_EQ(vm.SpeedSplitMode, c.splitMode);
        EXPECT_EQ(vm.SamplingMode, c.samplingMode);
    }
}

TEST_F(Defaults, UnknownSamplerTypeKeepsPumpSpeedsButSetsTimes)
{
    // Sampler type 9 is not one of the types the other cases use, so this shows what the defaults
    // still set without a sampler table.
    Configure(1, true, 9);
    // Every slot of both pump speed rows is preset to a marker value, so any write by
    // InitModuleDefaults would show up.
    for (int i = 0; i < 11; ++i) {
        vm.StepSpeed[0][i] = 77;
        vm.StepSpeed[1][i] = 66;
    }
    // SamplerPos[4] and TrayPositions are preset so the checks below can tell a value that is kept
    // from one that is overwritten.
    vm.SamplerPos[4] = 42;
    vm.TrayPositions = 99;
    InitModuleDefaults();
    EXPECT_EQ(vm.StepCount, 2);
    EXPECT_EQ(Head(vm.StepTime, 2), (std::vector<int>{10, 18}));
    EXPECT_EQ(vm.StepSpeed[0][0], 77);
    EXPECT_EQ(vm.StepSpeed[1][1], 66);
    // No tray geometry for the unknown type, but the first blank follows it.
    EXPECT_EQ(vm.TrayPositions, 99);
    EXPECT_EQ(vm.BlankPl[0], 42);
    EXPECT_EQ(vm.SamplePo[0], 11);
}

TEST_F(Defaults, SamplePositionsFollowTheSamplerType)
{
    struct Case {
        uint8_t sampler;
        int firstSamplePo, samplerPos5, tray, blankPl0;
    };
    // Sampler types 0, 2 and 4 give a first blank of 13, and types 1 and 5 give 10. The first
    // sample position and SamplerPos[5] vary by type separately from that.
    const Case cases[] = {
        {0, 15, 15, 129, 13}, {2, 15, 15, 79, 13}, {4, 11, 15, 159, 13}, {1, 11, 11, 129, 10}, {5, 11, 11, 180, 10},
    };
    for (const Case& c : cases) {
        ResetModule();
        Configure(1, true, c.sampler);
        InitModuleDefaults();
        SCOPED_TRACE(int(c.sampler));
        // SamplePo counts up by one from its first value through index 130; for sampler 0 that is
        // 15 at index 0 and 145 at index 130. From index 131 on it stays 0, which is also why
        // SamplePo[200] survives in the test further down.
        EXPECT_EQ(vm.SamplePo[0], c.firstSamplePo);
        EXPECT_EQ(vm.SamplePo[130], c.firstSamplePo + 130);
        EXPECT_EQ(vm.SamplePo[131], 0);
        EXPECT_EQ(vm.SamplePo[499], 0);
        EXPECT_EQ(vm.SamplerPos[5], c.samplerPos5);
        EXPECT_EQ(vm.TrayPositions, c.tray);
        EXPECT_EQ(vm.BlankPl[0], c.blankPl0);
    }
}

TEST_F(Defaults, FixedValuesTextTablesAndConditionDialog)
{
    Configure(1, true, 0);
    // pGas is set to a value of its own so the check on pGasSetting shows it is copied from
    // InstrCfg rather than fixed.
    vm.InstrCfg[InstrCfgIndex::pGas] = 3;
    InitModuleDefaults();

    EXPECT_EQ(vm.ComPort, 1);  // the delivered comport.txt
    EXPECT_EQ(vm.CarrierGas, 300);
    EXPECT_EQ(vm.ShieldGas, 800);
    EXPECT_EQ(vm.AtomizerHeight, 8.0f);
    EXPECT_EQ(vm.FurnaceTemp, 200);
    EXPECT_EQ(vm.MeasureModeIndex, 1);
    EXPECT_EQ(vm.ChannelColor[0], RGB(192, 0, 0));
    EXPECT_EQ(vm.ChannelColor[3], RGB(192, 0, 192));
    // All four channel slots are checked although ChannelCount is 2, because the defaults fill
    // every slot whatever the count.
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(vm.LampCurrent[ch], 80);
        EXPECT_EQ(vm.AuxCurrent[ch], 40);
        EXPECT_EQ(vm.PmtVoltage[ch], 300);
        EXPECT_EQ(vm.BlankLimit[ch], 5.0f);
    }
    EXPECT_EQ(vm.QcLimit[0], 0.995f);
    EXPECT_EQ(vm.QcLimit[6], 2.0f);
    EXPECT_EQ(vm.DilutionFactor, 2);
    EXPECT_EQ(vm.GridRow[7], 1);
    EXPECT_EQ(vm.PendingGridIndex, -1);
    EXPECT_EQ(vm.GridSplitPct, 100.0f);
    EXPECT_EQ(vm.ReportDecimals[4], 5);
    // These three fields are variants. NoDilution is invalid after ResetModule (see below), so
    // reading false here shows the defaults gave it a value.
    EXPECT_EQ(vm.ReStdInterval.toInt(), 100);
    EXPECT_TRUE(vm.AutoDilutePrompt.toBool());
    EXPECT_FALSE(vm.NoDilution.toBool());
    EXPECT_EQ(vm.CondLibDelayTime, 0.5f);
    EXPECT_EQ(vm.pGasSetting, 3);
    EXPECT_EQ(vm.SampleCoef[499], 1.0f);
    EXPECT_EQ(vm.RepeatCount[499], 1);
    EXPECT_EQ(vm.SuckSpeed, 50);
    EXPECT_EQ(vm.PushSpeed, 120);

    EXPECT_EQ(vm.ElementText[4], "Hg");
    EXPECT_EQ(vm.ElementText[12], "Au");
    EXPECT_EQ(vm.UnitText[0], "μg/L");
    EXPECT_EQ(vm.UnitText[8], "%");
    EXPECT_EQ(vm.SampleKindText[4], "标准点1");
    EXPECT_EQ(vm.SampleKindText[12], "标准点9");
    EXPECT_EQ(vm.SampleKindText[13], "曲线重校点溶液");
    EXPECT_EQ(vm.ReadModeText[0], "Peak Height");
    EXPECT_EQ(vm.QcActionText[1], "提示并继续测量");
    EXPECT_EQ(vm.SamplerTypeText[4], "方盘160位自动进样器");
    EXPECT_EQ(vm.SamplerTypeText[8], "");

    // Get creates the condition dialog without showing it. Its text boxes 7 and 6 must show the
    // same suck and push speeds checked just above.
    frmCondition& cond = frmCondition::Get();
    ASSERT_NE(cond.Text20[7], nullptr);
    EXPECT_EQ(cond.Text20[7]->text(), "50");
    EXPECT_EQ(cond.Text20[6]->text(), "120");
    EXPECT_FALSE(cond.isVisible());
}

TEST_F(Defaults, LeaveWhatTheyDoNotOwn)
{
    Configure(1, true, 0);
    vm.StdConc[2][9] = 7.5f;     // standard slot 9 is never used
    vm.QcLimit[7] = 3.0f;
    vm.QcEnabled[5] = 1;
    vm.ReportInfo[7] = "实验室";
    vm.ReportDecimals[5] = 9;
    vm.SampleIF[1][20] = 12.5f;  // measured values stay
    vm.RepeatIF[3][499][499] = 4.0f;
    vm.ChannelOn[0] = vbTrue;
    vm.SamplePo[200] = 33;
    // Fields the defaults do own are set to non-default values so the reset at the end can be
    // seen.
    vm.LinkState = LinkOnline;
    vm.AbortFlag = vbTrue;
    InitModuleDefaults();
    EXPECT_EQ(vm.StdConc[2][9], 7.5f);
    EXPECT_EQ(vm.QcLimit[7], 3.0f);
    EXPECT_EQ(vm.QcEnabled[5], 1);
    EXPECT_EQ(vm.ReportInfo[7], "实验室");
    EXPECT_EQ(vm.ReportDecimals[5], 9);
    EXPECT_EQ(vm.SampleIF[1][20], 12.5f);
    EXPECT_EQ(vm.RepeatIF[3][499][499], 4.0f);
    EXPECT_EQ(vm.ChannelOn[0], vbTrue);
    EXPECT_EQ(vm.SamplePo[200], 33);
    // ... and reset what they do own.
    EXPECT_EQ(vm.LinkState, LinkUnknown);
    EXPECT_EQ(vm.AbortFlag, vbFalse);
}

TEST_F(Defaults, ResetModuleClearsEverythingInPlace)
{
    // The address is taken so the test can show ResetModule clears vm in place instead of
    // replacing it, keeping any reference to it valid.
    VyrModule* before = &vm;
    vm.SampleID[499] = "x";
    vm.RepeatConc[3][499][499] = 2.0f;
    // The last indices of large arrays are used so the test shows the whole array is cleared, not
    // just a prefix.
    vm.Trace[3][50000] = 9;
    vm.ReplyBuf = QByteArray("\x01\x02", 2);
    vm.NoDilution = true;
    ResetModule();
    EXPECT_EQ(&vm, before);
    EXPECT_TRUE(vm.SampleID[499].isEmpty());
    EXPECT_EQ(vm.RepeatConc[3][499][499], 0.0f);
    EXPECT_EQ(vm.Trace[3][50000], 0);
    EXPECT_TRUE(vm.ReplyBuf.isEmpty());
    // After a reset the variant is empty (invalid), not false; only InitModuleDefaults gives it a
    // value.
    EXPECT_FALSE(vm.NoDilution.isValid());
}

TEST(DefaultPumpSpeedTest, ValueOfTheLastChannelInUseAndMercury)
{
    struct Case {
        const char* what;
        uint8_t autoHeight;
        std::vector<const char*> elements;  // "" = channel off
        int channels;
        int expected;
    };
    // Only the first ChannelCount channels count. With 2 channels, the Bi on channel 2 is ignored
    // and the result falls back to 1900, the same as with no channel in use; with 4 channels it
    // gives 1500. The last channel in use decides: lifting Bi alone gives 2000, but Bi then Se
    // gives 4500. A lowercase "hg" still counts as mercury.
    const Case cases[] = {
        {"lifting, Hg in use", 1, {"As", "Hg"}, 2, 4500},
        {"lifting, Bi", 1, {"Bi"}, 2, 2000},
        {"fixed, As then Bi", 0, {"As", "Bi"}, 2, 1500},
        {"fixed, none in use", 0, {}, 2, 1900},
        {"lifting, none in use", 1, {}, 2, 4500},
        {"fixed, Hg then As: mercury wins", 0, {"hg", "As"}, 2, 1500},
        {"lifting, Bi then Se", 1, {"bi", "Se"}, 2, 4500},
        {"fixed, Bi beyond the channel count", 0, {"As", "", "Bi"}, 2, 1900},
        {"fixed, As, off, Bi on four channels", 0, {"As", "", "Bi"}, 4, 1500},
    };
    for (const Case& c : cases) {
        ResetModule();
        vm.ChannelCount = static_cast<uint8_t>(c.channels);
        vm.InstrCfg[InstrCfgIndex::AutoHeight] = c.autoHeight;
        for (std::size_t ch = 0; ch < c.elements.size(); ++ch) {
            vm.ChannelElement[ch] = c.elements[ch];
            // An empty element name marks the channel off, so one case table drives both
            // ChannelElement and ChannelOn.
            vm.ChannelOn[ch] = QString(c.elements[ch]).isEmpty() ? vbFalse : vbTrue;
        }
        EXPECT_EQ(DefaultPumpSpeed(), c.expected) << c.what;
    }
    // This test has no fixture, so it resets at the end to keep the last case's channels out of
    // later tests.
    ResetModule();
}
