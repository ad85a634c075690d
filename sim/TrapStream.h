#pragma once
// The mercury-trap side of the simulated instrument.
//
// The trap download (the pump-step codes carrying the trap settings, then
// the delay [33] and the reading time [34]) is remembered as it passes.
//
// Capture start [160, position, 2] (automatic) or [160, 255, 3] (by hand):
//   automatic: [76, 1, 0] when the sampler has reached the position and the
//   sampling pump has run its time (code 50), [76, 2, 0] after the washing
//   pump time (code 41); by hand: [76, 1, 0] after the manual waiting time
//   (code 36), [76, 2, 0] after the sampling pump time (code 50), [76, 3, 0]
//   after the second manual wait (code 46), [76, 4, 0] after the washing
//   pump time (code 51); then the end frame [73, 0, 255].
// Release start [161, 0, 0]: after the delay, N = reading time x 320 points,
//   two data frames [74, low, high] each (channel A, then B) at 320 points
//   per second, carrying the signal model's peak for the captured position
//   (MeasurementStream::ModelValue) with seeded noise; then [73, 0, 255].
// Neither start frame is echoed. An emergency stop drops what is pending.
//
// Thread-safety: configuration calls lock the trap; the engine calls the
// engine-side members with its own lock held (engine, then trap, then
// stream).
#include <QByteArray>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <deque>

#include "ExactPeak.h"

namespace vyrsim {

class Engine;

class TrapStream {
public:
    static constexpr uint8_t kCaptureStart = 160;
    static constexpr uint8_t kReleaseStart = 161;
    static constexpr int HandPosition = -1;

    // ---- Settings ----------------------------------------------------------
    void SetSamplerMoveMs(int ms);   // automatic capture: reaching the position (default 1000)
    void SetPointNoise(double sigma);  // raw units (default 2)
    void SetSeed(uint32_t seed);
    // The stream reaches the host in pieces gathered every `ms` program ms (default 8).
    void SetLineChunkMs(int ms);

    // ---- Requests of the test ------------------------------------------------
    // Frame `index` of the capture answer (0-based: the step replies, then
    // the end frame) or of the release answer (point p's frames are 2p and
    // 2p + 1, then the end frame) is replaced by `bytes` (one frame or
    // several). An error frame [75, ...] ends the answer there.
    void ReplaceCaptureFrame(int index, const QByteArray& bytes);
    void ReplaceReleaseFrame(int index, const QByteArray& bytes);
    // The next releases give these readings (channels A and B) exactly
    // under the trap cycle's evaluation, without noise.
    void QueueExactReading(const ExactReading& r);
    void ClearRequests();

    // ---- What the instrument was told ----------------------------------------
    int CapturePosition() const;  // HandPosition by hand
    int Captures() const;
    int Releases() const;
    int ReadSeconds() const;
    int DelayTenths() const;

    // ---- Engine side (engine locked) -----------------------------------------
    void Observe3(const QByteArray& frame);
    void StartCapture(Engine& e, const QByteArray& frame);
    void StartRelease(Engine& e, const QByteArray& frame);

private:
    double gauss();

    mutable std::mutex m_;
    int moveMs_ = 1000;
    double noise_ = 2.0;
    int chunkMs_ = 8;
    std::mt19937 rng_{4711};
    std::map<int, QByteArray> captureReplace_, releaseReplace_;
    std::deque<ExactReading> exact_;

    std::map<uint8_t, int> seconds_;  // trap times by download code
    int readSeconds_ = 0;
    int delayTenths_ = 0;
    int position_ = HandPosition;
    int captures_ = 0;
    int releases_ = 0;
};

}  // namespace vyrsim
