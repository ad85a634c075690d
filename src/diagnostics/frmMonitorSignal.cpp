// The signal monitor's reading step and its plot.
#include "diagnostics/frmMonitor.h"

#include "diagnostics/DiagTypes.h"
#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
// On three-byte types, 50 good reading pairs are averaged into one chart point.
constexpr int kReadingsPerPoint = 50;

// Returns byte i as 0..255, or -1 past the end, so a short frame gives -1 instead of reading out
// of range.
int B(const QByteArray& f, int i) { return i < f.size() ? static_cast<uint8_t>(f[i]) : -1; }

// Any exception becomes ReplyFailed, and a successful reply is also copied to vm.ReplyBuf.
ReplyFrame Exchange(uint8_t c, uint8_t p1, int16_t p2) {
    try {
        const ReplyFrame r = SendInstrumentCommand(c, p1, p2);
        if (r) vm.ReplyBuf = *r;
        return r;
    } catch (...) {
        return ReplyFailed;
    }
}

// The value of a lamp frame [31, lo, hi] on this type.
int32_t LampValue(const QByteArray& f, bool overflowAt3276) {
    const int lo = B(f, 1), hi = B(f, 2);
    // A high byte above 15 yields 3277, which the caller reports as an overflow; lo 10 and hi 12
    // give 3082.
    if (overflowAt3276) return hi > 15 ? 3277 : hi * 256 + lo;
    const int32_t v = hi * 256 + lo;
    // Other types clamp at 4000: hi 16 and lo 0 give 4096, which becomes 4000.
    return v > 4000 ? 4000 : v;
}
}  // namespace

bool frmMonitor::ReadMonitorSignal() {
    const uint8_t id = vm.InstrID;
    auto failed = [this] {
        // A failed exchange (the link has told the operator) ends the run as "停止" does.
        Stop();
        return false;
    };
    // A four-byte reply carries the channel in byte 1 and the value high byte first in bytes 2 and
    // 3. Each exchange fills one channel's slot at the current point, and Run does the advancing.
    if (InGroup(id, itgFourByteFrame)) {
        const ReplyFrame r = Exchange(cmd::Cmd4ReadLampEnergy, 0, 1);
        if (!r) return failed();
        const int ch = B(*r, 1);
        if (ch < 0 || ch > 3) return true;  // names no channel: ignored
        const int32_t v = B(*r, 2) * 256 + B(*r, 3);
        MonitorValues[ch] = v;
        // The label shows the value times 0.7 while the chart keeps the raw value: a reading of
        // 1000 reads 700.
        Label3[ch]->setText(SingleText(static_cast<float>(v * 0.7)));
        MonitorPoints[ch][MonitorPointCount] = static_cast<float>(v);
        return true;
    }
    // Types in neither frame family read nothing, and the loop goes on.
    if (!InGroup(id, itgThreeByteFrame)) return true;

    const bool overflow = DiagTraitsOf(id).overflowAt3276;
    const bool pairs = InGroup(id, itgPairSelect);
    // On pair-select types, Option4[0] on the main window picks the A/B pair, selected with 0, 0;
    // otherwise C/D is selected with 255, 255.
    const bool ab = !pairs || frmMain::Get().Option4[0]->Value();
    MonitorValues[0] = MonitorValues[1] = 0;
    if (pairs && !Exchange(cmd::CmdChannelPair, ab ? 0 : 255, ab ? 0 : 255)) return failed();

    // A single command brings two replies: the first for A or C, and the second awaited below with
    // a limit of 1000 and the configured read length.
    const ReplyFrame first = Exchange(cmd::CmdReadLampEnergy, 240, 240);
    if (!first) return failed();
    const bool goodA = B(*first, 0) == cmd::CmdReadLampEnergy;
    if (goodA) MonitorValues[0] = LampValue(*first, overflow);
    // Any value above 3276, including the 3277 LampValue gives for a high byte over 15, stops the
    // run with a message.
    if (overflow && MonitorValues[0] > 3276) {
        MonitorValues[0] = 3276;
        MsgBox(QStringLiteral("A道信号溢出！"));
        return false;
    }
    const ReplyFrame second = WaitInstrumentReply(cmd::CmdReadLampEnergy, 1000, vm.CommReadLen);
    if (!second) return failed();
    vm.ReplyBuf = *second;
    const bool goodB = B(*second, 0) == cmd::CmdReadLampEnergy;
    if (goodB) MonitorValues[1] = LampValue(*second, overflow);
    if (overflow && MonitorValues[1] > 3276) {
        MonitorValues[1] = 3276;
        MsgBox(QStringLiteral("B道信号溢出！"));
        return false;
    }
    // A frame that is no lamp frame brings no reading: the pair is not counted.
    if (!goodA || !goodB) return true;
    // Slots 2 and 3 accumulate the sums, while slots 0 and 1 keep the latest pair.
    MonitorValues[2] += MonitorValues[0];
    MonitorValues[3] += MonitorValues[1];
    if (++MonitorReadingCount < kReadingsPerPoint) return true;

    // Averages over the fixed 50 readings; a sum of 100000 gives 2000.
    const int32_t avgA = CLng(MonitorValues[2] / double(kReadingsPerPoint));
    const int32_t avgB = CLng(MonitorValues[3] / double(kReadingsPerPoint));
    if (vm.ChannelOn[0] == vbTrue || vm.ChannelOn[2] == vbTrue) {
        // The first reply belongs to channel 0 for A/B and channel 2 for C/D, and is stored if
        // either of them is switched on.
        const int ch = ab ? 0 : 2;
        Label3[ch]->setText(QString::number(avgA));
        MonitorPoints[ch][MonitorPointCount] = static_cast<float>(avgA);
    }
    if (vm.ChannelOn[1] == vbTrue || vm.ChannelOn[3] == vbTrue) {
        const int ch = ab ? 1 : 3;
        Label3[ch]->setText(QString::number(avgB));
        MonitorPoints[ch][MonitorPointCount] = static_cast<float>(avgB);
    }
    AdvancePoint();
    Monitor_Paint(MonitorPointCount);
    // Sums and count restart for the next 50 readings.
    MonitorValues[2] = MonitorValues[3] = 0;
    MonitorReadingCount = 0;
    return true;
}

