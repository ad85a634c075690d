// The simulated instrument's measurement stream on its own: pacing by the
// downloaded programme, data rates, end frames, the signal model.
#include <gtest/gtest.h>

#include "MeasurementStream.h"
#include "ProtocolVectors.h"
#include "SimEngine.h"

namespace {

using vyrsim::Engine;
using vyrsim::Family;
using vec::F;

struct Piece {
    qint64 at;
    QByteArray bytes;
};

// Everything the engine sends up to untilMs, with its time.
std::vector<Piece> Drain(Engine& e, qint64 untilMs) {
    std::vector<Piece> out;
    while (auto due = e.NextDueMs()) {
        if (*due > untilMs) break;
        out.push_back({*due, e.TakeDue(*due)});
    }
    return out;
}

// Splits pieces into frames of len bytes, each with the time of its piece.
std::vector<Piece> Frames(const std::vector<Piece>& pieces, int len) {
    std::vector<Piece> out;
    for (const auto& p : pieces)
        for (int i = 0; i + len <= p.bytes.size(); i += len) out.push_back({p.at, p.bytes.mid(i, len)});
    return out;
}

void Download3(Engine& e, int step0, int step1, int delayTenths, int readSeconds) {
    const QList<QByteArray> frames = {
        F({35, 255, 0}), F({36, step0, 0}), F({37, 100, 0}), F({38, 100, 0}), F({39, 255, 0}),
        F({40, 255, 0}), F({41, step1, 0}), F({42, 150, 0}), F({43, 120, 0}), F({44, 0, 255}),
        F({33, delayTenths, 0}), F({34, readSeconds, 0}),
    };
    for (const auto& f : frames) e.Receive(f, 0);
    Drain(e, 1000000);  // the echoes
}

}  // namespace

TEST(MeasurementStream, ThreeByteStreamFollowsTheProgramme) {
    Engine e;
    e.Stream().SetLineChunkMs(1);
    e.Stream().SetSamplerMoveMs(1000);
    Download3(e, 10, 18, 10, 2);
    EXPECT_EQ(e.Stream().ReadSeconds(), 2);
    EXPECT_EQ(e.Stream().PumpSpeed(), 150) << "the read step's pump A";

    e.Receive(F({60, 12, 0}), 0);
    const std::vector<Piece> frames = Frames(Drain(e, 100000), 3);
    ASSERT_GE(frames.size(), 3u);
    // Step 1 when the sampler arrives, step 2 after step 1's 10 s.
    EXPECT_EQ(frames[0].bytes, F({76, 1, 0}));
    EXPECT_EQ(frames[0].at, 1000);
    EXPECT_EQ(frames[1].bytes, F({76, 2, 0}));
    EXPECT_EQ(frames[1].at, 11000);
    // Then, 1 s of delay later, 320 points per second, two frames each.
    ASSERT_EQ(frames.size(), 2u + 2 * 640 + 1);
    EXPECT_EQ(frames[2].at, 12000);
    EXPECT_EQ(frames[2 + 2 * 320].at, 13000);
    EXPECT_EQ(uint8_t(frames[2].bytes[0]), 74);
    EXPECT_EQ(frames.back().bytes, vec::ReplyEnd);
    EXPECT_GE(frames.back().at, 14000);
}

TEST(MeasurementStream, ByHandFourStepsOrNoneOnSequentialInjection) {
    struct Case { bool sequential; int steps; };
    for (const Case c : {Case{false, 4}, Case{true, 0}}) {
        SCOPED_TRACE(c.sequential);
        Engine e;
        Download3(e, 1, 1, 0, 1);
        e.Stream().SetSequentialInjection(c.sequential);
        e.Receive(F({60, 255, 255}), 0);
        const std::vector<Piece> frames = Frames(Drain(e, 100000), 3);
        int steps = 0;
        for (const auto& f : frames)
            if (uint8_t(f.bytes[0]) == 76) ++steps;
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(frames.size(), size_t(c.steps + 640 + 1));
    }
}

TEST(MeasurementStream, FourByteStreamPerChannelInUse) {
    Engine e;
    e.SetFamily(Family::FourByte);
    e.SetReplyDelay(0);
    e.Stream().SetLineChunkMs(1);
    // Lamp currents of channels 0 and 2 only, then the PMT voltage.
    for (const auto& f : {F({15, 0, 80, 15}), F({15, 2, 60, 15}), F({23, 0, 10, 23}), F({34, 0, 0, 34}),
                          F({19, 0, 0, 19}), F({18, 0, 2, 18}), F({19, 0, 1, 19}), F({18, 0, 3, 18}),
                          F({10, 0, 1, 10}), F({21, 1, 1, 21}), F({20, 0, 9, 20})})
        e.Receive(f, 0);
    Drain(e, 100000);
    e.Receive(F({22, 0, 0, 22}), 0);
    const std::vector<Piece> frames = Frames(Drain(e, 100000), 5);
    ASSERT_FALSE(frames.empty());
    EXPECT_EQ(frames.front().bytes, F({22, 0, 0, 22, 0}));
    int data[4] = {};
    qint64 firstData = -1;
    bool step2 = false;
    for (const auto& f : frames) {
        if (uint8_t(f.bytes[0]) == 221) {
            ++data[uint8_t(f.bytes[1]) & 3];
            if (firstData < 0) firstData = f.at;
        }
        if (f.bytes == F({22, 0, 1, 22, 0})) step2 = f.at == 5 + 2000;
    }
    EXPECT_TRUE(step2) << "the second step after the first step's 2 s";
    EXPECT_EQ(firstData, 5 + 2000 + 1000) << "read step, then 1 s delay";
    EXPECT_EQ(data[0], 32);
    EXPECT_EQ(data[2], 32);
    EXPECT_EQ(data[1] + data[3], 0);
    EXPECT_EQ(frames.back().bytes, F({255, 0, 0, 0, 0}));
}

TEST(MeasurementStream, StopDropsTheRestOfTheStream) {
    Engine e;
    Download3(e, 1, 1, 0, 2);
    e.Receive(F({60, 3, 0}), 0);
    Drain(e, 2500);
    e.Receive(vec::EmergencyStop, 2500);
    EXPECT_TRUE(Drain(e, 100000).empty());
}

TEST(MeasurementStream, SignalModelPeakOverTheBlank) {
    vyrsim::MeasurementStream s;
    s.SetConcentration(4, 0, 2.0);
    // Blank level away from the peak; the peak at 40 % of the 10 s reading.
    EXPECT_NEAR(s.ModelValue(4, 0, 0, 320), 120.0, 0.1);
    EXPECT_NEAR(s.ModelValue(4, 1, 1280, 320), 120.0, 0.01) << "channel without concentration";
    EXPECT_GT(s.ModelValue(4, 0, 1280, 320), s.ModelValue(4, 0, 1000, 320));
    // Area in value x seconds: 2 units x 100 x speed 120 / 100.
    double sum = 0;
    for (int i = 0; i < 3200; ++i) sum += s.ModelValue(4, 0, i, 320) - 120.0;
    EXPECT_NEAR(sum / 320.0, 240.0, 0.5);
}
