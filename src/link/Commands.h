/*
 * Command codes for the instrument's two frame families, plus the first bytes of the three-byte
 * family's replies. A three-byte command goes out as [Cmd, P1, P2]. A four-byte command goes out
 * as [Cmd, P1, P2, Cmd], with the code repeated at the end. The senders in CommandSenders.cpp pick
 * codes from the upper block for three-byte models and from the Cmd4 block for four-byte models.
 * The acquisition cycles read replies and stream frames by comparing their first byte against
 * these values.
 */
#pragma once
// Command codes of the instrument's two frame families and the first bytes
// of the three-byte family's replies (header only, no dependencies). The
// simulated instrument keeps its own table.
#include <cstdint>

namespace cmd {
// Three-byte family: [Cmd, P1, P2]
inline constexpr uint8_t CmdSeqSampleVolume = 6;
inline constexpr uint8_t CmdSeqReductantVolume = 7;
inline constexpr uint8_t CmdTestCarrierValve1 = 11;
inline constexpr uint8_t CmdTestCarrierValve2 = 12;
inline constexpr uint8_t CmdTestCarrierValve3 = 13;
inline constexpr uint8_t CmdTestShieldValve1 = 15;
inline constexpr uint8_t CmdTestShieldValve2 = 16;
inline constexpr uint8_t CmdTestShieldValve3 = 17;
inline constexpr uint8_t CmdTestPumps = 18;
inline constexpr uint8_t CmdTestSampler = 19;
// CmdLampQueryA and CmdTestPumpSelect share code 20, so both names put the same byte on the wire.
inline constexpr uint8_t CmdLampQueryA = 20;
inline constexpr uint8_t CmdTestPumpSelect = 20;
inline constexpr uint8_t CmdLampQueryB = 21;
inline constexpr uint8_t CmdPmtVoltage = 22;
inline constexpr uint8_t CmdPmtPrepare = 23;
inline constexpr uint8_t CmdIgnition = 24;
// Codes 25 to 28 fit the per-channel rule in LampCurrentsBody. Channel 0 gets main 25 and aux 27,
// and channel 1 gets main 26 and aux 28.
inline constexpr uint8_t CmdLampMainA = 25;
inline constexpr uint8_t CmdLampMainB = 26;
inline constexpr uint8_t CmdLampAuxA = 27;
inline constexpr uint8_t CmdLampAuxB = 28;
inline constexpr uint8_t CmdCarrierGas = 29;
inline constexpr uint8_t CmdShieldGas = 30;
inline constexpr uint8_t CmdReadLampEnergy = 31;
inline constexpr uint8_t CmdReadMode = 32;
inline constexpr uint8_t CmdDelayTime = 33;
inline constexpr uint8_t CmdReadTime = 34;
// Step i adds 5·i to each of these five codes. For example, step 4 uses 55 to 59, so the five
// steps fill 35 to 59 and end just below CmdStartSampling.
inline constexpr uint8_t CmdStepHeader = 35;  // + 5 i
inline constexpr uint8_t CmdStepTime = 36;    // + 5 i
inline constexpr uint8_t CmdStepPumpA = 37;   // + 5 i
inline constexpr uint8_t CmdStepPumpB = 38;   // + 5 i
inline constexpr uint8_t CmdStepRead = 39;    // + 5 i
inline constexpr uint8_t CmdSeqPumpTime = 41;
inline constexpr uint8_t CmdSeqWasteSpeed = 42;
inline constexpr uint8_t CmdStartSampling = 60;
inline constexpr uint8_t CmdSeqSampleSpeed = 62;
inline constexpr uint8_t CmdSeqReductantSpeed = 63;
inline constexpr uint8_t CmdSeqPumpTest = 64;
inline constexpr uint8_t CmdHandshakeConfirm = 70;
inline constexpr uint8_t CmdQueryCarrierGas = 71;
inline constexpr uint8_t CmdEmergencyStop = 72;
inline constexpr uint8_t CmdDataFrame = 74;
inline constexpr uint8_t CmdHandshake = 75;
inline constexpr uint8_t CmdChannelMerge = 77;
inline constexpr uint8_t CmdWash = 80;
inline constexpr uint8_t CmdCleanAfterStop = 81;
// Channels 2 and 3 take 81+ch and 83+ch in LampCurrentsBody. Channel 2 therefore gets main 83 and
// aux 85, and channel 3 gets main 84 and aux 86.
inline constexpr uint8_t CmdLampMainC = 83;
inline constexpr uint8_t CmdLampMainD = 84;
inline constexpr uint8_t CmdLampAuxC = 85;
inline constexpr uint8_t CmdLampAuxD = 86;
inline constexpr uint8_t CmdLampQueryC = 87;
inline constexpr uint8_t CmdLampQueryD = 88;
inline constexpr uint8_t CmdChannelPair = 89;
inline constexpr uint8_t CmdSeqBubbleGap = 104;
inline constexpr uint8_t CmdTrapCapture = 160;
inline constexpr uint8_t CmdTrapRelease = 161;

// First bytes of three-byte replies ('K', 'L', 'I', 'B', '>')
inline constexpr uint8_t ReplyStatus = 75;
inline constexpr uint8_t ReplyStep = 76;
inline constexpr uint8_t ReplyEnd = 73;
inline constexpr uint8_t ReplyStopped = 66;
inline constexpr uint8_t ReplyContinue = 62;

// Four-byte family: [Cmd, P1, P2, Cmd]; replies are 5 bytes
inline constexpr uint8_t Cmd4SamplerMode = 6;
inline constexpr uint8_t Cmd4ValveTest = 8;
inline constexpr uint8_t Cmd4GasFlows = 9;
inline constexpr uint8_t Cmd4ReadStep = 10;
inline constexpr uint8_t Cmd4ReadLampEnergy = 12;
inline constexpr uint8_t Cmd4Ignition = 13;
inline constexpr uint8_t Cmd4LampQuery = 14;
inline constexpr uint8_t Cmd4LampTotal = 15;
inline constexpr uint8_t Cmd4LampAux = 16;
inline constexpr uint8_t Cmd4StepSpeeds = 17;
inline constexpr uint8_t Cmd4StepTime = 18;
inline constexpr uint8_t Cmd4SelectStep = 19;
inline constexpr uint8_t Cmd4SamplerGo = 20;
inline constexpr uint8_t Cmd4Times = 21;
// In the four-byte measurement stream, frames starting with this code carry the current step
// number in byte 2.
inline constexpr uint8_t Cmd4StartMeasure = 22;
inline constexpr uint8_t Cmd4PmtVoltage = 23;
inline constexpr uint8_t Cmd4Stop = 24;
inline constexpr uint8_t Cmd4AutoHeight = 25;
// In MeasureSolutionType17, the reply [26, 0, 1, 26] to this query counts as no carrier gas, and
// the cycle ends.
inline constexpr uint8_t Cmd4QueryCarrierGas = 26;
inline constexpr uint8_t Cmd4SamplerMove = 27;
inline constexpr uint8_t Cmd4PeristalticPump = 28;
inline constexpr uint8_t Cmd4SyringePump = 29;
inline constexpr uint8_t Cmd4TransferSpeeds = 30;
inline constexpr uint8_t Cmd4LampSwitch = 31;
inline constexpr uint8_t Cmd4StartWash = 32;
inline constexpr uint8_t Cmd4SamplingMode = 34;
inline constexpr uint8_t Cmd4QuerySyringePower = 35;
inline constexpr uint8_t Cmd4StepVolumeHigh = 36;

inline constexpr uint8_t Sampler4Fault = 248;  // [6, 0, 248, 6]: autosampler or flow system off
}  // namespace cmd
