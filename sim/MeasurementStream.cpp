/*
 * Simulates the instrument's measurement stream. Observe3 and Observe4 record the downloaded
 * programme from each host frame. Start3 and Start4 turn that programme, plus the signal model or
 * a queued exact reading, into timed frames. These are gathered in a ChunkSchedule and queued on
 * the engine in one Flush. gauss, speedFactor, peakValue and pointValue expect the mutex to be
 * held already. Noise and peak factors share one seeded generator, so the order of starts and
 * points decides every value.
 */
#include "MeasurementStream.h"

#include <algorithm>
#include <cmath>

#include "ChunkSchedule.h"
#include "SimEngine.h"
#include "InstrumentCodes.h"

namespace vyrsim {

namespace {
constexpr int kPointsPerSecond3 = 320;
// The level the three-byte evaluation subtracts from every point.
constexpr int kExactOffset3 = 20;
constexpr int kPointsPerSecond4 = 32;
// Sampler position byte of the four-byte family that stands for the solution given by hand.
constexpr int kHandByte4 = 136;
constexpr double kPi = 3.14159265358979323846;

// Little-endian parameter word: [33, 0x2C, 0x01] gives 300.
int Word(const QByteArray& f) { return uint8_t(f[1]) + 256 * uint8_t(f[2]); }

QByteArray B(std::initializer_list<int> b) { return Engine::Bytes(b); }

}  // namespace

MeasurementStream::MeasurementStream() = default;

void MeasurementStream::SetConcentration(int position, int channel, double conc) {
    std::lock_guard<std::mutex> l(m_);
    // The first explicit concentration ends the default model; from then on every position not set
    // reads zero.
    defaultModel_ = false;
    auto it = conc_.find(position);
    // A new position starts with all four channels at 0.
    if (it == conc_.end()) it = conc_.emplace(position, std::array<double, 4>{0, 0, 0, 0}).first;
    it->second[channel & 3] = conc;
}
void MeasurementStream::ClearConcentrations() {
    std::lock_guard<std::mutex> l(m_);
    defaultModel_ = false;
    conc_.clear();
}
void MeasurementStream::SetBlankLevel(int channel, double level) {
    std::lock_guard<std::mutex> l(m_);
    // One call sets the same level for both families.
    blank3_[channel & 3] = blank4_[channel & 3] = level;
}
void MeasurementStream::SetSensitivity(int channel, double perConc) { std::lock_guard<std::mutex> l(m_); sens_[channel & 3] = perConc; }
void MeasurementStream::SetPointNoise(double sigma) { std::lock_guard<std::mutex> l(m_); pointNoise_ = sigma; }
void MeasurementStream::SetPeakRsd(double rsd) { std::lock_guard<std::mutex> l(m_); peakRsd_ = rsd; }
void MeasurementStream::SetSeed(uint32_t seed) { std::lock_guard<std::mutex> l(m_); rng_.seed(seed); }
std::vector<double> MeasurementStream::PeakFactors() const { std::lock_guard<std::mutex> l(m_); return factors_; }
void MeasurementStream::SetSequentialInjection(bool on) { std::lock_guard<std::mutex> l(m_); seq_ = on; }
bool MeasurementStream::SequentialInjection() const { std::lock_guard<std::mutex> l(m_); return seq_; }
void MeasurementStream::SetSamplerMoveMs(int ms) { std::lock_guard<std::mutex> l(m_); moveMs_ = ms; }
void MeasurementStream::SetLineChunkMs(int ms) { std::lock_guard<std::mutex> l(m_); lineChunkMs_ = ms; }

void MeasurementStream::ReplaceFrame(int point, int frame, const QByteArray& bytes) {
    std::lock_guard<std::mutex> l(m_);
    replace_[{point, frame}] = bytes;
}
void MeasurementStream::ContinueBefore(int point, int count) { std::lock_guard<std::mutex> l(m_); continueBefore_[point] = count; }
void MeasurementStream::ErrorAtStep(int step, uint8_t code) { std::lock_guard<std::mutex> l(m_); stepError_[step] = code; }
void MeasurementStream::ClearRequests() {
    std::lock_guard<std::mutex> l(m_);
    replace_.clear();
    continueBefore_.clear();
    stepError_.clear();
    exact_.clear();
}

void MeasurementStream::QueueExactReading(const ExactReading& r) {
    std::lock_guard<std::mutex> l(m_);
    exact_.push_back(r);
}

int MeasurementStream::ReadSeconds() const { std::lock_guard<std::mutex> l(m_); return readSeconds_; }
int MeasurementStream::DelayTenths() const { std::lock_guard<std::mutex> l(m_); return delayTenths_; }
// step % 11 keeps the index inside the 11-entry step table.
int MeasurementStream::StepSeconds(int step) const { std::lock_guard<std::mutex> l(m_); return stepSeconds_[step % 11]; }
int MeasurementStream::LastPosition() const { std::lock_guard<std::mutex> l(m_); return position_; }
int MeasurementStream::Started() const { std::lock_guard<std::mutex> l(m_); return started_; }
int MeasurementStream::PumpSpeed() const {
    std::lock_guard<std::mutex> l(m_);
    // Reports the three-byte factor times 100. In sequential mode it is derived from the sample
    // volume, so 3000 gives 2.0 and reports 200.
    return static_cast<int>(std::lround(speedFactor(false) * 100));
}

// ---- Signal model --------------------------------------------------------------

double MeasurementStream::gauss() {
    // Box-Muller on the engine's own generator: the same seed gives the same noise.
    const double u1 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
    // The + 0.5 keeps u1 strictly between 0 and 1, so the log stays finite. Each value uses two
    // draws of the generator.
    const double u2 = (static_cast<double>(rng_()) + 0.5) / 4294967296.0;
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * kPi * u2);
}

