// The serial control on its own, against the simulated instrument's terminal.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ProtocolVectors.h"
#include "SimHarness.h"
#include "platform/Clock.h"
#include "platform/CommPort.h"
#include "platform/Values.h"

namespace {
int ErrorNumber(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number;
    }
    return 0;
}
}  // namespace

TEST(CommPort, PortNumberNamesTheDevice) {
    unsetenv("VYRWORK_COM3");
    EXPECT_EQ(CommPort::DeviceForPort(3), "/dev/ttyS2");
    setenv("VYRWORK_COM3", "/dev/pts/77", 1);
    EXPECT_EQ(CommPort::DeviceForPort(3), "/dev/pts/77");
    unsetenv("VYRWORK_COM3");
}

TEST(CommPort, OpeningFailsAsTheControlDid) {
    CommPort port;
    setenv("VYRWORK_COM4", "/dev/nonexistent-vyr-port", 1);
    port.setCommPort(4);
    port.setSettings("38400,n,8,1");
    EXPECT_EQ(ErrorNumber([&] { port.setPortOpen(true); }), 8002);
    EXPECT_FALSE(port.PortOpen());
    port.setSettings("38400,x,8,1");
    EXPECT_EQ(ErrorNumber([&] { port.setPortOpen(true); }), 380);
    EXPECT_EQ(ErrorNumber([&] { port.Output(vec::Handshake); }), 8018);
    EXPECT_EQ(ErrorNumber([&] { port.setPortOpen(false); }), 8012);
    unsetenv("VYRWORK_COM4");
}

TEST(CommPort, BinaryInputOfTheGivenLengthAndDiscard) {
    vyrsim::SimHarness sim(vyrsim::Family::ThreeByte, 0.01);
    ASSERT_TRUE(sim.Ok());
    setenv("VYRWORK_COM5", sim.DevicePath().toLocal8Bit().constData(), 1);
    CommPort port;
    port.setCommPort(5);
    port.setSettings("38400,n,8,1");
    port.setInputLen(3);
    port.setPortOpen(true);
    ASSERT_TRUE(port.PortOpen());
    EXPECT_EQ(ErrorNumber([&] { port.setPortOpen(true); }), 8005);

    // Two replies and a byte of 0xFF: raw bytes, no text conversion.
    sim.engine().Inject(vec::F({75, 15, 15, 73, 0, 255, 255}), 0);
    ASSERT_EQ(WaitUntil([&] { return port.InBufferCount() >= 7; }, 2000), WaitEnd::Done);
    EXPECT_EQ(port.Input(), vec::StatusReady);
    EXPECT_EQ(port.Input(), vec::ReplyEnd);
    EXPECT_EQ(port.InBufferCount(), 1);
    port.setInBufferCount(0);
    EXPECT_EQ(port.InBufferCount(), 0);

    port.Output(vec::Handshake);
    ASSERT_TRUE(sim.WaitForFrames(1));
    EXPECT_EQ(sim.engine().Log()[0].bytes, vec::Handshake);

    // The instrument goes away: writing finds the line dead, the control
    // stays open as a real port does, output goes nowhere, nothing comes in,
    // and closing works.
    sim.Disconnect();
    EXPECT_NO_THROW(port.Output(vec::Handshake));
    ASSERT_EQ(WaitUntil([&] { return port.Lost(); }, 2000), WaitEnd::Done);
    EXPECT_TRUE(port.PortOpen());
    EXPECT_NO_THROW(port.Output(vec::Handshake));
    EXPECT_EQ(port.InBufferCount(), 0);
    port.setPortOpen(false);
    EXPECT_FALSE(port.PortOpen());
    unsetenv("VYRWORK_COM5");
}

namespace {
// An open port on the simulator's terminal that counts its arrivals.
struct CountingPort {
    vyrsim::SimHarness sim{vyrsim::Family::ThreeByte, 1.0};
    CommPort port;
    int arrivals = 0;
    CountingPort() {
        VyrClock::SetScale(1.0);
        setenv("VYRWORK_COM6", sim.DevicePath().toLocal8Bit().constData(), 1);
        port.setCommPort(6);
        port.setSettings("38400,n,8,1");
        port.setPortOpen(true);
        QObject::connect(&port, &CommPort::OnComm, [this] { ++arrivals; });
    }
    ~CountingPort() { unsetenv("VYRWORK_COM6"); }
    // `pieces` frames of three bytes, `gapMs` apart, numbered from 0.
    void Stream(int pieces, int gapMs) {
        for (int i = 0; i < pieces; ++i) sim.engine().Inject(vec::F({74, uint8_t(i), 0}), i * gapMs);
    }
    bool Received(int bytes) {
        return WaitUntil([&] { return port.InBufferCount() >= bytes; }, 5000) == WaitEnd::Done;
    }
};
}  // namespace

TEST(CommPort, AGatheredStreamIsReadAtThePaceInOrder) {
    CountingPort p;
    ASSERT_TRUE(p.port.PortOpen());

    // One by one: each piece wakes the program.
    p.Stream(40, 10);
    ASSERT_TRUE(p.Received(120));
    EXPECT_GT(p.arrivals, 10);
    p.port.setInBufferCount(0);

    // Gathered at a 100 ms pace: the same 400 ms of stream in a handful of reads,
    // every byte kept and in order.
    p.arrivals = 0;
    p.port.SetGathering(true, 100);
    EXPECT_TRUE(p.port.Gathering());
    p.Stream(40, 10);
    ASSERT_TRUE(p.Received(120));
    EXPECT_LE(p.arrivals, 6);
    p.port.setInputLen(3);
    for (int i = 0; i < 40; ++i) ASSERT_EQ(p.port.Input(), vec::F({74, uint8_t(i), 0})) << "frame " << i;
    p.port.SetGathering(false);
    EXPECT_FALSE(p.port.Gathering());
}

TEST(CommPort, EndingTheGatheringReadsWhatCameAndListensAgain) {
    CountingPort p;
    p.port.SetGathering(true, 60000);
    p.sim.engine().Inject(vec::StatusReady, 0);
    WaitMs(300);
    EXPECT_EQ(p.port.InBufferCount(), 0);  // the pace has not come
    p.port.SetGathering(false);
    EXPECT_EQ(p.port.InBufferCount(), 3);
    EXPECT_EQ(p.port.Input(), vec::StatusReady);

    // Listening again: a reply is read when it comes.
    p.sim.engine().Inject(vec::ReplyEnd, 0);
    ASSERT_TRUE(p.Received(3));
    EXPECT_EQ(p.port.Input(), vec::ReplyEnd);
}

TEST(CommPort, AGatheringPortNoticesTheInstrumentGoing) {
    CountingPort p;
    p.port.SetGathering(true, 20);
    p.sim.Disconnect();
    ASSERT_EQ(WaitUntil([&] { return p.port.Lost(); }, 2000), WaitEnd::Done);
    EXPECT_TRUE(p.port.PortOpen());
    EXPECT_NO_THROW(p.port.Output(vec::Handshake));
    p.port.SetGathering(false);
    EXPECT_EQ(p.port.InBufferCount(), 0);
}

TEST(CommPort, ALineHeldByAnotherPortCannotBeOpened) {
    CountingPort p;
    CommPort second;
    second.setCommPort(6);
    second.setSettings("38400,n,8,1");
    EXPECT_EQ(ErrorNumber([&] { second.setPortOpen(true); }), 8002);
    EXPECT_FALSE(second.PortOpen());
    p.port.setPortOpen(false);
    EXPECT_NO_THROW(second.setPortOpen(true));
    EXPECT_TRUE(second.PortOpen());
}
