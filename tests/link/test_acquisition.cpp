// The acquisition cycles measuring one solution through the real serial
// link against the simulated instrument and its measurement stream.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <cmath>
#include <ctime>
#include <numeric>

#include "LinkFixture.h"
#include "MeasurementStream.h"
#include "link/Acquisition.h"
#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// These are the expected texts of the refusal without carrier gas, the title of the cycle's boxes,
// and the solution name shown in Label8[0].
const QString kNoGas = QStringLiteral("仪器无载气，不能进行测量！");
const QString kNoTitle = QStringLiteral("Vyrwork");
const QString kSolution = QStringLiteral("样品1");

using vyrsim::Engine;
using vec::F;

class AcqTest : public LinkTest {
protected:
    // Type `id` online against the simulator, with short steps and reading.
    void Online(uint8_t id, double scale = 0.02) {
        // The opening exchange is cleared from the log so Heard starts with the cycle's first
        // frame; the fixed solution name and the cleared abort and stop flags give every test the
        // same start.
        UseType(id, scale);
        OpenInstrumentPort();
        ASSERT_EQ(vm.LinkState, LinkOnline);
        engine().ClearLog();
        frmMain& f = frmMain::Get();
        f.tbToolBar->setCaption(18, QStringLiteral("点火"));
        f.Label8[0]->setText(kSolution);
        f.Label8[1]->setText(QString());
        vm.AbortFlag = 0;
        vm.EStopPending = 0;
    }
    vyrsim::MeasurementStream& stream() { return engine().Stream(); }

    // Frames heard with first byte b.
    QList<QByteArray> HeardWith(int b) const {
        QList<QByteArray> out;
        for (const auto& f : Heard())
            if (static_cast<uint8_t>(f[0]) == b) out.append(f);
        return out;
    }
    int IndexOf(const QByteArray& frame) const { return Heard().indexOf(frame); }
};

// The stream of a three-byte start frame given point by point: step replies,
// then the two frames of every point, then the end frame.
Engine::Handler FixedStream3(int steps, std::vector<std::pair<int, int>> points) {
    // The handler sends step replies [76, k, 0] for k = 1 to steps, then all points in one write,
    // each as two frames [74, low, high] for the two channels, then the end frame [73, 0, 255];
    // for example, 1020 goes out as [74, 252, 3].
    return [steps, points](Engine& e, const QByteArray&) {
        qint64 t = e.Now() + 5;
        for (int k = 1; k <= steps; ++k) e.SendAt(t, Engine::Bytes({76, k, 0}));
        QByteArray data;
        for (auto [a, b] : points) {
            data.append(Engine::Bytes({74, a & 0xFF, a >> 8}));
            data.append(Engine::Bytes({74, b & 0xFF, b >> 8}));
        }
        e.SendAt(t + 1, data);
        e.SendAt(t + 2, Engine::Bytes({73, 0, 255}));
    };
}

// Waits (real time) for the simulator's thread to have seen something.
bool WaitFor(std::function<bool()> cond, int realMs = 2000) {
    // Polls every 2 ms of real time, not program time, and returns false if cond is still false
    // after realMs.
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > realMs) return false;
        QThread::msleep(2);
    }
    return true;
}

// Sample relative standard deviation with n − 1 in the divisor: {1, 3} gives sqrt(2 / 1) / 2 ≈
// 0.707; it needs at least two values and a nonzero mean.
double Rsd(const std::vector<double>& v) {
    const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
    double ss = 0;
    for (double x : v) ss += (x - mean) * (x - mean);
    return std::sqrt(ss / (v.size() - 1)) / mean;
}

}  // namespace

// ---- Evaluation ------------------------------------------------------------------

TEST(AcquisitionSmoothing, ThirdsRoundToTheNearestInteger) {
    struct Case { int32_t a, b, c, want; };
    const Case cases[] = {
        {10, 11, 11, 11},   // 32/3 = 10.67
        {10, 10, 11, 10},   // 31/3 = 10.33
        {-1, -1, -2, -1},   // -4/3
        {-1, -2, -2, -2},   // -5/3
        {0, 0, 0, 0},
        {65515, 65515, 65514, 65515},
    };
    // Rounding goes to the nearest integer on both sides of zero, not toward zero: −5/3 gives −2,
    // where truncation would give −1.
    for (const auto& c : cases)
        EXPECT_EQ(acq::SmoothedPoint(c.a, c.b, c.c), c.want) << c.a << " " << c.b << " " << c.c;
}