double MeasurementStream::speedFactor(bool four) const {
    // Sequential mode scales by sample volume / 1500 (750 gives 0.5); with no volume downloaded
    // the factor is 1.
    if (!four && seq_) return seqSampleVolume_ > 0 ? seqSampleVolume_ / 1500.0 : 1.0;
    const int step = four ? readStep4_ : readStep3_;
    // The read step is clamped so a stray step number cannot index past the 11 speeds.
    const int speed = pumpSpeed_[std::clamp(step, 0, 10)];
    return speed / 100.0;
}

double MeasurementStream::peakValue(int position, int channel, double t, double T) const {
    if (T <= 0) return 0;
    double c = 0;
    if (defaultModel_) {
        // Nothing set up: tray position p holds p units on every channel, the
        // blank positions and the solution given by hand hold none.
        c = (position >= 1 && position <= 253) ? position : 0;
    } else {
        auto it = conc_.find(position);
        // A position absent from the map gives no peak, only the blank.
        if (it == conc_.end()) return 0;
        c = it->second[channel & 3];
    }
    const double area = c * sens_[channel & 3];  // value x seconds at speed 100
    const double centre = 0.4 * T, sigma = 0.1 * T;
    const double d = (t - centre) / sigma;
    // A normal curve scaled so its time integral equals area. Example: T 10, area 500 gives centre
    // 4 s, sigma 1 s and a top of 500 / 2.507 ≈ 199.5 at t 4.
    return area / (sigma * std::sqrt(2 * kPi)) * std::exp(-0.5 * d * d);
}

double MeasurementStream::ModelValue(int position, int channel, int point, int pointsPerSecond) const {
    std::lock_guard<std::mutex> l(m_);
    // The family is recognised by its point rate, so any rate other than 32 takes the three-byte
    // blank and speed.
    const bool four = pointsPerSecond == kPointsPerSecond4;
    const double blank = four ? blank4_[channel & 3] : blank3_[channel & 3];
    // Run factor 1 and no noise.
    return blank + speedFactor(four) * peakValue(position, channel, double(point) / pointsPerSecond, readSeconds_);
}

