#pragma once
// The instrument's command codes, as the instrument firmware knows them: the
// two frame families and the first bytes of the three-byte family's replies.
// The simulated instrument keeps its own table and shares no code with the
// program, so the frames both sides' tests check stay an independent
// reference. Internal linkage: nothing here is visible outside the simulator's
// own translation units.
#include <cstdint>

namespace cmd {
// Three-byte family: [Cmd, P1, P2]
constexpr uint8_t CmdSeqSampleVolume = 6;
constexpr uint8_t CmdSeqReductantVolume = 7;
constexpr uint8_t CmdTestCarrierValve1 = 11;
constexpr uint8_t CmdTestCarrierValve2 = 12;
constexpr uint8_t CmdTestCarrierValve3 = 13;
constexpr uint8_t CmdTestShieldValve1 = 15;
constexpr uint8_t CmdTestShieldValve2 = 16;
constexpr uint8_t CmdTestShieldValve3 = 17;
constexpr uint8_t CmdTestPumps = 18;
constexpr uint8_t CmdTestSampler = 19;
constexpr uint8_t CmdLampQueryA = 20;
constexpr uint8_t CmdTestPumpSelect = 20;
constexpr uint8_t CmdLampQueryB = 21;
constexpr uint8_t CmdPmtVoltage = 22;
constexpr uint8_t CmdPmtPrepare = 23;
constexpr uint8_t CmdIgnition = 24;
constexpr uint8_t CmdLampMainA = 25;
constexpr uint8_t CmdLampMainB = 26;
constexpr uint8_t CmdLampAuxA = 27;
constexpr uint8_t CmdLampAuxB = 28;
constexpr uint8_t CmdCarrierGas = 29;
constexpr uint8_t CmdShieldGas = 30;
constexpr uint8_t CmdReadLampEnergy = 31;
constexpr uint8_t CmdReadMode = 32;
constexpr uint8_t CmdDelayTime = 33;
constexpr uint8_t CmdReadTime = 34;
constexpr uint8_t CmdStepHeader = 35;  // + 5 i
constexpr uint8_t CmdStepTime = 36;    // + 5 i
constexpr uint8_t CmdStepPumpA = 37;   // + 5 i
constexpr uint8_t CmdStepPumpB = 38;   // + 5 i
constexpr uint8_t CmdStepRead = 39;    // + 5 i
constexpr uint8_t CmdSeqPumpTime = 41;
constexpr uint8_t CmdSeqWasteSpeed = 42;
constexpr uint8_t CmdStartSampling = 60;
constexpr uint8_t CmdSeqSampleSpeed = 62;
constexpr uint8_t CmdSeqReductantSpeed = 63;
constexpr uint8_t CmdSeqPumpTest = 64;
constexpr uint8_t CmdHandshakeConfirm = 70;
constexpr uint8_t CmdQueryCarrierGas = 71;
constexpr uint8_t CmdEmergencyStop = 72;
constexpr uint8_t CmdDataFrame = 74;
constexpr uint8_t CmdHandshake = 75;
constexpr uint8_t CmdChannelMerge = 77;
constexpr uint8_t CmdWash = 80;
constexpr uint8_t CmdCleanAfterStop = 81;
constexpr uint8_t CmdLampMainC = 83;
constexpr uint8_t CmdLampMainD = 84;
constexpr uint8_t CmdLampAuxC = 85;
constexpr uint8_t CmdLampAuxD = 86;
constexpr uint8_t CmdLampQueryC = 87;
constexpr uint8_t CmdLampQueryD = 88;
constexpr uint8_t CmdChannelPair = 89;
constexpr uint8_t CmdSeqBubbleGap = 104;
constexpr uint8_t CmdTrapCapture = 160;
constexpr uint8_t CmdTrapRelease = 161;

// First bytes of three-byte replies ('K', 'L', 'I', 'B', '>')
constexpr uint8_t ReplyStatus = 75;
constexpr uint8_t ReplyStep = 76;
constexpr uint8_t ReplyEnd = 73;
constexpr uint8_t ReplyStopped = 66;
constexpr uint8_t ReplyContinue = 62;

// Four-byte family: [Cmd, P1, P2, Cmd]; replies are 5 bytes
constexpr uint8_t Cmd4SamplerMode = 6;
constexpr uint8_t Cmd4ValveTest = 8;
constexpr uint8_t Cmd4GasFlows = 9;
constexpr uint8_t Cmd4ReadStep = 10;
constexpr uint8_t Cmd4ReadLampEnergy = 12;
constexpr uint8_t Cmd4Ignition = 13;
constexpr uint8_t Cmd4LampQuery = 14;
constexpr uint8_t Cmd4LampTotal = 15;
constexpr uint8_t Cmd4LampAux = 16;
constexpr uint8_t Cmd4StepSpeeds = 17;
constexpr uint8_t Cmd4StepTime = 18;
constexpr uint8_t Cmd4SelectStep = 19;
constexpr uint8_t Cmd4SamplerGo = 20;
constexpr uint8_t Cmd4Times = 21;
constexpr uint8_t Cmd4StartMeasure = 22;
constexpr uint8_t Cmd4PmtVoltage = 23;
constexpr uint8_t Cmd4Stop = 24;
constexpr uint8_t Cmd4AutoHeight = 25;
constexpr uint8_t Cmd4QueryCarrierGas = 26;
constexpr uint8_t Cmd4SamplerMove = 27;
constexpr uint8_t Cmd4PeristalticPump = 28;
constexpr uint8_t Cmd4SyringePump = 29;
constexpr uint8_t Cmd4TransferSpeeds = 30;
constexpr uint8_t Cmd4LampSwitch = 31;
constexpr uint8_t Cmd4StartWash = 32;
constexpr uint8_t Cmd4SamplingMode = 34;
constexpr uint8_t Cmd4QuerySyringePower = 35;
constexpr uint8_t Cmd4StepVolumeHigh = 36;

constexpr uint8_t Sampler4Fault = 248;  // [6, 0, 248, 6]: autosampler or flow system off
}  // namespace cmd
