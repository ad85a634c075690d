// The acquisition cycle of the four-byte family: settle wait, download, gas
// check, sampler, the start frame, then the tagged frame stream read straight
// from the port with every channel's trace drawn as it grows; smoothing and
// evaluation of all four slots at the end of the stream.
#include <algorithm>

#include "link/Acquisition.h"
#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

struct CycleEnd {};

constexpr int kSettleMs = 3000;
constexpr int kFrameWaitMs = 50000;
constexpr int kPointsPerSecond = 32;
constexpr int kChartHeight = 5000;
constexpr uint8_t kDataFrame = 221;
constexpr uint8_t kEndFrame = 255;
constexpr int kHandPosition = 136;
constexpr int kLastPoint = 50000;

uint8_t Byte(const QByteArray& f, int i) { return f.size() > i ? static_cast<uint8_t>(f[i]) : 0; }

// The 3 s settle wait on Timer4. False when the emergency stop ended it.
bool Settle() {
    frmMain& f = frmMain::Get();
    f.Timer4.setEnabled(false);
    f.Timer4.setInterval(kSettleMs);
    vm.Timer4Fired = 0;
    f.Timer4.setEnabled(true);
    // Timer4 ends the wait; the deadline only guards against a timer that never ticks.
    WaitUntil([] { return vm.Timer4Fired == vbTrue; }, 2 * kSettleMs, [] { return vm.AbortFlag == vbTrue; });
    f.Timer4.setEnabled(false);
    vm.Timer4Fired = 0;
    return vm.AbortFlag != vbTrue;
}

QByteArray Exchange(uint8_t Cmd, uint8_t P1, int16_t P2) {
    const ReplyFrame r = SendInstrumentCommand(Cmd, P1, P2);
    if (!r) throw CycleEnd{};
    vm.ReplyBuf = *r;
    return *r;
}

// No frame within the frame time-out: the link has failed.
void FrameTimedOut() {
    vm.LinkState = LinkFailed;
    vm.ResendCount = 0;
    vm.AbortFlag = vbTrue;
    MsgBox(QString::fromUtf8(kLinkFailureText), vbCritical | vbOKOnly, QString::fromUtf8(kLinkFailureTitle));
    vm.RunCancelled = vbTrue;
}

// Waits for the next frame. Empty when the cycle must end (stop or time-out).
std::optional<QByteArray> NextFrame(CommPort& port) {
    frmMain& f = frmMain::Get();
    const int len = vm.CommReadLen;
    f.Timer1.setInterval(kFrameWaitMs);
    f.Timer1.setEnabled(true);
    vm.ReplyTimedOut = 0;
    vm.AbortFlag = 0;
    GatherScope gather(port, port.InBufferCount() < len);
    const WaitEnd end = WaitUntil([&] { return port.InBufferCount() >= len || vm.ReplyTimedOut == vbTrue; },
                                  kFrameWaitMs, [] { return vm.AbortFlag == vbTrue; });
    if (end == WaitEnd::Deadline) vm.ReplyTimedOut = vbTrue;
    if (vm.AbortFlag == vbTrue) {
        f.Timer1.setEnabled(false);
        return std::nullopt;
    }
    f.Timer1.setEnabled(false);
    if (port.InBufferCount() >= len) vm.ReplyTimedOut = 0;  // the frame came with the tick
    if (vm.ReplyTimedOut == vbTrue) {
        FrameTimedOut();
        return std::nullopt;
    }
    const int saved = port.InputLen;
    port.InputLen = len;
    QByteArray frame = port.Input();
    port.InputLen = saved;
    vm.ReplyBuf = frame;
    return frame;
}

void Evaluate(int16_t M) {
    for (int i = 1; i <= M - 2; ++i)
        for (int s = 0; s < kChannels; ++s)
            vm.Trace[s][i] = acq::SmoothedPoint(vm.Trace[s][i - 1], vm.Trace[s][i], vm.Trace[s][i + 1]);
    for (int s = 0; s < kChannels; ++s) {
        vm.PeakArea[s] = 0;
        vm.PeakHeight[s] = 0;
    }
    for (int i = 0; i <= M - 2; ++i) {
        for (int s = 0; s < kChannels; ++s) {
            if (vm.Trace[s][i] > vm.PeakHeight[s]) vm.PeakHeight[s] = static_cast<float>(vm.Trace[s][i]);
            vm.PeakArea[s] = static_cast<float>(static_cast<double>(vm.PeakArea[s]) + vm.Trace[s][i]);
        }
    }
    for (int s = 0; s < kChannels; ++s) {
        vm.PeakArea[s] = vm.PeakArea[s] / 32.0f;
        if (!(vm.PeakArea[s] > 0)) vm.PeakArea[s] = 0.5f;
    }
    vm.TracePoints = M - 2;
}

}  // namespace