uint16_t MeasurementStream::pointValue(int position, int channel, double t, double T, double factor, bool four) {
    const double blank = four ? blank4_[channel & 3] : blank3_[channel & 3];
    double v = blank + factor * speedFactor(four) * peakValue(position, channel, t, T);
    // With no noise the generator is not drawn per point, which changes every later draw.
    if (pointNoise_ > 0) v += pointNoise_ * gauss();
    // Rounded and clamped into the frame's 16-bit range.
    return static_cast<uint16_t>(std::clamp(std::lround(v), 0L, 65535L));
}

// ---- Download ------------------------------------------------------------------

void MeasurementStream::Observe3(const QByteArray& f) {
    std::lock_guard<std::mutex> l(m_);
    const auto c = static_cast<uint8_t>(f[0]);
    const auto p1 = static_cast<uint8_t>(f[1]);
    const auto p2 = static_cast<uint8_t>(f[2]);
    using namespace cmd;
    switch (c) {
    case CmdDelayTime: delayTenths_ = Word(f); return;
    case CmdReadTime: readSeconds_ = Word(f); return;
    // P1 255 makes the data frames carry C and D; anything else carries A and B.
    case CmdChannelPair: pairCD_ = p1 == 255; return;
    // The sample volume frame both sets sequential mode and records the volume used by
    // speedFactor.
    case CmdSeqSampleVolume: seq_ = true; seqSampleVolume_ = Word(f); return;
    case CmdSeqBubbleGap: seq_ = true; return;
    default: break;
    }
    // Code 41 lies in the step range: outside sequential mode it falls through as step 1's time
    // (offset 6: step 1, kind 1).
    if (seq_ && c == CmdSeqPumpTime) {
        seqPumpSeconds_ = p1;
        return;
    }
    if (c >= CmdStepHeader && c < CmdStepHeader + 25) {
        // Five codes per step for steps 0..4: code 47 is offset 12, so step 2, kind 2, a pump
        // speed.
        const int i = (c - CmdStepHeader) / 5;
        switch ((c - CmdStepHeader) % 5) {
        case 0:
            if (i == 0) {
                seq_ = false;
                // The header of step 0 starts a fresh programme. It leaves sequential mode and
                // zeroes every step time, while the pump speeds are kept.
                std::fill(std::begin(stepSeconds_), std::end(stepSeconds_), 0);
            }
            break;
        case 1: stepSeconds_[i] = p1; break;
        case 2: pumpSpeed_[i] = Word(f); break;
        // Only a read frame with P1 0 and P2 255 marks step i as the read step.
        case 4: if (p1 == 0 && p2 == 255) readStep3_ = i; break;
        default: break;
        }
    }
}

void MeasurementStream::Observe4(const QByteArray& f) {
    std::lock_guard<std::mutex> l(m_);
    const auto c = static_cast<uint8_t>(f[0]);
    const auto p1 = static_cast<uint8_t>(f[1]);
    const auto p2 = static_cast<uint8_t>(f[2]);
    using namespace cmd;
    switch (c) {
    case Cmd4SamplingMode: stepCount4_ = 0; break;
    case Cmd4SelectStep:
        selectedStep4_ = std::min<int>(p2, 10);
        // The step count grows to cover the highest step selected: selecting step 3 makes it at
        // least 4.
        stepCount4_ = std::max(stepCount4_, selectedStep4_ + 1);
        break;
    case Cmd4StepSpeeds: pumpSpeed_[selectedStep4_] = p1; break;
    case Cmd4StepTime: stepSeconds_[selectedStep4_] = p2; break;
    case Cmd4ReadStep: readStep4_ = std::min<int>(p2, 10); break;
    // The delay arrives in whole seconds and is stored in tenths.
    case Cmd4Times: delayTenths_ = p1 * 10; readSeconds_ = p2; break;
    // The channels whose lamp current is downloaded are the channels measured.
    case Cmd4LampTotal: if (p1 < 4) lampBuilding_[p1] = true; break;
    case Cmd4PmtVoltage:
        // Lamp frames commit only if at least one arrived, so a download without any keeps the
        // previous set. The gathering flags are cleared either way.
        if (std::find(std::begin(lampBuilding_), std::end(lampBuilding_), true) != std::end(lampBuilding_))
            std::copy(std::begin(lampBuilding_), std::end(lampBuilding_), lampOn4_);
        std::fill(std::begin(lampBuilding_), std::end(lampBuilding_), false);
        break;
    case Cmd4SamplerGo: position_ = p2 == kHandByte4 ? HandPosition : p2; break;
    default: break;
    }
}

