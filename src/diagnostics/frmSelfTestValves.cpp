// Self test of the gas valves, the sample pumps and the autosampler.
#include "diagnostics/frmSelfTest.h"

#include "diagnostics/DiagTypes.h"
#include "link/Link.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"

namespace {
// kOk and kFault are the verdicts; kWrongEcho shows when the echo does not repeat the frame that
// was sent.
const QString kOk = QStringLiteral("正常");
const QString kFault = QStringLiteral("不正常");
const QString kWrongEcho = QStringLiteral("异常");
// Four-byte family: one valve alone, [20, 0, n].
constexpr uint8_t kCmd4SingleValve = 20;

bool FourByte() { return InGroup(vm.InstrID, itgFourByteFrame); }

// One exchange; the reply lands in ReplyBuf. False when none came (the link
// has told the operator) or the frame could not be formed.
bool Exchange(uint8_t c, uint8_t p1, int16_t p2) {
    try {
        const ReplyFrame r = SendInstrumentCommand(c, p1, p2);
        if (!r) return false;
        vm.ReplyBuf = *r;
        return true;
    } catch (...) {
        return false;
    }
}

// A second frame of the same exchange, without re-send.
bool SecondFrame(uint8_t c, int32_t timeoutMs) {
    // The second frame replaces vm.ReplyBuf, so B and Is read it from then on.
    const ReplyFrame r = WaitInstrumentReply(c, timeoutMs, vm.CommReadLen);
    if (!r) return false;
    vm.ReplyBuf = *r;
    return true;
}

// Reads the last reply stored by Exchange or SecondFrame; -1 past its end, so a short reply
// matches no byte.
int B(int i) { return i < vm.ReplyBuf.size() ? static_cast<uint8_t>(vm.ReplyBuf[i]) : -1; }
bool Is(int b0, int b1, int b2) { return B(0) == b0 && B(1) == b1 && B(2) == b2; }

// Carrier valves 1..3 answer to 11..13, shield valves 1..3 to 15..17.
uint8_t ValveCommand(int n) { return static_cast<uint8_t>(n <= 3 ? 10 + n : 11 + n); }

// Three-byte valve verdict: an echo is a working valve unless its bytes say
// [c, 0, 255]; a wrong echo leaves the label empty.
void ThreeByteValveVerdict(QLabel* l, uint8_t c) {
    // The fault pattern also starts with c, so it must be tested before the plain echo.
    if (Is(c, 0, 255)) {
        Beep();
        l->setText(kFault);
    } else if (B(0) == c) {
        l->setText(kOk);
    }
}
}  // namespace

// Valves 1..6 are tested in turn. Each label is hidden while Image1 marks it during the exchange.
// A missing reply ends the run there and leaves that label hidden under Image1.
void frmSelfTest::cmdGasTest_Click() {
    Scope scope(*this);
    Lock();
    for (int i = 0; i < 6; ++i) {
        Label2[i]->clear();
        Label2[i]->show();
    }
    for (int n = 1; n <= 6; ++n) {
        QLabel* l = Label2[n - 1];
        l->hide();
        Image1->move(l->pos());
        Image1->show();
        const bool four = FourByte();
        // The four-byte family uses one command with the valve number in p2; the three-byte family
        // uses a command per valve with 255, 0.
        const uint8_t c = four ? cmd::Cmd4ValveTest : ValveCommand(n);
        if (!(four ? Exchange(c, 0, n) : Exchange(c, 255, 0))) {
            Unlock();
            return;
        }
        l->show();
        Image1->hide();
        if (four) {
            // Four-byte: any echo of the command passes. Otherwise the bell sounds and the valve
            // is marked faulty; the 600 ms pause spaces the valves.
            if (B(0) == c) {
                l->setText(kOk);
            } else {
                Beep();
                l->setText(kFault);
            }
            Pause(600);
        } else {
            ThreeByteValveVerdict(l, c);
        }
    }
    Unlock();
}

