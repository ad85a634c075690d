// PDF files of the sample reports for a look by eye (not a test):
//   report_shots <out-dir>
// writes single.pdf (30 samples, channel A, every optional column and
// replicate lines), multi.pdf (four channels), raw.pdf (channel B),
// curve.pdf, test.pdf, dl.pdf, rsd.pdf and condition.pdf, and prints how long a 500-sample single-element report takes to draw.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <cstdio>

#include "platform/Canvas.h"
#include "measure/Calibration.h"
#include "platform/FlexGrid.h"
#include "reports/print/PrintReports.h"
#include "reports/print/SampleReports.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ShotData.h"
#include "ui/main/frmMain.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QDir out(shots.Out());
    // The main form is created before any fill, since later steps write its labels and grids.
    frmMain::Get();
    FillShotInstrument();
    FillShotSamples(30);

    PrinterCanvas& printer = SystemPrinter();
    // Each SetOutputFile routes the next print call into its named PDF in the output folder.
    printer.SetOutputFile(out.filePath(QStringLiteral("single.pdf")));
    PrintSampleReportSingle(0);
    printer.SetOutputFile(out.filePath(QStringLiteral("multi.pdf")));
    PrintSampleReportMulti();
    printer.SetOutputFile(out.filePath(QStringLiteral("raw.pdf")));
    // Channel index 1, channel B.
    const int16_t b = 1;
    PrintRawDataReport(b);

    // Curve (five standards, linear), test (30 rows), detection limit and
    // precision (channels A and B), conditions.
    frmMain& f = frmMain::Get();
    for (int k = 0; k < 5; ++k) {
        vm.StdConc[0][k] = 2.0f * k;
        // IF = 3.5 + 61.2 k with standard 3 raised by 4 (191.1), so the line does not pass exactly
        // through every point; the coefficients below are set by hand, not fitted.
        vm.StdIF[0][k] = 3.5f + 61.2f * k + (k == 3 ? 4.0f : 0.0f);
        vm.StdUsed[0][k] = 1;
    }
    vm.GridCount[1] = 5;
    vm.CurveType[0] = 0;
    vm.CoefA[0] = 30.9f;
    vm.CoefB[0] = 3.1f;
    vm.CorrR[0] = 0.9991f;
    for (int k = 0; k < 5; ++k)
        f.MSFlexGrid1[1]->setTextMatrix(k + 1, 4, QString::number(ConcFromIntensity(vm.StdIF[0][k], 0), 'f', 3));
    f.Label40[0]->setText(QStringLiteral("3.250"));
    printer.SetOutputFile(out.filePath(QStringLiteral("curve.pdf")));
    PrintCurveReport(0);
    // Channels C and D are off for the test, detection-limit, precision and condition reports, and
    // are switched on again before the 500-sample run.
    vm.ChannelOn[2] = vm.ChannelOn[3] = vbFalse;
    for (int c = 0; c < 4; ++c) {
        for (int t = 0; t < 30; ++t) {
            // (t*5 + c) % 7 keeps the test intensities between 512.25 and 533.25.
            vm.TestIF[c][t] = 512.25f + 3.5f * ((t * 5 + c) % 7);
            vm.TestRSD[c][t] = 0.4f + 0.05f * (t % 5);
        }
        vm.DriftPct[c] = 1.234f;
        vm.NoisePct[c] = 0.567f;
        for (int r = 0; r < 11; ++r)
            vm.DlIF[c][r] = 2.5f + 0.13f * r;
        for (int r = 0; r < 7; ++r)
            vm.RsdIF[c][r] = 250.5f + 1.5f * r;
        vm.RsdConc[c] = 5;
        vm.DlValue[c] = 0.0123f;
        vm.CorrR[c] = 0.9996f;
        f.Label42[c]->setText(QStringLiteral("3.250"));
        f.Label43[c]->setText(QStringLiteral("3.250"));
        f.Label18[3 * c]->setText(QStringLiteral("255.000"));
        f.Label18[3 * c + 1]->setText(QStringLiteral("3.240"));
        f.Label18[3 * c + 2]->setText(QStringLiteral("1.271"));
    }
    vm.GridCount[4] = 30;
    printer.SetOutputFile(out.filePath(QStringLiteral("test.pdf")));
    PrintTestReport();
    printer.SetOutputFile(out.filePath(QStringLiteral("dl.pdf")));
    PrintDLReport();
    printer.SetOutputFile(out.filePath(QStringLiteral("rsd.pdf")));
    PrintRSDReport();
    vm.StepCount = 4;
    for (int s = 0; s < 4; ++s) {
        vm.StepTime[s] = uint8_t(5 + 3 * s);
        vm.StepSpeed[0][s] = int16_t(100 - 10 * s);
        vm.StepSpeed[1][s] = int16_t(80);
        // Only step 2 is read.
        vm.StepRead[s] = s == 2;
    }
    printer.SetOutputFile(out.filePath(QStringLiteral("condition.pdf")));
    PrintConditionReport();
    vm.ChannelOn[2] = vm.ChannelOn[3] = vbTrue;

    FillShotSamples(500);
    vm.ReportColumns[5] = 0;
    QElapsedTimer t;
    // An A4 page at 600 dpi: 210 / 25.4 * 600 ≈ 4960.6 by 297 / 25.4 * 600 ≈ 7015.7 units.
    RecordingCanvas rec(210.0 / 25.4 * 600.0, 297.0 / 25.4 * 600.0, 600.0);
    // The report is drawn into the recording first; the canvas is set back to nullptr before the
    // PDF run and before `rec` goes out of scope.
    SetPrinterCanvas(&rec);
    t.start();
    PrintSampleReportSingle(0);
    const qint64 recMs = t.elapsed();
    SetPrinterCanvas(nullptr);
    printer.SetOutputFile(out.filePath(QStringLiteral("single500.pdf")));
    t.restart();
    PrintSampleReportSingle(0);
    const qint64 pdfMs = t.elapsed();
    // The output file is cleared once the last report is written.
    printer.SetOutputFile(QString());
    std::printf("500 samples, single-element: %d pages; recording %lld ms, PDF %lld ms\n",
                rec.PageCount(), static_cast<long long>(recMs), static_cast<long long>(pdfMs));
    return 0;
}
