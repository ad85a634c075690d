// A workbook of a filled sample file, for a look by eye in a spreadsheet
// program (not a test):
//   excel_shots export <file.xlsx>   four channels, 20 samples in 3 replicates
//   excel_shots grab <file.png>      a picture of the whole screen
#include <QApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>

#include "measure/Calibration.h"
#include "platform/DesktopOpen.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

// Fills both `vm` and the grids of `f`: the channel arrays are set before Init_Grid(4), and grid
// cells are written only after it.
void FillSampleFile(frmMain& f)
{
    const char* elements[4] = {"As", "Sb", "Hg", "Se"};
    for (int ch = 0; ch < 4; ++ch) {
        vm.ChannelOn[ch] = -1;
        vm.ChannelElement[ch] = elements[ch];
        vm.PmtVoltage[ch] = 280;
        vm.LampCurrent[ch] = int16_t(60 + 10 * ch);
        vm.AuxCurrent[ch] = 30;
    }
    f.Init_Grid(4);
    vm.CarrierGas = 400;
    vm.ShieldGas = 900;
    vm.AtomizerHeight = 8;
    vm.ReadSeconds = 12;
    vm.DelaySeconds = 1.5f;
    vm.StepCount = 4;
    // Four pump steps: pump A and B speeds match, the fourth step has both pumps at 0, and only
    // the third step (index 2) is read.
    const int t[4] = {8, 12, 16, 8}, a[4] = {100, 100, 120, 0}, b[4] = {100, 100, 120, 0}, r[4] = {0, 0, 1, 0};
    for (int i = 0; i < 4; ++i) {
        vm.StepTime[i] = uint8_t(t[i]);
        vm.StepSpeed[0][i] = int16_t(a[i]);
        vm.StepSpeed[1][i] = int16_t(b[i]);
        vm.StepRead[i] = uint8_t(r[i]);
    }

    // Standards 0, 1, 2, 5, 10, 20 in two repeats; curves fitted.
    const float conc[6] = {0, 1, 2, 5, 10, 20};
    vm.StdRepeatCount = 2;
    vm.StdUnit = 0;
    for (int k = 0; k < 6; ++k) vm.StdMeasured[k] = 1;
    for (int ch = 0; ch < 4; ++ch) {
        for (int k = 0; k < 6; ++k) {
            vm.StdConc[ch][k] = conc[k];
            // Linear in concentration with slope 52.3 per channel number, a quadratic term only on
            // channel 2, plus 3.1 and 0.7 on odd standards; channel 2 at 5 gives 784.5 + 20 + 3.1
            // + 0.7 = 808.3.
            vm.StdIF[ch][k] = 52.3f * (ch + 1) * conc[k] + (ch == 2 ? 0.8f * conc[k] * conc[k] : 0.0f) + 3.1f + 0.7f * float(k % 2);
            // The 10 standard is left out of channel 1's curve only.
            vm.StdUsed[ch][k] = k == 4 && ch == 1 ? 0 : 1;
            for (int rep = 0; rep < 2; ++rep) {
                // The two repeats sit 0.9 below and above the mean; only the second carries an
                // RSD.
                vm.StdRepIF[ch][k][rep] = vm.StdIF[ch][k] + (rep ? 0.9f : -0.9f);
                vm.StdRepRSD[ch][k][rep] = rep ? 1.37f : 0;
            }
        }
        vm.CurveType[ch] = ch == 2 ? 1 : 0;
        // The fits are done here, before the sample concentrations below are computed with
        // ConcFromIntensity.
        FitCalibrationCurve(vm.CurveType[ch], uint8_t(ch));
    }

    // Detection limit and precision.
    FlexGrid& dl = *f.MSFlexGrid1[gkDetectLimit];
    FlexGrid& rsd = *f.MSFlexGrid1[gkPrecision];
    for (int ch = 0; ch < 4; ++ch) {
        // Detection-limit rows 1 to 11 and precision rows 1 to 7, one column per channel from
        // column 2; n = 1, ch = 0 gives 7 % 5 = 2, so "2.720".
        for (int n = 1; n <= 11; ++n) dl.setTextMatrix(n, 2 + ch, Format(2.5 + 0.11 * ((n * 7 + ch) % 5), "0.000"));
        for (int n = 1; n <= 7; ++n) rsd.setTextMatrix(n, 2 + ch, Format(265.0 + 1.3 * ((n * 3 + ch) % 4), "0.000"));
        vm.DlValue[ch] = 0.0123f * float(ch + 1);
        vm.RsdValue[ch] = 0.85f + 0.1f * float(ch);
        vm.RsdConc[ch] = 5;
    }

    // Twenty samples in three replicates, one of them temporarily deleted.
    FlexGrid& s = *f.MSFlexGrid1[gkSamples];
    vm.GridCount[0] = 20;
    // Row 0 is the header, so 20 samples need 21 rows; sample i goes on row i + 1.
    if (s.Rows() < 21) s.setRows(21);
    for (int i = 0; i < 20; ++i) {
        vm.SampleID[i] = QString("水样%1").arg(i + 1);
        vm.RepeatCount[i] = 3;
        // Sample 6 is the deleted one: shape 2 here and a grey row at the end of the loop.
        vm.SampleShape[i] = i == 6 ? 2 : 0;
        s.setTextMatrix(i + 1, 0, QString::number(i + 1));
        s.setTextMatrix(i + 1, 1, vm.SampleID[i]);
        s.setTextMatrix(i + 1, 2, QString::number(i + 11));
        s.setTextMatrix(i + 1, 3, "1.000");
        s.setTextMatrix(i + 1, 4, "μg/L");
        s.setTextMatrix(i + 1, 5, "3");
        for (int ch = 0; ch < 4; ++ch) {
            // Intensity grows with sample and channel: i = 2, ch = 1 gives 40 + 11.7 * 4 = 86.8.
            const float I = 40.0f + 11.7f * float(i) * float(ch + 1);
            // Each channel takes three columns from column 6 (blank, intensity, concentration), so
            // channel 3 ends at column 17.
            s.setTextMatrix(i + 1, 6 + 3 * ch, "3.100");
            s.setTextMatrix(i + 1, 7 + 3 * ch, Format(I, "0.000"));
            s.setTextMatrix(i + 1, 8 + 3 * ch, Format(ConcFromIntensity(I, uint8_t(ch)), "0.000000"));
            for (int k = 0; k < 3; ++k) {
                vm.RepeatIF[ch][i][k] = I + float(k - 1) * 0.8f;
                vm.RepeatConc[ch][i][k] = ConcFromIntensity(vm.RepeatIF[ch][i][k], uint8_t(ch));
                vm.RepeatRSDRow[ch][i][k] = k ? 1.1f * float(k) : 0;
            }
        }
        if (i == 6)
            for (int c = 0; c < s.Cols(); ++c) s.setForeColorAt(i + 1, c, 0x808080);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s export <file.xlsx> | grab <file.png>\n", argv[0]);
        return 2;
    }
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString out = QString::fromLocal8Bit(argv[2]);
    // Grab mode needs no program state and exits 0 only if the picture was saved.
    if (mode == "grab") return QGuiApplication::primaryScreen()->grabWindow(0).save(out) ? 0 : 1;

    ProgramFolder folder;
    // Without a usable program folder the export is not tried; its error goes to stderr.
    if (!folder.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.Error()));
        return 1;
    }
    vm.InstrID = 3;
    vm.ChannelCount = 4;
    frmMain& f = frmMain::Get();
    FillSampleFile(f);
    vm.ExcelPath = out;
    // Any request to open a file on the desktop goes to a lambda that does nothing and reports
    // success.
    SetDesktopOpener([](const QString&) { return true; });
    f.toExcel_Click();
    frmMain::Unload();
    // Success is judged only by the workbook existing after the form is unloaded.
    return QFile::exists(out) ? 0 : 1;
}