// Enables or disables the other five valve options, every test button and both pump options; the
// option at except is left as it is.
void frmSelfTest::SetValveControls(int16_t except, bool on) {
    for (int16_t i = 0; i < 6; ++i)
        if (i != except) Option1[i]->setEnabled(on);
    for (QPushButton* b : {cmdGasTest, cmdPumpTest, cmdAutoTest, cmdHCLtest, Command1}) b->setEnabled(on);
    Option3[0]->setEnabled(on);
    Option3[1]->setEnabled(on);
}

void frmSelfTest::Option1_Click(int16_t Index) {
    // Only indices 0..5 have a valve; any other index returns before anything is sent.
    if (Index < 0 || Index > 5) return;
    Scope scope(*this);
    SetValveControls(Index, false);
    Lock();
    const int n = Index + 1;
    QLabel* l = Label2[Index];
    l->clear();
    l->hide();
    Image1->move(l->pos());
    Image1->show();
    const bool four = FourByte();
    // Single-valve test: the four-byte family uses its own single-valve command with the valve
    // number. Its byte 2 decides: 0 passes, 255 fails, anything else leaves the label empty.
    const uint8_t c = four ? kCmd4SingleValve : ValveCommand(n);
    const bool ok = four ? Exchange(c, 0, n) : Exchange(c, 255, 0);
    // With no reply the label stays hidden under Image1, but the controls are still re-enabled
    // below.
    if (ok) {
        l->show();
        Image1->hide();
        if (four) {
            if (B(0) == c && B(2) == 0) l->setText(kOk);
            else if (B(0) == c && B(2) == 255) l->setText(kFault);
            Pause(1000);
        } else {
            ThreeByteValveVerdict(l, c);
        }
    }
    Unlock();
    SetValveControls(Index, true);
}