TEST_F(AcqTest, EvaluationOffsetPointZeroAreaAndSmoothing) {
    // Three-byte type 1 subtracts an offset of 20 from every value, so the flat level 20 reads 0.
    // The height still sees point 0 (1020 − 20 = 1000) although the area leaves it out, and
    // TracePoints holds the last index, 319 for 320 points.
    Online(1);
    vm.ReadSeconds = 1;  // 320 points
    std::vector<std::pair<int, int>> points(320, {20, 20});
    points[0] = {1020, 20};  // highest point, then dropped from the area
    points[1] = {25, 21};
    points[319] = {30, 20};
    engine().SetHandler(cmd::CmdStartSampling, FixedStream3(2, points));
    PromptScript script;
    MeasureSolution(12);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_FLOAT_EQ(vm.PeakHeight[0], 1000.0f);
    EXPECT_FLOAT_EQ(vm.PeakHeight[1], 1.0f);
    // Point 1 counted twice, point 0 not at all; the last point once.
    EXPECT_FLOAT_EQ(vm.PeakArea[0], (5 + 5 + 10) / 400.0f);
    // In channel B, point 1 reads 21 − 20 = 1 and is counted twice, giving 2 / 400.
    EXPECT_FLOAT_EQ(vm.PeakArea[1], 2 / 400.0f);
    // In place: 5, (5+5+0)/3 = 3, (3+0+0)/3 = 1, (1+0+0)/3 = 0, ..., last unsmoothed.
    EXPECT_EQ(vm.Trace[0][0], 5);
    EXPECT_EQ(vm.Trace[0][1], 3);
    EXPECT_EQ(vm.Trace[0][2], 1);
    EXPECT_EQ(vm.Trace[0][3], 0);
    EXPECT_EQ(vm.Trace[0][318], 3);  // (0+0+10)/3
    EXPECT_EQ(vm.Trace[0][319], 10);
    EXPECT_EQ(vm.TracePoints, 319);
    EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
}

