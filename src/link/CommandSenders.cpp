// Command senders and the download of the measurement conditions.
#include "link/Link.h"

#include <cmath>

#include "platform/Clock.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace link_detail {
// Called first by SendEmergencyStop, before the stop frame is written.
void CountEmergencyStop();
}

namespace {

// An exchange without a reply: the link has already told the operator.
struct ExchangeFailed {};

// These test the model in vm.InstrID. If a model belongs to neither group, every body below
// returns without sending a frame.
bool Three() { return InGroup(vm.InstrID, itgThreeByteFrame); }
bool Four() { return InGroup(vm.InstrID, itgFourByteFrame); }

bool InList(uint8_t id, std::initializer_list<int> ids) {
    for (int v : ids)
        if (v == id) return true;
    return false;
}

// A missing reply throws ExchangeFailed, and the enclosing try in RunSender or SendAllConditions
// catches it. A reply that arrives is left in vm.ReplyBuf.
void Exchange(uint8_t Cmd, uint8_t P1, int16_t P2) {
    const ReplyFrame r = SendInstrumentCommand(Cmd, P1, P2);
    if (!r) throw ExchangeFailed{};
    vm.ReplyBuf = *r;
}

// A two-byte value low byte first: P1 = v Mod 256, P2 = (v - P1) / 256.
// A negative value does not fit its byte and fails.
void Exchange16(uint8_t Cmd, int32_t v) {
    // Worked example for v = 1000: lo = 232, so P1 = 232 and P2 = (1000 − 232) / 256 = 3.
    const int32_t lo = v % 256;
    const uint8_t p1 = CByte(lo);
    Exchange(Cmd, p1, CInt((v - lo) / 256));
}

// Four-byte family: every value one byte.
void Exchange4(uint8_t Cmd, double p1, double p2) { Exchange(Cmd, CByte(p1), CByte(p2)); }

// Runs one sender's body under its failure handler: takes the busy lock,
// ends at the first failure, releases the lock. True when every frame went.
template <typename Body>
bool RunSender(Body body) {
    // Models with no link fail at once and send nothing. The caller sees only vm.AbortFlag and the
    // false result.
    if (InGroup(vm.InstrID, itgNoLink)) {
        vm.AbortFlag = vbTrue;  // no instrument: fails at once, quietly
        return false;
    }
    // The busy lock is held for the whole body and is released on scope exit, including when the
    // body throws.
    BusyHold busy;
    bool ok = true;
    try {
        StopGuard guard;
        // Any exception ends the body at that frame, and later frames are not sent.
        // ExchangeFailed, a conversion failure and anything else are all treated the same.
        body();
    } catch (...) {
        ok = false;
        vm.AbortFlag = vbTrue;
    }
    return ok;
}

void LampCurrentsBody() {
    if (Three()) {
        if (InGroup(vm.InstrID, itgTwoLampCommands)) {
            for (int ch = 0; ch < 2; ++ch) {
                // The main frame carries the total minus the auxiliary current. For example, total
                // 60 and aux 20 send 40. This branch always sends both channels, whatever
                // ChannelOn says.
                Exchange16(static_cast<uint8_t>(cmd::CmdLampMainA + ch), int32_t(vm.LampCurrent[ch]) - vm.AuxCurrent[ch]);
                Exchange16(static_cast<uint8_t>(cmd::CmdLampAuxA + ch), vm.AuxCurrent[ch]);
            }
        } else {
            for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
                const bool on = vm.ChannelOn[ch] == vbTrue;
                // For ch = 2 this gives main 83 and aux 85, and for ch = 3 it gives 84 and 86,
                // matching the C/D codes.
                const uint8_t mainCode = static_cast<uint8_t>(ch < 2 ? 25 + ch : 81 + ch);
                const uint8_t auxCode = static_cast<uint8_t>(ch < 2 ? 27 + ch : 83 + ch);
                // A channel that is off still gets both frames, with 0 in them.
                Exchange16(mainCode, on ? int32_t(vm.LampCurrent[ch]) - vm.AuxCurrent[ch] : 0);
                Exchange16(auxCode, on ? vm.AuxCurrent[ch] : 0);
            }
        }
    } else if (Four()) {
        frmMain& f = frmMain::Get();
        for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
            if (vm.ChannelOn[ch] == vbTrue) {
                Exchange4(cmd::Cmd4LampTotal, ch, vm.LampCurrent[ch]);
                Exchange4(cmd::Cmd4LampAux, ch, vm.AuxCurrent[ch]);
            }
            // Every channel within ChannelCount gets its switch frame from its Check1 box, even
            // when its currents were skipped above.
            Exchange4(cmd::Cmd4LampSwitch, ch, f.Check1[ch]->Value() == 1 ? 1 : 0);
        }
    }
}

