// The simulated instrument: its protocol engine alone, and served on a
// pseudo-terminal that a plain file descriptor talks to.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include "ProtocolVectors.h"
#include "SimEngine.h"
#include "SimHarness.h"

using vyrsim::Engine;
using vyrsim::Family;

namespace {

// Feeds the frame at time t and returns everything due up to t + 10000.
QByteArray Answer(Engine& e, const QByteArray& in, qint64 t = 0) {
    e.Receive(in, t);
    return e.TakeDue(t + 10000);
}

}  // namespace

struct ReplyCase {
    const char* name;
    Family family;
    QByteArray in;
    QByteArray out;
};

TEST(SimEngine, AnswersEachCommandAsTheInstrumentDoes) {
    const ReplyCase cases[] = {
        {"handshake", Family::ThreeByte, vec::Handshake, vec::StatusReady},
        {"confirm any frame", Family::ThreeByte, vec::HandshakeConfirm, vec::HandshakeConfirm},
        {"download echo", Family::ThreeByte, vec::PmtVoltage300, vec::PmtVoltage300},
        {"carrier gas present", Family::ThreeByte, vec::QueryCarrierGas, vec::StatusDone},
        {"wash pass", Family::ThreeByte, vec::Wash, vec::StatusDone},
        {"emergency stop: no reply", Family::ThreeByte, vec::EmergencyStop, QByteArray()},
        {"data-frame label: no reply", Family::ThreeByte, vec::F({74, 0, 0}), QByteArray()},
        {"four-byte handshake", Family::FourByte, vec::Handshake4, vec::F({6, 0, 0, 6, 0})},
        {"four-byte echo", Family::FourByte, vec::Pmt4At200, vec::F({23, 0, 0, 23, 0})},
        {"four-byte gas ok", Family::FourByte, vec::F({26, 0, 0, 26}), vec::F({26, 0, 0, 26, 0})},
        {"four-byte stop: no reply", Family::FourByte, vec::Stop4, QByteArray()},
    };
    for (const auto& c : cases) {
        Engine e;
        e.SetFamily(c.family);
        EXPECT_EQ(Answer(e, c.in), c.out) << c.name;
        ASSERT_EQ(e.LogSize(), 1u) << c.name;
        EXPECT_EQ(e.Log()[0].bytes, c.in) << c.name;
    }
}

TEST(SimEngine, InstrumentStateChangesTheReplies) {
    Engine e;
    e.SetCarrierGas(false);
    EXPECT_EQ(Answer(e, vec::QueryCarrierGas), vec::StatusNoCarrierGas);

    Engine f;
    f.SetFamily(Family::FourByte);
    f.SetSamplerFault(true);
    EXPECT_EQ(Answer(f, vec::Handshake4), vec::SamplerFault4);
    f.SetCarrierGas(false);
    EXPECT_EQ(Answer(f, vec::F({26, 0, 0, 26})), vec::F({26, 0, 1, 26, 0}));
}

TEST(SimEngine, SplitsHostBytesIntoFramesAndLogsTheirTimes) {
    Engine e;
    e.Receive(vec::F({22, 44}), 100);
    EXPECT_EQ(e.LogSize(), 0u);
    e.Receive(vec::F({1, 29, 44, 1, 30}), 105);
    const auto log = e.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].bytes, vec::PmtVoltage300);
    EXPECT_EQ(log[1].bytes, vec::F({29, 44, 1}));
    EXPECT_EQ(log[1].atMs, 105);
    // A fragment left lying is line noise: the next frame starts afresh.
    e.Receive(vec::Handshake, 2000);
    ASSERT_EQ(e.LogSize(), 3u);
    EXPECT_EQ(e.Log()[2].bytes, vec::Handshake);
}

TEST(SimEngine, RepliesFallDueAfterTheirDelay) {
    Engine e;
    e.SetReplyDelay(50);
    e.Receive(vec::Handshake, 1000);
    ASSERT_TRUE(e.NextDueMs().has_value());
    EXPECT_EQ(*e.NextDueMs(), 1050);
    EXPECT_TRUE(e.TakeDue(1049).isEmpty());
    EXPECT_EQ(e.TakeDue(1050), vec::StatusReady);
    EXPECT_FALSE(e.NextDueMs().has_value());
}

TEST(SimEngine, FaultsSilenceDropDelaySplitAndErrorStatus) {
    {
        Engine e;
        e.SetSilent(true);
        EXPECT_TRUE(Answer(e, vec::Handshake).isEmpty());
        EXPECT_EQ(e.LogSize(), 1u);  // heard, not answered
    }
    {
        Engine e;  // one lost reply, then answers again
        e.DropReplies(1);
        EXPECT_TRUE(Answer(e, vec::PmtVoltage300).isEmpty());
        EXPECT_EQ(Answer(e, vec::PmtVoltage300, 10), vec::PmtVoltage300);
    }
    {
        Engine e;  // one late reply
        e.SetReplyDelay(5);
        e.DelayNextReply(4000);
        e.Receive(vec::PmtVoltage300, 0);
        EXPECT_TRUE(e.TakeDue(3000).isEmpty());
        EXPECT_EQ(e.TakeDue(4005), vec::PmtVoltage300);
        e.Receive(vec::PmtVoltage300, 5000);
        EXPECT_EQ(e.TakeDue(5005), vec::PmtVoltage300);  // only the one was late
    }
    {
        Engine e;  // a reply in two pieces
        e.SetReplyDelay(0);
        e.SetSplitReplies(30);
        e.Receive(vec::Handshake, 0);
        EXPECT_EQ(e.TakeDue(0), vec::F({75}));
        EXPECT_EQ(e.TakeDue(30), vec::F({15, 15}));
    }
    {
        Engine e;  // an error status once, then the normal answer
        e.ErrorStatusOn(75, 3);
        EXPECT_EQ(Answer(e, vec::Handshake), vec::F({75, 3, 0}));
        EXPECT_EQ(Answer(e, vec::Handshake, 100), vec::StatusReady);
    }
    {
        Engine e;  // garbage on the line
        e.Inject(vec::F({1, 2}), 0);
        EXPECT_EQ(e.TakeDue(0), vec::F({1, 2}));
    }
}

