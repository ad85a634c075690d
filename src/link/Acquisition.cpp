// The acquisition cycle of the three-byte family: gas check, cleaning after
// an emergency stop, condition download, sampling start and steps, the point
// loop, the evaluation and the end of the stream. The sequential-injection
// instruments run the same cycle with their own differences.
#include "link/Acquisition.h"

#include "link/Link.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Ends the cycle through its error exit.
struct CycleEnd {};

constexpr int32_t kFrameWaitMs = 180000;
constexpr int32_t kOffset = 20;
constexpr int kPointsPerSecond = 320;

uint8_t Byte(const QByteArray& f, int i) { return f.size() > i ? static_cast<uint8_t>(f[i]) : 0; }

bool IsNoCarrierGas(const QByteArray& f) {
    return Byte(f, 0) == cmd::ReplyStatus && Byte(f, 1) == 255 && Byte(f, 2) == 0;
}

// One frame of the stream; a failed or broken-off wait ends the cycle.
QByteArray Await(uint8_t label) {
    const ReplyFrame r = WaitInstrumentReply(label, kFrameWaitMs, vm.CommReadLen);
    if (!r) throw CycleEnd{};
    vm.ReplyBuf = *r;
    return *r;
}

void NoCarrierGas() {
    MsgBox(QString::fromUtf8(kNoCarrierGasText), vbOKOnly, QString());
    vm.AbortFlag = vbTrue;
}

// An instrument error frame: its message, then the error exit.
[[noreturn]] void InstrumentError(const QByteArray& f, bool readError) {
    ShowInstrumentError(Byte(f, 1));
    if (readError) vm.ReadErrorFlag = vbTrue;
    throw CycleEnd{};
}

int32_t DataValue(const QByteArray& f) { return Byte(f, 2) * 256 + Byte(f, 1); }

// Cleaning pass after an emergency stop. False: the cycle ends (AbortFlag -1).
bool CleanAfterStop(bool sequential) {
    frmMain& f = frmMain::Get();
    vm.EStopPending = 0;
    if (vm.AutoSampling == vbTrue) f.Label8[0]->setText(QString::fromUtf8(kCleanAfterStopText));
    ReplyFrame r;
    try {
        WriteCommandFrame(cmd::CmdCleanAfterStop, 255, 255);
        r = WaitInstrumentReply(cmd::CmdCleanAfterStop, kFrameWaitMs, vm.CommReadLen);
    } catch (...) {
        vm.EStopPending = 1;
        throw;
    }
    if (!r) {
        vm.EStopPending = 1;  // the next measurement cleans again
        throw CycleEnd{};
    }
    vm.ReplyBuf = *r;
    if (sequential) {
        if (Byte(*r, 0) == cmd::ReplyStatus) {
            vm.EStopPending = 1;
            InstrumentError(*r, false);
        }
        return true;
    }
    if (IsNoCarrierGas(*r)) {
        NoCarrierGas();
        return false;
    }
    return true;
}

// Start frame and the sampling steps with their texts in the step strip.
void StartSampling(const int16_t& Position, bool sequential, const QString& solution) {
    frmMain& f = frmMain::Get();
    const bool autoSampler = vm.AutoSampling == vbTrue;
    {
        StopGuard guard;  // a stop during the download refuses the start frame
        if (!SendAllConditions()) throw CycleEnd{};
        if (autoSampler) {
            const uint8_t sampler = vm.InstrCfg[InstrCfgIndex::SamplerType];
            const uint8_t position = CByte(Position);
            WriteCommandFrame(cmd::CmdStartSampling, position, sampler > 5 ? sampler - 5 : 0);
        } else {
            WriteCommandFrame(cmd::CmdStartSampling, 255, 255);
        }
    }
    if (vm.AbortFlag == vbTrue) throw CycleEnd{};

    const int steps = autoSampler ? 2 : (sequential ? 0 : 4);
    for (int k = 1; k <= steps; ++k) {
        const QByteArray r = Await(cmd::ReplyStep);
        if (Byte(r, 0) == cmd::ReplyStatus) InstrumentError(r, false);
        const bool expected = Byte(r, 0) == cmd::ReplyStep && Byte(r, 1) == k;
        if (autoSampler) {
            if (k == 2) f.Label8[0]->setText(QString());
            if (expected) {
                f.Label8[0]->setText(QStringLiteral("自动进样: ") + solution);
                f.Label8[1]->setText(QStringLiteral(" 第%1步").arg(k));
            }
        } else if (expected) {
            f.Label8[0]->setText(QStringLiteral("手动进样: ") + solution);
            f.Label8[1]->setText(QStringLiteral(" 第%1步").arg(k));
        }
    }
}