TEST_F(AcqTest, SlotWithBothChannelsOffReadsBelowZero) {
    // A slot whose channels are both off ignores the instrument's data and reads 0 less the offset
    // 20 at every point: −20 × 3200 / 400 = −160 on type 1, while type 3 divides by 300.
    struct Case { uint8_t type; float area; };
    const Case cases[] = {{1, -160.0f}, {3, -20.0f * 3200 / 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Online(c.type);
        vm.StepTime[0] = 1;
        vm.StepTime[1] = 1;
        vm.ChannelOn[1] = vbFalse;
        vm.ChannelOn[3] = vbFalse;
        stream().SetConcentration(12, 1, 5.0);  // the instrument sees a signal; the slot ignores it
        PromptScript script;
        MeasureSolution(12);
        EXPECT_EQ(vm.AbortFlag, 0);
        EXPECT_FLOAT_EQ(vm.PeakHeight[1], 0.0f);
        EXPECT_FLOAT_EQ(vm.PeakArea[1], c.area);
        EXPECT_EQ(vm.TracePoints, 3199);
        EXPECT_GT(vm.PeakHeight[0], 90.0f) << "the blank level lies 100 above the offset";
    }
}

TEST_F(AcqTest, ReadingTimeLimits) {
    struct Case { int16_t seconds; int32_t tracePoints; };
    // At 320 points a second, 102 s gives 32640 points and a last index of 32639; 0 s gives no
    // points, index −1, and zeroes the preset area and height.
    const Case cases[] = {{0, -1}, {102, 32639}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Online(1);
        vm.StepTime[0] = 1;
        vm.StepTime[1] = 1;
        vm.ReadSeconds = c.seconds;
        vm.PeakArea[0] = 5.0f;
        PromptScript script;
        MeasureSolution(7);
        EXPECT_EQ(vm.AbortFlag, 0);
        EXPECT_EQ(vm.TracePoints, c.tracePoints);
        if (c.seconds == 0) {
            EXPECT_FLOAT_EQ(vm.PeakArea[0], 0.0f);
            EXPECT_FLOAT_EQ(vm.PeakHeight[0], 0.0f);
        } else {
            EXPECT_NEAR(vm.PeakArea[0], 100.0 * 32640 / 400 + 7 * 96.0, 10.0) << "blank level and 7 units";
        }
    }
}

// ---- Start and steps -----------------------------------------------------------------

TEST_F(AcqTest, StartFrameAndStepStripWithTheAutosampler) {
    // With the autosampler the cycle opens with the carrier-gas query and ends with the start
    // frame [60, 12, 1] carrying the position; the strip shows the sampling prefix and step 2.
    Online(1);
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 6;
    vm.ReadSeconds = 1;
    PromptScript script;
    MeasureSolution(12);
    EXPECT_EQ(vm.AbortFlag, 0);
    const QList<QByteArray> heard = Heard();
    ASSERT_GE(heard.size(), 3);
    EXPECT_EQ(heard.first(), vec::QueryCarrierGas);
    EXPECT_EQ(heard.last(), F({60, 12, 1}));
    EXPECT_EQ(HeardWith(81).size(), 0) << "no cleaning without an emergency stop";
    frmMain& f = frmMain::Get();
    EXPECT_EQ(f.Label8[0]->text(), QStringLiteral("自动进样: ") + kSolution);
    EXPECT_EQ(f.Label8[1]->text(), QStringLiteral(" 第2步"));
}

TEST_F(AcqTest, ByHandFourStepWaits) {
    // By hand on type 0 the start frame is [60, 255, 255] and the strip reaches step 4.
    Online(0);
    vm.AutoSampling = vbFalse;
    vm.ReadSeconds = 1;
    PromptScript script;
    MeasureSolution(12);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(Heard().last(), F({60, 255, 255}));
    frmMain& f = frmMain::Get();
    EXPECT_EQ(f.Label8[0]->text(), QStringLiteral("手动进样: ") + kSolution);
    EXPECT_EQ(f.Label8[1]->text(), QStringLiteral(" 第4步"));
}

TEST_F(AcqTest, UnexpectedSecondStepEmptiesTheStrip) {
    // A step reply 7 straight after step 1 empties the solution text and leaves the strip at step
    // 1, yet the points are still read: 40 − 20 = 20.
    Online(1);
    vm.ReadSeconds = 1;
    engine().SetHandler(cmd::CmdStartSampling, [](Engine& e, const QByteArray&) {
        e.SendAt(e.Now() + 5, Engine::Bytes({76, 1, 0}));
        e.SendAt(e.Now() + 6, Engine::Bytes({76, 7, 0}));
        QByteArray data;
        for (int i = 0; i < 320; ++i) data.append(Engine::Bytes({74, 40, 0, 74, 40, 0}));
        e.SendAt(e.Now() + 7, data + Engine::Bytes({73, 0, 255}));
    });
    PromptScript script;
    MeasureSolution(3);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(frmMain::Get().Label8[0]->text(), QString());
    EXPECT_EQ(frmMain::Get().Label8[1]->text(), QStringLiteral(" 第1步"));
    EXPECT_FLOAT_EQ(vm.PeakHeight[0], 20.0f);
}

// ---- Frames during the points ----------------------------------------------------------

TEST_F(AcqTest, ErrorFrameDuringThePointsShowsItsMessageAndAborts) {
    // An error frame in place of point 100's first frame shows the instrument's text and aborts
    // without a reading, leaving the preset area of 77; ReadErrorFlag stays 0 on this type.
    Online(1);
    vm.ReadSeconds = 1;
    vm.PeakArea[0] = 77.0f;
    stream().ReplaceFrame(100, 0, F({75, 22, 0}));
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8("自动进样器X向/Try转 回零错误！"), kNoTitle, vbOKOnly, vbOK);
    MeasureSolution(12);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.ReadErrorFlag, 0);
    EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
    EXPECT_FLOAT_EQ(vm.PeakArea[0], 77.0f) << "no reading";
}

TEST_F(AcqTest, ErrorFrameInPlaceOfAStepReply) {
    // An error frame instead of the step 2 reply aborts with the strip still at step 1.
    Online(1);
    vm.ReadSeconds = 1;
    stream().ErrorAtStep(2, 22);
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8("自动进样器X向/Try转 回零错误！"), kNoTitle, vbOKOnly, vbOK);
    MeasureSolution(12);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(frmMain::Get().Label8[1]->text(), QStringLiteral(" 第1步"));
    EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
}

