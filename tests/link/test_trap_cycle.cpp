// The mercury-trap cycle and the trap download through the real serial link
// against the simulated instrument's trap stages.
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <utility>
#include <vector>

#include "LinkFixture.h"
#include "MeasurementStream.h"
#include "TrapStream.h"
#include "link/Link.h"
#include "link/MercuryTrap.h"
#include "platform/Canvas.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

using vec::F;

// Tests the mercury-trap download (SendTrapParameters) and the full trap cycle
// (MeasureMercuryTrap) over the link against the simulated instrument's trap stages. Each test
// first calls TrapTest::Online, which brings type 1 online with short automatic trap settings and
// a flat signal. It then changes settings or swaps capture or release frames in the trap stream
// before running. Checks cover the frames the instrument heard, the questions answered by a
// PromptScript, the step-strip labels sampled by StripRecorder, and the evaluated trace, peaks and
// chart. StripRecorder must be built after the script it forwards to, because its destructor hands
// prompts back to that script.
const QString kSolution = QStringLiteral("样品1");
// Title expected on messages that carry no title of their own, such as the no-carrier-gas and
// instrument error boxes.
const QString kNoTitle = QStringLiteral("Vyrwork");
const QString kCapture = QStringLiteral("开始捕集！");
const QString kRelease = QStringLiteral("开始释放！");
const QString kAsk = QStringLiteral("提示");
// Expected when the instrument sends the error frame {75, 27, 0} in InstrumentErrorFrames.
const QString kArmError = QStringLiteral("自动进样器Y向/Arm转 回零错误！");

// Records every distinct state of the step strip while it lives: on a short
// timer, and at every prompt (which the script behind it answers).
class StripRecorder : public PromptHandler {
public:
    // Installs itself as the prompt handler and samples every 1 ms; timer samples only arrive
    // while the cycle under test lets the event loop run.
    explicit StripRecorder(PromptScript& script) : script_(script) {
        SetPromptHandler(this);
        timer_.setInterval(1);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Take(); });
        timer_.start();
    }
    // Restores the script rather than the earlier handler, so the recorder must be destroyed
    // before its script; the tests get this by declaring it after the script.
    ~StripRecorder() override { SetPromptHandler(&script_); }
    // Appends only when the pair differs from the last entry, so seen lists runs of distinct
    // states; a state that comes back after another is appended again.
    void Take() {
        const frmMain& f = frmMain::Get();
        const auto now = std::make_pair(f.Label8[0]->text(), f.Label8[1]->text());
        if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    // Returns the first matching position or -1; the tests compare these positions to check the
    // order of strip states.
    int IndexOf(const QString& a, const QString& b) const {
        for (size_t i = 0; i < seen.size(); ++i)
            if (seen[i].first == a && seen[i].second == b) return static_cast<int>(i);
        return -1;
    }
    // Samples before forwarding, so the strip state at each question is kept even if it lasted
    // less than a timer tick.
    int MsgBox(const QString& text, int flags, const QString& title) override {
        Take();
        return script_.MsgBox(text, flags, title);
    }
    // The other prompt kinds pass straight to the script without sampling.
    std::optional<QString> InputBox(const QString& p, const QString& t, const QString& d) override {
        return script_.InputBox(p, t, d);
    }
    int ShowModalForm(QDialog& form, const QString& name) override { return script_.ShowModalForm(form, name); }
    bool CommonDialogShow(CommonDialog& dlg, CommonDialogKind kind) override {
        return script_.CommonDialogShow(dlg, kind);
    }
    std::vector<std::pair<QString, QString>> seen;
private:
    PromptScript& script_;
    QTimer timer_;
};

