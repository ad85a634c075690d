/*
 * Simulates the mercury-trap accessory's capture and release stages for the three-byte family.
 * Observe3 records the read time, delay and per-code seconds from the frames it sees. StartCapture
 * turns those into timed step frames and an end frame. StartRelease schedules two-channel data
 * frames and an end frame, taken from a queued exact reading or from the stream's model plus
 * noise. Frames go through a ChunkSchedule that is flushed into the engine. Test replacements by
 * index can substitute any frame, and an error-status frame ends the schedule there.
 */
#include "TrapStream.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ChunkSchedule.h"
#include "SimEngine.h"

namespace vyrsim {

namespace {
constexpr uint8_t kStep = 76;
constexpr uint8_t kEnd = 73;
constexpr uint8_t kData = 74;
constexpr uint8_t kStatus = 75;
constexpr uint8_t kDelayTime = 33;
constexpr uint8_t kReadTime = 34;
constexpr uint8_t kManualStart = 3;
constexpr int kPointsPerSecond = 320;
constexpr double kPi = 3.14159265358979323846;
// The trap download's codes that carry a time in seconds.
constexpr uint8_t kTimeCodes[] = {36, 41, 46, 50, 51};

QByteArray B(std::initializer_list<int> b) { return Engine::Bytes(b); }

bool IsError(const QByteArray& b) { return !b.isEmpty() && static_cast<uint8_t>(b[0]) == kStatus; }
}  // namespace

void TrapStream::SetSamplerMoveMs(int ms) { std::lock_guard<std::mutex> l(m_); moveMs_ = ms; }
void TrapStream::SetPointNoise(double sigma) { std::lock_guard<std::mutex> l(m_); noise_ = sigma; }
void TrapStream::SetSeed(uint32_t seed) { std::lock_guard<std::mutex> l(m_); rng_.seed(seed); }
void TrapStream::SetLineChunkMs(int ms) { std::lock_guard<std::mutex> l(m_); chunkMs_ = ms; }
void TrapStream::ReplaceCaptureFrame(int index, const QByteArray& bytes) {
    std::lock_guard<std::mutex> l(m_);
    captureReplace_[index] = bytes;
}
void TrapStream::ReplaceReleaseFrame(int index, const QByteArray& bytes) {
    std::lock_guard<std::mutex> l(m_);
    releaseReplace_[index] = bytes;
}
void TrapStream::ClearRequests() {
    std::lock_guard<std::mutex> l(m_);
    captureReplace_.clear();
    releaseReplace_.clear();
    exact_.clear();
}
void TrapStream::QueueExactReading(const ExactReading& r) {
    std::lock_guard<std::mutex> l(m_);
    exact_.push_back(r);
}
int TrapStream::CapturePosition() const { std::lock_guard<std::mutex> l(m_); return position_; }
int TrapStream::Captures() const { std::lock_guard<std::mutex> l(m_); return captures_; }
int TrapStream::Releases() const { std::lock_guard<std::mutex> l(m_); return releases_; }
int TrapStream::ReadSeconds() const { std::lock_guard<std::mutex> l(m_); return readSeconds_; }
int TrapStream::DelayTenths() const { std::lock_guard<std::mutex> l(m_); return delayTenths_; }

// Box–Muller: each 32-bit draw is offset by half and divided by 2^32, which keeps u1 above zero so
// the log stays finite, and the pair yields one standard normal value.
double TrapStream::gauss() {
    const double u1 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
    const double u2 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

void TrapStream::Observe3(const QByteArray& f) {
    std::lock_guard<std::mutex> l(m_);
    const auto c = static_cast<uint8_t>(f[0]);
    // The word is little-endian, so [34, 200, 0] sets 200 read seconds. The time codes keep only
    // their low byte.
    const int word = static_cast<uint8_t>(f[1]) + 256 * static_cast<uint8_t>(f[2]);
    if (c == kReadTime) readSeconds_ = word;
    else if (c == kDelayTime) delayTenths_ = word;
    else if (std::find(std::begin(kTimeCodes), std::end(kTimeCodes), c) != std::end(kTimeCodes))
        seconds_[c] = static_cast<uint8_t>(f[1]);
}

void TrapStream::StartCapture(Engine& e, const QByteArray& f) {
    std::lock_guard<std::mutex> l(m_);
    const bool hand = static_cast<uint8_t>(f[2]) == kManualStart;
    position_ = hand ? HandPosition : static_cast<uint8_t>(f[1]);
    ++captures_;
    auto secs = [this](uint8_t code) { return seconds_.count(code) ? seconds_[code] * 1000.0 : 0.0; };
    // A sampler start has two gaps: the move time plus code 50's seconds, then code 41's. A hand
    // start has four, the first being 5 ms plus code 36's. Missing codes count as 0.
    std::vector<double> gaps = hand ? std::vector<double>{5 + secs(36), secs(50), secs(46), secs(51)}
                                    : std::vector<double>{moveMs_ + secs(50), secs(41)};
    ChunkSchedule out(chunkMs_);
    double t = static_cast<double>(e.Now());
    const int steps = static_cast<int>(gaps.size());
    // One step frame per gap, numbered from 1, then the end frame 5 ms later. Replacement index
    // gaps.size() replaces the end frame, and an error frame is the last one scheduled.
    for (int k = 0; k <= steps; ++k) {
        t += k < steps ? gaps[size_t(k)] : 5.0;
        const QByteArray own = k < steps ? B({kStep, k + 1, 0}) : B({kEnd, 0, 255});
        auto r = captureReplace_.find(k);
        const QByteArray frame = r != captureReplace_.end() ? r->second : own;
        out.At(t, frame);
        if (IsError(frame)) break;
    }
    out.Flush(e);
}

void TrapStream::StartRelease(Engine& e, const QByteArray&) {
    std::lock_guard<std::mutex> l(m_);
    ++releases_;
    ChunkSchedule out(chunkMs_);
    // The data begins 5 ms plus the delay in tenths after now, so 42 tenths gives now + 4205.
    const double start = static_cast<double>(e.Now()) + 5 + delayTenths_ * 100.0;
    // At 320 points per second, a 10 s read gives 3200 points per channel, or 6400 data frames.
    const int n = readSeconds_ * kPointsPerSecond;
    std::vector<uint16_t> exact[2];
    const bool isExact = !exact_.empty();
    if (isExact) {
        const ExactReading r = exact_.front();
        exact_.pop_front();
        // Each release uses up one queued reading; a divisor of zero or below uses 450.
        const double div = r.divisor > 0 ? r.divisor : 450.0;
        for (int c = 0; c < 2; ++c) ExactPoints(n, r.area[c], r.height[c], div, 20, exact[c]);
    }
    auto value = [&](int channel, int point) {
        if (isExact) return int(exact[channel][size_t(point)]);
        double v = e.Stream().ModelValue(position_, channel, point, kPointsPerSecond);
        if (noise_ > 0) v += noise_ * gauss();
        // Model values get noise, are rounded and are clamped into the two bytes of a data frame.
        return static_cast<int>(std::clamp(std::lround(v), 0L, 65535L));
    };
    for (int i = 0; i < n; ++i) {
        const double at = start + i * 1000.0 / kPointsPerSecond;
        for (int c = 0; c < 2; ++c) {
            // Indices interleave the channels, so point i of channel c is 2*i+c and the end frame
            // is 2*n.
            auto r = releaseReplace_.find(2 * i + c);
            QByteArray frame;
            if (r != releaseReplace_.end()) {
                frame = r->second;
            } else {
                const int v = value(c, i);
                frame = B({kData, v & 0xFF, v >> 8});
            }
            out.At(at, frame);
            // An error frame ends the release there, with no end frame after it.
            if (IsError(frame)) {
                out.Flush(e);
                return;
            }
        }
    }
    auto r = releaseReplace_.find(2 * n);
    out.At(start + n * 1000.0 / kPointsPerSecond + 5, r != releaseReplace_.end() ? r->second : B({kEnd, 0, 255}));
    out.Flush(e);
}

}  // namespace vyrsim