TEST_F(AcqTest, StoppedFrameAbortsSilently) {
    // A stop frame [66, 0, 0] in either frame of point 50 aborts with no message, whereas
    // sequential injection reads such a frame as data.
    const int frames[] = {0, 1};
    for (int frame : frames) {
        SCOPED_TRACE(frame);
        Online(1);
        vm.ReadSeconds = 1;
        stream().ReplaceFrame(50, frame, F({66, 0, 0}));
        PromptScript script;  // any message fails the test
        MeasureSolution(12);
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        EXPECT_TRUE(script.Seen().isEmpty());
        EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
    }
}

TEST_F(AcqTest, ContinuationFramesAreSkipped) {
    // The same seeded stream with and without continuation frames gives the same reading.
    float area[2], height[2];
    int32_t point[2];
    for (int run = 0; run < 2; ++run) {
        Online(1);
        vm.ReadSeconds = 1;
        stream().SetSeed(7);
        stream().SetConcentration(12, 0, 2.0);
        stream().SetConcentration(12, 1, 3.0);
        if (run == 1) {
            stream().ContinueBefore(10, 1);
            stream().ContinueBefore(200, 2);
        }
        PromptScript script;
        MeasureSolution(12);
        EXPECT_EQ(vm.AbortFlag, 0);
        area[run] = vm.PeakArea[1];
        height[run] = vm.PeakHeight[1];
        point[run] = vm.Trace[1][200];
    }
    // Exact equality is required: the continuation frames must change nothing in the reading.
    EXPECT_EQ(area[0], area[1]);
    EXPECT_EQ(height[0], height[1]);
    EXPECT_EQ(point[0], point[1]);
}

// ---- Gas check and cleaning ------------------------------------------------------------

TEST_F(AcqTest, NoCarrierGasWritesNoStartFrame) {
    // Without carrier gas only the gas query goes out, and the start frame is never written.
    Online(1);
    engine().SetCarrierGas(false);
    PromptScript script;
    script.ExpectMsgBox(kNoGas, kNoTitle, vbOKOnly, vbOK);
    MeasureSolution(12);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(Heard(), QList<QByteArray>{vec::QueryCarrierGas});
}

TEST_F(AcqTest, CleaningPassAfterAnEmergencyStop) {
    // A pending emergency stop sends the cleaning frame straight after the gas query, and the flag
    // is cleared once the wash is answered.
    Online(1);
    vm.ReadSeconds = 1;
    vm.EStopPending = 1;
    engine().SetWashMs(500);
    PromptScript script;
    MeasureSolution(12);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(vm.EStopPending, 0);
    const QList<QByteArray> heard = Heard();
    ASSERT_GE(heard.size(), 3);
    EXPECT_EQ(heard[0], vec::QueryCarrierGas);
    EXPECT_EQ(heard[1], vec::CleanAfterStop);
}

TEST_F(AcqTest, CleaningPassWithoutAnswerKeepsTheStopPending) {
    // The cleaning wait is long; the scale stays at the fixture's so the gas query answered
    // before it never times out on a loaded machine.
    Online(1);
    vm.EStopPending = 1;
    // This handler sends nothing, so the cleaning frame is never answered.
    engine().SetHandler(cmd::CmdCleanAfterStop, [](Engine&, const QByteArray&) {});
    PromptScript script;
    MeasureSolution(12);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::QueryCarrierGas, vec::CleanAfterStop}));
    // The solution text still shows the cleaning message the cycle stopped in.
    EXPECT_EQ(frmMain::Get().Label8[0]->text(), QStringLiteral("急停后自动清洗..."));
}

TEST_F(AcqTest, CleaningPassAnsweredWithoutGas) {
    // A cleaning pass answered with the no-gas status gives the gas box and writes no start frame.
    Online(1);
    vm.EStopPending = 1;
    engine().OverrideReply(cmd::CmdCleanAfterStop, vec::StatusNoCarrierGas);
    PromptScript script;
    script.ExpectMsgBox(kNoGas, kNoTitle, vbOKOnly, vbOK);
    MeasureSolution(12);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_TRUE(HeardWith(60).isEmpty());
}

