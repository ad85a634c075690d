// Run figures at the instrument's own rate (time scale 1), against a vyr-sim
// started apart (its CPU is not counted here):
//   run_bench curve DEVICE        a five-point standard curve through toolbar
//                                 button 9; prints this process's CPU time
//                                 over wall time while the run goes on
//   run_bench stops DEVICE [N]    N (20) clicks on "急停", each a random
//                                 moment into a reading's data stream; prints
//                                 each click's steady-clock time, to be paired
//                                 with the arrival of the stop frame in
//                                 vyr-sim's timed log (vyr-sim -v)
//   run_bench idle DEVICE [S]     the window online and idle for S (10) s
// The window is shown (offscreen or on a display), so the run draws as it
// does for the operator. Not a test: it asserts nothing.
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sys/resource.h>
#include <thread>

#include "link/Link.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/StandInFonts.h"
#include "platform/VbControls.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "support/ProgramFolder.h"
#include "support/WorkingLamps.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

// Answers every prompt with its default and says which.
class AnswerAll : public PromptHandler {
public:
    int MsgBox(const QString& text, int flags, const QString&) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return (flags & 0x7) == vbOKCancel ? vbOK : ((flags & 0x7) == vbYesNo ? vbYes : vbOK);
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString& def) override { return def; }
    int ShowModalForm(QDialog&, const QString& name) override
    {
        std::fprintf(stderr, "form: %s\n", qPrintable(name));
        return 0;
    }
    bool CommonDialogShow(CommonDialog&, CommonDialogKind) override { return false; }
};

double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

struct Cpu {
    double process, thread, wall;
    long switches, faults;
    static Cpu Now()
    {
        rusage self{}, thread{};
        getrusage(RUSAGE_SELF, &self);
        getrusage(RUSAGE_THREAD, &thread);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
        return {Seconds(self.ru_utime) + Seconds(self.ru_stime), Seconds(thread.ru_utime) + Seconds(thread.ru_stime), wall,
                self.ru_nvcsw + self.ru_nivcsw, self.ru_minflt};
    }
};

long long SteadyNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool Online(const QString& device)
{
    VyrClock::SetScale(1.0);
    if (const char* s = std::getenv("RUN_BENCH_SCALE")) VyrClock::SetScale(std::atof(s));
    ResetModule();
    vm.InstrID = 1;
    vm.ChannelCount = 2;
    vm.CommReadLen = 3;
    vm.AutoSampling = vbTrue;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 0;
    InitModuleDefaults();
    vm.ComPort = 1;
    setenv("VYRWORK_COM1", device.toLocal8Bit().constData(), 1);
    OpenInstrumentPort();
    if (vm.LinkState != LinkOnline) return false;
    frmMain& f = frmMain::Get();
    f.tbToolBar->setCaption(18, QStringLiteral("熄火"));
    vm.FurnaceLit = vbTrue;
    vm.AutoBlankOn = 0;
    vm.AutoCurveOn = 0;
    vm.StdCheckOn = 0;
    vm.StdRepeatCount = 1;
    vm.HgTrapMode = 0;
    return true;
}

