#pragma once
// Protocol engine of the simulated instrument: host bytes in, instrument
// bytes out at given times. Deterministic and free of I/O: the harnesses
// feed it bytes with the current time and write out what falls due.
//
// Times are the program's milliseconds (the harness divides real time by the
// time scale), so delays here read as the instrument's own.
//
// Every public method is thread-safe. Handlers run with the engine locked
// and use only the Handler-context calls (Reply, ReplyAt, Now, state).
#include <QByteArray>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "DiagnosticReplies.h"
#include "MeasurementStream.h"
#include "TrapStream.h"

namespace vyrsim {

enum class Family { ThreeByte, FourByte };

struct ReceivedFrame {
    QByteArray bytes;
    qint64 atMs = 0;   // program ms since the engine started
};

class Engine {
public:
    using Handler = std::function<void(Engine&, const QByteArray& frame)>;

    Engine();

    // ---- Configuration -------------------------------------------------
    void SetFamily(Family f);
    Family GetFamily() const;
    int FrameLen() const;   // 3 or 4 bytes from the host
    int ReplyLen() const;   // 3 or 5 bytes to the host
    // Answer delay of an ordinary reply (program ms).
    void SetReplyDelay(int ms);
    // Installs (or with an empty handler removes) the handler of a command
    // code of the current family; it replaces the built-in behaviour.
    void SetHandler(uint8_t cmd, Handler h);
    // Instrument state the built-in replies use.
    void SetCarrierGas(bool present);
    void SetSamplerFault(bool fault);                // four-byte handshake [6,0,248,6]
    void SetLampValue(int channel, uint16_t value);  // lamp query replies
    void SetWashMs(int ms);                          // duration of a washing / cleaning pass
    // The measurement stream and its signal model (MeasurementStream.h).
    MeasurementStream& Stream() { return stream_; }
    // The mercury-trap accessory's stages (TrapStream.h).
    TrapStream& Trap() { return trap_; }
    // Replies of the maintenance tools (DiagnosticReplies.h).
    DiagnosticReplies& Diagnostics() { return diag_; }

    // ---- Faults ----------------------------------------------------------
    void SetSilent(bool silent);                     // logs frames, answers nothing
    void DropReplies(int n);                         // the next n replies are never sent
    void DelayNextReply(int extraMs);                // the next reply comes extraMs late
    // The next `times` frames with this command (times < 0: every one) get this reply.
    void OverrideReply(uint8_t cmd, const QByteArray& reply, int times = 1);
    // The next `times` frames with this command get the error status [75, code, 0].
    void ErrorStatusOn(uint8_t cmd, uint8_t code, int times = 1);
    // Replies go out in two pieces, gapMs apart (0: whole).
    void SetSplitReplies(int gapMs);
    // Raw bytes to the host, delayMs from now.
    void Inject(const QByteArray& bytes, int delayMs = 0);
    void ClearFaults();

    // ---- Log ---------------------------------------------------------------
    std::vector<ReceivedFrame> Log() const;
    size_t LogSize() const;
    void ClearLog();
    bool EmergencyStopped() const;   // a stop frame came since the last clear
    void ClearEmergencyStop();

    // ---- Harness side ----------------------------------------------------
    void Receive(const QByteArray& bytes, qint64 nowMs);
    std::optional<qint64> NextDueMs() const;
    QByteArray TakeDue(qint64 nowMs);
    // Called (without the lock) whenever output was scheduled from outside a Receive.
    void SetWakeup(std::function<void()> wake);
    // The harness's clock (program ms); Inject counts from it.
    void SetClock(std::function<qint64()> now);

    // ---- Handler context (engine locked) ----------------------------------
    qint64 Now() const { return now_; }
    // A reply frame after the usual delay plus extraMs; faults apply.
    void Reply(const QByteArray& bytes, int extraMs = 0);
    // Raw bytes at an absolute program time; faults do not apply (streams).
    void SendAt(qint64 atMs, const QByteArray& bytes);
    // Drops every pending output (the instrument stopped).
    void CancelPending();
    bool CarrierGas() const { return carrierGas_; }
    uint16_t LampValue(int ch) const { return lamp_[ch & 3]; }

    // Frame helpers.
    static QByteArray Bytes(std::initializer_list<int> b);

private:
    void dispatch(const QByteArray& frame);
    void builtin3(const QByteArray& f);
    void builtin4(const QByteArray& f);
    void echo(const QByteArray& f);

    mutable std::mutex m_;
    Family family_ = Family::ThreeByte;
    int replyDelay_ = 5;
    int washMs_ = 2000;
    bool carrierGas_ = true;
    bool samplerFault_ = false;
    uint16_t lamp_[4] = {0x0101, 0x0202, 0x0303, 0x0404};
    std::map<uint8_t, Handler> handlers3_, handlers4_;

    bool silent_ = false;
    int dropReplies_ = 0;
    int delayNext_ = 0;
    int splitGap_ = 0;
    struct Override { QByteArray reply; int times; };
    std::map<uint8_t, Override> overrides_;

    std::vector<ReceivedFrame> log_;
    bool estop_ = false;

    QByteArray pendingIn_;
    qint64 pendingSince_ = 0;
    qint64 now_ = 0;
    std::multimap<qint64, QByteArray> out_;
    std::function<void()> wake_;
    std::function<qint64()> clock_;
    MeasurementStream stream_;
    TrapStream trap_;
    DiagnosticReplies diag_;
};

}  // namespace vyrsim