// ---- Refusals before anything is sent ------------------------------------------------------

TEST_F(AcqTest, ReadingTimeAbove102SecondsIsRefused) {
    Online(1);
    vm.ReadSeconds = 103;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("读数时间超过102秒，不能进行测量！请在测量条件中把读数时间改为102秒以内。"), QStringLiteral("操作提示"),
                        vbOKOnly | vbExclamation, vbOK);
    MeasureSolution(12);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    // Lets any queued write go out before checking that nothing was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Heard().isEmpty());
}

TEST_F(AcqTest, PositionOutsideAByteEndsBeforeSampling) {
    // Position 256 does not fit the start frame's byte: the download, frames starting with 34,
    // still runs, and then the cycle aborts before the start frame.
    Online(1);
    PromptScript script;
    MeasureSolution(256);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_TRUE(HeardWith(60).isEmpty());
    EXPECT_FALSE(HeardWith(34).isEmpty()) << "the download ran";
}

// ---- Sequential injection ------------------------------------------------------------------

TEST_F(AcqTest, SequentialInjectionByHandWithoutStepWaits) {
    // Sequential injection by hand shows no step text and sends the start frame [60, 255, 255];
    // the off channel's area is divided by 450 rather than 400.
    Online(15);
    vm.AutoSampling = vbFalse;
    vm.ReadSeconds = 10;
    vm.ChannelOn[1] = vbFalse;
    PromptScript script;
    MeasureSolutionType15(0);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(Heard().last(), F({60, 255, 255}));
    EXPECT_EQ(vm.TracePoints, 3200);
    EXPECT_FLOAT_EQ(vm.PeakArea[1], -20.0f * 3200 / 450);
    EXPECT_EQ(frmMain::Get().Label8[0]->text(), kSolution) << "no step text by hand";
}

TEST_F(AcqTest, SequentialInjectionTakesStoppedFramesAsData) {
    Online(15);
    vm.ReadSeconds = 1;
    stream().ReplaceFrame(319, 1, F({66, 1, 2}));
    PromptScript script;
    MeasureSolutionType15(5);
    EXPECT_EQ(vm.AbortFlag, 0);
    // Bytes 1 and 2 are read as low and high: 1 + 2 × 256 = 513, less the offset of 20.
    EXPECT_EQ(vm.Trace[1][319], 513 - 20);
    EXPECT_EQ(frmMain::Get().Label8[1]->text(), QStringLiteral(" 第2步"));
}

TEST_F(AcqTest, SequentialInjectionErrorFrameMarksAReadError) {
    // On type 16 an error frame among the points is also marked as a read error, unlike the type 1
    // cycle.
    Online(16);
    vm.ReadSeconds = 1;
    stream().ReplaceFrame(10, 1, F({75, 22, 0}));
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8("自动进样器X向/Try转 回零错误！"), kNoTitle, vbOKOnly, vbOK);
    MeasureSolutionType15(5);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.ReadErrorFlag, vbTrue);
}

TEST_F(AcqTest, SequentialInjectionCleaningAnsweredWithAStatusFrame) {
    // A status frame as the cleaning reply aborts without a box and keeps the stop pending.
    Online(15);
    vm.EStopPending = 1;
    engine().OverrideReply(cmd::CmdCleanAfterStop, vec::StatusDone);
    PromptScript script;  // code 240 has no text
    MeasureSolutionType15(5);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_TRUE(HeardWith(60).isEmpty());
}

TEST_F(AcqTest, SequentialInjectionCleansAndMeasures) {
    // With the echo answering the cleaning, the stop is cleared and the 1 s reading follows,
    // ending with TracePoints at 320.
    Online(15);
    stream().SetSequentialInjection(true);  // answers the cleaning pass with its echo
    vm.ReadSeconds = 1;
    vm.EStopPending = 1;
    engine().SetWashMs(200);
    PromptScript script;
    MeasureSolutionType15(5);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(vm.EStopPending, 0);
    EXPECT_EQ(vm.TracePoints, 320);
}

// ---- Signal model through the cycle ------------------------------------------------------

