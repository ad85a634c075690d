// The simulated instrument's mercury-trap stages, on the protocol engine alone.
#include <gtest/gtest.h>

#include "ProtocolVectors.h"
#include "SimEngine.h"
#include "TrapStream.h"

using vyrsim::Engine;
using vec::F;

namespace {

// Frames of a reply stream of three-byte frames.
QList<QByteArray> Frames(const QByteArray& bytes) {
    QList<QByteArray> out;
    // The loop stops while three bytes remain, so one or two trailing bytes are left out.
    for (qsizetype i = 0; i + 3 <= bytes.size(); i += 3) out.append(bytes.mid(i, 3));
    return out;
}

void Download(Engine& e, std::initializer_list<QByteArray> frames) {
    for (const auto& f : frames) {
        e.Receive(f, 0);
        // Every frame is sent at time 0 and its echo is discarded, so nothing is due when the test
        // starts.
        e.TakeDue(100);  // the echoes
    }
}

}  // namespace

TEST(SimTrap, CaptureStepsArePacedByTheTrapTimes) {
    struct Case { const char* mode; QByteArray start; std::vector<qint64> dueMs; };
    // By hand: manual wait 2 s, sampling pump 3 s, second wait 4 s, washing 5 s.
    // Automatic: sampler 1 s plus the pump time of code 50 (3 s), then code 41 (4 s).
    const Case cases[] = {
        {"by hand", F({160, 255, 3}), {2005, 5005, 9005, 14005}},
        {"automatic", F({160, 23, 2}), {4000, 8000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        Engine e;
        Download(e, {F({36, 2, 0}), F({50, 3, 0}), F({46, 4, 0}), F({51, 5, 0}), F({41, 4, 0})});
        e.Trap().SetLineChunkMs(1);
        e.Receive(c.start, 1000);
        // The earliest step is due at 3005, so this only checks that no echo of the start frame
        // arrives.
        EXPECT_TRUE(e.TakeDue(1000 + 1000).isEmpty()) << "the start frame is not echoed";
        QList<QByteArray> got;
        for (size_t k = 0; k < c.dueMs.size(); ++k) {
            const qint64 due = 1000 + c.dueMs[k];
            // A step must not arrive 2 ms before its time, which shows that each step k, answered
            // by frame 76 k 0, is paced by the trap times.
            EXPECT_TRUE(e.TakeDue(due - 2).isEmpty()) << "step " << k + 1 << " early";
            got += Frames(e.TakeDue(due));
        }
        // The closing frame 73 0 255 comes within 10 ms after the last step.
        got += Frames(e.TakeDue(1000 + c.dueMs.back() + 10));
        QList<QByteArray> want;
        for (size_t k = 1; k <= c.dueMs.size(); ++k) want.append(F({76, int(k), 0}));
        want.append(F({73, 0, 255}));
        EXPECT_EQ(got, want);
    }
}

TEST(SimTrap, ReleaseStreamsTwoFramesPerPointAfterTheDelay) {
    Engine e;
    e.Stream().ClearConcentrations();
    e.Stream().SetBlankLevel(0, 65);
    e.Stream().SetBlankLevel(1, 300);
    e.Trap().SetPointNoise(0);
    Download(e, {F({33, 10, 0}), F({34, 1, 0})});
    e.Receive(F({161, 0, 0}), 0);
    EXPECT_TRUE(e.TakeDue(1000).isEmpty()) << "no echo, and the data only after the 1 s delay";
    const QList<QByteArray> frames = Frames(e.TakeDue(3000));
    // There are 320 points, each giving one frame per channel, and then one closing frame.
    ASSERT_EQ(frames.size(), 2 * 320 + 1);
    // Each point gives channel 0's blank and then channel 1's, low byte first: 65, and 44 + 256 =
    // 300.
    EXPECT_EQ(frames[0], F({74, 65, 0}));
    EXPECT_EQ(frames[1], F({74, 44, 1}));
    EXPECT_EQ(frames.last(), F({73, 0, 255}));
    EXPECT_EQ(e.Trap().Releases(), 1);
}

TEST(SimTrap, RequestedErrorFrameEndsTheAnswer) {
    Engine e;
    Download(e, {F({34, 1, 0})});
    // When release frame 7 is replaced, frames 0 to 6 come, then the error frame, and then
    // nothing, not even the closing frame.
    e.Trap().ReplaceReleaseFrame(7, F({75, 27, 0}));
    e.Receive(F({161, 0, 0}), 0);
    const QList<QByteArray> frames = Frames(e.TakeDue(5000));
    ASSERT_EQ(frames.size(), 8);
    EXPECT_EQ(frames.last(), F({75, 27, 0}));

    // When capture frame 0 is replaced, the whole capture answer is that error frame alone.
    e.Trap().ReplaceCaptureFrame(0, F({75, 22, 0}));
    e.Receive(F({160, 255, 3}), 6000);
    EXPECT_EQ(Frames(e.TakeDue(100000)), QList<QByteArray>{F({75, 22, 0})});
}

TEST(SimTrap, EmergencyStopDropsThePendingStages) {
    Engine e;
    Download(e, {F({34, 2, 0})});
    e.Receive(F({161, 0, 0}), 0);
    // The stop at 500 ms, before the 1 s delay ends, drops the release, and no frame comes, not
    // even a reply to the stop itself.
    e.Receive(F({72, 255, 0}), 500);
    EXPECT_TRUE(e.TakeDue(10000).isEmpty());
}
