// Pictures of the main window as a person sees it, for a look by eye:
//   mainwindow_shots <out-dir> <type> <channels> <width> <height> [tab1] [tab2]
// width/height 0 0: maximized on the screen. tab1 selects the main tab,
// tab2 the inner tab (SSTab2 on tab 1, SSTab4 on tab 2).
// Uses a fresh copy of the delivered program folder.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "platform/Clock.h"
#include "support/ShotProgram.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 6) {
        std::fprintf(stderr, "usage: %s out-dir type channels width height [tab1] [tab2]\n", argv[0]);
        return 2;
    }
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    const int type = std::atoi(argv[2]), channels = std::atoi(argv[3]);
    const int w = std::atoi(argv[4]), h = std::atoi(argv[5]);
    const int tab1 = argc > 6 ? std::atoi(argv[6]) : 0;
    const int tab2 = argc > 7 ? std::atoi(argv[7]) : -1;
    vm.InstrID = uint8_t(type);
    vm.ChannelCount = uint8_t(channels);
    vm.InstrCfg[2] = 2;
    frmMain& f = frmMain::Get();
    if (w > 0) {
        f.setWindowState(Qt::WindowNoState);
        f.resize(w, h);
        f.show();
    } else {
        f.showMaximized();
    }
    WaitMs(300);
    f.SSTab1->setTab(tab1);
    if (tab2 >= 0) (tab1 == 1 ? f.SSTab2 : f.SSTab4)->setTab(tab2);
    WaitMs(300);
    const QString name = QString("%1/main_t%2_c%3_%4_tab%5%6.png")
                             .arg(out)
                             .arg(type)
                             .arg(channels)
                             .arg(w > 0 ? QString("%1x%2").arg(w).arg(h) : QString("max"))
                             .arg(tab1)
                             .arg(tab2 >= 0 ? QString("_%1").arg(tab2) : QString());
    const bool ok = SaveShot(f, name);
    frmMain::Unload();
    return ok ? 0 : 1;
}