TEST_F(AcqTest, AreaFollowsConcentrationAndRepeatsWithTheGivenNoise) {
    // Areas at concentrations 0, 1 and 2 come from one seeded stream: one unit adds about 96 and
    // two units add twice that. With a 2 % peak spread, five repeats must then scatter as the
    // simulator's own peak factors do.
    Online(1);
    vm.StepTime[0] = 1;
    vm.StepTime[1] = 1;
    vm.ReadSeconds = 5;
    stream().SetSeed(2024);
    stream().SetPointNoise(2.0);
    stream().SetConcentration(1, 0, 0.0);
    stream().SetConcentration(2, 0, 1.0);
    stream().SetConcentration(3, 0, 2.0);
    PromptScript script;
    // Each call runs a whole cycle at position pos and returns channel A's area.
    auto measure = [](int16_t pos) {
        MeasureSolution(pos);
        EXPECT_EQ(vm.AbortFlag, 0);
        return double(vm.PeakArea[0]);
    };
    const double blank = measure(1);
    const double one = measure(2) - blank;
    const double two = measure(3) - blank;
    // Area 100 value x s per unit at speed 100; the read step runs at 120:
    // 320 points per second / 400 x 120 = 96 per unit.
    EXPECT_NEAR(one, 96.0, 1.0);
    EXPECT_NEAR(two / one, 2.0, 0.02);

    stream().SetPeakRsd(0.02);
    // The factors are counted first so that only those of the five repeats below are compared.
    const size_t before = stream().PeakFactors().size();
    std::vector<double> areas;
    for (int i = 0; i < 5; ++i) areas.push_back(measure(2) - blank);
    const std::vector<double> all = stream().PeakFactors();
    const std::vector<double> factors(all.begin() + before, all.end());
    ASSERT_EQ(factors.size(), 5u);
    // The reading's RSD is the RSD of the peaks the instrument gave, plus the point noise.
    EXPECT_NEAR(Rsd(areas), Rsd(factors), 0.005);
    EXPECT_GT(Rsd(areas), 0.005);
    EXPECT_LT(Rsd(areas), 0.05);
}

// ---- Four-byte cycle ----------------------------------------------------------------------

TEST_F(AcqTest, FourByteCycleFramesSettleAndReading) {
    // Type 17 on its first two channels waits a 3 s settle before the first frame, downloads [21,
    // 1, 2, 21], then sends the gas query [26, 0, 0, 26], the position [20, 0, 40, 20] and the
    // start [22, 0, 0, 22]; 2 s at 32 points a second gives M = 64, the last point is left out,
    // and TracePoints is 62.
    Online(17);
    vm.ReadSeconds = 2;
    for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = ch < 2 ? vbTrue : vbFalse;
    vm.Trace[2][5] = 999;
    stream().SetConcentration(40, 0, 1.0);
    stream().SetConcentration(40, 1, 2.0);
    PromptScript script;
    Stopwatch sw;
    MeasureSolutionType17(40);
    EXPECT_EQ(vm.AbortFlag, 0);
    const auto log = engine().Log();
    ASSERT_FALSE(log.empty());
    EXPECT_GE(log.front().atMs, 3000 - 100) << "the 3 s settle comes first";
    const QList<QByteArray> heard = Heard();
    const int gas = heard.indexOf(F({26, 0, 0, 26}));
    ASSERT_GT(gas, 0) << "after the download";
    EXPECT_TRUE(heard.mid(0, gas).contains(F({21, 1, 2, 21}))) << "delay and reading time downloaded";
    EXPECT_EQ(heard.mid(gas), (QList<QByteArray>{F({26, 0, 0, 26}), F({20, 0, 40, 20}), F({22, 0, 0, 22})}));
    // 32 points per second for every channel; M = 64, the last point left out.
    EXPECT_EQ(vm.TracePoints, 62);
    // No offset on this family: the blank level 100 counts over 63 points.
    const double blank = 100.0 * 63 / 32;
    EXPECT_NEAR((vm.PeakArea[1] - blank) / (vm.PeakArea[0] - blank), 2.0, 0.1);
    EXPECT_NEAR(vm.PeakArea[0] - blank, 120.0, 6.0) << "100 per unit at speed 100, read step at 120";
    EXPECT_FLOAT_EQ(vm.PeakArea[2], 0.5f) << "a slot with no data";
    EXPECT_EQ(vm.Trace[2][5], 0) << "the trace is cleared before the reading";
    EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
    // Live trace: one point and then lines, in each channel's colour.
    const auto& ops = frmMain::Get().Picture2[0]->Ops();
    int lines0 = 0, points = 0;
    for (const auto& op : ops) {
        if (op.kind == CanvasOp::Point) ++points;
        if (op.kind == CanvasOp::Line && op.color == vm.ChannelColor[0]) ++lines0;
    }
    EXPECT_EQ(points, 2) << "the two channels in use stream";
    EXPECT_GE(lines0, 63);
    EXPECT_TRUE(frmMain::Get().Label8[1]->text().startsWith(QStringLiteral("第")));
}

