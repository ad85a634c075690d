// Frames, time-outs, re-send and link failure through the real serial port
// against the simulated instrument.
#include <QTimer>

#include "LinkFixture.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

const QString kCommText = QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！");
const QString kCommTitle = QStringLiteral("操作提示");

void GoOnline(vyrsim::Engine& e) {
    OpenInstrumentPort();
    ASSERT_EQ(vm.LinkState, LinkOnline);
    e.ClearLog();
}

}  // namespace

struct SilentCase {
    uint8_t type;
    QByteArray frame;   // what the PMT voltage send writes
    qint64 timeoutMs;   // one wait
};

TEST_F(LinkTest, SilentInstrumentFailsTheLinkAfterTwoTimeOuts) {
    const SilentCase cases[] = {
        {1, vec::PmtVoltage300, 3000},
        {11, vec::PmtVoltage300, 20000},
        {12, vec::PmtVoltage300, 20000},
        {17, vec::F({23, 0, 10, 23}), 10000},
        {18, vec::F({23, 0, 10, 23}), 10000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type));
        UseType(c.type, c.timeoutMs > 3000 ? 0.01 : 0.04);
        GoOnline(engine());
        engine().SetSilent(true);
        vm.ReplyBuf = vec::F({1, 2, 3});
        vm.RunCancelled = 0;

        PromptScript script;
        script.ExpectMsgBox(kCommText, kCommTitle, vbCritical | vbOKOnly, vbOK);
        Stopwatch sw;
        SendPmtVoltage();
        const qint64 took = sw.Ms();
        script.Verify();

        ASSERT_TRUE(Heard(2));
        const auto log = engine().Log();
        ASSERT_EQ(log.size(), 2u);
        EXPECT_EQ(log[0].bytes, c.frame);
        EXPECT_EQ(log[1].bytes, c.frame);
        // Lower bounds are exact; the upper ones allow for a loaded machine.
        const double gap = double(log[1].atMs - log[0].atMs);
        EXPECT_GE(gap, c.timeoutMs * 0.9);  // as the instrument heard them
        EXPECT_LE(gap, Late(c.timeoutMs));
        EXPECT_GE(double(took), 2.0 * c.timeoutMs * 0.97);
        EXPECT_LE(double(took), Late(2.0 * c.timeoutMs));
        EXPECT_EQ(vm.LinkState, LinkFailed);
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        EXPECT_EQ(vm.RunCancelled, vbTrue);
        EXPECT_EQ(vm.ResendCount, 0);
        EXPECT_FALSE(IsBusy()) << "busy lock released";
        EXPECT_EQ(vm.ReplyBuf, vec::F({1, 2, 3}));
        EXPECT_TRUE(frmMain::Get().MSComm1.PortOpen()) << "a failed link leaves the port open";
    }
}

TEST_F(LinkTest, OneLateReplyIsAnsweredByTheReSend) {
    UseType(1, 0.1);
    GoOnline(engine());
    engine().DelayNextReply(4500);  // after the first 3 s time-out, well before the second
    PromptScript script;  // no message
    SendPmtVoltage();
    ASSERT_TRUE(Heard(2));
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::PmtVoltage300, vec::PmtVoltage300}));
    EXPECT_EQ(vm.ReplyBuf, vec::PmtVoltage300);
    EXPECT_EQ(vm.ResendCount, 0);
    EXPECT_EQ(vm.LinkState, LinkOnline);
    EXPECT_EQ(vm.AbortFlag, 0);
}

TEST_F(LinkTest, ReplyInPiecesIsTakenWhenCompleteAndExtraBytesWait) {
    UseType(1, 0.2);  // the 3 s wait outlasts the pieces' 1 s gap on a loaded machine
    GoOnline(engine());
    CommPort& port = frmMain::Get().MSComm1;
    engine().SetSplitReplies(1000);
    engine().Inject(vec::F({9, 9}), 1500);  // two stray bytes after the reply

    WriteCommandFrame(22, 44, 1);
    Stopwatch sw;
    const ReplyFrame r = WaitInstrumentReply(22, 3000, 3);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, vec::PmtVoltage300);
    EXPECT_GE(sw.Ms(), 800) << "not taken before its last byte";

    // The stray bytes stay for the next wait ...
    ASSERT_EQ(WaitUntil([&] { return port.InBufferCount() >= 2; }, 3000), WaitEnd::Done);
    EXPECT_EQ(port.InBufferCount(), 2);
    // ... and the next command write discards them.
    engine().SetSplitReplies(0);
    WriteCommandFrame(22, 44, 1);
    const ReplyFrame r2 = WaitInstrumentReply(22, 3000, 3);
    ASSERT_TRUE(r2.has_value());
    EXPECT_EQ(*r2, vec::PmtVoltage300);
    EXPECT_EQ(port.InBufferCount(), 0);
}

struct WaitCase {
    uint8_t type;
    uint8_t label;
    int32_t askMs;
    qint64 lastsMs;
};