void PmtVoltageBody() {
    if (Three()) {
        Exchange16(cmd::CmdPmtVoltage, vm.PmtVoltage[0]);
    } else if (Four()) {
        // This writes the clamped voltage back into vm.PmtVoltage[0]. The frame then carries tens
        // of volts above 200. For example, 300 V sends 10.
        if (vm.PmtVoltage[0] <= 200) vm.PmtVoltage[0] = 200;
        Exchange4(cmd::Cmd4PmtVoltage, 0, CInt((vm.PmtVoltage[0] - 200) / 10.0));
    }
}

void GasFlowsBody(int16_t carrier, int16_t shield) {
    if (Three()) {
        Exchange16(cmd::CmdCarrierGas, carrier);
        Exchange16(cmd::CmdShieldGas, shield);
    } else if (Four()) {
        // Shield goes in P1 and carrier in P2. A flow that is not in the code tables sends 0.
        Exchange4(cmd::Cmd4GasFlows, ShieldFlowCode4(shield), CarrierFlowCode4(carrier));
    }
}

void IgnitionBody(uint8_t on) {
    if (Three()) {
        // On three-byte models any nonzero value counts as on. Four-byte models send 64 only when
        // the value is exactly 1.
        if (on != 0) Exchange(cmd::CmdIgnition, 255, 0);
        else Exchange(cmd::CmdIgnition, 0, 255);
    } else if (Four()) {
        Exchange4(cmd::Cmd4Ignition, 0, on == 1 ? 64 : 0);
    }
}

// The element count of vm.StepTime caps how many steps the four-byte branch sends.
constexpr int kMaxSteps = int(sizeof(vm.StepTime) / sizeof(vm.StepTime[0]));

