// The condition download and the senders' conversions, frame by frame as
// the simulated instrument heard them.
#include <QSignalBlocker>
#include <QTimer>

#include "LinkFixture.h"
#include "link/Link.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Opens the port and requires the online state, then clears the engine's log so that Heard() in
// each test holds only frames sent after connecting, not those from opening the port.
void Online(vyrsim::Engine& e) {
    OpenInstrumentPort();
    ASSERT_EQ(vm.LinkState, LinkOnline);
    e.ClearLog();
}

// Ticks or clears a lamp box of the main window without running its click
// handler (which may talk to the instrument itself).
void SetLampBox(int ch, int ticked) {
    // The blocker mutes the box's signals until `quiet` leaves scope, so setValue changes the
    // value without reaching any connected handler.
    QSignalBlocker quiet(frmMain::Get().Check1[ch]);
    frmMain::Get().Check1[ch]->setValue(ticked);
}

// Keeps, in frame order, each frame whose first byte equals one of `codes`. A frame is appended
// once per matching code, so a code listed twice would add the frame twice.
QList<QByteArray> Codes(const QList<QByteArray>& frames, std::initializer_list<int> codes) {
    QList<QByteArray> out;
    for (const auto& f : frames)
        for (int c : codes)
            if (static_cast<uint8_t>(f[0]) == c) out.append(f);
    return out;
}

}  // namespace

// The tool-bar caption 18 is set before the download. The heard frames must match the type-one
// vector exactly, in count and order.
TEST_F(LinkTest, DownloadOfTypeOneWithItsStartValues) {
    Online(engine());
    frmMain::Get().tbToolBar->setCaption(18, QStringLiteral("点火"));
    PromptScript script;
    EXPECT_TRUE(SendAllConditions());
    ASSERT_TRUE(Heard(vec::DownloadType1Defaults.size()));
    EXPECT_EQ(Heard(), vec::DownloadType1Defaults);
    EXPECT_EQ(vm.ReplyBuf, vec::DownloadType1Defaults.last()) << "every echo is stored";
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_FALSE(IsBusy());
}

// Type 16 with the first channel option ticked and ChannelMerge 0: eight lamp frames, four fixed
// frames, the pump frames of sequential injection, and no frames with codes 35 to 37.
TEST_F(LinkTest, DownloadChannelFramesOfTheFourLampModels) {
    UseType(16);
    Online(engine());
    frmMain::Get().Option4[0]->setValue(true);  // "AB通道"
    vm.ChannelMerge = 0;
    PromptScript script;
    ASSERT_TRUE(SendAllConditions());
    const QList<QByteArray> heard = Heard();
    // Four channels: main and auxiliary current each.
    ASSERT_GE(heard.size(), 12);
    // The eight codes are distinct, so each frame matches at most once. A count of 8 therefore
    // means every one of the first eight frames is a lamp frame, whatever their order.
    EXPECT_EQ(Codes(heard.mid(0, 8), {25, 26, 27, 28, 83, 84, 85, 86}).size(), 8);
    EXPECT_EQ(heard.mid(8, 4), (QList<QByteArray>{vec::F({89, 0, 0}), vec::F({77, 255, 0}),
                                                  vec::F({77, 255, 0}), vec::F({23, 0, 0})}));
    // Sequential-injection pump frames.
    EXPECT_EQ(Codes(heard, {6, 7, 62, 63, 41, 104}).size(), 6);
    EXPECT_TRUE(Codes(heard, {35, 36, 37}).isEmpty());
}

