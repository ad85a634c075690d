// Times the 21-page single-element report of 500 samples into a PDF file with
// and without the PDF text layer (not a test: it asserts nothing):
//   pdf_bench [runs]          (default 7)
// Each run prints the report twice through the program's printer canvas:
//   plain   to a system printer, whose job Qt draws through its PDF engine
//           as well (spooled to a file here): text drawn plainly;
//   layer   to a PDF file chosen in the printer set-up: text drawn through
//           the text layer, so that the file's text reads back as drawn.
// For each it prints the wall and processor time (this process, user +
// system) and the peak resident memory of the job over the resident memory
// before it, then the minimum and median of each and the ratios layer/plain.
// The first run of each includes what the program loads once (fonts).
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include "ShotData.h"
#include "platform/Canvas.h"
#include "platform/PdfTextLayer.h"
#include "reports/print/SampleReports.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "ui/main/frmMain.h"

namespace {

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray want = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(want))
            return line.mid(want.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts the peak resident memory afresh from the present one.
void ResetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

struct Figure {
    double wall = 0, cpu = 0;
    long peakKb = 0;
};

Figure Measure(PrinterCanvas& printer, const QString& pdf)
{
    printer.SetOutputFile(pdf);
    ResetPeak();
    const long before = StatusKb("VmRSS");
    QElapsedTimer t;
    t.start();
    const double c0 = CpuSeconds();
    PrintSampleReportSingle(0);
    Figure f;
    f.cpu = CpuSeconds() - c0;
    f.wall = double(t.nsecsElapsed()) / 1e9;
    f.peakKb = StatusKb("VmHWM") - before;
    return f;
}

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Min(const std::vector<double>& v) { return v.empty() ? 0 : *std::min_element(v.begin(), v.end()); }

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 7;
    ProgramFolder folder;
    QTemporaryDir out;
    frmMain::Get();
    FillShotInstrument();
    FillShotSamples(500);
    vm.ReportColumns[5] = 0;

    PrinterCanvas& printer = SystemPrinter();
    PrinterCanvas::OverrideSystemPrinters(QStringList{QStringLiteral("bench")});
    PrinterCanvas::SpoolPrinterJobsTo(out.path());
    std::vector<Figure> plain, layer;
    std::printf("run   plain: wall s   cpu s  peak MB    layer: wall s   cpu s  peak MB  faces\n");
    for (int r = 0; r < runs; ++r) {
        plain.push_back(Measure(printer, QString()));
        const int faces = PdfTextFacesDerived();
        layer.push_back(Measure(printer, out.filePath(QStringLiteral("layer.pdf"))));
        std::printf("%3d   %13.3f %7.3f %8.1f    %13.3f %7.3f %8.1f  %5d\n", r + 1, plain.back().wall,
                    plain.back().cpu, plain.back().peakKb / 1024.0, layer.back().wall,
                    layer.back().cpu, layer.back().peakKb / 1024.0, PdfTextFacesDerived() - faces);
    }
    printer.SetOutputFile(QString());
    PrinterCanvas::SpoolPrinterJobsTo(QString());

    auto column = [](const std::vector<Figure>& v, double Figure::*m) {
        std::vector<double> out;
        for (const Figure& f : v)
            out.push_back(f.*m);
        return out;
    };
    std::vector<double> plainPeak, layerPeak;
    for (size_t i = 0; i < plain.size(); ++i) {
        plainPeak.push_back(plain[i].peakKb / 1024.0);
        layerPeak.push_back(layer[i].peakKb / 1024.0);
    }
    const double pw = Median(column(plain, &Figure::wall)), lw = Median(column(layer, &Figure::wall));
    const double pc = Median(column(plain, &Figure::cpu)), lc = Median(column(layer, &Figure::cpu));
    const double pwm = Min(column(plain, &Figure::wall)), lwm = Min(column(layer, &Figure::wall));
    const double pcm = Min(column(plain, &Figure::cpu)), lcm = Min(column(layer, &Figure::cpu));
    std::printf("\n%d runs       plain    layer    layer/plain\n", runs);
    std::printf("wall min   %7.3f  %7.3f  %6.2f\n", pwm, lwm, lwm / pwm);
    std::printf("wall med   %7.3f  %7.3f  %6.2f\n", pw, lw, lw / pw);
    std::printf("cpu  min   %7.3f  %7.3f  %6.2f\n", pcm, lcm, lcm / pcm);
    std::printf("cpu  med   %7.3f  %7.3f  %6.2f\n", pc, lc, lc / pc);
    std::printf("peak MB over the resident memory before the job: plain max %.1f, layer max %.1f, "
                "layer median %.1f\n",
                *std::max_element(plainPeak.begin(), plainPeak.end()),
                *std::max_element(layerPeak.begin(), layerPeak.end()), Median(layerPeak));
    return 0;
}