class TrapTest : public LinkTest {
protected:
    // Type 1 online, trap settings for a short automatic cycle, a quiet
    // signal with the blank level 65 on channels A and B.
    void Online(double scale = 0.05) {  // a 150 ms reply time-out: holds on a loaded machine
        UseType(1, scale);
        OpenInstrumentPort();
        ASSERT_EQ(vm.LinkState, LinkOnline);
        engine().ClearLog();
        frmMain& f = frmMain::Get();
        f.tbToolBar->setCaption(18, QStringLiteral("点火"));
        // A known strip before the cycle; kSolution reappears inside the strip texts the tests
        // look for.
        f.Label8[0]->setText(kSolution);
        f.Label8[1]->setText(QString());
        vm.AbortFlag = 0;
        vm.EStopPending = 0;
        // These values come back as frames with the low byte first: carrier 400 as {29, 144, 1},
        // shield 900 as {30, 132, 3}, PMT 300 as {22, 44, 1}.
        vm.PmtVoltage[0] = 300;
        vm.CarrierGas = 400;
        vm.ShieldGas = 900;
        vm.PeakHeightMode = 1;
        vm.StepSpeed[1][1] = 140;
        vm.HgTrapMode = 1;
        vm.HgWaitMode = 0;
        vm.HgSamplePumpSpeed = 90;
        vm.HgSamplePumpSeconds = 2;
        vm.HgWashPumpSpeed = 110;
        vm.HgWashPumpSeconds = 1;
        vm.HgManualWaitSeconds = 1;
        vm.HgReadSeconds = 1;
        vm.HgDelaySeconds = 0;
        // Stage flows 250, 100 and 500 go out as {29, 250, 0}, {29, 100, 0} and {29, 244, 1}, the
        // last after the release.
        vm.HgStageGas[0] = 250;
        vm.HgStageGas[1] = 100;
        vm.HgStageGas[2] = 500;
        stream().ClearConcentrations();
        // With no noise every point reads raw 65; the evaluation subtracts 20, so traces hold 45.
        for (int ch = 0; ch < 4; ++ch) stream().SetBlankLevel(ch, 65);
        trap().SetPointNoise(0);
    }
    vyrsim::MeasurementStream& stream() { return engine().Stream(); }
    vyrsim::TrapStream& trap() { return engine().Trap(); }

    // The two questions of a cycle that runs through.
    static void ExpectBothQuestions(PromptScript& s) {
        s.ExpectMsgBox(kCapture, kAsk, vbYesNo | vbExclamation, vbYes);
        s.ExpectMsgBox(kRelease, kAsk, vbYesNo | vbExclamation, vbYes);
    }
    // The first byte is compared as unsigned, so codes above 127 such as 160 and 161 match.
    QList<QByteArray> HeardWith(int b) const {
        QList<QByteArray> out;
        for (const auto& f : Heard())
            if (static_cast<uint8_t>(f[0]) == b) out.append(f);
        return out;
    }
};

// Polls in real time every 2 ms and sleeps without processing events, so the condition must change
// without this thread's event loop.
bool WaitFor(std::function<bool()> cond, int realMs = 2000) {
    QElapsedTimer t;
    t.start();
    while (!cond()) {
        if (t.elapsed() > realMs) return false;
        QThread::msleep(2);
    }
    return true;
}

// Counts line operations of one colour on the first chart; n points joined in order give n - 1
// lines.
int LinesOfColor(int32_t color) {
    int n = 0;
    for (const auto& op : frmMain::Get().Picture2[0]->Ops())
        if (op.kind == CanvasOp::Line && op.color == color) ++n;
    return n;
}

}  // namespace

// ---- Download -----------------------------------------------------------------------------

