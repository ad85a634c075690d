#pragma once
// The serial link to the instrument: frames, replies, time-outs, the one
// re-send, link failure; the link opening with its handshake; the command
// senders and the condition download; the instrument error messages.
//
// The port is frmMain::Get().MSComm1, the reply clock frmMain::Get().Timer1.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <stdexcept>

#include "link/Commands.h"

// A reply frame (CommReadLen raw bytes), or ReplyFailed: no reply (time-out or abort).
using ReplyFrame = std::optional<QByteArray>;
inline constexpr std::nullopt_t ReplyFailed = std::nullopt;

// Longest single slice of a wait; longer waits run up to six slices.
inline constexpr int32_t WaitSliceMs = 60000;

// ---- Serial link --------------------------------------------------------

// Empties the input buffer when bytes wait there, then writes [Cmd, P1, P2]
// (three-byte family) or [Cmd, P1, P2, Cmd] (four-byte family) at once.
// Writes nothing on type codes without a link. Throws VbError(6) when P2 is
// outside 0..255 and VbError(8018) on a closed port.
void WriteCommandFrame(uint8_t Cmd, uint8_t P1, int16_t P2);

// Waits for ReplyLen bytes (Cmd labels the wait: 74 fails the link at the
// first time-out, 75/70 fail through the frmLoad dialog, 80 gets a second
// period on some types). Time-out bookkeeping in ReplyTimedOut/ResendCount.
ReplyFrame WaitInstrumentReply(uint8_t Cmd, int32_t TimeoutMs, uint8_t ReplyLen);

// One exchange: opens a closed port, writes, waits with the command's
// time-out, writes once more after a first time-out. Callers store the frame
// in ReplyBuf. Throws like WriteCommandFrame on a bad P2 or a port that will
// not open.
ReplyFrame SendInstrumentCommand(uint8_t Cmd, uint8_t P1, int16_t P2);

// Time-out in ms that SendInstrumentCommand uses for Cmd on type code instrId.
int32_t CommandTimeoutMs(int instrId, uint8_t Cmd);

// The frame bytes WriteCommandFrame puts on the line for the current type
// code (empty on type codes without a link).
QByteArray CommandFrameBytes(uint8_t Cmd, uint8_t P1, uint8_t P2);

// The link's communication message and its title.
inline const char* const kLinkFailureText =
    "串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！";
inline const char* const kLinkFailureTitle = "操作提示";

// ---- Emergency stop latch ------------------------------------------------
// An emergency stop must not be lost between two waits (each wait clears
// AbortFlag when it starts). Every SendEmergencyStop counts; while a
// StopGuard lives, a write after a stop that came during its life fails
// (throws LinkStopped) instead of reaching the instrument. The condition
// download and the senders hold one; a cycle holds one from its download to
// its sampling start.
struct LinkStopped : std::runtime_error {
    LinkStopped() : std::runtime_error("emergency stop") {}
};
class StopGuard {
public:
    StopGuard();
    ~StopGuard();
    StopGuard(const StopGuard&) = delete;
    StopGuard& operator=(const StopGuard&) = delete;
    bool Stopped() const;  // a stop came since this guard was made
private:
    uint32_t start_;
};
uint32_t EmergencyStopCount();

// ---- Link opening and handshake ------------------------------------------

// Configures and opens the port for the family, runs the handshake, and
// leaves LinkState 2 (online) or 1 (offline) with the controls switched.
void OpenInstrumentPort();

inline const char* const kSamplerFaultText = "自动进样器或断续流动系统未打开，或发生错误！";

// ---- Command senders and the condition download --------------------------
// Each sender takes the busy lock and releases it when it ends; a failure
// ends the sender at once (AbortFlag is -1 afterwards).

// Downloads every measurement condition. Returns false (AbortFlag -1) at the
// first failed exchange or when an emergency stop is pending; nothing more
// is sent then, and the caller must not start a measurement.
bool SendAllConditions();
void SendLampCurrents();
void SendPmtVoltage();
void SendGasFlows(int16_t CarrierFlow, int16_t ShieldFlow);
void SendIgnition(uint8_t IgnitionOn);
void SendPumpProgramme();
void SendDelayAndReadTime(float DelaySeconds, int16_t ReadSeconds);
void SendReadMode();
void SendEmergencyStop();
// The emergency-stop button "急停": AbortFlag -1, EStopPending 1, then the stop frame.
void EmergencyStopPressed();

// Carrier and shield flow codes of the four-byte family (0 for any value without a code).
uint8_t CarrierFlowCode4(int16_t flow);
uint8_t ShieldFlowCode4(int16_t flow);

// ---- Instrument error codes -----------------------------------------------

// The message of an instrument error code on type code instrId; empty when the code has none.
QString InstrumentErrorText(uint8_t Code, int instrId);
// Shows the code's message (OK button, no icon, no title); nothing for a code without one.
void ShowInstrumentError(uint8_t Code);