// Channel 2 is switched off, so frames 83 and 85 carry 0 while the other six lamp frames carry the
// current 40.
TEST_F(LinkTest, DownloadSendsZeroCurrentsForAChannelNotInUse) {
    UseType(3);
    Online(engine());
    frmMain::Get().Option4[1]->setValue(true);  // "CD通道"
    vm.ChannelOn[2] = vbFalse;
    vm.ChannelMerge = 2;  // neither off nor on: no merge frame
    PromptScript script;
    ASSERT_TRUE(SendAllConditions());
    const QList<QByteArray> heard = Heard();
    EXPECT_EQ(heard.mid(0, 8), (QList<QByteArray>{vec::F({25, 40, 0}), vec::F({27, 40, 0}),
                                                  vec::F({26, 40, 0}), vec::F({28, 40, 0}),
                                                  vec::F({83, 0, 0}), vec::F({85, 0, 0}),
                                                  vec::F({84, 40, 0}), vec::F({86, 40, 0})}));
    // With ChannelMerge 2, the two frames after the lamp frames are 89 with 255, 255 and then 23.
    EXPECT_EQ(heard.mid(8, 2), (QList<QByteArray>{vec::F({89, 255, 255}), vec::F({23, 0, 0})}));
}

// Each block sets its type and reconnects. Online() clears the log, so each Heard() sees only that
// block's programme.
TEST_F(LinkTest, PumpProgrammeStepsByType) {
    {
        UseType(0);  // one pump: no pump-B frames
        Online(engine());
        PromptScript script;
        SendPumpProgramme();
        const auto heard = Heard();
        EXPECT_FALSE(heard.isEmpty());
        EXPECT_TRUE(Codes(heard, {38, 43, 48, 53, 58}).isEmpty());
        // Type 0 sends none of the pump-B codes and exactly four step-start frames.
        EXPECT_EQ(Codes(heard, {35, 40, 45, 50, 55}).size(), 4) << "four steps of 6/10/6/18 s";
    }
    {
        UseType(8);  // all five steps even with times of 0
        Online(engine());
        PromptScript script;
        SendPumpProgramme();
        EXPECT_EQ(Codes(Heard(), {35, 40, 45, 50, 55}).size(), 5);
        // Five steps and 25 frames, which is five frames per step.
        EXPECT_EQ(Heard().size(), 25);
    }
    {
        UseType(3);  // stops at the first step without time
        Online(engine());
        vm.StepTime[0] = 5; vm.StepTime[1] = 7; vm.StepTime[2] = 0; vm.StepTime[3] = 9;
        PromptScript script;
        SendPumpProgramme();
        // Step times 5, 7, 0, 9 give only the first two step-start frames. The programme ends at
        // step three's zero time, so step four's time 9 is never sent.
        EXPECT_EQ(Codes(Heard(), {35, 40, 45, 50, 55}), (QList<QByteArray>{vec::F({35, 255, 0}), vec::F({40, 255, 0})}));
    }
}

TEST_F(LinkTest, SenderConversions) {
    Online(engine());
    PromptScript script;
    // Delay 4.25 and read time 200 must give the two named vectors. Ignition 1 and 0 give 24 with
    // 255, 0 and with 0, 255, and PeakHeightMode 1 gives 32, 255, 0.
    SendDelayAndReadTime(4.25f, 200);
    SendIgnition(1);
    SendIgnition(0);
    vm.PeakHeightMode = 1;
    SendReadMode();
    ASSERT_TRUE(Heard(5));
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Delay425, vec::ReadTime200, vec::F({24, 255, 0}),
                                          vec::F({24, 0, 255}), vec::F({32, 255, 0})}));
}