TEST_F(TrapTest, DownloadFramesOfBothModes) {
    // Manual mode (1) sends the manual wait 8 under codes 36 and 46. Automatic mode (0) sends the
    // wash time 25 under codes 50 and 41 and no 45 s sample time. Delay 3 s goes out as 30 in
    // both.
    struct Case { uint8_t waitMode; QList<QByteArray> frames; };
    const Case cases[] = {
        {1, {F({36, 8, 0}), F({52, 90, 0}), F({50, 45, 0}), F({46, 8, 0}), F({53, 110, 0}), F({51, 25, 0}),
             F({33, 30, 0}), F({34, 12, 0})}},
        {0, {F({37, 90, 0}), F({50, 25, 0}), F({43, 110, 0}), F({41, 25, 0}), F({42, 140, 0}), F({33, 30, 0}),
             F({34, 12, 0})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.waitMode));
        Online();
        vm.HgWaitMode = c.waitMode;
        vm.HgSamplePumpSpeed = 90;
        vm.HgSamplePumpSeconds = 45;
        vm.HgWashPumpSpeed = 110;
        vm.HgWashPumpSeconds = 25;
        vm.HgReadSeconds = 12;
        vm.HgDelaySeconds = 3;
        vm.HgManualWaitSeconds = 8;
        PromptScript script;
        SendTrapParameters();
        EXPECT_EQ(Heard(), c.frames);
        EXPECT_EQ(vm.AbortFlag, 0);
        // Each echo overwrites ReplyBuf, so the last frame's echo is what remains.
        EXPECT_EQ(vm.ReplyBuf, F({34, 12, 0})) << "every echo is kept";
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(TrapTest, DownloadEndsAtItsFirstFailure) {
    // A silent instrument: the first frame, its one re-send, the message; the lock is free again.
    Online();
    // Silence: the first frame and its single re-send, then the communication message.
    engine().SetSilent(true);
    {
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"),
                            QStringLiteral("操作提示"), vbCritical | vbOKOnly, vbOK);
        SendTrapParameters();
        script.Verify();
    }
    EXPECT_EQ(Heard(), (QList<QByteArray>{F({37, 90, 0}), F({37, 90, 0})}));
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FALSE(IsBusy());

    // A washing time that does not fit its byte: nothing from that frame on, no message.
    Online();
    // 300 exceeds a byte; the automatic mode carries this time in its second frame, so only the
    // first frame is heard and no message appears.
    vm.HgWashPumpSeconds = 300;
    PromptScript script;
    SendTrapParameters();
    EXPECT_EQ(Heard(), QList<QByteArray>{F({37, 90, 0})});
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FALSE(IsBusy());
}

// ---- The cycle ---------------------------------------------------------------------------------

TEST_F(TrapTest, AutomaticCycleFramesQuestionsAndStrip) {
    Online();
    // The wash time 5 appears in the expected frames as {50, 5, 0} and {41, 5, 0}.
    vm.HgWashPumpSeconds = 5;  // step 2 comes 5 s after step 1
    PromptScript script;
    ExpectBothQuestions(script);
    StripRecorder strip(script);
    // Position 23 goes out in the capture frame {160, 23, 2}.
    MeasureMercuryTrap(23);
    // One final sample after the cycle, so seen.back() is the end state.
    strip.Take();
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);

    const QList<QByteArray> heard = Heard();
    ASSERT_GE(heard.size(), 2);
    // The gas check {71, 0, 255} comes first, then a variable number of lamp-current frames with
    // codes 25 to 28, then the fixed sequence from the PMT frame on.
    EXPECT_EQ(heard.first(), F({71, 0, 255}));
    const int pmt = heard.indexOf(F({23, 0, 0}));
    ASSERT_GT(pmt, 1) << "lamp currents first";
    for (int i = 1; i < pmt; ++i) {
        const int code = static_cast<uint8_t>(heard[i][0]);
        EXPECT_TRUE(code >= 25 && code <= 28) << code;
    }
    const QList<QByteArray> rest = {
        F({23, 0, 0}),   F({22, 44, 1}),  F({29, 144, 1}), F({30, 132, 3}), F({24, 0, 255}), F({32, 255, 0}),
        F({37, 90, 0}),  F({50, 5, 0}),   F({43, 110, 0}), F({41, 5, 0}),   F({42, 140, 0}), F({33, 0, 0}),
        F({34, 1, 0}),   F({29, 250, 0}), F({160, 23, 2}), F({29, 100, 0}), F({161, 0, 0}),  F({29, 244, 1}),
    };
    EXPECT_EQ(heard.mid(pmt), rest);
    EXPECT_EQ(trap().CapturePosition(), 23);

    const int first = strip.IndexOf(QStringLiteral("捕集阶段自动进样: 样品1"), QStringLiteral(" 第1步"));
    const int second = strip.IndexOf(QStringLiteral("捕集阶段自动进样: 样品1"), QStringLiteral(" 第2步"));
    const int release = strip.IndexOf(QStringLiteral("释放阶段: 样品1"), QString());
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_GT(release, second);
    EXPECT_EQ(strip.seen.back(), std::make_pair(QStringLiteral("释放阶段: 样品1"), QString()));
    // One second of reading gives 320 points; 120 s gives 38400.
    EXPECT_EQ(vm.TracePoints, 320);
    EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
}

