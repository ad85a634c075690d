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