void frmSelfTest::cmdPumpTest_Click() {
    Scope scope(*this);
    Lock();
    Label3[0]->clear();
    Label3[1]->clear();
    const DiagTraits& t = DiagTraitsOf(vm.InstrID);
    // Writes the same verdict into both pump labels.
    auto both = [this](const QString& s) {
        for (int i = 0; i < 2; ++i) {
            Label3[i]->setText(s);
            // The verdict shows beside every pump option on view.
            if (!Option3[i]->isHidden()) Label3[i]->show();
        }
    };
    // The test is chosen by the instrument's traits; PumpTestKind::None sends nothing.
    switch (t.pumpTest) {
    case PumpTestKind::Pumps18:
        // A status reply shows the instrument's error; [18, 15, 15] passes, [18, 0, 255] fails
        // with the bell, and any other reply leaves the labels empty.
        if (!Exchange(cmd::CmdTestPumps, 255, 0)) break;
        if (B(0) == cmd::ReplyStatus) {
            ShowInstrumentError(static_cast<uint8_t>(B(1)));
        } else if (Is(18, 15, 15)) {
            both(kOk);
        } else if (Is(18, 0, 255)) {
            Beep();
            both(kFault);
        }
        break;
    case PumpTestKind::SeqPump64:
        if (!Exchange(cmd::CmdSeqPumpTest, 2, 95)) break;
        // An echo of the command passes. A byte 2 of 255 or a status reply fails; a status reply
        // also shows the instrument's error afterward.
        if (B(0) == cmd::CmdSeqPumpTest) {
            both(kOk);
        } else if (B(2) == 255 || B(0) == cmd::ReplyStatus) {
            // The verdict alone, without the bell of the other pump tests.
            both(kFault);
            if (B(0) == cmd::ReplyStatus) ShowInstrumentError(static_cast<uint8_t>(B(1)));
        }
        break;
    case PumpTestKind::FourByte: {
        Label3[0]->show();
        Label3[1]->show();
        // The four-byte family sends the configured auto height first; no reply skips the pump
        // step.
        if (!Exchange(cmd::Cmd4AutoHeight, 0, vm.InstrCfg[InstrCfgIndex::AutoHeight])) break;
        // The button's caption holds the pump state: each click starts or stops the pump and
        // changes the caption to match.
        const QString state = cmdPumpTest->text();
        if (vm.SamplingHardware == 0) {
            if (state == QStringLiteral("检测泵") || state == QStringLiteral("泵检测")) {
                const int pumps = vm.InstrCfg[InstrCfgIndex::pumpno];
                // Only one or two pumps are handled; any other configured count stops without
                // sending a pump frame.
                if (pumps != 1 && pumps != 2) break;
                Label3[0]->show();
                Option3[0]->show();
                Label3[1]->setVisible(pumps == 2);
                Option3[1]->setVisible(pumps == 2);
                if (!Exchange(cmd::Cmd4PeristalticPump, 80, 50)) break;
                // The echo must repeat both speeds; only then does the button offer the stop.
                if (Is(28, 80, 50)) {
                    Label3[0]->setText(QStringLiteral("（80/rpm）"));
                    Label3[1]->setText(QStringLiteral("（50/rpm）"));
                    cmdPumpTest->setText(QStringLiteral("泵停止"));
                } else {
                    Label3[0]->setText(kWrongEcho);
                    Label3[1]->setText(kWrongEcho);
                    Beep();
                }
            } else if (state == QStringLiteral("泵停止")) {
                Label3[0]->hide();
                Label3[1]->hide();
                if (!Exchange(cmd::Cmd4PeristalticPump, 0, 0)) break;
                cmdPumpTest->setText(QStringLiteral("泵检测"));
            }
            break;
        }
        // SamplingHardware values other than 0 and 2 do nothing more after the auto height frame.
        if (vm.SamplingHardware != 2) break;
        Option3[0]->show();
        Option3[1]->show();
        if (state == QStringLiteral("注射泵检测") || state == QStringLiteral("注射泵复位")) {
            const bool draw = state == QStringLiteral("注射泵检测");
            // 85 draws and 170 resets. The instrument echoes at once, then sends a second frame
            // when the move is done, awaited for up to 30 s.
            const int p1 = draw ? 85 : 170;
            cmdPumpTest->setEnabled(false);
            if (!Exchange(cmd::Cmd4SyringePump, static_cast<uint8_t>(p1), 0)) break;
            if (Is(29, p1, 0)) {
                Label3[0]->setText(draw ? QStringLiteral("吸液......  ") : QStringLiteral("复位......"));
                if (!SecondFrame(cmd::Cmd4SyringePump, 30000)) break;
                if (Is(29, p1, 0)) {
                    // The button is re-enabled only after a matching second echo; a missing or
                    // different second frame leaves it disabled.
                    cmdPumpTest->setEnabled(true);
                    Label3[0]->setText(QStringLiteral("  正常"));
                    cmdPumpTest->setText(draw ? QStringLiteral("注射泵复位") : QStringLiteral("注射泵检测"));
                }
            } else {
                Label3[0]->setText(kWrongEcho);
                Beep();
            }
        } else if (state == QStringLiteral("蠕动泵检测")) {
            if (!Exchange(cmd::Cmd4PeristalticPump, 80, 0)) break;
            // The peristaltic pump alone runs at 80 with a second speed of 0, and its reading goes
            // to the second label.
            if (Is(28, 80, 0)) {
                Label3[1]->setText(QStringLiteral("（80/rpm）"));
                cmdPumpTest->setText(QStringLiteral("蠕动泵停止"));
            } else {
                Label3[1]->setText(kWrongEcho);
                Beep();
            }
        } else if (state == QStringLiteral("蠕动泵停止")) {
            Label3[0]->hide();
            Label3[1]->hide();
            if (!Exchange(cmd::Cmd4PeristalticPump, 0, 0)) break;
            cmdPumpTest->setText(QStringLiteral("蠕动泵检测"));
        }
        break;
    }
    case PumpTestKind::None:
        break;
    }
    Unlock();
}

