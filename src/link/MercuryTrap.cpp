// The mercury-trap cycle: partial download, capture stage with the operator's
// confirmation and the sampler steps, release stage with the live chart and
// the point loop, evaluation, cooling-stage flow.
#include "link/MercuryTrap.h"

#include <vector>

#include "link/Acquisition.h"
#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Ends the cycle through its failure path.
struct CycleEnd {};

constexpr int kChartFullScale = 3200;
constexpr int kPointsPerSecond = 320;
constexpr int32_t kOffset = 20;
constexpr float kAreaDivisor = 450.0f;
constexpr int16_t kLongestReadSeconds = 150;
constexpr int32_t kStepWaitMs = 255000;
constexpr int32_t kManualShortWaitMs = 60000;
constexpr int32_t kEndWaitMs = 60000;
constexpr int32_t kFrameWaitMs = 60000;
constexpr uint8_t kAutomaticStart = 2;
constexpr uint8_t kManualStart = 3;

uint8_t Byte(const QByteArray& f, int i) { return f.size() > i ? static_cast<uint8_t>(f[i]) : 0; }

bool IsEnd(const QByteArray& f) { return Byte(f, 0) == cmd::ReplyEnd && Byte(f, 1) == 0 && Byte(f, 2) == 255; }

QByteArray Exchange(uint8_t Cmd, uint8_t P1, int16_t P2) {
    const ReplyFrame r = SendInstrumentCommand(Cmd, P1, P2);
    if (!r) throw CycleEnd{};
    vm.ReplyBuf = *r;
    return *r;
}

// A stage flow [29, low, high].
void StageFlow(int16_t flow) {
    const int32_t lo = flow % 256;
    Exchange(cmd::CmdCarrierGas, CByte(lo), CInt((flow - lo) / 256));
}

QByteArray Await(uint8_t label, int32_t ms) {
    const ReplyFrame r = WaitInstrumentReply(label, ms, vm.CommReadLen);
    if (!r) throw CycleEnd{};
    vm.ReplyBuf = *r;
    return *r;
}

// An instrument error frame: its message, then the failure path.
[[noreturn]] void InstrumentError(const QByteArray& f, bool readError = false) {
    ShowInstrumentError(Byte(f, 1));
    if (readError) vm.ReadErrorFlag = vbTrue;
    throw CycleEnd{};
}

// A condition sender that failed has released its lock and told the
// operator: the download is incomplete, so the cycle ends.
void Sent() {
    if (vm.AbortFlag == vbTrue) throw CycleEnd{};
}

void Download(frmMain& f) {
    SendLampCurrents();
    Sent();
    Exchange(cmd::CmdPmtPrepare, 0, 0);
    SendPmtVoltage();
    Sent();
    SendGasFlows(vm.CarrierGas, vm.ShieldGas);
    Sent();
    SendIgnition(f.tbToolBar->Caption(18) == QStringLiteral("点火") ? 0 : 1);
    Sent();
    SendReadMode();
    Sent();
    SendTrapParameters();
    Sent();
}

// Steps 7 to 9: the capture start, the sampler steps, the end of the capture.
void Capture(frmMain& f, const int16_t& Position, const QString& P) {
    const bool manual = vm.HgWaitMode == 1;
    if (manual) WriteCommandFrame(cmd::CmdTrapCapture, 255, kManualStart);
    else WriteCommandFrame(cmd::CmdTrapCapture, CByte(Position), kAutomaticStart);
    if (vm.AbortFlag == vbTrue) throw CycleEnd{};

    const std::vector<int32_t> waits = manual
        ? std::vector<int32_t>{kManualShortWaitMs, kStepWaitMs, kManualShortWaitMs, kStepWaitMs}
        : std::vector<int32_t>{kStepWaitMs, kStepWaitMs};
    const QString stage = QString::fromUtf8(manual ? "捕集阶段手动进样: " : "捕集阶段自动进样: ");
    for (int k = 1; k <= static_cast<int>(waits.size()); ++k) {
        const QByteArray r = Await(cmd::ReplyStep, waits[k - 1]);
        if (Byte(r, 0) == cmd::ReplyStatus) InstrumentError(r);
        if (!manual && k == 2) f.Label8[0]->setText(QString());
        if (Byte(r, 0) == cmd::ReplyStep && Byte(r, 1) == k) {
            f.Label8[0]->setText(stage + P);
            f.Label8[1]->setText(QStringLiteral(" 第%1步").arg(k));
        }
    }
    for (;;) {
        const QByteArray r = Await(cmd::ReplyEnd, kEndWaitMs);
        if (IsEnd(r)) break;
        if (Byte(r, 0) == cmd::ReplyStatus) InstrumentError(r);
    }
}

