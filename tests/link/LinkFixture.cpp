/*
 * Gives each link test a program folder with type 1 in place. UseType closes any open port and
 * drops the old simulator, rebuilds the shared module state for the type, then starts a simulator
 * of the matching frame family and points VYRWORK_COM1 at its device. TearDown closes the port and
 * drops the simulator before the folder goes, and Heard reads the simulator's frame log.
 */
#include "LinkFixture.h"

#include <cstdlib>

#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

void LinkTest::SetUp() {
    ProgramFolderTest::SetUp();
    UseType(1);
}

void LinkTest::TearDown() {
    CommPort& port = frmMain::Get().MSComm1;
    if (port.PortOpen()) port.setPortOpen(false);
    sim.reset();
    ProgramFolderTest::TearDown();
}

void LinkTest::UseType(uint8_t id, double scale) {
    VyrClock::SetScale(scale);
    CommPort& port = frmMain::Get().MSComm1;
    if (port.PortOpen()) port.setPortOpen(false);
    sim.reset();

    ResetModule();
    vm.InstrID = id;
    vm.ChannelCount = (id == 3 || id == 5 || id == 8 || id == 16 || id == 17 || id == 18) ? 4 : 2;
    // Four-byte types read five-byte replies; the rest read three-byte replies.
    vm.CommReadLen = InGroup(id, itgFourByteFrame) ? 5 : 3;
    vm.AutoSampling = InGroup(id, itgNoAutosampler) ? vbFalse : vbTrue;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 0;
    InitModuleDefaults();
    vm.ComPort = 1;
    vm.ResendCount = 0;
    vm.ReplyBuf.clear();
    for (int ch = 0; ch < kChannels; ++ch) vm.ChannelOn[ch] = ch < vm.ChannelCount ? vbTrue : vbFalse;

    const auto family = InGroup(id, itgFourByteFrame) ? vyrsim::Family::FourByte : vyrsim::Family::ThreeByte;
    sim = std::make_unique<vyrsim::SimHarness>(family, VyrClock::Scale());
    ASSERT_TRUE(sim->Ok());
    setenv("VYRWORK_COM1", sim->DevicePath().toLocal8Bit().constData(), 1);
}

QList<QByteArray> LinkTest::Heard() const {
    QList<QByteArray> out;
    for (const auto& f : sim->engine().Log()) out.append(f.bytes);
    return out;
}