void frmSelfTest::Option3_Click(int16_t Index) {
    if (Index < 0 || Index > 1) return;
    Scope scope(*this);
    Label3[Index]->clear();
    Label3[Index]->show();
    // In the four-byte family the option only picks what the pump button tests (hardware 2: option
    // 0 the syringe pump, option 1 the peristaltic pump); no frame is sent.
    if (FourByte()) {
        if (vm.SamplingHardware == 2) {
            cmdPumpTest->setText(Index == 0 ? QStringLiteral("注射泵检测") : QStringLiteral("蠕动泵检测"));
            Label3[0]->clear();
            Label3[1]->clear();
        }
        return;
    }
    // The pump option's exchange holds the busy lock like the other tests.
    const bool seq = DiagTraitsOf(vm.InstrID).seqPumpOption;
    const uint8_t c = seq ? cmd::CmdSeqPumpTest : cmd::CmdTestPumpSelect;
    Lock();
    // The sequential-injection command carries 49 or 50 for option 0 or 1; the other command
    // carries the index itself. Byte 2 decides: 0 passes, 255 fails.
    const bool ok = seq ? Exchange(c, 2, static_cast<int16_t>(49 + Index)) : Exchange(c, 0, Index);
    if (ok) {
        if (B(0) == c && B(2) == 0) Label3[Index]->setText(kOk);
        else if (B(0) == c && B(2) == 255) Label3[Index]->setText(kFault);
    }
    Unlock();
}

void frmSelfTest::cmdAutoTest_Click() {
    Scope scope(*this);
    Lock();
    int16_t p = 0;
    try {
        p = CInt(Val(Text1->Text()));
    } catch (...) {
        Unlock();  // a position beyond the 16-bit range: nothing is sent
        return;
    }
    Label1->clear();
    Label1->show();
    switch (DiagTraitsOf(vm.InstrID).samplerTest) {
    case SamplerTestKind::Sampler19:
        if (!Exchange(cmd::CmdTestSampler, 255, 0)) break;
        if (B(0) == cmd::ReplyStatus) {
            ShowInstrumentError(static_cast<uint8_t>(B(1)));
        } else if (Is(19, 15, 15)) {
            Label1->setText(kOk);
        } else if (Is(19, 0, 255)) {
            Beep();
            Label1->setText(kFault);
        }
        break;
    case SamplerTestKind::FourByte:
        if (cmdAutoTest->text() == QStringLiteral("检测")) {
            cmdAutoTest->setEnabled(false);
            // A position above 128 is replaced by 125 and written back, so the echo check below
            // compares against the value actually sent.
            if (p > 128) p = 125;
            Text1->setText(QString::number(p));
            if (!Exchange(cmd::Cmd4SamplerMove, 0, p)) break;
            // The instrument echoes [27, 0, position] at once, then the same frame again within 30
            // s when the move is done; only then is the return offered.
            if (Is(27, 0, p)) {
                Label1->setText(QStringLiteral("走位中......"));
                Text1->setEnabled(false);
                if (!SecondFrame(cmd::Cmd4SamplerMove, 30000)) break;
                if (Is(27, 0, p)) {
                    cmdAutoTest->setEnabled(true);
                    Label1->setText(QStringLiteral(" 正常"));
                    cmdAutoTest->setText(QStringLiteral("回位"));
                }
            } else {
                Label1->setText(kWrongEcho);
                Beep();
            }
        } else if (cmdAutoTest->text() == QStringLiteral("回位")) {
            cmdAutoTest->setEnabled(false);
            Label1->setText(QStringLiteral("回位......"));
            if (!Exchange(cmd::Cmd4SamplerMove, 0, 0)) break;
            // Returning home waits up to 40 s for its completion frame; the button and text box
            // come back only on [27, 0, 0].
            if (!SecondFrame(cmd::Cmd4SamplerMove, 40000)) break;
            if (Is(27, 0, 0)) {
                cmdAutoTest->setEnabled(true);
                Label1->setText(QStringLiteral(" 正常"));
                cmdAutoTest->setText(QStringLiteral("检测"));
                Text1->setEnabled(true);
            }
        }
        break;
    case SamplerTestKind::None:
        break;
    }
    Unlock();
}