TEST_F(LinkTest, WaitLengthsFollowTheSixtySecondSlices) {
    const WaitCase cases[] = {
        {1, 22, 60000, 60000},
        {1, 22, 60001, 360000},
        {1, 22, 180000, 360000},
        {9, 80, 60000, 120000},   // washing gets a second period
        {17, 80, 60000, 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << int(c.type) << " label " << int(c.label) << " " << c.askMs);
        // Online at a scale whose handshake holds on a loaded machine, then
        // the short scale for the long wait; nothing of the handshake is left
        // waiting in the input.
        UseType(c.type, 0.02);
        GoOnline(engine());
        engine().SetSilent(true);
        WaitMs(2000);  // 40 ms: a late reply of the handshake has arrived
        frmMain::Get().MSComm1.setInBufferCount(0);
        VyrClock::SetScale(c.lastsMs > 60000 ? 0.004 : 0.01);
        vm.ResendCount = 0;
        PromptScript script;  // a first time-out shows nothing
        Stopwatch sw;
        const ReplyFrame r = WaitInstrumentReply(c.label, c.askMs, vm.CommReadLen);
        EXPECT_FALSE(r.has_value());
        EXPECT_GE(double(sw.Ms()), c.lastsMs * 0.97);
        EXPECT_LE(double(sw.Ms()), Late(c.lastsMs));
        EXPECT_EQ(vm.ResendCount, 1);
        EXPECT_EQ(vm.LinkState, LinkOnline);
    }
}

TEST_F(LinkTest, DataFrameWaitFailsAtItsFirstTimeOut) {
    GoOnline(engine());
    engine().SetSilent(true);
    PromptScript script;
    script.ExpectMsgBox(kCommText, kCommTitle, vbCritical | vbOKOnly, vbOK);
    EXPECT_FALSE(WaitInstrumentReply(74, 3000, 3).has_value());
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(vm.ResendCount, 0);
}

TEST_F(LinkTest, TimeOutAfterAnEarlierTimeOutFailsWithoutASecondWrite) {
    GoOnline(engine());
    engine().SetSilent(true);
    PromptScript script;
    EXPECT_FALSE(WaitInstrumentReply(30, 3000, 3).has_value());  // a caller's own wait
    EXPECT_EQ(vm.ResendCount, 1);
    script.ExpectMsgBox(kCommText, kCommTitle, vbCritical | vbOKOnly, vbOK);
    EXPECT_FALSE(SendInstrumentCommand(22, 44, 1).has_value());
    ASSERT_TRUE(Heard(1));
    WaitMs(100);
    EXPECT_EQ(engine().LogSize(), 1u);
}

TEST_F(LinkTest, EmergencyStopEndsAWaitAtOnceWithoutMessage) {
    UseType(1, 0.5);  // 1.25 s of real time between the stop and the time-out
    GoOnline(engine());
    engine().SetSilent(true);
    PromptScript script;  // no message expected
    QTimer::singleShot(VyrClock::ScaledMs(500), [] { EmergencyStopPressed(); });
    Stopwatch sw;
    EXPECT_FALSE(SendInstrumentCommand(22, 44, 1).has_value());
    EXPECT_LT(sw.Ms(), 3000) << "ended by the stop, before the time-out";
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.LinkState, LinkOnline);
    ASSERT_TRUE(Heard(2));
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::PmtVoltage300, vec::EmergencyStop}));
}

TEST_F(LinkTest, NoLinkTypesFailEveryExchangeAtOnceWithoutWriting) {
    for (uint8_t id : {4, 10, 19}) {
        SCOPED_TRACE(int(id));
        UseType(id, 1.0);  // "at once": within half a second of real time
        PromptScript script;  // nothing shown
        Stopwatch sw;
        EXPECT_FALSE(SendInstrumentCommand(22, 44, 1).has_value());
        EXPECT_EQ(vm.AbortFlag, vbTrue);
        EXPECT_FALSE(SendAllConditions());
        EXPECT_LT(sw.Ms(), 500);
        EXPECT_FALSE(frmMain::Get().MSComm1.PortOpen());
        WaitMs(100);
        EXPECT_EQ(engine().LogSize(), 0u);
    }
}

TEST_F(LinkTest, UnpluggedInstrumentGivesTheMessageAndTheProgramGoesOn) {
    UseType(1, 0.1);  // the cable goes well before the first time-out
    GoOnline(engine());
    engine().SetSilent(true);
    PromptScript script;
    script.ExpectMsgBox(kCommText, kCommTitle, vbCritical | vbOKOnly, vbOK);
    QTimer::singleShot(VyrClock::ScaledMs(1000), [this] { sim->Disconnect(); });
    SendPmtVoltage();
    script.Verify();
    EXPECT_TRUE(frmMain::Get().MSComm1.Lost());
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    // Later exchanges fail the same way, each with its message.
    script.ExpectMsgBox(kCommText, kCommTitle, vbCritical | vbOKOnly, vbOK);
    SendReadMode();
    script.Verify();
}

TEST_F(LinkTest, TimeOutTable) {
    struct Row { int type; uint8_t cmd; int32_t ms; };
    const Row rows[] = {
        {1, 70, 20000}, {1, 22, 3000}, {11, 70, 20000}, {12, 22, 20000}, {13, 80, 3000},
        {8, 80, 60000}, {8, 81, 60000}, {15, 81, 60000}, {9, 80, 3000}, {11, 80, 20000},
        {15, 64, 40000}, {16, 19, 40000}, {3, 19, 3000},
        {17, 22, 60000}, {18, 70, 10000}, {17, 6, 10000},
    };
    for (const auto& r : rows)
        EXPECT_EQ(CommandTimeoutMs(r.type, r.cmd), r.ms) << "type " << r.type << " cmd " << int(r.cmd);
}

TEST_F(LinkTest, FrameWriterRefusesASecondByteOutsideItsRange) {
    GoOnline(engine());
    EXPECT_THROW(WriteCommandFrame(22, 0, 256), VbError);
    EXPECT_THROW(WriteCommandFrame(22, 0, -1), VbError);
    frmMain::Get().MSComm1.setPortOpen(false);
    EXPECT_THROW(WriteCommandFrame(22, 0, 0), VbError);
}