TEST(SimEngine, EmergencyStopDropsWhatWasStillToCome) {
    Engine e;
    e.SetReplyDelay(0);
    e.SetHandler(60, [](Engine& en, const QByteArray&) {
        for (int i = 1; i <= 3; ++i) en.SendAt(en.Now() + 1000 * i, vec::F({76, i, 0}));
    });
    e.Receive(vec::F({60, 1, 0}), 0);
    EXPECT_EQ(e.TakeDue(1000), vec::F({76, 1, 0}));
    e.Receive(vec::EmergencyStop, 1500);
    EXPECT_TRUE(e.EmergencyStopped());
    EXPECT_TRUE(e.TakeDue(10000).isEmpty());
}

// ---- On a pseudo-terminal -----------------------------------------------

namespace {
int OpenRaw(const QString& path) {
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) return fd;
    termios t{};
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
}
QByteArray ReadFor(int fd, int want, int ms) {
    QByteArray got;
    while (got.size() < want) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) break;
        char buf[64];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        got.append(buf, static_cast<int>(n));
    }
    return got;
}
}  // namespace

TEST(SimHarness, ServesTheProtocolOnAPseudoTerminal) {
    vyrsim::SimHarness sim(Family::ThreeByte, 0.01);
    ASSERT_TRUE(sim.Ok());
    EXPECT_TRUE(sim.DevicePath().startsWith("/dev/"));
    const int fd = OpenRaw(sim.DevicePath());
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, vec::Handshake.constData(), 3), 3);
    EXPECT_EQ(ReadFor(fd, 3, 2000), vec::StatusReady);
    ASSERT_TRUE(sim.WaitForFrames(1));
    EXPECT_EQ(sim.engine().Log()[0].bytes, vec::Handshake);

    // The time scale shortens the instrument's own delays: a 2 s wash pass
    // takes 20 ms of real time at 0.01.
    sim.engine().SetWashMs(2000);
    ASSERT_EQ(::write(fd, vec::Wash.constData(), 3), 3);
    EXPECT_EQ(ReadFor(fd, 3, 1000), vec::StatusDone);

    // A disconnect hangs the line up for the other end.
    sim.Disconnect();
    EXPECT_TRUE(sim.Disconnected());
    char b;
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(::poll(&p, 1, 1000), 1);
    EXPECT_LE(::read(fd, &b, 1), 0);
    ::close(fd);
}

// An empty replacement frame is a frame lost on the line: the stream goes
// on without it and still ends with its end frame, on both kinds of
// three-byte instrument and on the four-byte family.
TEST(SimStream, EmptyReplacementFrameIsLeftOut) {
    struct Case {
        const char* name;
        bool sequential;
    };
    for (const Case c : {Case{"step programme", false}, Case{"sequential injection", true}}) {
        Engine e;
        e.SetReplyDelay(0);
        e.Stream().SetSamplerMoveMs(0);
        e.Receive(vec::F({34, 1, 0}), 0);  // read for 1 s
        e.Receive(vec::F({33, 0, 0}), 0);  // no delay
        e.TakeDue(0);
        e.Stream().SetSequentialInjection(c.sequential);
        e.Stream().ReplaceFrame(5, 0, QByteArray());
        e.Stream().ReplaceFrame(7, 1, QByteArray());
        e.Receive(vec::F({60, 3, 0}), 0);
        const QByteArray out = e.TakeDue(60000);
        ASSERT_EQ(out.size() % 3, 0) << c.name;
        int data = 0, steps = 0;
        for (int i = 0; i < out.size(); i += 3) {
            const auto b0 = static_cast<uint8_t>(out[i]);
            if (b0 == 74) ++data;
            if (b0 == 76) ++steps;
        }
        EXPECT_EQ(steps, 2) << c.name;
        EXPECT_EQ(data, 2 * 320 - 2) << c.name;
        EXPECT_EQ(out.right(3), vec::F({73, 0, 255})) << c.name;
    }

    Engine e4;
    e4.SetFamily(Family::FourByte);
    e4.SetReplyDelay(0);
    e4.Receive(vec::F({21, 0, 1, 21}), 0);  // no delay, read for 1 s
    e4.Receive(vec::F({15, 0, 0, 15}), 0);  // lamp of channel A
    e4.Receive(vec::F({23, 0, 0, 23}), 0);
    e4.TakeDue(0);
    e4.Stream().ReplaceFrame(3, 0, QByteArray());
    e4.Receive(vec::F({22, 0, 0, 22}), 0);
    const QByteArray out4 = e4.TakeDue(60000);
    int data4 = 0;
    for (int i = 0; i + 5 <= out4.size(); i += 5)
        if (static_cast<uint8_t>(out4[i]) == 221) ++data4;
    EXPECT_EQ(data4, 32 - 1);
    EXPECT_EQ(out4.right(5), vec::F({255, 0, 0, 0, 0}));
}
