/*
 * Turns host bytes into logged frames and timed replies for the simulated instrument. Receive cuts
 * incoming bytes into frames of the family's length, logs each one and hands it to dispatch.
 * dispatch lets a stop frame cancel pending output and feeds every frame to the stream and trap
 * observers. It then answers with the first of these that applies: an override, an installed
 * handler, the diagnostic replies, or the built-in switch. Replies wait in a time-ordered multimap
 * that the harness drains through NextDueMs and TakeDue. One mutex guards all state, and the
 * handler-context calls assume it is already held.
 */
#include "SimEngine.h"

#include <algorithm>

#include "InstrumentCodes.h"

namespace vyrsim {

namespace {
// A partial frame older than this is line noise, not the start of a frame.
constexpr qint64 kFrameGapMs = 500;
}

Engine::Engine() = default;

// Each int is narrowed to its low byte, so callers can pass expressions like lamp_[ch] >> 8
// without casts; 300 would become 44.
QByteArray Engine::Bytes(std::initializer_list<int> b) {
    QByteArray out;
    for (int v : b) out.append(static_cast<char>(static_cast<uint8_t>(v)));
    return out;
}

// Any half-received bytes are dropped, since their frame length no longer applies.
void Engine::SetFamily(Family f) {
    std::lock_guard<std::mutex> l(m_);
    family_ = f;
    pendingIn_.clear();
}
Family Engine::GetFamily() const {
    std::lock_guard<std::mutex> l(m_);
    return family_;
}
// Both take the lock through GetFamily, so they belong to the harness side, not to handler code
// that already runs locked.
int Engine::FrameLen() const { return GetFamily() == Family::ThreeByte ? 3 : 4; }
int Engine::ReplyLen() const { return GetFamily() == Family::ThreeByte ? 3 : 5; }

void Engine::SetReplyDelay(int ms) { std::lock_guard<std::mutex> l(m_); replyDelay_ = ms; }
// The map is picked by the family current at the call, so a handler installed before SetFamily
// stays with the other family.
void Engine::SetHandler(uint8_t cmd, Handler h) {
    std::lock_guard<std::mutex> l(m_);
    auto& map = family_ == Family::ThreeByte ? handlers3_ : handlers4_;
    if (h) map[cmd] = std::move(h);
    else map.erase(cmd);
}
void Engine::SetCarrierGas(bool present) { std::lock_guard<std::mutex> l(m_); carrierGas_ = present; }
void Engine::SetSamplerFault(bool fault) { std::lock_guard<std::mutex> l(m_); samplerFault_ = fault; }
// channel & 3 keeps the index in 0..3, so channel 5 writes lamp 1.
void Engine::SetLampValue(int channel, uint16_t value) { std::lock_guard<std::mutex> l(m_); lamp_[channel & 3] = value; }
void Engine::SetWashMs(int ms) { std::lock_guard<std::mutex> l(m_); washMs_ = ms; }

void Engine::SetSilent(bool silent) { std::lock_guard<std::mutex> l(m_); silent_ = silent; }
void Engine::DropReplies(int n) { std::lock_guard<std::mutex> l(m_); dropReplies_ = n; }
void Engine::DelayNextReply(int extraMs) { std::lock_guard<std::mutex> l(m_); delayNext_ = extraMs; }
// A second override for the same code replaces the first, together with its count.
void Engine::OverrideReply(uint8_t cmd, const QByteArray& reply, int times) {
    std::lock_guard<std::mutex> l(m_);
    overrides_[cmd] = Override{reply, times};
}
// The error status runs through OverrideReply, so times counts the same way there.
void Engine::ErrorStatusOn(uint8_t cmd, uint8_t code, int times) {
    OverrideReply(cmd, Bytes({cmd::ReplyStatus, code, 0}), times);
}
void Engine::SetSplitReplies(int gapMs) { std::lock_guard<std::mutex> l(m_); splitGap_ = gapMs; }
// The base is the later of the engine's last seen time and the harness clock, so an injection from
// another thread counts from the present even when no bytes arrived lately.
void Engine::Inject(const QByteArray& bytes, int delayMs) {
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> l(m_);
        const qint64 base = clock_ ? std::max(now_, clock_()) : now_;
        out_.emplace(base + delayMs, bytes);
        // The callback is copied under the lock and run after it is released, so a callback that
        // reaches back into the engine does not wait on m_.
        wake = wake_;
    }
    if (wake) wake();
}
// Only fault settings and overrides reset; the reply delay, handlers, instrument state, log and
// stop flag stay.
void Engine::ClearFaults() {
    std::lock_guard<std::mutex> l(m_);
    silent_ = false;
    dropReplies_ = 0;
    delayNext_ = 0;
    splitGap_ = 0;
    overrides_.clear();
}