QByteArray MeasurementStream::CleaningAnswer3() const { return B({cmd::CmdCleanAfterStop, 240, 255}); }

// ---- The stream ------------------------------------------------------------------

void MeasurementStream::Start3(Engine& e, const QByteArray& f) {
    std::lock_guard<std::mutex> l(m_);
    const auto p1 = static_cast<uint8_t>(f[1]);
    const auto p2 = static_cast<uint8_t>(f[2]);
    // Position and sub-type both 255 mean by hand.
    const bool hand = p1 == 255 && p2 == 255;
    position_ = hand ? HandPosition : p1;
    ++started_;
    // One factor is drawn per start, even when an exact reading later replaces the model.
    const double factor = 1.0 + peakRsd_ * gauss();
    factors_.push_back(factor);

    ChunkSchedule s(lineChunkMs_);
    const double now = static_cast<double>(e.Now());
    // Step replies: sequential 0 by hand and 2 on the tray; otherwise 4 by hand and 2 on the tray.
    const int replies = seq_ ? (hand ? 0 : 2) : (hand ? 4 : 2);
    double t = now + (hand ? 5 : moveMs_);
    double last = now + 5;
    for (int k = 1; k <= replies; ++k) {
        // Each later reply waits the previous step's time. Example: tray, move 1000, steps {10,
        // 18}: replies at now+1000 and now+11000, and with delay 10 the data start at now+12000.
        if (k > 1) t += stepSeconds_[k - 2] * 1000.0;
        auto err = stepError_.find(k);
        if (err != stepError_.end()) {
            s.At(t, B({cmd::ReplyStatus, err->second, 0}));
            s.Flush(e);
            // An error replaces this step reply and ends the stream there; no data frames follow.
            return;
        }
        s.At(t, B({cmd::ReplyStep, k, 0}));
        last = t;
    }
    const double start = last + delayTenths_ * 100.0;
    // 10 s gives 3200 points of two frames each.
    const int n = readSeconds_ * kPointsPerSecond3;
    const double T = readSeconds_;
    const int slot0 = pairCD_ ? 2 : 0, slot1 = pairCD_ ? 3 : 1;
    std::vector<uint16_t> exact0, exact1;
    const bool exact = !exact_.empty();
    if (exact) {
        const ExactReading r = exact_.front();
        exact_.pop_front();
        const double div = r.divisor > 0 ? r.divisor : (seq_ ? 450.0 : 400.0);
        // The success flag is not checked: the vectors are always n long, carrying as much of the
        // request as fits.
        ExactPoints(n, r.area[slot0], r.height[slot0], div, kExactOffset3, exact0);
        ExactPoints(n, r.area[slot1], r.height[slot1], div, kExactOffset3, exact1);
    }
    auto frame = [](uint16_t v) { return B({cmd::CmdDataFrame, v & 0xFF, v >> 8}); };
    // An empty replacement sends nothing in place of the frame; it never ends the stream.
    auto ends = [this](const QByteArray& b) {
        if (b.isEmpty()) return false;
        const auto c = static_cast<uint8_t>(b[0]);
        // A status frame always ends the stream; a stopped frame ends it only outside sequential
        // mode.
        return c == cmd::ReplyStatus || (!seq_ && c == cmd::ReplyStopped);
    };
    for (int i = 0; i < n; ++i) {
        // One point every 3.125 ms.
        const double at = start + i * 1000.0 / kPointsPerSecond3;
        const double ts = double(i) / kPointsPerSecond3;
        const uint16_t a = exact ? exact0[size_t(i)] : pointValue(position_, slot0, ts, T, factor, false);
        const uint16_t b = exact ? exact1[size_t(i)] : pointValue(position_, slot1, ts, T, factor, false);
        auto r0 = replace_.find({i, 0});
        if (r0 != replace_.end()) {
            s.At(at, r0->second);
            if (ends(r0->second)) { s.Flush(e); return; }
        } else {
            s.At(at, frame(a));
        }
        auto cont = continueBefore_.find(i);
        // Continuation frames share the point's time and fall between its first and second frame.
        if (cont != continueBefore_.end())
            for (int j = 0; j < cont->second; ++j) s.At(at, B({cmd::ReplyContinue, 0, 0}));
        auto r1 = replace_.find({i, 1});
        if (r1 != replace_.end()) {
            s.At(at, r1->second);
            if (ends(r1->second)) { s.Flush(e); return; }
        } else {
            s.At(at, frame(b));
        }
    }
    // End frame 5 ms after the slot of the last point.
    s.At(start + n * 1000.0 / kPointsPerSecond3 + 5, B({cmd::ReplyEnd, 0, 255}));
    s.Flush(e);
}

