// Pictures of the measuring tab after the condition tab was left, for a look
// by eye at the condition summary and the channel labels:
//   maincommands_shots <out-dir> <type> <channels> <in-use> [about]
// With "about" the about box is pictured instead.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ui/about/frmAbout.h"
#include "ui/main/frmMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s out-dir type channels in-use [about]\n", argv[0]);
        return 2;
    }
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    const int type = std::atoi(argv[2]), channels = std::atoi(argv[3]), inUse = std::atoi(argv[4]);
    if (argc > 5) {
        frmAbout& about = frmAbout::Get();
        about.show();
        WaitMs(300);
        return SaveShot(about, out + "/about.png") ? 0 : 1;
    }
    vm.InstrID = uint8_t(type);
    vm.ChannelCount = uint8_t(channels);
    vm.InstrCfg[2] = 2;
    frmMain& f = frmMain::Get();
    f.setWindowState(Qt::WindowNoState);
    f.resize(1280, 800);
    f.show();
    WaitMs(300);
    const char* elements[4] = {"As", "Sb", "Hg", "Pb"};
    if (f.Option4[0]->isVisible()) f.Option4[0]->setValue(true);
    for (int i = 0; i < channels; ++i) {
        vm.ChannelElement[i] = elements[i];
        f.MSFlexGrid2->setTextMatrix(i + 1, 1, elements[i]);
        vm.LampCurrent[i] = int16_t(60 + 10 * i);
        f.Check1[i]->setValue(i < inUse ? 1 : 0);
    }
    vm.PmtVoltage[0] = 380;
    f.ConditionsChanged = 0;
    f.SSTab1->setTab(1);
    WaitMs(300);
    const QString name = QString("%1/commit_t%2_c%3_u%4.png").arg(out).arg(type).arg(channels).arg(inUse);
    const bool ok = SaveShot(f, name);
    frmMain::Unload();
    return ok ? 0 : 1;
}
