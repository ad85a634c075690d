// Pictures of the self test during a lamp-energy run and of the signal
// monitor with two traces, against a running vyr-sim, for a look by eye:
//   diagnostics_shots <out-dir> <device of vyr-sim> [time scale]
// Start vyr-sim with the same VYR_TIME_SCALE.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "diagnostics/frmMonitor.h"
#include "diagnostics/frmSelfTest.h"
#include "link/Link.h"
#include "platform/Clock.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {
// Checks cond every 20 ms from the event loop, so the check also runs inside the nested loops of a
// running form. On the first pass where cond holds, the timer is stopped and queued for deletion
// before act runs, so act runs at most once. If cond never holds, the timer keeps polling until
// the program ends.
void When(std::function<bool()> cond, std::function<void()> act) {
    auto* t = new QTimer;
    t->setInterval(20);
    QObject::connect(t, &QTimer::timeout, [t, cond, act] {
        if (!cond()) return;
        t->stop();
        t->deleteLater();
        act();
    });
    t->start();
}
}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s out-dir device [time-scale]\n", argv[0]);
        return 2;
    }
    // The simulator's device is passed through the environment before OpenInstrumentPort runs
    // further down, with ComPort set to 1.
    setenv("VYRWORK_COM1", argv[2], 1);
    // With no third argument the scale is 0.05; std::atof yields 0 for an argument it cannot
    // parse. The scale has to match vyr-sim's VYR_TIME_SCALE.
    VyrClock::SetScale(argc > 3 ? std::atof(argv[3]) : 0.05);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    vm.InstrID = 2;
    vm.ChannelCount = 2;
    vm.CommReadLen = 3;
    frmMain& m = frmMain::Get();
    m.show();
    vm.ComPort = 1;
    for (int ch = 0; ch < 2; ++ch) vm.ChannelOn[ch] = vbTrue;
    vm.ChannelElement[0] = "As";
    vm.ChannelElement[1] = "Hg";
    OpenInstrumentPort();
    std::printf("link state %d\n", vm.LinkState);
    bool ok = true;

    frmSelfTest& s = frmSelfTest::Get();
    s.show();
    // Registered before the click because cmdHCLtest's click only returns after the lamp loop
    // ends. Once channel B leaves "0.0" the shot is saved and Command1 stops the loop; `&& ok`
    // keeps any earlier failure.
    When([&] { return s.Label6[1]->text() != "0.0"; }, [&] {
        ok = SaveShot(s, out + "/selftest_lamp_energy.png") && ok;
        s.Command1->click();
    });
    s.cmdHCLtest->click();
    frmSelfTest::Unload();

    vm.MonitorMinutes = 1;
    vm.MonitorZoom = 1;
    frmMonitor& f = frmMonitor::Get();
    f.show();
    When([&] { return f.MonitorPointCount >= 45; }, [&] {
        ok = SaveShot(f, out + "/monitor_two_traces.png") && ok;
        f.Toolbar1->Click(frmMonitor::btnStop);
    });
    f.Toolbar1->Click(frmMonitor::btnStart);
    frmMonitor::Unload();
    return ok ? 0 : 1;
}