TEST_F(TrapTest, ManualCaptureTakesFourSteps) {
    Online();
    vm.HgWaitMode = 1;
    vm.HgManualWaitSeconds = 3;  // steps 3 s apart
    vm.HgSamplePumpSeconds = 3;
    vm.HgWashPumpSeconds = 3;
    PromptScript script;
    ExpectBothQuestions(script);
    StripRecorder strip(script);
    MeasureMercuryTrap(23);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    // Manual capture sends 255 in place of the position.
    EXPECT_EQ(HeardWith(160), QList<QByteArray>{F({160, 255, 3})});
    EXPECT_EQ(trap().CapturePosition(), vyrsim::TrapStream::HandPosition);
    int last = -1;
    for (int k = 1; k <= 4; ++k) {
        const int at = strip.IndexOf(QStringLiteral("捕集阶段手动进样: 样品1"), QStringLiteral(" 第%1步").arg(k));
        EXPECT_GT(at, last) << "step " << k;
        last = at;
    }
}

TEST_F(TrapTest, UnexpectedCaptureFramesChangeNoLabelAndArePassedOver) {
    Online();
    vm.HgWashPumpSeconds = 3;
    // Capture frame indexes count from 0; frame 1 is the second step frame.
    trap().ReplaceCaptureFrame(1, F({76, 7, 0}));                      // a second step with the wrong number
    trap().ReplaceCaptureFrame(2, F({74, 1, 1}) + F({73, 0, 255}));   // a stray frame before the end frame
    PromptScript script;
    ExpectBothQuestions(script);
    StripRecorder strip(script);
    MeasureMercuryTrap(23);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    // At the release question the automatic mode's second wait has emptied the activity text.
    const int first = strip.IndexOf(QStringLiteral("捕集阶段自动进样: 样品1"), QStringLiteral(" 第1步"));
    // An empty first label with step 1 still shown marks the second wait of the automatic mode.
    const int emptied = strip.IndexOf(QString(), QStringLiteral(" 第1步"));
    EXPECT_GE(first, 0);
    EXPECT_GT(emptied, first);
    EXPECT_EQ(strip.IndexOf(QStringLiteral("捕集阶段自动进样: 样品1"), QStringLiteral(" 第2步")), -1);
}

TEST_F(TrapTest, OperatorsNoEndsTheCycle) {
    struct Case { int captureAnswer; int releaseAnswer; QByteArray lastFrame; };
    // A "no" to capture stops after the first stage flow; a "no" to release stops after the
    // capture frame.
    const Case cases[] = {
        {vbNo, 0, F({29, 250, 0})},       // the capture flow is set, no capture start
        {vbYes, vbNo, F({160, 23, 2})},   // the instrument is left after the capture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.captureAnswer);
        Online();
        PromptScript script;
        script.ExpectMsgBox(kCapture, kAsk, vbYesNo | vbExclamation, c.captureAnswer);
        if (c.releaseAnswer) script.ExpectMsgBox(kRelease, kAsk, vbYesNo | vbExclamation, c.releaseAnswer);
        MeasureMercuryTrap(23);
        script.Verify();
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        EXPECT_EQ(Heard().last(), c.lastFrame);
    }
}