void frmMonitor::Picture2_Paint() { Monitor_Paint(MonitorPointCount); }

void frmMonitor::Monitor_Paint(int32_t mn) {
    PictureBox& p = *Picture2;
    p.Cls();
    // Dotted grid in twips, the axis on the left and the base line.
    p.setScaleMode(vbTwips);
    p.DrawWidth = 1;
    p.DrawStyle = vbDot;
    for (int i = 1; i <= 9; ++i) p.Line(0, 600 * i, 7200, 600 * i, RGB(128, 128, 128));
    for (int i = 1; i <= 9; ++i) p.Line(720 * i, 0, 720 * i, 6015, RGB(128, 128, 128));
    p.DrawStyle = vbSolid;
    p.Line(0, 0, 0, 6015, 0);
    p.Line(0, 6000, 7200, 6000, 0);

    // The x range is one point per unit across minutes × 60, so a 10-minute span shows 600 points.
    const int w = vm.MonitorMinutes * 60;
    if (vm.MonitorZoom <= 0) vm.MonitorZoom = 1;
    // The y range is 4000 over the zoom: zoom 2 puts the top at 2000.
    const double H = 4000.0 / vm.MonitorZoom;
    // With no span, only the grid is drawn.
    if (w <= 0) return;
    p.Scale(0, 0, w, H);
    // Only the newest w points are drawn: with w 600 and mn 1000, drawing starts at point 400 and
    // covers 600 points.
    const int first = mn <= w ? 0 : mn - w;   // number of the point drawn at x = 0
    const int count = mn <= w ? mn : w;
    for (int i = 1; i < count; ++i) {
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
            if (vm.ChannelOn[ch] != vbTrue) continue;
            const auto& P = MonitorPoints[ch];
            // The y value is flipped as H - value so that larger readings sit higher, since the
            // scale's origin is at the top.
            p.Line(i - 1, H - P[first + i - 1], i, H - P[first + i], vm.ChannelColor[ch]);
        }
    }
}
