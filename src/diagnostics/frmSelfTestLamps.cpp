// Lamp energy of the self test: the lamp signals read over and over and
// drawn as one bar per channel in use.
#include "diagnostics/frmSelfTest.h"

#include <cmath>

#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
// Each bar stands on this baseline and grows upward, so a bar's top edge is kPlotHeight minus its
// height in twips.
constexpr int kPlotHeight = 3585;               // bar height of full scale, twips
// Left edge of the bar for channels 0..3; the number label of a channel starts at the same x.
constexpr int kBarLeft[4] = {480, 1200, 1920, 2640};
constexpr int kBarWidth = 340;
// Three-byte family only: this many passes are summed before one averaged bar per pair is drawn.
constexpr int kReadingsPerAverage = 50;

bool FourByte() { return InGroup(vm.InstrID, itgFourByteFrame); }
// True when the first Option4 button is set; ThreeBytePass then reads channels 0 and 1 instead of
// 2 and 3.
bool PairAB() { return frmMain::Get().Option4[0]->Value(); }

// Yields -1 past the end of the frame, so a short reply never equals a command byte, which is
// 0..255.
int B(const QByteArray& f, int i) { return i < f.size() ? static_cast<uint8_t>(f[i]) : -1; }

// Thrown from inside a pass to leave the lamp loop; cmdHCLtest_Click catches it and returns.
struct PassFailed {};

// Any exception from the send counts the same as no reply: both end the lamp test through
// PassFailed. A good reply is also kept in vm.ReplyBuf.
QByteArray Exchange(uint8_t c, uint8_t p1, int16_t p2) {
    ReplyFrame r;
    try {
        r = SendInstrumentCommand(c, p1, p2);
    } catch (...) {
    }
    if (!r) throw PassFailed{};
    vm.ReplyBuf = *r;
    return *r;
}

// hi * 256 + lo as a 16-bit signed number; a high byte of 128 or more does
// not form one and ends the test.
int32_t Reading(int hi, int lo) {
    if (hi >= 128) throw PassFailed{};
    return hi * 256 + lo;
}
}  // namespace

// Redraws everything: dashed grid lines every 720 twips, then a filled box from each shown bar's
// top down to the baseline.
void frmSelfTest::DrawBars() {
    Plot->Cls();
    Plot->setScaleMode(vbTwips);
    Plot->DrawStyle = vbDash;
    for (int y : {720, 1440, 2160, 2880}) Plot->Line(0, y, 4560, y, 0x00808080);
    Plot->DrawStyle = vbSolid;
    for (int ch = 0; ch < 4; ++ch) {
        if (!BarShown[ch]) continue;
        const int top = kPlotHeight - BarHeight[ch];
        Plot->FilledBox(kBarLeft[ch], top, kBarLeft[ch] + kBarWidth, kPlotHeight, 0x00C0C0C0);
    }
}

// The number sits 200 twips above the bar top; with a zero-height bar it rests just above the
// baseline.
void frmSelfTest::PlaceNumber(int ch) {
    const int top = kPlotHeight - BarHeight[ch];
    MoveTw(Label6[ch], kBarLeft[ch], top - 200, 700, 200);
}

void frmSelfTest::ShowBar(int ch, int value, double twipsPerCount) {
    BarShown[ch] = true;
    // The height is rounded to whole twips, e.g. 2000 counts at 3585/4000 twips per count gives
    // 1792.5, rounded to 1793.
    BarHeight[ch] = static_cast<int>(std::lround(value * twipsPerCount));
    Label6[ch]->setText(QString::number(value));
    Label6[ch]->show();
    PlaceNumber(ch);
    DrawBars();
}