TEST_F(TrapTest, NoCarrierGasSendsNothingMore) {
    Online();
    engine().SetCarrierGas(false);
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("仪器无载气，不能进行测量！"), kNoTitle, vbOKOnly, vbOK);
    MeasureMercuryTrap(23);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    QThread::msleep(50);
    // Only the gas check is written; its answer of no carrier gas ends the cycle.
    EXPECT_EQ(Heard(), QList<QByteArray>{F({71, 0, 255})});
}

TEST_F(TrapTest, PartialDownloadEndsTheCycle) {
    // Silent from the PMT voltage frame on: that frame, its re-send, one message, nothing more.
    Online();
    // A handler that does nothing makes the instrument silent for code 22 alone.
    engine().SetHandler(22, [](vyrsim::Engine&, const QByteArray&) {});
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"),
                        QStringLiteral("操作提示"), vbCritical | vbOKOnly, vbOK);
    MeasureMercuryTrap(23);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FALSE(IsBusy());
    QThread::msleep(50);
    const QList<QByteArray> heard = Heard();
    ASSERT_GE(heard.size(), 2);
    EXPECT_EQ(heard.mid(heard.size() - 2), (QList<QByteArray>{F({22, 44, 1}), F({22, 44, 1})}));
    EXPECT_EQ(HeardWith(22).size(), 2);
}

// With 3 s steps, a stop 1.5 scaled seconds after the capture start lands inside the step waits.
TEST_F(TrapTest, EmergencyStopDuringTheCaptureSteps) {
    Online();
    vm.HgSamplePumpSeconds = 3;  // the download carries it as the automatic mode's code 50 time
    vm.HgWashPumpSeconds = 3;
    PromptScript script;
    script.ExpectMsgBox(kCapture, kAsk, vbYesNo | vbExclamation, vbYes);
    bool fired = false;
    QTimer poll;
    poll.setInterval(1);
    // Runs on the event loop during the cycle and arms the stop once the simulator has counted one
    // capture.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Once the capture start is out, the operator presses "急停" during the step waits.
        if (!fired && trap().Captures() == 1) {
            fired = true;
            QTimer::singleShot(VyrClock::ScaledMs(1500), [] { EmergencyStopPressed(); });
        }
    });
    poll.start();
    MeasureMercuryTrap(23);
    poll.stop();
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    // Once the cycle has ended, the stop is still pending.
    EXPECT_EQ(vm.EStopPending, 1);
    ASSERT_TRUE(WaitFor([this] { return engine().EmergencyStopped(); }));
    QThread::msleep(100);
    // {72, 255, 0} is the stop frame; no release frame (161) follows it.
    EXPECT_EQ(Heard().last(), F({72, 255, 0})) << "nothing written after the stop";
    EXPECT_EQ(HeardWith(161).size(), 0);
}

// ---- Evaluation and chart ---------------------------------------------------------------------

TEST_F(TrapTest, EvaluationOfAOneSecondRelease) {
    struct Case { bool channelB; float height1; float area1; };
    // With channel B off, height stays 0 and the area is 320 points of -20 over 450.
    const Case cases[] = {{true, 45.0f, 32.0f}, {false, 0.0f, -20.0f * 320 / 450}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channelB);
        Online();
        vm.ChannelOn[1] = c.channelB ? vbTrue : vbFalse;
        vm.ChannelOn[3] = vbFalse;
        PromptScript script;
        ExpectBothQuestions(script);
        MeasureMercuryTrap(23);
        script.Verify();
        EXPECT_EQ(vm.AbortFlag, 0);
        EXPECT_EQ(vm.TracePoints, 320);
        EXPECT_FLOAT_EQ(vm.PeakHeight[0], 45.0f);
        EXPECT_FLOAT_EQ(vm.PeakArea[0], 32.0f);  // 320 x 45 / 450
        EXPECT_FLOAT_EQ(vm.PeakHeight[1], c.height1);
        EXPECT_FLOAT_EQ(vm.PeakArea[1], c.area1);
        EXPECT_EQ(vm.Trace[0][0], 45);
        EXPECT_EQ(vm.Trace[0][319], 45);
    }
}