// Reads N points, two frames each, into slots 0 and 1.
void PointLoop(int16_t N, bool sequential) {
    for (int k = 1; k <= N; ++k) {
        vm.Trace[0][k - 1] = 0;
        vm.Trace[1][k - 1] = 0;
        QByteArray a = Await(cmd::CmdDataFrame);
        if (!sequential && Byte(a, 0) == cmd::ReplyStopped) throw CycleEnd{};
        if (Byte(a, 0) == cmd::ReplyStatus) InstrumentError(a, sequential);
        if (vm.ChannelOn[0] == vbTrue || vm.ChannelOn[2] == vbTrue) vm.Trace[0][k - 1] = DataValue(a);

        QByteArray b = Await(cmd::CmdDataFrame);
        if (!sequential) {
            if (Byte(b, 0) == cmd::ReplyStopped) throw CycleEnd{};
            while (Byte(b, 0) == cmd::ReplyContinue && vm.AbortFlag == 0) {
                b = Await(cmd::CmdHandshake);
                if (Byte(b, 0) == cmd::ReplyStopped) throw CycleEnd{};
            }
        }
        if (Byte(b, 0) == cmd::ReplyStatus) InstrumentError(b, sequential);
        if (vm.ChannelOn[1] == vbTrue || vm.ChannelOn[3] == vbTrue) vm.Trace[1][k - 1] = DataValue(b);

        acq::SetProgress(static_cast<double>(k) / N);
    }
}

// Offset, peak height, point 0, area and the in-place smoothing.
void Evaluate(int16_t N, bool sequential) {
    for (int s = 0; s < 2; ++s) {
        vm.PeakArea[s] = 0;
        vm.PeakHeight[s] = 0;
    }
    for (int i = 0; i < N; ++i) {
        for (int s = 0; s < 2; ++s) {
            vm.Trace[s][i] -= kOffset;
            if (vm.Trace[s][i] > vm.PeakHeight[s]) vm.PeakHeight[s] = static_cast<float>(vm.Trace[s][i]);
        }
    }
    for (int s = 0; s < 2; ++s) vm.Trace[s][0] = vm.Trace[s][1];
    for (int i = 0; i < N; ++i) {
        for (int s = 0; s < 2; ++s)
            vm.PeakArea[s] = static_cast<float>(static_cast<double>(vm.PeakArea[s]) + vm.Trace[s][i]);
        if (i > 0 && i < N - 1) {
            for (int s = 0; s < 2; ++s)
                vm.Trace[s][i] = acq::SmoothedPoint(vm.Trace[s][i - 1], vm.Trace[s][i], vm.Trace[s][i + 1]);
        }
    }
    const float divisor = sequential ? 450.0f : (InGroup(vm.InstrID, itgArea300) ? 300.0f : 400.0f);
    for (int s = 0; s < 2; ++s) vm.PeakArea[s] = vm.PeakArea[s] / divisor;
    vm.TracePoints = sequential ? N : N - 1;
}

}  // namespace

namespace acq {

void ThreeByteCycle(const int16_t& Position, bool sequential) {
    frmMain& f = frmMain::Get();
    const QString solution = f.Label8[0]->text();
    vm.AbortFlag = 0;
    vm.ReadErrorFlag = 0;

    // 320 points per second must fit the 16-bit point count: refuse a longer
    // reading before anything is sent.
    if (vm.ReadSeconds > kMaxReadSeconds) {
        MsgBox(QString::fromUtf8(kReadTimeTooLongText), vbOKOnly | vbExclamation,
               QString::fromUtf8(kAcquisitionTitle));
        vm.AbortFlag = vbTrue;
        return;
    }

    try {
        const ReplyFrame gas = SendInstrumentCommand(cmd::CmdQueryCarrierGas, 0, 255);
        if (!gas) throw CycleEnd{};
        vm.ReplyBuf = *gas;
        if (IsNoCarrierGas(*gas)) return NoCarrierGas();

        if (vm.EStopPending == 1 && !CleanAfterStop(sequential)) return;

        StartSampling(Position, sequential, solution);

        acq::ShowProgressBar();
        const int16_t N = CInt(static_cast<double>(vm.ReadSeconds) * kPointsPerSecond);
        PointLoop(N, sequential);
        Evaluate(N, sequential);

        // The rest of the stream up to its end frame.
        for (;;) {
            const QByteArray r = Await(cmd::CmdDataFrame);
            if (Byte(r, 0) == cmd::ReplyEnd && Byte(r, 1) == 0 && Byte(r, 2) == 255) break;
            if (Byte(r, 0) == cmd::ReplyStatus) InstrumentError(r, false);
        }
        acq::HideProgressBar();
        vm.AbortFlag = 0;
    } catch (const CycleEnd&) {
        vm.AbortFlag = vbTrue;
        acq::HideProgressBar();
    } catch (const std::exception&) {
        // A number that does not fit its type, a port that failed, a stop
        // that refused a frame: the error exit.
        vm.AbortFlag = vbTrue;
        acq::HideProgressBar();
    }
}

}  // namespace acq

void MeasureSolution(const int16_t& Position) { acq::ThreeByteCycle(Position, false); }
