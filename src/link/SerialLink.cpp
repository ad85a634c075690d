// Frames on the serial line: write, wait for a reply, one exchange with its
// time-out and single re-send, link failure.
#include "link/Link.h"

#include <vector>

#include "link/frmLoad.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

std::vector<uint32_t>& GuardStack() {
    static std::vector<uint32_t> s;
    return s;
}
uint32_t g_stopCount = 0;

bool InList(uint8_t id, std::initializer_list<int> ids) {
    for (int v : ids)
        if (v == id) return true;
    return false;
}

bool NoLink() { return InGroup(vm.InstrID, itgNoLink); }

// One poll of the wait: runs window events until len bytes wait, the abort
// flag is set, or ms (scaled) pass. A deadline sets ReplyTimedOut.
void PollOnce(CommPort& port, int len, int ms) {
    const WaitEnd end = WaitUntil([&] { return port.InBufferCount() >= len; }, ms,
                                  [] { return vm.AbortFlag == vbTrue; });
    if (end == WaitEnd::Deadline) vm.ReplyTimedOut = vbTrue;
}

void FailLink(uint8_t Cmd) {
    vm.LinkState = LinkFailed;
    vm.ResendCount = 0;
    vm.AbortFlag = vbTrue;
    if (Cmd == cmd::CmdHandshake || Cmd == cmd::CmdHandshakeConfirm) {
        SetBusy(0);
        frmLoad& dlg = frmLoad::Get();
        dlg.RetryRequested = false;
        ShowModalForm(dlg, QStringLiteral("frmLoad"));
        // "确定": the whole opening again, nested inside the waiting exchange.
        if (dlg.RetryRequested) {
            dlg.RetryRequested = false;
            OpenInstrumentPort();
        }
    } else {
        MsgBox(QString::fromUtf8(kLinkFailureText), vbCritical | vbOKOnly, QString::fromUtf8(kLinkFailureTitle));
        vm.RunCancelled = vbTrue;
    }
}

}  // namespace

// ---- Emergency stop latch ---------------------------------------------------

StopGuard::StopGuard() : start_(g_stopCount) { GuardStack().push_back(start_); }
StopGuard::~StopGuard() { GuardStack().pop_back(); }
bool StopGuard::Stopped() const { return g_stopCount != start_; }
uint32_t EmergencyStopCount() { return g_stopCount; }

namespace link_detail {
void CountEmergencyStop() { ++g_stopCount; }
}  // namespace link_detail

// ---- Frames -----------------------------------------------------------------

QByteArray CommandFrameBytes(uint8_t Cmd, uint8_t P1, uint8_t P2) {
    QByteArray f;
    if (InGroup(vm.InstrID, itgThreeByteFrame)) {
        f.append(char(Cmd)).append(char(P1)).append(char(P2));
    } else if (InGroup(vm.InstrID, itgFourByteFrame)) {
        f.append(char(Cmd)).append(char(P1)).append(char(P2)).append(char(Cmd));
    }
    return f;
}

int32_t CommandTimeoutMs(int instrId, uint8_t Cmd) {
    const auto id = static_cast<uint8_t>(instrId);
    int32_t t = 0;
    if (InGroup(id, itgThreeByteFrame) && Cmd == cmd::CmdHandshakeConfirm) t = 20000;
    if (InGroup(id, itgLongTimeout) && Cmd != cmd::CmdHandshakeConfirm) t = 20000;
    if (InGroup(id, itgThreeByteFrame) && !InGroup(id, itgLongTimeout) && Cmd != cmd::CmdHandshakeConfirm) t = 3000;
    if (InList(id, {8, 15, 16}) && (Cmd == cmd::CmdWash || Cmd == cmd::CmdCleanAfterStop)) t = 60000;
    if (InList(id, {15, 16}) && (Cmd == cmd::CmdSeqPumpTest || Cmd == cmd::CmdTestSampler)) t = 40000;
    if (InGroup(id, itgFourByteFrame)) t = (Cmd == cmd::Cmd4StartMeasure) ? 60000 : 10000;
    return t;
}