TEST_F(TrapTest, DataBytesOffsetAndLastPoint) {
    Online();
    // Release frames come two per point, so index 2 * 319 is point 319's first frame; 40 + 1 * 256
    // = 296 raw, 276 after the offset 20.
    trap().ReplaceReleaseFrame(2 * 319, F({74, 40, 1}));  // 296 raw, the last point (not smoothed)
    PromptScript script;
    ExpectBothQuestions(script);
    MeasureMercuryTrap(23);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(vm.Trace[0][319], 276);
    EXPECT_FLOAT_EQ(vm.PeakHeight[0], 276.0f);
    EXPECT_EQ(vm.Trace[0][318], 122) << "its neighbour is smoothed: (45 + 45 + 276) / 3";
    // 319 points at 45 plus one at 276, divided by 450.
    EXPECT_FLOAT_EQ(vm.PeakArea[0], (319 * 45 + 276) / 450.0f);
}

TEST_F(TrapTest, LiveChartDrawsATrailingMeanAtFullScale3200) {
    Online();
    // 109 + 256 = 365 raw.
    trap().ReplaceReleaseFrame(2 * 10, F({74, 109, 1}));  // point 10 of channel A: 365
    frmMain& f = frmMain::Get();
    f.Label25[0]->setText(QString());
    PromptScript script;
    ExpectBothQuestions(script);
    MeasureMercuryTrap(23);
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_EQ(f.Label25[0]->text(), QStringLiteral("3200"));
    PictureBox* chart = f.Picture2[0];
    // Width 319 spans 320 points; the vertical scale is full-scale 3200 and a value v is drawn at
    // 3200 - v.
    EXPECT_DOUBLE_EQ(chart->ScaleWidth(), 319.0);
    EXPECT_DOUBLE_EQ(chart->ScaleHeight(), 3200.0);
    EXPECT_EQ(LinesOfColor(vm.ChannelColor[0]), 319);
    EXPECT_EQ(LinesOfColor(vm.ChannelColor[1]), 319);
    // Segment ends of channel A: raw 65 drawn at 3135; points 10 to 12 carry (65 + 65 + 365) / 3 = 165.
    std::vector<double> ys(320, -1);
    for (const auto& op : chart->Ops())
        if (op.kind == CanvasOp::Line && op.color == vm.ChannelColor[0]) ys[size_t(op.x2)] = op.y2;
    EXPECT_DOUBLE_EQ(ys[9], 3135.0);
    EXPECT_DOUBLE_EQ(ys[10], 3035.0);
    EXPECT_DOUBLE_EQ(ys[11], 3035.0);
    EXPECT_DOUBLE_EQ(ys[12], 3035.0);
    EXPECT_DOUBLE_EQ(ys[13], 3135.0);
}