TEST_F(LinkTest, FourByteConversions) {
    UseType(17);
    Online(engine());
    PromptScript script;
    vm.PmtVoltage[0] = 150;
    SendPmtVoltage();
    // The sender writes the raised value 200 back into vm as well as sending it.
    EXPECT_EQ(vm.PmtVoltage[0], 200);
    // (225 - 200) / 10 = 2.5, and halving to even gives the byte 2 in frame 23, 0, 2, 23.
    vm.PmtVoltage[0] = 225;  // halves to even: 2
    SendPmtVoltage();
    SendGasFlows(350, 1000);
    SendIgnition(2);
    ASSERT_TRUE(Heard(4));
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Pmt4At200, vec::F({23, 0, 2, 23}), vec::F({9, 3, 0, 9}),
                                          vec::F({13, 0, 0, 13})}));

    // Type 18 with split speeds and sampling mode 2. The step speed 1000 does not fit one byte, so
    // its frames come from the split vectors. Frame 10 carries 0, the index of the read step, and
    // frame 25 carries AutoHeight 9.
    UseType(18);
    Online(engine());
    vm.SpeedSplitMode = 1;
    vm.SamplingMode = 2;
    vm.StepCount = 1;
    vm.StepSpeed[0][0] = 1000;
    vm.StepSpeed[1][0] = 7;
    vm.StepTime[0] = 12;
    vm.StepRead[0] = 1;
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = 9;
    SendPumpProgramme();
    const auto heard = Heard();
    EXPECT_EQ(heard, (QList<QByteArray>{vec::F({34, 0, 2, 34}), vec::F({19, 0, 0, 19}), vec::StepSpeedsSplit1000(7),
                                        vec::F({18, 0, 12, 18}), vec::StepVolumeHigh3, vec::F({10, 0, 0, 10}),
                                        vec::F({25, 0, 9, 25})}));
}

// Aux 90 over total 80 makes the main current negative, so the sender ends before writing
// anything. It sets AbortFlag and releases the busy lock. The script has no expectations, so no
// message box may appear; the 50 ms wait lets a stray frame show up.
TEST_F(LinkTest, AValueThatDoesNotFitEndsTheSenderQuietly) {
    Online(engine());
    vm.AuxCurrent[0] = 90;  // above the total 80: a negative main current
    PromptScript script;    // no message of its own
    SendLampCurrents();
    WaitMs(50);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FALSE(IsBusy());
}

// Only the lamp frames and code 23 get answers. The PMT voltage frame goes unanswered, is heard
// twice, and the download then ends with exactly one critical message box.
TEST_F(LinkTest, DownloadStopsAtTheFirstFailedCommandWithOneMessage) {
    Online(engine());
    // The instrument answers the four lamp frames and the PMT preparation, then falls silent.
    int answered = 0;
    for (int code : {25, 26, 27, 28, 23}) {
        // Each handler counts and echoes its frame. The count of 5 shows that one frame of each
        // answered code reached them.
        engine().SetHandler(static_cast<uint8_t>(code), [&answered](vyrsim::Engine& e, const QByteArray& f) {
            ++answered;
            e.Reply(f);
        });
    }
    // A handler for code 22 that does nothing leaves the PMT voltage frame without a reply.
    engine().SetHandler(22, [](vyrsim::Engine&, const QByteArray&) {});
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                        vbCritical | vbOKOnly, vbOK);
    EXPECT_FALSE(SendAllConditions());
    script.Verify();
    EXPECT_EQ(answered, 5);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    WaitMs(100);
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 7);  // 4 lamp, preparation, PMT twice: nothing after
    EXPECT_EQ(heard[5], vec::PmtVoltage300);
    EXPECT_EQ(heard[6], vec::PmtVoltage300);
}

TEST_F(LinkTest, EmergencyStopDuringTheDownloadStopsIt) {
    // The second argument of UseType gives the timer room to press the stop before the 3 s
    // time-out.
    UseType(1, 0.5);  // room for the press before the 3 s time-out on a loaded machine
    Online(engine());
    // The operator presses the stop while the PMT voltage waits for its answer.
    engine().SetHandler(22, [](vyrsim::Engine&, const QByteArray&) {});
    bool pressed = false;
    bool busyBeforeStop = false, busyAfterStop = false;
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        // The timer fires every millisecond but presses only once, and only when the PMT voltage
        // frame is the last frame heard. The LogSize check comes first so that back() is never
        // taken on an empty log.
        if (pressed || engine().LogSize() == 0 || engine().Log().back().bytes != vec::PmtVoltage300) return;
        pressed = true;
        busyBeforeStop = IsBusy();
        EmergencyStopPressed();
        busyAfterStop = IsBusy();
    });
    press.start(1);
    PromptScript script;  // no message
    Stopwatch sw;
    EXPECT_FALSE(SendAllConditions());
    press.stop();
    ASSERT_TRUE(pressed);
    // A run under 3000 ms shows the wait ended on the stop rather than on the time-out.
    EXPECT_LT(sw.Ms(), 3000) << "ended by the stop, not by a time-out";
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_TRUE(busyBeforeStop) << "the download holds the busy lock while it waits";
    EXPECT_TRUE(busyAfterStop) << "the stop's own exchange leaves the download's lock held";
    EXPECT_FALSE(IsBusy()) << "the download released its lock when it ended";
    // The 500 ms pause lets any late frame arrive before the exact count of seven frames is
    // checked.
    WaitMs(500);
    const auto heard = Heard();
    ASSERT_EQ(heard.size(), 7);  // four lamp frames, preparation, PMT, stop: nothing after
    EXPECT_EQ(heard[5], vec::PmtVoltage300);
    EXPECT_EQ(heard[6], vec::EmergencyStop);
}