// Step 15: N points of two frames each, drawn as they come.
void PointLoop(frmMain& f, int32_t N) {
    PictureBox* chart = f.Picture2[0];
    // The values drawn: a trailing mean of three raw points.
    std::vector<int32_t> drawn[2] = {std::vector<int32_t>(size_t(N)), std::vector<int32_t>(size_t(N))};
    const bool slotOn[2] = {vm.ChannelOn[0] == vbTrue || vm.ChannelOn[2] == vbTrue,
                            vm.ChannelOn[1] == vbTrue || vm.ChannelOn[3] == vbTrue};
    for (int32_t i = 1; i <= N; ++i) {
        vm.Trace[0][i - 1] = 0;
        vm.Trace[1][i - 1] = 0;
        for (int c = 0; c < 2; ++c) {
            const QByteArray r = Await(cmd::CmdDataFrame, kFrameWaitMs);
            if (Byte(r, 0) == cmd::ReplyStatus) InstrumentError(r, true);
            if (slotOn[c]) vm.Trace[c][i - 1] = Byte(r, 2) * 256 + Byte(r, 1);
        }
        for (int c = 0; c < 2; ++c) {
            const int32_t* t = vm.Trace[c];
            drawn[c][size_t(i - 1)] = (i > 2 && i < N) ? acq::SmoothedPoint(t[i - 3], t[i - 2], t[i - 1]) : t[i - 1];
        }
        if (i > 1) {
            for (int c = 0; c < 2; ++c)
                chart->Line(i - 2, kChartFullScale - drawn[c][size_t(i - 2)], i - 1,
                            kChartFullScale - drawn[c][size_t(i - 1)], vm.ChannelColor[c]);
        }
        acq::SetProgress(static_cast<double>(i) / N);
    }
}

// Step 16: offset, peak height, point 0, area and the in-place smoothing.
void Evaluate(int32_t N) {
    for (int c = 0; c < 2; ++c) {
        vm.PeakArea[c] = 0;
        vm.PeakHeight[c] = 0;
        int32_t* t = vm.Trace[c];
        for (int32_t i = 0; i < N; ++i) {
            t[i] -= kOffset;
            if (t[i] > vm.PeakHeight[c]) vm.PeakHeight[c] = static_cast<float>(t[i]);
        }
        t[0] = t[1];
        for (int32_t i = 0; i < N; ++i) {
            vm.PeakArea[c] = static_cast<float>(static_cast<double>(vm.PeakArea[c]) + t[i]);
            if (i > 0 && i < N - 1) t[i] = acq::SmoothedPoint(t[i - 1], t[i], t[i + 1]);
        }
        vm.PeakArea[c] = vm.PeakArea[c] / kAreaDivisor;
    }
    vm.TracePoints = N;
}

}  // namespace

void MeasureMercuryTrap(const int16_t& Position) {
    frmMain& f = frmMain::Get();

    // Without a reading time there is nothing to measure (the trap switched
    // on before its settings were loaded), and beyond the dialog's range the
    // points outgrow the trace: refuse before anything is sent.
    if (vm.HgReadSeconds <= 0 || vm.HgReadSeconds > kLongestReadSeconds) {
        MsgBox(QString::fromUtf8(kTrapReadTimeText), vbOKOnly | vbExclamation, QString::fromUtf8(kAcquisitionTitle));
        vm.AbortFlag = vbTrue;
        return;
    }

    // Step 1: the chart.
    const QString P = f.Label8[0]->text();
    const int32_t N = int32_t(vm.HgReadSeconds) * kPointsPerSecond;
    f.Label25[0]->setText(QString::number(kChartFullScale));
    PictureBox* chart = f.Picture2[0];
    chart->Cls();
    chart->Scale(0, 0, N - 1, kChartFullScale);
    vm.TracePoints = N;

    vm.AbortFlag = 0;
    vm.ReadErrorFlag = 0;
    try {
        // No frame follows an emergency stop that comes during the cycle.
        StopGuard guard;

        const QByteArray gas = Exchange(cmd::CmdQueryCarrierGas, 0, 255);
        if (Byte(gas, 0) == cmd::ReplyStatus && Byte(gas, 1) == 255 && Byte(gas, 2) == 0) {
            MsgBox(QString::fromUtf8(kNoCarrierGasText), vbOKOnly, QString());
            vm.AbortFlag = vbTrue;
            return;
        }
        Download(f);
        StageFlow(vm.HgStageGas[0]);

        if (MsgBox(QStringLiteral("开始捕集！"), vbYesNo | vbExclamation, QStringLiteral("提示")) == vbNo) {
            vm.AbortFlag = vbTrue;
            return;
        }
        Capture(f, Position, P);

        if (MsgBox(QStringLiteral("开始释放！"), vbYesNo | vbExclamation, QStringLiteral("提示")) == vbNo) {
            vm.AbortFlag = vbTrue;
            return;
        }
        f.Label8[0]->setText(QStringLiteral("释放阶段: ") + P);
        f.Label8[1]->setText(QString());
        StageFlow(vm.HgStageGas[1]);
        WriteCommandFrame(cmd::CmdTrapRelease, 0, 0);

        acq::ShowProgressBar();
        PointLoop(f, N);
        Evaluate(N);

        for (;;) {
            const QByteArray r = Await(cmd::CmdDataFrame, kEndWaitMs);
            if (IsEnd(r)) break;
            if (Byte(r, 0) == cmd::ReplyStatus) InstrumentError(r);
        }
        acq::HideProgressBar();
        StageFlow(vm.HgStageGas[2]);
        vm.AbortFlag = 0;
    } catch (const CycleEnd&) {
        vm.AbortFlag = vbTrue;
        acq::HideProgressBar();
    } catch (const std::exception&) {
        // A position or flow that does not fit its byte, a port that failed,
        // a frame refused after an emergency stop: the failure path.
        vm.AbortFlag = vbTrue;
        acq::HideProgressBar();
    }
}