TEST_F(AcqTest, FourByteEvaluationOfAKnownStream) {
    // Data frames are [221, channel, high, low, 0] with the value big-endian. The channel 7 frame
    // counts toward M = 6 without being stored, no offset applies here, and by hand the position
    // frame carries 136 in place of the 3 asked for.
    Online(18);
    vm.AutoSampling = vbFalse;
    vm.ReadSeconds = 1;
    for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = ch == 0 ? vbTrue : vbFalse;
    engine().SetHandler(cmd::Cmd4StartMeasure, [](Engine& e, const QByteArray&) {
        QByteArray s = Engine::Bytes({22, 0, 2, 22, 0});
        const int v[] = {10, 40, 10, 10, 99};  // 99: the last point, left out
        for (int x : v) s.append(Engine::Bytes({221, 0, x >> 8, x & 0xFF, 0}));
        s.append(Engine::Bytes({221, 7, 0, 50, 0}));  // channel 7: counted, not stored
        s.append(Engine::Bytes({255, 0, 0, 0, 0}));
        e.SendAt(e.Now() + 5, s);
    });
    PromptScript script;
    MeasureSolutionType17(3);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_TRUE(Heard().contains(F({20, 0, 136, 20}))) << "by hand";
    // Smoothed in place over 1..M-2: 20, (20+10+10)/3 = 13, (13+10+99)/3 = 41.
    EXPECT_EQ(vm.Trace[0][1], 20);
    EXPECT_EQ(vm.Trace[0][2], 13);
    EXPECT_EQ(vm.Trace[0][3], 41);
    EXPECT_FLOAT_EQ(vm.PeakHeight[0], 41.0f);
    EXPECT_FLOAT_EQ(vm.PeakArea[0], (10 + 20 + 13 + 41) / 32.0f);
    EXPECT_EQ(vm.TracePoints, 3);
    EXPECT_EQ(frmMain::Get().Label8[1]->text(), QStringLiteral("第3步"));
}

TEST_F(AcqTest, FourByteNoCarrierGas) {
    // On the four-byte type without gas there is a box, "无载气！" in the solution text, and no
    // position frame.
    Online(17);
    engine().SetCarrierGas(false);
    PromptScript script;
    script.ExpectMsgBox(kNoGas, kNoTitle, vbOKOnly, vbOK);
    MeasureSolutionType17(1);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(frmMain::Get().Label8[0]->text(), QStringLiteral("无载气！"));
    EXPECT_TRUE(HeardWith(20).isEmpty());
}

TEST_F(AcqTest, FourByteFrameTimeOutFailsTheLink) {
    // An unanswered start frame times out into the critical box, fails the link and cancels the
    // run, with ResendCount at 0 afterwards.
    Online(17);
    vm.RunCancelled = 0;
    engine().SetHandler(cmd::Cmd4StartMeasure, [](Engine&, const QByteArray&) {});
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                        vbCritical | vbOKOnly, vbOK);
    MeasureSolutionType17(1);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(vm.ResendCount, 0);
}

TEST_F(AcqTest, FourByteWithoutChannelsEndsBeforeSending) {
    // With no channel on, the cycle is refused before anything is sent.
    Online(17);
    for (auto& on : vm.ChannelOn) on = vbFalse;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("没有选择测量通道，不能进行测量！"), QStringLiteral("操作提示"),
                        vbOKOnly | vbExclamation, vbOK);
    MeasureSolutionType17(1);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Heard().isEmpty());
}

