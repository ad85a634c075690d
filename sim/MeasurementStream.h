#pragma once
// The measurement stream of the simulated instrument, for both frame
// families, with its signal model.
//
// The stream listens to every frame the host sends (the condition download
// tells it the pump programme, the delay and the reading time) and, when the
// sampling is started, schedules the instrument's answer on the engine:
//
// Three-byte family, start frame [60, position, sub-type] (255 = by hand):
//   step replies [76, k, 0] paced by the downloaded step times (two with the
//   autosampler, four by hand; a sequential-injection instrument sends two
//   with the autosampler and none by hand), then, after the delay, the data
//   frames: 320 points per second, two frames per point [74, low, high]
//   (channel A or C, then B or D), and the end frame [73, 0, 255].
// Four-byte family, start frame [22, 0, 0, 22] after the sampler frame
//   [20, 0, position, 20] (136 = by hand): a step frame [22, 0, k, 22, 0] at
//   the start of every programme step, then, after the delay, data frames
//   [221, channel, high, low, 0], 32 points per second for every channel
//   whose lamp current was downloaded, and the end frame [255, 0, 0, 0, 0].
//
// Signal model: every position carries a concentration per channel; a
// solution gives a peak over the blank level whose area (value x seconds)
// is concentration x sensitivity x pump speed / 100, Gaussian in time around
// 40 % of the reading time, with seeded noise per point and an optional
// run-to-run variation of the peak.
//
// Thread-safety: configuration calls lock the stream; Observe/Start* are
// called by the engine with the engine locked (the engine's lock is always
// taken first).
#include <QByteArray>
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <random>
#include <deque>
#include <vector>

#include "ExactPeak.h"

namespace vyrsim {

class Engine;

class MeasurementStream {
public:
    MeasurementStream();

    // ---- Signal model ------------------------------------------------------
    // Concentration of the solution at an autosampler position (three-byte
    // 0..255, four-byte 0..255); HandPosition is the solution given by hand.
    // Until the first of these calls, tray position p (1..253) holds p units
    // on every channel and every other position none.
    static constexpr int HandPosition = -1;
    void SetConcentration(int position, int channel, double conc);
    void ClearConcentrations();
    // Raw value of the blank level (default 120 on the three-byte family, 100 on the four-byte).
    void SetBlankLevel(int channel, double level);
    // Area per unit of concentration at pump speed 100, in value x seconds (default 100).
    void SetSensitivity(int channel, double perConc);
    // Standard deviation of the noise of every point, raw units (default 2).
    void SetPointNoise(double sigma);
    // Relative standard deviation of the peak from one measurement to the next (default 0).
    void SetPeakRsd(double rsd);
    void SetSeed(uint32_t seed);
    // Peak factors (1 + rsd x gauss) drawn so far, one per started measurement.
    std::vector<double> PeakFactors() const;
    // Value that the model gives for a point (no noise), for tests.
    double ModelValue(int position, int channel, int point, int pointsPerSecond) const;

    // ---- Instrument kind -----------------------------------------------------
    // A sequential-injection instrument (no step replies by hand, cleaning
    // pass answered without a status frame). Also set by its own download
    // frames and cleared by a step programme frame.
    void SetSequentialInjection(bool on);
    bool SequentialInjection() const;
    // Time the autosampler takes to reach the position (program ms, default 1000).
    void SetSamplerMoveMs(int ms);
    // The stream reaches the host in pieces, as a serial driver hands over
    // what its receive buffer gathered: every `ms` program ms (default 8, a
    // receive FIFO at 1920 bytes per second; 1 = every point on its own).
    void SetLineChunkMs(int ms);

    // ---- Requests of the test ------------------------------------------------
    // Point p (0-based) is replaced, in its first (frame 0) or second
    // (frame 1) frame, by the given frame; the stream goes on after it
    // unless the frame is a stopped or error frame. An empty frame sends
    // nothing in its place (a frame lost on the line).
    void ReplaceFrame(int point, int frame, const QByteArray& bytes);
    // `count` continuation frames [62, 0, 0] come before the second frame of point p.
    void ContinueBefore(int point, int count);
    // An error frame [75, code, 0] in place of step reply k (1-based).
    void ErrorAtStep(int step, uint8_t code);
    // The next measurements give these readings exactly (one per started
    // measurement, in order) in place of the signal model, on both
    // families; the noise is left out of them.
    void QueueExactReading(const ExactReading& r);
    // Removes every request.
    void ClearRequests();

    // ---- What the instrument was told ---------------------------------------
    int ReadSeconds() const;
    int DelayTenths() const;
    int StepSeconds(int step) const;
    int PumpSpeed() const;
    int LastPosition() const;
    int Started() const;  // measurements started since construction

    // ---- Engine side (engine locked) -----------------------------------------
    void Observe3(const QByteArray& frame);
    void Observe4(const QByteArray& frame);
    void Start3(Engine& e, const QByteArray& frame);
    void Start4(Engine& e, const QByteArray& frame);
    // Answer of a sequential-injection instrument to the cleaning pass.
    QByteArray CleaningAnswer3() const;

private:
    double gauss();
    double peakValue(int position, int channel, double tSeconds, double readSeconds) const;
    uint16_t pointValue(int position, int channel, double tSeconds, double readSeconds, double factor, bool four);
    double speedFactor(bool four) const;

    mutable std::mutex m_;
    std::map<int, std::array<double, 4>> conc_;
    bool defaultModel_ = true;
    double blank3_[4] = {120, 120, 120, 120};
    double blank4_[4] = {100, 100, 100, 100};
    bool blankSet_[4] = {false, false, false, false};
    double sens_[4] = {100, 100, 100, 100};
    double pointNoise_ = 2.0;
    double peakRsd_ = 0.0;
    std::mt19937 rng_{12345};
    std::vector<double> factors_;

    bool seq_ = false;
    int moveMs_ = 1000;
    int lineChunkMs_ = 8;

    std::map<std::pair<int, int>, QByteArray> replace_;
    std::map<int, int> continueBefore_;
    std::map<int, uint8_t> stepError_;
    std::deque<ExactReading> exact_;

    // Downloaded programme.
    int readSeconds_ = 10;
    int delayTenths_ = 10;
    int stepSeconds_[11] = {10, 18, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int pumpSpeed_[11] = {100, 120, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    int seqPumpSeconds_ = 0;
    int seqSampleVolume_ = 0;
    int readStep3_ = 1;
    int readStep4_ = 0;
    int stepCount4_ = 0;
    bool pairCD_ = false;
    int selectedStep4_ = 0;
    bool lampOn4_[4] = {true, true, true, true};
    bool lampBuilding_[4] = {false, false, false, false};
    int position_ = HandPosition;
    int started_ = 0;
};

}  // namespace vyrsim