void PumpProgrammeBody() {
    const uint8_t id = vm.InstrID;
    if (Four()) {
        Exchange4(cmd::Cmd4SamplingMode, 0, vm.SamplingMode);
        int lastRead = 0;
        // never past the programme's arrays, whatever a file left in StepCount
        const int steps = vm.StepCount < kMaxSteps ? vm.StepCount : kMaxSteps;
        for (int i = 0; i < steps; ++i) {
            Exchange4(cmd::Cmd4SelectStep, 0, i);
            double low = vm.StepSpeed[0][i];
            double high = 0;
            // This splits a large speed into two bytes. For 600: q = 2.34375, high = 2, low =
            // CInt(0.34375 × 256) = 88. The high byte goes out only when SamplingMode is 2.
            if (vm.SpeedSplitMode == 1) {
                const double q = vm.StepSpeed[0][i] / 256.0;
                high = std::floor(q);
                low = CInt((q - high) * 256);
            }
            Exchange4(cmd::Cmd4StepSpeeds, low, vm.StepSpeed[1][i]);
            Exchange4(cmd::Cmd4StepTime, 0, vm.StepTime[i]);
            if (vm.SamplingMode == 2) Exchange4(cmd::Cmd4StepVolumeHigh, 0, high);
            // The read step is the last step marked for reading. If no step is marked, step 0 is
            // used.
            if (vm.StepRead[i] == 1) lastRead = i;
        }
        Exchange4(cmd::Cmd4ReadStep, 0, lastRead);
        Exchange4(cmd::Cmd4AutoHeight, 0, vm.InstrCfg[InstrCfgIndex::AutoHeight]);
        return;
    }
    if (!Three()) return;
    // Sequential-injection models take fixed programme slots as volumes and speeds rather than
    // steps. The bubble gap is sent in both P1 and P2.
    if (InGroup(id, itgOwnCycle15)) {
        Exchange16(cmd::CmdSeqSampleVolume, vm.StepSpeed[0][0]);
        Exchange16(cmd::CmdSeqReductantVolume, vm.StepSpeed[0][1]);
        Exchange16(cmd::CmdSeqSampleSpeed, vm.StepSpeed[0][6]);
        Exchange16(cmd::CmdSeqReductantSpeed, vm.StepSpeed[0][7]);
        Exchange16(cmd::CmdSeqWasteSpeed, vm.StepSpeed[1][1]);
        Exchange(cmd::CmdSeqPumpTime, vm.StepTime[1], 0);
        Exchange(cmd::CmdSeqBubbleGap, vm.BubbleGap, vm.BubbleGap);
        return;
    }
    // Models 8, 9 and 11 always send all five steps. Other models stop at the first step whose
    // time is zero.
    const bool allSteps = InList(id, {8, 9, 11});
    for (int i = 0; i < 5; ++i) {
        if (!allSteps && vm.StepTime[i] == 0) break;
        const auto base = static_cast<uint8_t>(5 * i);
        Exchange(cmd::CmdStepHeader + base, 255, 0);
        Exchange(cmd::CmdStepTime + base, vm.StepTime[i], 0);
        Exchange16(cmd::CmdStepPumpA + base, vm.StepSpeed[0][i]);
        // Model 0 gets no second pump frame.
        if (id != 0) Exchange16(cmd::CmdStepPumpB + base, vm.StepSpeed[1][i]);
        if (vm.StepRead[i] == 1) Exchange(cmd::CmdStepRead + base, 0, 255);
        else Exchange(cmd::CmdStepRead + base, 255, 0);
    }
}

void DelayAndReadTimeBody(float delay, int16_t read) {
    if (Three()) {
        // The three-byte delay goes in tenths of a second, so 2.5 s sends 25. The four-byte family
        // gets whole seconds through CInt.
        const float tenths = delay * 10.0f;
        Exchange16(cmd::CmdDelayTime, CInt(tenths));
        Exchange16(cmd::CmdReadTime, read);
    } else if (Four()) {
        Exchange4(cmd::Cmd4Times, CInt(delay), read);
    }
}

void ReadModeBody() {
    if (Three()) {
        if (vm.PeakHeightMode != 0) Exchange(cmd::CmdReadMode, 255, 0);
        else Exchange(cmd::CmdReadMode, 0, 255);
    } else if (Four()) {
        // The four-byte family uses this slot for the sampler mode: 85 for automatic sampling, 136
        // for the hand position.
        Exchange4(cmd::Cmd4SamplerMode, 0, vm.AutoSampling == vbTrue ? 85 : 136);
    }
}

void ChannelMergeFrame() {
    // Only the values 0 and 1 send a frame. Any other ChannelMerge value sends nothing.
    if (vm.ChannelMerge == 0) Exchange(cmd::CmdChannelMerge, 255, 0);
    else if (vm.ChannelMerge == 1) Exchange(cmd::CmdChannelMerge, 0, 255);
}

}  // namespace

// Carrier flows 300 to 600 in steps of 100 map to codes 3 to 6. Any other flow maps to 0.
uint8_t CarrierFlowCode4(int16_t flow) {
    switch (flow) {
    case 300: return 3;
    case 400: return 4;
    case 500: return 5;
    case 600: return 6;
    default: return 0;
    }
}

// Shield flows 800 to 1100 in steps of 100 map to codes 1 to 4. Any other flow maps to 0.
uint8_t ShieldFlowCode4(int16_t flow) {
    switch (flow) {
    case 800: return 1;
    case 900: return 2;
    case 1000: return 3;
    case 1100: return 4;
    default: return 0;
    }
}

