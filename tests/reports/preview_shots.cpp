// Pictures of the print preview window for a look by eye (not a test):
//   preview_shots <out-dir>
// writes one picture per report (conditions, curve, sample, raw data,
// detection limit, precision, test) and conditions-end.png, the long
// conditions page scrolled to its end.
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include "platform/FlexGrid.h"
#include "platform/VbControls.h"
#include "reports/settings/PrintPreview.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {

// Builds a whole measured file: `vm` from defaults plus texts on main-form labels and grid 1, with
// channels A to C in use.
void FillState()
{
    frmMain& f = frmMain::Get();
    InitModuleDefaults();
    vm.InstrID = 3;
    vm.InstrType = QStringLiteral("M417");
    vm.ChannelCount = 4;
    const char* elements[4] = {"As", "Hg", "Se", "Sb"};
    for (int c = 0; c < 4; ++c) {
        vm.ChannelElement[c] = QString::fromLatin1(elements[c]);
        // Channel D stays off, so the detection-limit, precision and test data below fill channels
        // 0 to 2 only.
        vm.ChannelOn[c] = c != 3 ? vbTrue : vbFalse;
        vm.LampCurrent[c] = int16_t(60 + 10 * c);
        vm.AuxCurrent[c] = int16_t(30 + 5 * c);
    }
    vm.PmtVoltage[0] = 270;
    vm.AtomizerHeight = 8;
    vm.CarrierGas = 400;
    vm.ShieldGas = 800;
    vm.ReadSeconds = 10;
    vm.DelaySeconds = 1.5f;
    vm.PeakHeightMode = 1;
    vm.StdUnit = 0;
    vm.StepCount = 8;
    // Eight steps of 5 to 12 s, pump A slowing and pump B speeding by 5 rpm each step, read on the
    // last three.
    for (int i = 0; i < 8; ++i) {
        vm.StepTime[i] = uint8_t(5 + i);
        vm.StepSpeed[0][i] = int16_t(100 - 5 * i);
        vm.StepSpeed[1][i] = int16_t(80 + 5 * i);
        vm.StepRead[i] = i >= 5 ? 1 : 0;
    }

    // Channel A: a quadratic curve through six standards.
    for (int k = 0; k < 6; ++k) {
        vm.StdMeasured[k] = 1;
        vm.StdUsed[0][k] = k == 3 ? 0 : 1;
        vm.StdConc[0][k] = 2.0f * k;
        // IF = 0.9 x² + 60 x, matching CoefA, CoefB and CoefC below; the standard at 4 reads
        // 254.4, and the one at 6 is unused.
        vm.StdIF[0][k] = 0.9f * vm.StdConc[0][k] * vm.StdConc[0][k] + 60.0f * vm.StdConc[0][k];
    }
    vm.CurveType[0] = 1;
    vm.CoefA[0] = 0.9f;
    vm.CoefB[0] = 60.0f;
    vm.CoefC[0] = 0;
    const char* coef[5] = {"0.9", "60", "0", "0", "0.99991"};
    // Label20 0 to 4 get the three coefficients, a 0 and the correlation 0.99991.
    for (int j = 0; j < 5; ++j)
        f.Label20[j]->setText(QString::fromLatin1(coef[j]));
    f.Label40[0]->setText(QStringLiteral("12.345"));
    FlexGrid* g = f.MSFlexGrid1[1];
    // Grid 1 is grown to at least 11 rows; column 4 of rows 1 to 6 then gets values such as 2.026
    // for row 2.
    if (g->Rows() < 11)
        g->setRows(11);
    for (int r = 1; r <= 6; ++r)
        g->setTextMatrix(r, 4, QString::number(2.0 * (r - 1) + 0.013 * r));

    vm.GridCount[0] = 40;
    // 40 samples of three replicates, intensity 123.456 + 10 i, so sample 39 reads 513.456.
    for (int i = 0; i < 40; ++i) {
        vm.SampleID[i] = QStringLiteral("水样-%1").arg(i + 1);
        vm.SampleUnit[i] = 0;
        vm.RepeatCount[i] = 3;
        for (int c = 0; c < 4; ++c) {
            vm.SampleBlank[c][i] = 1.25f;
            vm.SampleIF[c][i] = 123.456f + 10 * i;
            vm.SampleConc[c][i] = 1.23456f + 0.1f * i;
        }
    }
    vm.ReportDecimals[0] = 3;
    vm.ReportDecimals[1] = 4;
    vm.SaveDateText[0] = QStringLiteral("2026-12-14");
    vm.ReportInfo[7] = QStringLiteral("某市环境监测中心");
    vm.ReportInfo[8] = QStringLiteral("无机分析室");
    vm.ReportInfo[9] = QStringLiteral("某区水务局");

    // Eleven detection-limit readings and, in the same loop, the first seven as precision
    // readings.
    for (int n = 0; n < 11; ++n)
        for (int c = 0; c < 3; ++c) {
            vm.DlIF[c][n] = 1.5f + 0.01f * n;
            if (n < 7)
                vm.RsdIF[c][n] = 250.0f + n;
        }
    for (int c = 0; c < 3; ++c) {
        vm.DlValue[c] = 0.0123f;
        vm.CorrR[c] = 0.9991f;
        vm.RsdConc[c] = 5;
        f.Label42[c]->setText(QStringLiteral("1.5"));
        f.Label43[c]->setText(QStringLiteral("1.5"));
        // Label18 holds three texts per channel, at 3c, 3c + 1 and 3c + 2.
        f.Label18[3 * c]->setText(QStringLiteral("253.0"));
        f.Label18[3 * c + 1]->setText(QStringLiteral("2.16"));
        f.Label18[3 * c + 2]->setText(QStringLiteral("0.85"));
    }
    vm.GridCount[4] = 30;
    for (int n = 0; n < 30; ++n)
        for (int c = 0; c < 3; ++c) {
            vm.TestIF[c][n] = 300.0f + n;
            vm.TestRSD[c][n] = 0.5f + 0.01f * n;
        }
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
    FillState();

    PrintPreview& w = PrintPreview::Get();
    w.show();
    // Events are processed before each picture so the window has drawn; SaveShot comes before `&&
    // ok`, so a failed save does not stop later ones.
    auto shot = [&](const char* name) {
        app.processEvents();
        ok = SaveShot(w, out.filePath(QString::fromLatin1(name))) && ok;
    };
    shot("conditions.png");
    QScrollBar* bar = w.PictureScroll->verticalScrollBar();
    // Scrolled to the bottom for each -end picture; the bar is read once, after the first picture.
    bar->setValue(bar->maximum());
    shot("conditions-end.png");
    w.Combo1[0]->setListIndex(0);
    // Option1 buttons 1 to 6 are clicked in the order of the pictures curve, sample, raw, dl, rsd
    // and test-page2.
    w.Option1[1]->click();
    shot("curve.png");
    bar->setValue(bar->maximum());
    shot("curve-end.png");
    w.Option1[2]->click();
    shot("sample.png");
    bar->setValue(bar->maximum());
    shot("sample-end.png");
    w.Option1[3]->click();
    w.Combo1[1]->setListIndex(1);
    shot("raw.png");
    w.Option1[4]->click();
    shot("dl.png");
    w.Option1[5]->click();
    shot("rsd.png");
    w.Option1[6]->click();
    // Command4 is clicked after choosing the test report, for the picture named test-page2.
    w.Command4->click();
    shot("test-page2.png");
    return ok ? 0 : 1;
}
