/*
 * Answers the maintenance tools' frames for the simulated instrument. Handle takes the lock and
 * passes the frame to handle3 or handle4 by family; each replies through Engine::Reply and returns
 * false for frames it leaves to the engine. Lamp values come from next, which prefers a channel's
 * series, then its moving level, then the engine's own lamp value. The chosen pair, the lamp
 * switches, the rotating four-byte channel and the series positions persist between frames. next,
 * handle3 and handle4 run with the mutex already held.
 */
#include "DiagnosticReplies.h"

#include <cmath>

#include "SimEngine.h"

namespace vyrsim {

namespace {
// Command codes as the instrument knows them.
constexpr uint8_t k3ReadLamps = 31;       // [31, 240, 240] -> two lamp frames
constexpr uint8_t k3ChannelPair = 89;     // [89, 0, 0] A/B, [89, 255, 255] C/D
constexpr uint8_t k4SingleValve = 20;     // [20, 0, n, 20]
constexpr uint8_t k4ReadLamp = 12;        // [12, 0, 1, 12] -> [12, ch, hi, lo, 0]
constexpr uint8_t k4SamplerMove = 27;     // [27, 0, p, 27]: echo, then arrival
constexpr uint8_t k4SyringeMove = 29;     // [29, 85|170, 0, 29]: echo, then stroke done
constexpr uint8_t k4LampSwitch = 31;      // [31, ch, on, 31]

// Reads byte i as unsigned, so codes such as 240 and 255 compare as written.
uint8_t B(const QByteArray& f, int i) { return static_cast<uint8_t>(f[i]); }
}  // namespace

void DiagnosticReplies::SetLampSeries(int ch, std::vector<uint16_t> values) {
    std::lock_guard<std::mutex> l(m_);
    // ch & 3 folds any channel into 0..3 (5 becomes 1); the position is reset so a new series
    // starts at its first value.
    series_[ch & 3] = std::move(values);
    pos_[ch & 3] = 0;
}

void DiagnosticReplies::ClearLampSeries() {
    std::lock_guard<std::mutex> l(m_);
    for (auto& s : series_) s.clear();
    pos_ = {};
}

void DiagnosticReplies::SetMovingLamps(std::array<uint16_t, 4> levels) {
    std::lock_guard<std::mutex> l(m_);
    moving_ = levels;
}

void DiagnosticReplies::SetMoveMs(int ms) {
    std::lock_guard<std::mutex> l(m_);
    moveMs_ = ms;
}

int DiagnosticReplies::MoveMs() const {
    std::lock_guard<std::mutex> l(m_);
    return moveMs_;
}

uint16_t DiagnosticReplies::next(Engine& e, int ch) {
    auto& s = series_[ch];
    if (!s.empty()) {
        const uint16_t v = s[pos_[ch] % s.size()];
        pos_[ch] = (pos_[ch] + 1) % s.size();
        return v;
    }
    if (moving_[ch] != 0) {
        // A slow swell and a small fixed ripple: the same every run.
        const uint32_t n = moveStep_++;
        const double swell = 25.0 * std::sin(n / 150.0 + ch);
        const int ripple = static_cast<int>((n * 37u + ch * 11u) % 17u) - 8;
        const int v = moving_[ch] + static_cast<int>(std::lround(swell)) + ripple;
        // Only the lower end is clamped: a level near 0 with a negative swell gives 0.
        return static_cast<uint16_t>(v < 0 ? 0 : v);
    }
    return e.LampValue(ch);
}

bool DiagnosticReplies::Handle(Engine& e, const QByteArray& f, bool fourByte) {
    std::lock_guard<std::mutex> l(m_);
    return fourByte ? handle4(e, f) : handle3(e, f);
}

bool DiagnosticReplies::handle3(Engine& e, const QByteArray& f) {
    const uint8_t c = B(f, 0);
    if (c == k3ChannelPair) {
        // P1 255 selects C/D; any other value selects A/B. The frame is echoed unchanged.
        pairCD_ = B(f, 1) == 255;
        e.Reply(f);
        return true;
    }
    if (c == k3ReadLamps && B(f, 1) == 240 && B(f, 2) == 240) {
        // Both readings come from the pair last chosen, and each advances its own channel's
        // series.
        const int first = pairCD_ ? 2 : 0;
        const uint16_t a = next(e, first);
        const uint16_t b = next(e, first + 1);
        // Low byte first: 0x1234 goes out as [31, 0x34, 0x12]. The second frame follows 1 program
        // ms later.
        e.Reply(Engine::Bytes({c, a & 0xFF, a >> 8}));
        e.Reply(Engine::Bytes({c, b & 0xFF, b >> 8}), 1);
        return true;
    }
    return false;
}

bool DiagnosticReplies::handle4(Engine& e, const QByteArray& f) {
    const uint8_t c = B(f, 0);
    switch (c) {
    case k4LampSwitch:
        // Only records the switch; returning false lets the engine send its usual echo.
        lampOn_[B(f, 1) & 3] = B(f, 2) != 0;
        return false;  // echoed as before
    case k4SingleValve:
        // A working valve: [20, 0, 0].
        e.Reply(Engine::Bytes({c, 0, 0, c, 0}));
        return true;
    case k4ReadLamp: {
        // Channels with a series first, else those switched on, else all four.
        std::array<bool, 4> use{};
        bool any = false;
        // A channel is used when it has a series; the switched-on lamps count only when no channel
        // has one.
        for (int ch = 0; ch < 4; ++ch) any |= (use[ch] = !series_[ch].empty());
        if (!any)
            for (int ch = 0; ch < 4; ++ch) any |= (use[ch] = lampOn_[ch]);
        if (!any) use = {true, true, true, true};
        int ch = nextChannel_ & 3;
        // Round robin from nextChannel_ to the first used channel, which always exists after the
        // fallback. Example: use {F,T,F,T}, nextChannel_ 2 gives ch 3 and then 0; the next call
        // skips 0 and gives 1.
        for (int i = 0; i < 4 && !use[ch]; ++i) ch = (ch + 1) & 3;
        nextChannel_ = (ch + 1) & 3;
        const uint16_t v = next(e, ch);
        // Unlike the three-byte reply, the value goes high byte first.
        e.Reply(Engine::Bytes({c, ch, v >> 8, v & 0xFF, 0}));
        return true;
    }
    case k4SamplerMove:
    case k4SyringeMove: {
        QByteArray r = f;
        // The four-byte echo becomes a five-byte reply. The same frame is sent again after moveMs_
        // as the arrival or stroke-done frame.
        r.append('\0');
        e.Reply(r);
        e.Reply(r, moveMs_);
        return true;
    }
    default:
        return false;
    }
}

}  // namespace vyrsim