// Once the stop has been sent inside a StopGuard's scope, every later write in that scope throws
// LinkStopped, including writes under a nested guard. A fresh guard after the scope ends writes
// again.
TEST_F(LinkTest, StopLatchRefusesEveryLaterWriteOfTheGuardedOperation) {
    Online(engine());
    PromptScript script;
    {
        StopGuard guard;
        WriteCommandFrame(22, 44, 1);
        vm.AbortFlag = vbTrue;
        vm.EStopPending = 1;
        SendEmergencyStop();
        EXPECT_TRUE(guard.Stopped());
        // Clearing AbortFlag shows the refusal rests on the guard's latch and not on the flag.
        vm.AbortFlag = 0;  // as the next wait would clear it
        EXPECT_THROW(WriteCommandFrame(29, 44, 1), LinkStopped);
        EXPECT_THROW(SendInstrumentCommand(29, 44, 1), LinkStopped);
        {
            StopGuard inner;  // a sender inside the operation is refused too
            EXPECT_THROW(WriteCommandFrame(30, 32, 3), LinkStopped);
        }
    }
    // A new operation after the stop writes again.
    StopGuard next;
    EXPECT_NO_THROW(WriteCommandFrame(32, 0, 255));
    ASSERT_TRUE(Heard(3));
    WaitMs(100);
    // Exactly three frames: the write 22, 44, 1 (heard as PmtVoltage300), the stop and the new
    // operation's frame. None of the refused writes reached the instrument.
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::PmtVoltage300, vec::EmergencyStop, vec::F({32, 0, 255})}));
}

TEST_F(LinkTest, FourBytePumpProgrammeNeverGoesPastTheElevenSteps) {
    UseType(17);
    Online(engine());
    PromptScript script;
    vm.SamplingMode = 1;
    // A step count of 200 must still give only the eleven step-select frames, indices 0 through
    // 10, and the download must end with the sampler height frame 25, 0, 6.
    vm.StepCount = 200;  // as a damaged file could leave it
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = 6;
    for (int i = 0; i < 11; ++i) {
        vm.StepTime[i] = uint8_t(i + 1);
        vm.StepSpeed[0][i] = 50;
        vm.StepSpeed[1][i] = 40;
        vm.StepRead[i] = 0;
    }
    SendPumpProgramme();
    const auto heard = Heard();
    QList<QByteArray> selects;
    for (const QByteArray& f : heard)
        if (static_cast<uint8_t>(f[0]) == 19) selects << f;
    ASSERT_EQ(selects.size(), 11);
    EXPECT_EQ(selects.front(), vec::F({19, 0, 0, 19}));
    EXPECT_EQ(selects.back(), vec::F({19, 0, 10, 19}));
    EXPECT_EQ(heard.back(), vec::F({25, 0, 6, 25})) << "the download ran to its end";
}