TEST_F(TrapTest, InstrumentErrorFrames) {
    struct Case { const char* where; bool capture; int index; bool releaseAsked; int16_t readError; };
    // Two frames per point: 2 * 5 + 1 is point 5's second frame and 2 * 320 follows the last
    // point. An error during capture comes before the release question; only the one inside the
    // data sets ReadErrorFlag.
    const Case cases[] = {
        {"second capture step", true, 1, false, 0},
        {"second frame of point 5", false, 2 * 5 + 1, true, vbTrue},
        {"end of the release", false, 2 * 320, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Online();
        if (c.capture) trap().ReplaceCaptureFrame(c.index, F({75, 27, 0}));
        else trap().ReplaceReleaseFrame(c.index, F({75, 27, 0}));
        vm.PeakArea[0] = 7.0f;
        PromptScript script;
        script.ExpectMsgBox(kCapture, kAsk, vbYesNo | vbExclamation, vbYes);
        if (c.releaseAsked) script.ExpectMsgBox(kRelease, kAsk, vbYesNo | vbExclamation, vbYes);
        script.ExpectMsgBox(kArmError, kNoTitle, vbOKOnly, vbOK);
        MeasureMercuryTrap(23);
        script.Verify();
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        EXPECT_EQ(vm.ReadErrorFlag, c.readError);
        EXPECT_FALSE(frmMain::Get().Picture8->isVisible());
        // The 500 flow frame {29, 244, 1} that ends a completed cycle must not be the last flow
        // written.
        EXPECT_TRUE(HeardWith(29).last() != F({29, 244, 1})) << "no cooling flow after an error";
    }
}

TEST_F(TrapTest, PeakFollowsTheConcentrationAtTheCapturedPosition) {
    Online();
    vm.HgReadSeconds = 5;
    stream().SetConcentration(23, 0, 1.0);
    stream().SetConcentration(23, 1, 2.0);
    // Its 50 must not appear, since only position 23 is captured.
    stream().SetConcentration(24, 0, 50.0);  // another position: not captured
    trap().SetPointNoise(2.0);
    PromptScript script;
    ExpectBothQuestions(script);
    MeasureMercuryTrap(23);
    EXPECT_EQ(vm.AbortFlag, 0);
    // Five seconds give 1600 points at 45, so the blank area is 45 * 1600 / 450 = 160.
    const double blank = 45.0 * 1600 / 450;
    EXPECT_GT(vm.PeakArea[0] - blank, 10.0);
    // Concentrations 1 and 2 on channels A and B should double the area above the blank.
    EXPECT_NEAR((vm.PeakArea[1] - blank) / (vm.PeakArea[0] - blank), 2.0, 0.1);
}

TEST_F(TrapTest, LongReadingKeepsEveryPoint) {
    Online();
    vm.HgReadSeconds = 120;
    PromptScript script;
    ExpectBothQuestions(script);
    MeasureMercuryTrap(23);
    EXPECT_EQ(vm.AbortFlag, 0);
    ASSERT_EQ(vm.TracePoints, 38400);
    int wrong = 0;
    for (int i = 0; i < 38400; ++i)
        if (vm.Trace[0][i] != 45 || vm.Trace[1][i] != 45) ++wrong;
    EXPECT_EQ(wrong, 0);
    // 38400 points at 45 over 450 gives 3840.
    EXPECT_FLOAT_EQ(vm.PeakArea[0], 38400 * 45 / 450.0f);
    EXPECT_EQ(LinesOfColor(vm.ChannelColor[0]), 38399);
    EXPECT_EQ(Heard().last(), F({29, 244, 1}));
}

TEST_F(TrapTest, ReadingTimeOutsideTheDialogsRangeIsRefused) {
    // The accepted range is 1 to 150 s; 0, -3 and 151 fall outside it.
    for (int16_t seconds : {0, -3, 151}) {
        SCOPED_TRACE(seconds);
        Online();
        vm.HgReadSeconds = seconds;
        vm.PeakArea[0] = 7.0f;
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("汞捕集装置的读数时间不在1～150秒之内，不能进行测量！"
                                           "请在“汞捕集装置选择”中设定读数时间。"),
                            QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
        MeasureMercuryTrap(23);
        script.Verify();
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        // A refused reading leaves earlier results untouched and writes no frame.
        EXPECT_FLOAT_EQ(vm.PeakArea[0], 7.0f);
        QThread::msleep(30);
        EXPECT_TRUE(Heard().isEmpty());
    }
}

TEST_F(TrapTest, PositionOutsideAByteEndsBeforeTheCapture) {
    Online();
    PromptScript script;
    script.ExpectMsgBox(kCapture, kAsk, vbYesNo | vbExclamation, vbYes);
    // 256 does not fit the position byte, so after the capture question is answered yes no capture
    // frame (160) is written.
    MeasureMercuryTrap(256);
    script.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_TRUE(HeardWith(160).isEmpty());
}
