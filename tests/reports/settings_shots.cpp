// Pictures of the report settings dialog and PDF files of the
// working-conditions report for a look by eye (not a test):
//   settings_shots <out-dir>
// writes dialog-tab1.png, dialog-tab2.png, conditions2.pdf (two channels)
// and conditions4.pdf (four channels, three in use).
#include <QApplication>
#include <QDir>
#include <QLabel>

#include "platform/Canvas.h"
#include "platform/VbControls.h"
#include "reports/settings/ReportInformation.h"
#include "reports/settings/WorkingConditionsReport.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {

// Six standards at 1, 3, ..., 11 on a straight line of slope `slope` and intercept 3.2; channel 1
// (slope 160) reads 483.2 at 3.
void Curve(int ch, float slope)
{
    for (int k = 0; k < 6; ++k) {
        vm.StdUsed[ch][k] = 1;
        vm.StdConc[ch][k] = 2.0f * k + 1;
        vm.StdIF[ch][k] = slope * vm.StdConc[ch][k] + 3.2f;
    }
    vm.CorrR[ch] = 0.99953f;
    vm.CoefA[ch] = slope;
    vm.CoefB[ch] = 3.2f;
    vm.CoefC[ch] = 0;
    frmMain::Get().Label40[ch]->setText(QStringLiteral("12.345"));
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QDir out(shots.Out());
    bool ok = true;
    frmMain::Get();
    InitModuleDefaults();
    vm.InstrType = QStringLiteral("M418");
    vm.ChannelCount = 2;
    const char* elements[4] = {"As", "Hg", "Se", "Sb"};
    for (int c = 0; c < 4; ++c) {
        vm.ChannelElement[c] = QString::fromLatin1(elements[c]);
        vm.ChannelOn[c] = c < 2 ? vbTrue : vbFalse;
        vm.LampCurrent[c] = int16_t(60 + 10 * c);
        // Slopes 120, 160, 200 and 240 for channels A to D.
        Curve(c, 120.0f + 40 * c);
    }
    // Replaces the 0.99953 that Curve set, on channel B only.
    vm.CorrR[1] = -1;
    vm.PmtVoltage[0] = 270;
    vm.AtomizerHeight = 8;
    vm.CarrierGas = 400;
    vm.ShieldGas = 800;
    vm.ReadSeconds = 10;
    vm.DelaySeconds = 1.5f;
    vm.PeakHeightMode = 1;
    vm.StdUnit = 1;
    // Twelve texts for ReportInfo 0 to 11, in order.
    const char* texts[12] = {"22", "55", "2026-R-0117", "地表水", "某河断面", "硝酸-高氯酸消解",
                             "按委托书检测", "某市环境监测中心", "无机分析室", "某区水务局", "王工", "李工"};
    for (int i = 0; i < 12; ++i)
        vm.ReportInfo[i] = QString::fromUtf8(texts[i]);
    vm.ReportColumns[6] = 1;

    ReportInformation& d = ReportInformation::Get();
    d.show();
    // Events are processed before each picture; SaveShot runs before `&& ok`, so both pictures are
    // tried.
    app.processEvents();
    ok = SaveShot(d, out.filePath(QStringLiteral("dialog-tab1.png"))) && ok;
    // The second tab, with Option2[1] chosen and a page range typed into Text3.
    d.SSTab1->setTab(1);
    d.Option2[1]->click();
    d.Text3->setText(QStringLiteral("1,3-5,8"));
    app.processEvents();
    ok = SaveShot(d, out.filePath(QStringLiteral("dialog-tab2.png"))) && ok;
    d.hide();

    PrinterCanvas& printer = SystemPrinter();
    printer.SetOutputFile(out.filePath(QStringLiteral("conditions2.pdf")));
    PrintWorkingConditionsReport();
    // Second report: four channels with A, C and D in use, B off, and channel C on curve type 1.
    vm.ChannelCount = 4;
    vm.ChannelOn[1] = vbFalse;
    vm.ChannelOn[2] = vbTrue;
    vm.ChannelOn[3] = vbTrue;
    vm.CurveType[2] = 1;
    printer.SetOutputFile(out.filePath(QStringLiteral("conditions4.pdf")));
    PrintWorkingConditionsReport();
    printer.SetOutputFile(QString());
    return ok ? 0 : 1;
}