std::vector<ReceivedFrame> Engine::Log() const { std::lock_guard<std::mutex> l(m_); return log_; }
size_t Engine::LogSize() const { std::lock_guard<std::mutex> l(m_); return log_.size(); }
void Engine::ClearLog() { std::lock_guard<std::mutex> l(m_); log_.clear(); }
bool Engine::EmergencyStopped() const { std::lock_guard<std::mutex> l(m_); return estop_; }
void Engine::ClearEmergencyStop() { std::lock_guard<std::mutex> l(m_); estop_ = false; }
void Engine::SetWakeup(std::function<void()> wake) { std::lock_guard<std::mutex> l(m_); wake_ = std::move(wake); }
void Engine::SetClock(std::function<qint64()> now) { std::lock_guard<std::mutex> l(m_); clock_ = std::move(now); }

void Engine::Receive(const QByteArray& bytes, qint64 nowMs) {
    std::lock_guard<std::mutex> l(m_);
    now_ = nowMs;
    // A partial frame older than kFrameGapMs is discarded before the new bytes are added. For
    // example, one byte at 0 ms and two at 600 ms leave just those two bytes, not a complete
    // three-byte frame.
    if (!pendingIn_.isEmpty() && nowMs - pendingSince_ > kFrameGapMs) pendingIn_.clear();
    if (pendingIn_.isEmpty()) pendingSince_ = nowMs;
    pendingIn_.append(bytes);
    // Computed here rather than through FrameLen, which would take the lock already held.
    const int len = family_ == Family::ThreeByte ? 3 : 4;
    while (pendingIn_.size() >= len) {
        const QByteArray frame = pendingIn_.left(len);
        pendingIn_.remove(0, len);
        // The gap is measured from the last frame boundary: four bytes at 100 ms give one
        // three-byte frame and a leftover byte dated 100.
        pendingSince_ = nowMs;
        log_.push_back({frame, nowMs});
        dispatch(frame);
    }
}

// The multimap is ordered by time, so its first key is the earliest output; equal times keep
// insertion order.
std::optional<qint64> Engine::NextDueMs() const {
    std::lock_guard<std::mutex> l(m_);
    if (out_.empty()) return std::nullopt;
    return out_.begin()->first;
}

QByteArray Engine::TakeDue(qint64 nowMs) {
    std::lock_guard<std::mutex> l(m_);
    // now_ never moves backwards. Everything due at or before nowMs is joined in time order for a
    // single write.
    now_ = std::max(now_, nowMs);
    QByteArray out;
    while (!out_.empty() && out_.begin()->first <= nowMs) {
        out.append(out_.begin()->second);
        out_.erase(out_.begin());
    }
    return out;
}

void Engine::Reply(const QByteArray& bytes, int extraMs) {
    // Silence is checked first, so a drop count is not used up while silent.
    if (silent_) return;
    if (dropReplies_ > 0) {
        --dropReplies_;
        return;
    }
    // With a reply delay of 5, extraMs 1 and no pending delay, a reply at now 100 falls due at
    // 106. A DelayNextReply value is spent on the first reply that reaches this line.
    qint64 at = now_ + replyDelay_ + extraMs + delayNext_;
    delayNext_ = 0;
    // The first piece is size/2 bytes, so a five-byte reply goes out as 2 bytes and then 3 bytes
    // gapMs later.
    if (splitGap_ > 0 && bytes.size() > 1) {
        const int first = static_cast<int>(bytes.size()) / 2;
        out_.emplace(at, bytes.left(first));
        out_.emplace(at + splitGap_, bytes.mid(first));
    } else {
        out_.emplace(at, bytes);
    }
}

// Streams place frames at absolute times, and of the fault settings only silence applies here.
void Engine::SendAt(qint64 atMs, const QByteArray& bytes) {
    if (silent_) return;
    out_.emplace(atMs, bytes);
}

// This also removes frames a stream scheduled ahead, so a running stream ends with it.
void Engine::CancelPending() { out_.clear(); }

void Engine::echo(const QByteArray& f) {
    QByteArray r = f;
    // Four-byte replies are five bytes long, so the echoed frame gets a trailing zero.
    if (family_ == Family::FourByte) r.append('\0');
    Reply(r);
}

void Engine::dispatch(const QByteArray& frame) {
    const auto cmd = static_cast<uint8_t>(frame[0]);
    // A stop is obeyed whatever else is set up.
    const bool isStop = family_ == Family::ThreeByte ? cmd == cmd::CmdEmergencyStop : cmd == cmd::Cmd4Stop;
    // Recorded before overrides and handlers are consulted, so even an overridden stop code still
    // stops.
    if (isStop) {
        estop_ = true;
        CancelPending();
    }
    // The observers see every frame, including ones an override or handler answers, so stream and
    // trap settings stay current. Only the three-byte family feeds the trap.
    if (family_ == Family::ThreeByte) {
        stream_.Observe3(frame);
        trap_.Observe3(frame);
    } else {
        stream_.Observe4(frame);
    }
    auto ov = overrides_.find(cmd);
    if (ov != overrides_.end()) {
        Reply(ov->second.reply);
        // A count of zero or less is never decremented, so that override stays until ClearFaults.
        if (ov->second.times > 0 && --ov->second.times == 0) overrides_.erase(ov);
        return;
    }
    auto& map = family_ == Family::ThreeByte ? handlers3_ : handlers4_;
    auto h = map.find(cmd);
    if (h != map.end()) {
        h->second(*this, frame);
        return;
    }
    // The diagnostics return true when they answered, and the built-in switch is then skipped.
    if (diag_.Handle(*this, frame, family_ == Family::FourByte)) return;
    if (family_ == Family::ThreeByte) builtin3(frame);
    else builtin4(frame);
}

