// Pictures of the mercury trap's windows for a look by eye (not a test):
//   trap_shots <out-dir>
// the settings dialog, the main window while the release stage's chart
// grows (against the simulated instrument), and the cooling countdown.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "MeasurementStream.h"
#include "SimHarness.h"
#include "TrapStream.h"
#include "link/DisplayS.h"
#include "link/Link.h"
#include "link/MercuryTrap.h"
#include "link/frmHgPast.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {

// Answers every question with Yes and shows nothing.
class YesHandler : public PromptHandler {
public:
    int MsgBox(const QString&, int, const QString&) override { return vbYes; }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    int ShowModalForm(QDialog&, const QString&) override { return 0; }
    bool CommonDialogShow(CommonDialog&, CommonDialogKind) override { return false; }
};

bool Save(QWidget* w, const QString& name) { return SaveShot(*w, name); }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    bool ok = true;

    // The settings dialog with a manual-mode file.
    {
        QFile f(shots.Folder().File("HgPastSet.txt"));
        if (f.open(QIODevice::WriteOnly)) f.write("1\r\n100\r\n60\r\n120\r\n30\r\n20\r\n5\r\n1\r\n60\r\n10\r\n200,200,600\r\n");
    }
    vm.InstrID = 1;
    vm.ChannelCount = 2;
    frmMain& main = frmMain::Get();
    frmHgPast& dlg = frmHgPast::Get();
    dlg.show();
    WaitMs(200);
    ok &= Save(&dlg, out + "/frmHgPast.png");
    frmHgPast::Unload();

    // The main window during the release stage.
    VyrClock::SetScale(0.2);
    vyrsim::SimHarness sim(vyrsim::Family::ThreeByte, VyrClock::Scale());
    setenv("VYRWORK_COM1", sim.DevicePath().toLocal8Bit().constData(), 1);
    vm.ComPort = 1;
    vm.CommReadLen = 3;
    for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = ch < 2 ? vbTrue : vbFalse;
    main.resize(1280, 860);
    main.show();
    OpenInstrumentPort();
    sim.engine().Stream().SetConcentration(12, 0, 10.0);
    sim.engine().Stream().SetConcentration(12, 1, 6.0);
    main.Label8[0]->setText(QStringLiteral("样品1"));
    vm.HgReadSeconds = 10;
    vm.HgDelaySeconds = 0;
    vm.HgWaitMode = 0;
    vm.HgSamplePumpSeconds = 1;
    vm.HgWashPumpSeconds = 1;
    YesHandler yes;
    SetPromptHandler(&yes);
    bool grabbed = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!grabbed && sim.engine().Trap().Releases() == 1) {
            grabbed = true;
            QTimer::singleShot(VyrClock::ScaledMs(5000), [&] { ok &= Save(&main, out + "/release_chart.png"); });
        }
    });
    poll.start();
    MeasureMercuryTrap(12);
    poll.stop();
    ok &= Save(&main, out + "/release_done.png");
    std::printf("AbortFlag %d, height A %.0f, area A %.1f\n", vm.AbortFlag, vm.PeakHeight[0], vm.PeakArea[0]);
    SetPromptHandler(nullptr);

    // The cooling countdown, two seconds in.
    VyrClock::SetScale(0.05);
    vm.CoolingTime = 40;
    DisplayS& d = DisplayS::Get();
    d.show();
    WaitMs(2100);
    ok &= Save(&d, out + "/countdown.png");
    DisplayS::Unload();
    frmMain::Unload();
    return ok ? 0 : 1;
}