TEST_F(LinkTest, FourByteLampFramesFollowTheChannelsInUseAndTheLampBoxes)
{
    struct Case {
        const char* what;
        int on[4];      // ChannelOn: 1 in use
        int ticked[4];  // lamp check boxes "A灯" .. "D灯"
        QList<QByteArray> frames;
    };
    // For each channel, frame 15 carries the total current, 16 the aux current and 31 the lamp
    // switch from the box. A channel not in use gets only its 31 frame.
    const Case cases[] = {
        {"all in use, all ticked", {1, 1, 1, 1}, {1, 1, 1, 1},
         {vec::F({15, 0, 60, 15}), vec::F({16, 0, 30, 16}), vec::F({31, 0, 1, 31}),
          vec::F({15, 1, 80, 15}), vec::F({16, 1, 40, 16}), vec::F({31, 1, 1, 31}),
          vec::F({15, 2, 100, 15}), vec::F({16, 2, 0, 16}), vec::F({31, 2, 1, 31}),
          vec::F({15, 3, 255, 15}), vec::F({16, 3, 5, 16}), vec::F({31, 3, 1, 31})}},
        // a channel not in use gets its switch frame only; an unticked box switches the lamp off
        {"B and D not in use, C unticked", {1, 0, 1, 0}, {1, 1, 0, 0},
         {vec::F({15, 0, 60, 15}), vec::F({16, 0, 30, 16}), vec::F({31, 0, 1, 31}),
          vec::F({31, 1, 1, 31}),
          vec::F({15, 2, 100, 15}), vec::F({16, 2, 0, 16}), vec::F({31, 2, 0, 31}),
          vec::F({31, 3, 0, 31})}},
    };
    // Each case sets its type and reconnects, which clears the previous case's frames from the
    // log.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseType(17);
        Online(engine());
        // A total of 255 still fits its byte and is sent as is. An aux of 0 gives 16, 2, 0.
        const int16_t total[4] = {60, 80, 100, 255}, aux[4] = {30, 40, 0, 5};
        for (int ch = 0; ch < 4; ++ch) {
            vm.LampCurrent[ch] = total[ch];
            vm.AuxCurrent[ch] = aux[ch];
            vm.ChannelOn[ch] = c.on[ch] ? vbTrue : vbFalse;
            SetLampBox(ch, c.ticked[ch]);
        }
        PromptScript script;
        SendLampCurrents();
        ASSERT_TRUE(Heard(c.frames.size()));
        WaitMs(50);
        EXPECT_EQ(Heard(), c.frames);
        // In the four-byte family the stored echo is the frame followed by one zero byte.
        EXPECT_EQ(vm.ReplyBuf, c.frames.last() + QByteArray(1, '\0')) << "the echo of the last frame is stored";
        EXPECT_FALSE(IsBusy());
    }
}

TEST_F(LinkTest, FourByteLampCurrentAboveOneByteEndsTheSenderAtThatChannel)
{
    UseType(18);
    Online(engine());
    for (int ch = 0; ch < 4; ++ch) {
        vm.LampCurrent[ch] = 50;
        vm.AuxCurrent[ch] = 20;
        SetLampBox(ch, 1);
    }
    // Channel 0's three frames are sent, then the sender stops at channel 1 before any of that
    // channel's frames. No frames are sent for channels 2 and 3.
    vm.LampCurrent[1] = 256;  // does not fit its byte
    PromptScript script;  // no message of its own
    SendLampCurrents();
    WaitMs(100);
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::F({15, 0, 50, 15}), vec::F({16, 0, 20, 16}), vec::F({31, 0, 1, 31})}));
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FALSE(IsBusy());
}