void Engine::builtin3(const QByteArray& f) {
    using namespace cmd;
    const auto c = static_cast<uint8_t>(f[0]);
    const auto p1 = static_cast<uint8_t>(f[1]);
    const auto p2 = static_cast<uint8_t>(f[2]);
    auto lampReply = [&](int ch) {
        // Lamp words go out low byte first, so 0x0101 gives [c, 1, 1].
        Reply(Bytes({c, lamp_[ch] & 0xFF, lamp_[ch] >> 8}));
    };
    switch (c) {
    case CmdHandshake:
        // Only a handshake with parameters 240, 240 gets the ready status; any other handshake is
        // echoed.
        if (p1 == 240 && p2 == 240) Reply(Bytes({ReplyStatus, 15, 15}));
        else echo(f);
        return;
    case CmdQueryCarrierGas:
        // Gas present answers 240, 255 and absent answers 255, 0 after the status code.
        Reply(carrierGas_ ? Bytes({ReplyStatus, 240, 255}) : Bytes({ReplyStatus, 255, 0}));
        return;
    case CmdEmergencyStop:
    case CmdDataFrame:
        return;  // nothing is awaited
    case CmdWash:
        // The answer waits washMs_ beyond the usual delay, standing for the pass's duration.
        Reply(Bytes({ReplyStatus, 240, 255}), washMs_);
        return;
    case CmdCleanAfterStop:
        // The answer depends on whether the stream is set for sequential injection.
        Reply(stream_.SequentialInjection() ? stream_.CleaningAnswer3() : Bytes({ReplyStatus, 240, 255}), washMs_);
        return;
    case CmdStartSampling:
        stream_.Start3(*this, f);
        return;
    case TrapStream::kCaptureStart:
        trap_.StartCapture(*this, f);
        return;
    case TrapStream::kReleaseStart:
        trap_.StartRelease(*this, f);
        return;
    case CmdLampQueryA:
        // Query A doubles as a pump test: only parameters 240, 240 read lamp A, and anything else
        // answers with its first parameter and 0.
        if (p1 == 240 && p2 == 240) lampReply(0);
        else Reply(Bytes({c, p1, 0}));  // pump test: works
        return;
    case CmdLampQueryB: lampReply(1); return;
    case CmdLampQueryC: lampReply(2); return;
    case CmdLampQueryD: lampReply(3); return;
    case CmdReadLampEnergy:
        Reply(Bytes({c, lamp_[0] & 0xFF, lamp_[0] >> 8}));
        // The lamp B frame is scheduled one ms after the lamp A frame.
        Reply(Bytes({c, lamp_[1] & 0xFF, lamp_[1] >> 8}), 1);
        return;
    case CmdTestPumps:
    case CmdTestSampler:
        Reply(Bytes({c, 15, 15}));
        return;
    case CmdSeqPumpTest:
        Reply(Bytes({ReplyStatus, 240, 255}));
        return;
    default:
        echo(f);
    }
}

void Engine::builtin4(const QByteArray& f) {
    using namespace cmd;
    const auto c = static_cast<uint8_t>(f[0]);
    const auto p2 = static_cast<uint8_t>(f[2]);
    switch (c) {
    case Cmd4SamplerMode:
        // Only the query form with p2 == 0 reports the fault; other sampler-mode frames are
        // echoed.
        if (p2 == 0 && samplerFault_) Reply(Bytes({6, 0, Sampler4Fault, 6, 0}));
        else echo(f);
        return;
    case Cmd4Stop:
        // The stop was already handled in dispatch, and no answer is awaited.
        return;
    case Cmd4StartMeasure:
        stream_.Start4(*this, f);
        return;
    case Cmd4QueryCarrierGas:
        // 0 means gas is present and 1 means it is absent.
        Reply(Bytes({c, 0, carrierGas_ ? 0 : 1, c, 0}));
        return;
    case Cmd4QuerySyringePower:
        Reply(Bytes({c, 0, 0, c, 0}));
        return;
    case Cmd4LampQuery:
        // Packs the low nibble of each lamp, two lamps to a byte; the defaults give 1*16+2 = 18
        // and 3*16+4 = 52.
        Reply(Bytes({c, (lamp_[0] & 0xF) * 16 + (lamp_[1] & 0xF), (lamp_[2] & 0xF) * 16 + (lamp_[3] & 0xF), c, 0}));
        return;
    case Cmd4ReadLampEnergy:
        // High byte first here, unlike the three-byte lamp reply.
        Reply(Bytes({c, 0, lamp_[0] >> 8, lamp_[0] & 0xFF, 0}));
        return;
    default:
        echo(f);
    }
}

}  // namespace vyrsim