// These public senders drop RunSender's result, so a failure shows only in vm.AbortFlag. The
// lambdas capture by reference, which works because RunSender runs them before returning.
void SendLampCurrents() { RunSender(LampCurrentsBody); }
void SendPmtVoltage() { RunSender(PmtVoltageBody); }
void SendGasFlows(int16_t CarrierFlow, int16_t ShieldFlow) {
    RunSender([&] { GasFlowsBody(CarrierFlow, ShieldFlow); });
}
void SendIgnition(uint8_t IgnitionOn) { RunSender([&] { IgnitionBody(IgnitionOn); }); }
void SendPumpProgramme() { RunSender(PumpProgrammeBody); }
void SendDelayAndReadTime(float DelaySeconds, int16_t ReadSeconds) {
    RunSender([&] { DelayAndReadTimeBody(DelaySeconds, ReadSeconds); });
}
void SendReadMode() { RunSender(ReadModeBody); }

void SendEmergencyStop() {
    link_detail::CountEmergencyStop();
    {
        // The stop frame is written without waiting for a reply. Any failure is swallowed so that
        // the waiters are still woken.
        BusyHold busy;
        try {
            if (Three()) WriteCommandFrame(cmd::CmdEmergencyStop, 255, 0);
            else if (Four()) WriteCommandFrame(cmd::Cmd4Stop, 0, 0);
        } catch (...) {
        }
    }
    // The busy lock is already released here, so a woken wait can take it.
    WakeWaiters();  // a wait in progress ends now
}

void EmergencyStopPressed() {
    // The flags are set before the frame is sent, so any wait that SendEmergencyStop wakes already
    // sees the abort.
    vm.AbortFlag = vbTrue;
    vm.EStopPending = 1;
    SendEmergencyStop();
}

bool SendAllConditions() {
    // Every step stops the download at its first failure or at an emergency
    // stop: the caller must not measure on a partial download.
    StopGuard guard;
    auto fail = [] {
        vm.AbortFlag = vbTrue;
        return false;
    };
    frmMain& f = frmMain::Get();
    try {
        // The order is lamps, then pair/merge, PMT prepare, PMT voltage, gas, ignition, pump
        // programme, times and read mode. The first failure returns false.
        if (!RunSender(LampCurrentsBody)) return fail();
        // These exchanges run outside RunSender, so they get no busy lock and no no-link check.
        // Their ExchangeFailed is caught below.
        if (InGroup(vm.InstrID, itgPairSelect)) {
            // A selected Option4[0] sends (0, 0). Otherwise the frame is (255, 255).
            if (f.Option4[0]->Value()) Exchange(cmd::CmdChannelPair, 0, 0);
            else Exchange(cmd::CmdChannelPair, 255, 255);
            ChannelMergeFrame();
        }
        if (InList(vm.InstrID, {9, 11, 12, 13, 14, 15, 16})) ChannelMergeFrame();
        if (Three()) Exchange(cmd::CmdPmtPrepare, 0, 0);
    } catch (...) {
        return fail();
    }
    if (!RunSender(PmtVoltageBody)) return fail();
    // The settings are copied out of vm before the lambdas capture them.
    const int16_t carrier = vm.CarrierGas, shield = vm.ShieldGas;
    if (!RunSender([&] { GasFlowsBody(carrier, shield); })) return fail();
    // If toolbar button 18 shows the caption "点火", 0 is sent; any other caption sends 1.
    const uint8_t ignition = f.tbToolBar->Caption(18) == QStringLiteral("点火") ? 0 : 1;
    if (!RunSender([&] { IgnitionBody(ignition); })) return fail();
    if (!RunSender(PumpProgrammeBody)) return fail();
    const float delay = vm.DelaySeconds;
    const int16_t read = vm.ReadSeconds;
    if (!RunSender([&] { DelayAndReadTimeBody(delay, read); })) return fail();
    if (!RunSender(ReadModeBody)) return fail();
    // A stop that arrived between frames without making any sender fail still refuses the download
    // here.
    if (guard.Stopped()) return fail();
    return true;
}
