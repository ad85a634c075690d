// Pictures of the start-up window, the autosampler dialog and the empty
// signal chart as a person sees them at 1024 x 768, for a look by eye:
//   startup_shots <out-dir>
//   startup_shots <out-dir> broken
// starts as the program does with a configuration file of random bytes,
// leaves the first message box open for ten seconds, then answers every box
// and pictures the main window.
// Uses a fresh copy of the delivered program folder and the program's fonts.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QPixmap>
#include <QTimer>
#include <cstdio>
#include <random>

#include "platform/Clock.h"
#include "platform/StandInFonts.h"
#include "state/VyrModule.h"
#include "state/frmSamplerAuto.h"
#include "state/frmSplash.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {
bool Save(QWidget& w, const QString& name) { return SaveShot(w, name); }
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    InstallStandInFonts();
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    bool ok = true;

    if (argc > 2 && QString::fromLatin1(argv[2]) == "broken") {
        QFile cfg(shots.Folder().File("SourceDataBase/仪器配置.mdb"));
        if (!cfg.open(QIODevice::WriteOnly)) return 1;
        std::mt19937 rng(5);
        for (int i = 0; i < 4096; ++i) cfg.putChar(static_cast<char>(rng() & 0xFF));
        cfg.close();
        frmSplash::ScreenWidthOverride = 1024;
        QElapsedTimer clock;
        clock.start();
        int boxes = 0;
        qint64 mainSince = -1;
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                if (boxes == 0 && clock.elapsed() < 10000) return;  // the first box stays open
                Save(*box, QString("%1/broken_box_%2.png").arg(out).arg(boxes));
                std::printf("box %d at %.1f s: [%s] %s\n", boxes, clock.elapsed() / 1000.0,
                            qPrintable(box->windowTitle()), qPrintable(box->text()));
                ++boxes;
                box->defaultButton() ? box->defaultButton()->click() : box->accept();
                return;
            }
            if (frmMain::Loaded() && frmMain::Get().isVisible()) {
                if (mainSince < 0) mainSince = clock.elapsed();
                if (clock.elapsed() - mainSince > 3000) {
                    ok &= Save(frmMain::Get(), QString("%1/broken_main.png").arg(out));
                    std::printf("main window up at %.1f s; type %d, %d channels, reply length %d\n",
                                mainSince / 1000.0, vm.InstrID, vm.ChannelCount, vm.CommReadLen);
                    QApplication::exit(0);
                }
            }
        });
        person.start(200);
        if (!frmSplash::Start()) return 1;
        const int rc = app.exec();
        std::printf("program ended with %d after %.1f s\n", rc, clock.elapsed() / 1000.0);
        return ok && rc == 0 ? 0 : 1;
    }

    frmSplash::ScreenWidthOverride = 1024;
    frmSplash::OpenMainWindow = [] {};
    int n = 0;
    for (const char* model : {"M153/M154/M15E", "M145/M146/M147E", "M418/M417/T系列"}) {
        frmSplash& s = frmSplash::Get();
        s.Label2->setText(QString::fromUtf8(model));
        s.show();
        WaitMs(100);
        ok &= Save(s, QString("%1/splash_%2.png").arg(out).arg(n++));
        frmSplash::Unload();
    }

    InitModuleDefaults();
    for (int type = 0; type < 8; ++type) {
        vm.InstrCfg[2] = uint8_t(type);
        frmSamplerAuto& d = frmSamplerAuto::Get();
        d.show();
        WaitMs(100);
        ok &= Save(d, QString("%1/sampler_%2.png").arg(out).arg(type));
        frmSamplerAuto::Unload();
    }

    vm.InstrID = 4;  // a model without a serial link: no handshake to wait for
    vm.ChannelCount = 2;
    frmMain& f = frmMain::Get();
    f.setWindowState(Qt::WindowNoState);
    f.resize(1024, 768);
    f.show();
    WaitMs(300);
    ok &= Save(*f.Picture3[0], QString("%1/signal_chart.png").arg(out));
    ok &= Save(f, QString("%1/main_1024x768.png").arg(out));
    frmMain::Unload();
    return ok ? 0 : 1;
}