void MeasureSolutionType17(const int16_t& Position) {
    frmMain& f = frmMain::Get();
    CommPort& port = f.MSComm1;
    vm.AbortFlag = 0;

    int inUse = 0;
    for (int ch = 0; ch < kChannels; ++ch)
        if (vm.ChannelOn[ch] == vbTrue) ++inUse;
    // Without a channel in use there is nothing to read (and no rate to
    // measure the progress by): refuse before anything is sent.
    if (inUse == 0) {
        MsgBox(QString::fromUtf8(kNoChannelText), vbOKOnly | vbExclamation, QString::fromUtf8(kAcquisitionTitle));
        vm.AbortFlag = vbTrue;
        return;
    }

    if (!Settle()) return;
    vm.AbortFlag = 0;
    vm.ReadErrorFlag = 0;

    try {
        {
            StopGuard guard;  // a stop during the download refuses every later frame
            if (!SendAllConditions()) throw CycleEnd{};
            const QByteArray gas = Exchange(cmd::Cmd4QueryCarrierGas, 0, 0);
            if (Byte(gas, 0) == cmd::Cmd4QueryCarrierGas && Byte(gas, 1) == 0 && Byte(gas, 2) == 1 &&
                Byte(gas, 3) == cmd::Cmd4QueryCarrierGas) {
                f.Label8[0]->setText(QString::fromUtf8(kNoCarrierGasStrip));
                MsgBox(QString::fromUtf8(kNoCarrierGasText), vbOKOnly, QString());
                vm.AbortFlag = vbTrue;
                return;
            }
            Exchange(cmd::Cmd4SamplerGo, 0, vm.AutoSampling == vbTrue ? Position : int16_t(kHandPosition));
            if (port.InBufferCount() > 0) port.setInBufferCount(0);

            acq::ShowProgressBar();
            const int16_t P = CInt(double(kPointsPerSecond) * inUse);
            // Every slot starts empty: points this reading does not bring stay 0.
            for (int s = 0; s < kChannels; ++s) std::fill(std::begin(vm.Trace[s]), std::end(vm.Trace[s]), 0);

            PictureBox* chart = f.Picture2[0];
            chart->Cls();
            chart->Scale(0, 0, double(vm.ReadSeconds) * kPointsPerSecond, kChartHeight);
            chart->show();
            f.Label25[0]->setText(QStringLiteral("5000"));
            const int16_t B = CInt(chart->ScaleHeight() - 100);

            WriteCommandFrame(cmd::Cmd4StartMeasure, 0, 0);

            int16_t counter[kChannels] = {0, 0, 0, 0};
            int16_t F = 0;
            for (;;) {
                const std::optional<QByteArray> r = NextFrame(port);
                if (!r) throw CycleEnd{};
                const QByteArray& fr = *r;
                const uint8_t b0 = Byte(fr, 0);
                if (b0 == cmd::Cmd4StartMeasure) {
                    f.Label8[1]->setText(QStringLiteral("第%1步").arg(Byte(fr, 2) + 1));
                } else if (b0 == kDataFrame) {
                    const uint8_t c = Byte(fr, 1);
                    if (c < kChannels) {
                        const int16_t k = counter[c];
                        if (k > kLastPoint) throw CycleEnd{};
                        vm.Trace[c][k] = Byte(fr, 2) * 256 + Byte(fr, 3);
                        const int32_t color = vm.ChannelColor[c];
                        if (k == 0) chart->PSet(0, B - vm.Trace[c][0], color);
                        else chart->Line(k - 1, B - vm.Trace[c][k - 1], k, B - vm.Trace[c][k], color);
                        counter[c] = CInt(double(k) + 1);
                    }
                    F = CInt(double(F) + 1);
                    const int16_t expected = CInt(double(P) * vm.ReadSeconds);
                    if (expected == 0) throw CycleEnd{};  // division by zero
                    acq::SetProgress(double(F) / expected);
                } else if (b0 == kEndFrame) {
                    break;
                }
            }

            int16_t M = 0;
            for (int ch = 0; ch < kChannels; ++ch)
                if (vm.ChannelOn[ch] == vbTrue) M = counter[ch];
            Evaluate(M);
        }
        acq::HideProgressBar();
        vm.AbortFlag = 0;
    } catch (const CycleEnd&) {
        vm.AbortFlag = vbTrue;
        acq::HideProgressBar();
    } catch (const std::exception&) {
        vm.AbortFlag = vbTrue;
        acq::HideProgressBar();
    }
}