void MeasurementStream::Start4(Engine& e, const QByteArray&) {
    std::lock_guard<std::mutex> l(m_);
    ++started_;
    const double factor = 1.0 + peakRsd_ * gauss();
    factors_.push_back(factor);

    ChunkSchedule s(lineChunkMs_);
    const double now = static_cast<double>(e.Now()) + 5;
    // At least one step frame is sent even when no step was selected.
    const int steps = std::max(stepCount4_, 1);
    // Step frames at the start of every step; the reading starts in the read step.
    std::vector<std::pair<double, QByteArray>> stepFrames;
    double t = now, readStart = now;
    for (int k = 0; k < steps; ++k) {
        stepFrames.push_back({t, B({cmd::Cmd4StartMeasure, 0, k, cmd::Cmd4StartMeasure, 0})});
        // When the read step is at or beyond the step count, readStart stays at now.
        if (k == readStep4_) readStart = t;
        t += stepSeconds_[k] * 1000.0;
    }
    const double start = readStart + delayTenths_ * 100.0;
    const int n = readSeconds_ * kPointsPerSecond4;
    const double T = readSeconds_;
    std::vector<uint16_t> exact[4];
    const bool isExact = !exact_.empty();
    if (isExact) {
        const ExactReading r = exact_.front();
        exact_.pop_front();
        const double div = r.divisor > 0 ? r.divisor : 32.0;
        // Exact points are built for all four channels; only the switched-on ones are sent.
        for (int ch = 0; ch < 4; ++ch) ExactPointsFour(n, r.area[ch], r.height[ch], div, exact[ch]);
    }
    size_t nextStep = 0;
    auto stepsUpTo = [&](double at) {
        // Step frames due by this point are given to the schedule first, so the schedule sees all
        // frames in time order.
        while (nextStep < stepFrames.size() && stepFrames[nextStep].first <= at) {
            s.At(stepFrames[nextStep].first, stepFrames[nextStep].second);
            ++nextStep;
        }
    };
    for (int i = 0; i < n; ++i) {
        const double at = start + i * 1000.0 / kPointsPerSecond4;
        stepsUpTo(at);
        const double ts = double(i) / kPointsPerSecond4;
        for (int ch = 0; ch < 4; ++ch) {
            if (!lampOn4_[ch]) continue;
            auto r = replace_.find({i, ch});
            // In this family the frame index of a replacement is the channel, and a replacement
            // never ends the stream.
            if (r != replace_.end()) {
                s.At(at, r->second);
                continue;
            }
            const uint16_t v = isExact ? exact[ch][size_t(i)] : pointValue(position_, ch, ts, T, factor, true);
            // 0xDD is 221; the value goes high byte first.
            s.At(at, B({0xDD, ch, v >> 8, v & 0xFF, 0}));
        }
    }
    const double end = start + n * 1000.0 / kPointsPerSecond4 + 5;
    // Step frames still pending go out before the end frame.
    stepsUpTo(end);
    s.At(end, B({255, 0, 0, 0, 0}));
    s.Flush(e);
}

}  // namespace vyrsim