TEST_F(LinkTest, WholeFourByteDownloadFrameByFrame)
{
    UseType(17);
    Online(engine());
    frmMain& f = frmMain::Get();
    // Channels A, B, D in use; lamp boxes A and D ticked.
    const int16_t total[4] = {60, 45, 70, 90}, aux[4] = {20, 15, 0, 30};
    const int on[4] = {1, 1, 0, 1}, ticked[4] = {1, 0, 0, 1};
    for (int ch = 0; ch < 4; ++ch) {
        vm.LampCurrent[ch] = total[ch];
        vm.AuxCurrent[ch] = aux[ch];
        vm.ChannelOn[ch] = on[ch] ? vbTrue : vbFalse;
        SetLampBox(ch, ticked[ch]);
    }
    // Frame 23 then carries 16.
    vm.PmtVoltage[0] = 365;  // (365 - 200) / 10 = 16.5: halves to even, 16
    vm.CarrierGas = 400;     // code 4
    vm.ShieldGas = 900;      // code 2
    f.tbToolBar->setCaption(18, QStringLiteral("熄火"));  // the furnace is lit
    vm.SamplingMode = 2;
    vm.SpeedSplitMode = 1;
    vm.StepCount = 3;
    // Frame 17 carries the low byte 88 with the pump-B speed 30, and the step's frame 36 carries
    // the high byte 2. The same split gives 255 as 0, 255 and 256 as 1, 0.
    vm.StepSpeed[0][0] = 600;  // 2 x 256 + 88
    vm.StepSpeed[1][0] = 30;
    vm.StepTime[0] = 8;
    vm.StepRead[0] = 0;
    vm.StepSpeed[0][1] = 255;  // 0 x 256 + 255
    vm.StepSpeed[1][1] = 0;
    vm.StepTime[1] = 20;
    // Step 1 is the only read step, so frame 10 carries 1.
    vm.StepRead[1] = 1;
    vm.StepSpeed[0][2] = 256;  // 1 x 256 + 0
    vm.StepSpeed[1][2] = 12;
    vm.StepTime[2] = 5;
    vm.StepRead[2] = 0;
    // Frame 25 carries the sampler height 42, and frame 21 carries the delay and the read time, 2
    // and 14.
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = 42;
    vm.DelaySeconds = 2.5f;  // halves to even: 2
    vm.ReadSeconds = 14;
    // Sampling by hand gives the final frame 6, 0, 136, 6.
    vm.AutoSampling = vbFalse;  // sampling by hand

    const QList<QByteArray> expected{
        // lamp currents
        vec::F({15, 0, 60, 15}), vec::F({16, 0, 20, 16}), vec::F({31, 0, 1, 31}),
        vec::F({15, 1, 45, 15}), vec::F({16, 1, 15, 16}), vec::F({31, 1, 0, 31}),
        vec::F({31, 2, 0, 31}),
        vec::F({15, 3, 90, 15}), vec::F({16, 3, 30, 16}), vec::F({31, 3, 1, 31}),
        // photomultiplier, gases, ignition
        vec::F({23, 0, 16, 23}), vec::F({9, 2, 4, 9}), vec::F({13, 0, 64, 13}),
        // pump programme: sampling mode, three steps, last read step, sampler height
        vec::F({34, 0, 2, 34}),
        vec::F({19, 0, 0, 19}), vec::F({17, 88, 30, 17}), vec::F({18, 0, 8, 18}), vec::F({36, 0, 2, 36}),
        vec::F({19, 0, 1, 19}), vec::F({17, 255, 0, 17}), vec::F({18, 0, 20, 18}), vec::F({36, 0, 0, 36}),
        vec::F({19, 0, 2, 19}), vec::F({17, 0, 12, 17}), vec::F({18, 0, 5, 18}), vec::F({36, 0, 1, 36}),
        vec::F({10, 0, 1, 10}), vec::F({25, 0, 42, 25}),
        // times, sampler mode
        vec::F({21, 2, 14, 21}), vec::F({6, 0, 136, 6}),
    };
    PromptScript script;
    EXPECT_TRUE(SendAllConditions());
    ASSERT_TRUE(Heard(expected.size()));
    WaitMs(50);
    const QList<QByteArray> heard = Heard();
    ASSERT_EQ(heard.size(), expected.size());
    // Comparing hex strings with spaces prints readable bytes and the frame index when a frame
    // differs.
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(heard[i].toHex(' '), expected[i].toHex(' ')) << "frame " << i;
    EXPECT_EQ(vm.ReplyBuf, vec::F({6, 0, 136, 6, 0})) << "the echo of the last frame is stored";
    EXPECT_EQ(vm.AbortFlag, 0);
    EXPECT_FALSE(IsBusy());
}