TEST_F(AcqTest, FourByteEmergencyStopDuringTheSettleWait) {
    Online(17, 0.5);  // the 3 s settle wait lasts 1.5 s: room for a loaded machine
    // The stop comes 300 program ms into the settle wait; the cycle must end before the wait's
    // 3000 ms and send only the four-byte stop frame.
    QTimer::singleShot(VyrClock::ScaledMs(300), [] {
        vm.AbortFlag = vbTrue;
        vm.EStopPending = 1;
        SendEmergencyStop();
    });
    PromptScript script;
    Stopwatch sw;
    MeasureSolutionType17(1);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_LT(sw.Ms(), 2900);
    ASSERT_TRUE(Heard(1));
    EXPECT_EQ(Heard(), QList<QByteArray>{vec::Stop4});
}

TEST_F(AcqTest, EmergencyStopDuringThePointsEndsTheCycle) {
    // The stop fires 5 s into a 20 s reading. The cycle ends early with the stop still pending,
    // and WaitFor, in real time, checks that the instrument took the stop frame.
    Online(1, 0.1);  // 0.7 s of real time between the stop and the limit below
    vm.StepTime[0] = 1;
    vm.StepTime[1] = 1;
    vm.ReadSeconds = 20;
    // Stop in the middle of the reading (move 1 s, steps 1 s, delay 1 s).
    QTimer::singleShot(VyrClock::ScaledMs(3000 + 5000), [] {
        vm.AbortFlag = vbTrue;
        vm.EStopPending = 1;
        SendEmergencyStop();
    });
    PromptScript script;
    Stopwatch sw;
    MeasureSolution(2);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_LT(sw.Ms(), 15000) << "the reading would run until 23 s";
    EXPECT_TRUE(WaitFor([this] { return engine().EmergencyStopped(); })) << "the stop frame reached the instrument";
}

// ---- Cost of waiting -------------------------------------------------------------------------

TEST_F(AcqTest, RealRateReadingCostsLittleProcessorTime) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "processor time is measured in the plain build; the sanitizers multiply it";
#endif
    // At real rate a 10 s reading arrives as 1250 pieces, one every 8 ms, and must reach the
    // program in fewer than 400 wakes while the port gathers. The program's thread must use under
    // 5 % of one core.
    Online(1, 1.0);
    vm.StepTime[0] = 1;
    vm.StepTime[1] = 1;
    vm.DelaySeconds = 0;
    vm.ReadSeconds = 10;
    stream().SetSamplerMoveMs(0);
    stream().SetConcentration(12, 0, 1.0);
    PromptScript script;
    // The stream comes in pieces every 8 ms; the program reads them gathered.
    CommPort& port = frmMain::Get().MSComm1;
    int arrivals = 0, gatheringSeen = 0;
    const QMetaObject::Connection counting = QObject::connect(&port, &CommPort::OnComm, [&] { ++arrivals; });
    QTimer look;
    // Samples every 100 ms whether the port is gathering, so at least one sample must see it.
    QObject::connect(&look, &QTimer::timeout, [&] { gatheringSeen += port.Gathering() ? 1 : 0; });
    look.start(100);
    timespec c0{}, c1{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c0);  // the program's thread, not the simulator's
    Stopwatch sw;
    MeasureSolution(12);
    const double wallMs = double(sw.Ms());
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &c1);
    look.stop();
    QObject::disconnect(counting);
    EXPECT_GT(gatheringSeen, 0);
    EXPECT_FALSE(port.Gathering()) << "no pace left running once the reading is over";
    EXPECT_LT(arrivals, 400) << "the 1,250 pieces of the stream woke the program one by one";
    const double cpuMs = (c1.tv_sec - c0.tv_sec) * 1e3 + (c1.tv_nsec - c0.tv_nsec) / 1e6;
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(vm.TracePoints, 3199);
    EXPECT_GE(wallMs, 10000);
    const double share = cpuMs / wallMs;
    std::printf("[ cpu      ] %.0f ms of processor time in %.0f ms: %.2f %% of one core\n", cpuMs, wallMs,
                share * 100);
    // Stores the share among the test's recorded properties, which go into gtest's XML report.
    RecordProperty("CpuPercent", QString::number(share * 100, 'f', 2).toStdString());
    EXPECT_LT(share, 0.05);
}