void frmSelfTest::cmdHCLtest_Click() {
    Scope scope(*this);
    // Bounded both by the channel count and by the four bars; each channel that is on starts with
    // a zero-height bar and its label at the baseline.
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        const bool on = vm.ChannelOn[ch] == vbTrue;
        BarShown[ch] = on;
        BarHeight[ch] = 0;
        Label6[ch]->setVisible(on);
        if (on) PlaceNumber(ch);
    }
    DrawBars();

    SendIgnition(0);
    SendLampCurrents();
    SendPmtVoltage();

    // While the loop runs only Command1 (the stop button) is enabled; Command1_Click undoes these
    // settings.
    Command1->setEnabled(true);
    cmdHCLtest->setEnabled(false);
    Frame1->setEnabled(false);
    Frame3->setEnabled(false);
    Frame4->setEnabled(false);

    // The stop flag and the sums are cleared here so that a new run does not carry readings from
    // the last one.
    LampLoopStop = 0;
    for (auto& r : LampReading) r = 0;
    LampReadingCount = 0;
    // The frame family is fixed for the whole run. The loop ends when Command1_Click sets
    // LampLoopStop to vbTrue; the flag is checked only after a pass has finished.
    const bool four = FourByte();
    try {
        do {
            if (four) FourBytePass();
            else ThreeBytePass();
        } while (LampLoopStop != vbTrue);
    } catch (const PassFailed&) {
        return;  // no stop frame; the window stays as it is until "停止"
    }
    // Only the four-byte family gets a stop frame after a normal stop, and any failure sending it
    // is ignored.
    if (four) {
        try {
            WriteCommandFrame(cmd::Cmd4Stop, 0, 0);
        } catch (...) {
        }
    }
}

bool frmSelfTest::ThreeBytePass() {
    const bool pairs = InGroup(vm.InstrID, itgPairSelect);
    const bool ab = !pairs || PairAB();
    // With pair selection the pair is chosen again on each pass: 0,0 picks A/B, 255,255 picks C/D.
    if (pairs) Exchange(cmd::CmdChannelPair, ab ? 0 : 255, ab ? 0 : 255);
    auto take = [](const QByteArray& f, int32_t& slot) {
        // A frame with a different first byte leaves the slot holding its earlier reading.
        // Otherwise the value is byte 2 * 256 + byte 1, capped at 4000, the full-scale count.
        if (B(f, 0) != cmd::CmdReadLampEnergy) return;
        int32_t v = Reading(B(f, 2), B(f, 1));
        slot = v > 4000 ? 4000 : v;
    };
    take(Exchange(cmd::CmdReadLampEnergy, 240, 240), LampReading[0]);
    // One read command yields two frames: the first fills slot 0, the second is awaited for up to
    // 1000 ms without sending again and fills slot 1.
    const ReplyFrame second = WaitInstrumentReply(cmd::CmdReadLampEnergy, 1000, vm.CommReadLen);
    if (!second) throw PassFailed{};
    vm.ReplyBuf = *second;
    take(*second, LampReading[1]);

    // Slots 2 and 3 hold the running sums of the two readings until the average is taken.
    LampReading[2] += LampReading[0];
    LampReading[3] += LampReading[1];
    if (++LampReadingCount < kReadingsPerAverage) return true;

    // E.g. 50 readings summing to 100000 give an average of 2000, drawn as a 1793-twip bar.
    LampReading[2] = CLng(LampReading[2] / double(kReadingsPerAverage));
    LampReading[3] = CLng(LampReading[3] / double(kReadingsPerAverage));
    constexpr double scale = double(kPlotHeight) / 4000.0;
    // The pair setting picks the bar: channel 0 or 2 for the first reading, 1 or 3 for the second.
    if (vm.ChannelOn[0] == vbTrue || vm.ChannelOn[2] == vbTrue) ShowBar(ab ? 0 : 2, LampReading[2], scale);
    if (vm.ChannelOn[1] == vbTrue || vm.ChannelOn[3] == vbTrue) ShowBar(ab ? 1 : 3, LampReading[3], scale);
    LampReading[2] = LampReading[3] = 0;
    LampReadingCount = 0;
    return true;
}

bool frmSelfTest::FourBytePass() {
    for (int ch = 0; ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue) continue;
        BarShown[ch] = true;
        Label6[ch]->show();
    }
    // The reply is [c, channel, high, low]; unlike the three-byte reply the high byte comes first,
    // and the first byte is not checked.
    const QByteArray f = Exchange(cmd::Cmd4ReadLampEnergy, 0, 1);
    const int ch = B(f, 1);
    if (ch < 0 || ch > 3) throw PassFailed{};
    const int32_t v = Reading(B(f, 2), B(f, 3));
    LampReading[ch] = v;
    // A fixed 0.7 twips per count: 1000 counts draw a 700-twip bar.
    ShowBar(ch, v, 0.7);
    return true;
}

void frmSelfTest::Command1_Click() {
    LampLoopStop = vbTrue;
    cmdHCLtest->setEnabled(true);
    Frame1->setEnabled(true);
    Frame3->setEnabled(true);
    Frame4->setEnabled(true);
    Command1->setEnabled(false);
}