// Five standards on both channels, all ticked, from row 1.
void FivePoints(frmMain& f, const QString& file, int points = 5)
{
    // two arsenic lamps in use
    for (int ch = 0; ch < 4; ++ch) {
        vm.ChannelOn[ch] = ch < 2 ? vbTrue : vbFalse;
        vm.ChannelElement[ch] = ch < 2 ? QStringLiteral("As") : QStringLiteral("None");
    }
    CommitWorkingLamps(f, 2);
    FlexGrid* g = f.MSFlexGrid1[1];
    const float conc[5] = {1, 2, 4, 8, 16};
    for (int k = 0; k < 10; ++k) vm.StdMeasured[k] = 0;
    for (int k = 0; k < 36; ++k) f.Check2[k]->setValue(0);
    for (int r = 1; r < g->Rows(); ++r)
        for (int c = 3; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
    for (int k = 0; k < 5; ++k) {
        for (int ch = 0; ch < 2; ++ch) {
            vm.StdConc[ch][k] = conc[k];
            g->setTextMatrix(k + 1, StdCol::Conc(ch), QString::number(conc[k]));
        }
        g->setTextMatrix(k + 1, 0, QStringLiteral("Std%1").arg(k + 1));
        f.Check2[k]->setValue(k < points ? 1 : 0);
    }
    vm.GridCount[1] = 0;
    vm.GridRow[1] = 1;
    vm.SampleFilePath = file;
    f.SSTab1->setTab(1);
    f.SSTab2->setTab(1);
}

// A click on the button as the window system delivers it: posted from
// outside the program's thread, handled when its event loop gets to it.
void PostClick(QToolButton* b)
{
    const QPointF p(b->width() / 2.0, b->height() / 2.0);
    const QPointF g = b->mapToGlobal(p);
    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonPress, p, g, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(b, new QMouseEvent(QEvent::MouseButtonRelease, p, g, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s curve|stops DEVICE [N]\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLatin1(argv[1]);
    const QString device = QString::fromLocal8Bit(argv[2]);
    InstallStandInFonts();
    ProgramFolder folder;
    if (!folder.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.Error()));
        return 1;
    }
    AnswerAll answers;
    SetPromptHandler(&answers);
    if (!Online(device)) {
        std::fprintf(stderr, "the instrument at %s did not answer\n", qPrintable(device));
        return 1;
    }
    frmMain& f = frmMain::Get();
    f.resize(1280, 900);
    f.show();
    DoEvents();
    const QString file = folder.File(QStringLiteral("Sample/bench.sam"));
    if (!CopyFileOver(SampleTemplatePath(), file)) return 1;

    if (mode == "idle") {
        // the window alone, online, for the given seconds
        const Cpu a = Cpu::Now();
        WaitMs(1000 * (argc > 3 ? std::atoi(argv[3]) : 10));
        const Cpu b = Cpu::Now();
        std::printf("idle: process CPU %.3f s over %.1f s = %.3f %%\n", b.process - a.process, b.wall - a.wall,
                    100.0 * (b.process - a.process) / (b.wall - a.wall));
        return 0;
    }
    if (mode == "curve") {
        const int points = argc > 3 ? std::atoi(argv[3]) : 5;
        FivePoints(f, file, points);
        const Cpu a = Cpu::Now();
        f.tbToolBar->Click(9);
        const Cpu b = Cpu::Now();
        int measured = 0;
        for (int k = 1; k <= 5; ++k) {
            QStringList row;
            for (int c = 0; c < f.MSFlexGrid1[1]->Cols(); ++c) row << f.MSFlexGrid1[1]->TextMatrix(k, c);
            std::printf("%s\n", qPrintable(row.join(QStringLiteral(" | "))));
            measured += f.MSFlexGrid1[1]->TextMatrix(k, StdCol::Intensity(0)).isEmpty() ? 0 : 1;
        }
        std::printf("points measured %d, read time %d s, wall %.1f s, context switches %ld, page faults %ld\n", measured,
                    vm.ReadSeconds, b.wall - a.wall, b.switches - a.switches, b.faults - a.faults);
        std::printf("process CPU %.3f s = %.3f %% of one core; program thread %.3f s = %.3f %%\n", b.process - a.process,
                    100.0 * (b.process - a.process) / (b.wall - a.wall), b.thread - a.thread,
                    100.0 * (b.thread - a.thread) / (b.wall - a.wall));
        return measured == points ? 0 : 1;
    }
    if (mode == "stops") {
        const int n = argc > 3 ? std::atoi(argv[3]) : 20;
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> moment(200, 8000);   // ms into the data stream
        QToolButton* stop = f.tbToolBar->Buttons(13);
        long long handledNs = 0;
        // runs after the program's own handler of the click: the stop frame is written
        QObject::connect(f.tbToolBar, &VbToolBar::ButtonClick, [&](int b) {
            if (b == 13) handledNs = SteadyNs();
        });
        for (int i = 0; i < n; ++i) {
            FivePoints(f, file);
            const int ms = moment(rng);
            long long clickNs = 0;
            std::thread clicker;
            // The data stream begins with the sampler's second step.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (f.Label8[1]->text() != QStringLiteral(" 第2步")) return;
                watch.stop();
                clicker = std::thread([&clickNs, ms, stop] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                    clickNs = SteadyNs();
                    PostClick(stop);
                });
            });
            watch.start(5);
            handledNs = 0;
            f.tbToolBar->Click(9);
            watch.stop();
            if (clicker.joinable()) clicker.join();
            std::printf("click %d at %lld ns (steady), %d ms into the data, handled after %.3f ms, AbortFlag %d\n", i + 1,
                        clickNs, ms, handledNs ? (handledNs - clickNs) / 1e6 : -1.0, int(vm.AbortFlag));
            std::fflush(stdout);
        }
        return 0;
    }
    std::fprintf(stderr, "unknown mode %s\n", argv[1]);
    return 2;
}