void WriteCommandFrame(uint8_t Cmd, uint8_t P1, int16_t P2) {
    if (P2 < 0 || P2 > 255) throw VbError(6);
    if (NoLink()) return;
    // A stop that came during a guarded operation refuses every later write
    // of it (the stop frame itself always goes out).
    const bool isStop = InGroup(vm.InstrID, itgThreeByteFrame) ? Cmd == cmd::CmdEmergencyStop
                                                               : Cmd == cmd::Cmd4Stop;
    if (!isStop && !GuardStack().empty() && GuardStack().front() != g_stopCount) throw LinkStopped();
    CommPort& port = frmMain::Get().MSComm1;
    if (!port.PortOpen()) throw VbError(8018);
    if (port.InBufferCount() > 0) port.setInBufferCount(0);
    port.Output(CommandFrameBytes(Cmd, P1, static_cast<uint8_t>(P2)));
}

ReplyFrame WaitInstrumentReply(uint8_t Cmd, int32_t TimeoutMs, uint8_t ReplyLen) {
    if (NoLink()) {
        vm.AbortFlag = vbTrue;
        return ReplyFailed;
    }
    frmMain& f = frmMain::Get();
    CommPort& port = f.MSComm1;
    VbTimer& clock = f.Timer1;

    vm.AbortFlag = 0;
    const int len = ReplyLen;
    const int slice = TimeoutMs > WaitSliceMs ? WaitSliceMs : TimeoutMs;
    auto arm = [&] {
        clock.setInterval(slice);
        clock.setEnabled(true);
        vm.ReplyTimedOut = 0;
    };
    auto aborted = [] { return vm.AbortFlag == vbTrue; };

    // A data stream comes in small pieces many times a second: its frames
    // are gathered and taken together rather than woken for one by one.
    GatherScope gather(port, Cmd == cmd::CmdDataFrame && TimeoutMs > 0 && port.InBufferCount() < len);
    if (TimeoutMs > 0 && port.InBufferCount() >= len) {
        // The reply is here already (a data stream gathers several frames
        // at a time): the frame timer would be started and stopped unseen.
        vm.ReplyTimedOut = 0;
    } else if (TimeoutMs <= 0) {
        clock.setEnabled(false);
    } else if (TimeoutMs <= WaitSliceMs) {
        arm();
        PollOnce(port, len, slice);
    } else {
        arm();
        for (int i = 0; i < 6; ++i) {
            if (i > 0) vm.ReplyTimedOut = 0;
            PollOnce(port, len, slice);
            if (port.InBufferCount() >= len || aborted()) break;
        }
    }
    if (aborted()) return ReplyFailed;

    if (vm.ReplyTimedOut == vbTrue) {
        if (port.InBufferCount() >= len) {
            vm.ReplyTimedOut = 0;  // the last byte came with the tick: a reply
        } else if (Cmd == cmd::CmdWash && InList(vm.InstrID, {3, 5, 8, 9, 11, 12, 13, 14, 15, 16})) {
            clock.setInterval(slice);
            vm.ReplyTimedOut = 0;
            PollOnce(port, len, slice);
            if (aborted()) return ReplyFailed;
            if (vm.ReplyTimedOut == vbTrue && port.InBufferCount() >= len) vm.ReplyTimedOut = 0;
        }
    }
    clock.setEnabled(false);

    if (vm.ReplyTimedOut == vbTrue || (TimeoutMs <= 0 && port.InBufferCount() < len)) {
        if (TimeoutMs > 0) {
            ++vm.ResendCount;
            if (vm.ResendCount >= 2 || Cmd == cmd::CmdDataFrame) FailLink(Cmd);
        }
        return ReplyFailed;
    }
    const int saved = port.InputLen;
    port.InputLen = len;
    QByteArray frame = port.Input();
    port.InputLen = saved;
    vm.ResendCount = 0;
    return frame;
}

ReplyFrame SendInstrumentCommand(uint8_t Cmd, uint8_t P1, int16_t P2) {
    if (NoLink()) {
        vm.AbortFlag = vbTrue;  // no instrument: fails at once, nothing written, no message
        return ReplyFailed;
    }
    CommPort& port = frmMain::Get().MSComm1;
    for (;;) {
        if (!port.PortOpen()) port.setPortOpen(true);
        WriteCommandFrame(Cmd, P1, P2);
        const ReplyFrame r = WaitInstrumentReply(Cmd, CommandTimeoutMs(vm.InstrID, Cmd), vm.CommReadLen);
        // First time-out in a row: write once more. A wait broken off by the
        // operator is never re-sent (that would clear the abort).
        if (!r && vm.AbortFlag != vbTrue && vm.ResendCount == 1) continue;
        return r;
    }
}
