/*
 * Refits each channel's calibration curve and shows the results in the main window, then draws the
 * calibration chart. ShowCurveResults calls FitCalibrationCurve for each channel in use and fills
 * its coefficient panel through ShowFittedChannel or ShowFailedChannel; a second pass fills the
 * detection-limit panel. ShowFittedChannel writes back-calculated standards into the standards
 * grid through ShowBackCalculated and tracks each channel's intensity range. All values are read
 * from and written to the shared vm state, for at most the first four channels.
 */
#include "measure/CurveDisplay.h"

#include "measure/Calibration.h"
#include "measure/Statistics.h"
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <cmath>

namespace {

const QString kFitError = QStringLiteral("拟合错误！");
const QString kCurveFitError = QStringLiteral("曲线拟合错误!");

QString F3(float v) { return Format(double(v), QStringLiteral("0.000")); }
QString F4(float v) { return Format(double(v), QStringLiteral("0.0000")); }

int Channels() { return std::min<int>(vm.ChannelCount, 4); }
// ChannelOn holds -1 for a channel in use.
bool InUse(int ch) { return vm.ChannelOn[ch] == -1; }

// Coefficient panel of one channel: Ka, Kb, Kc, Kd, R.
QLabel* Coef(frmMain& f, int ch, int i) { return f.Label20[5 * ch + i]; }

void ShowFittedChannel(frmMain& f, int ch)
{
    for (int16_t k = 0; k <= 8; ++k) {
        if (vm.StdUsed[ch][k] != 1)
            continue;
        if (vm.StdMeasured[k] == 1)
            ShowBackCalculated(uint8_t(ch), k);
        if (vm.StdIF[ch][k] > vm.StdMaxIF[ch])
            vm.StdMaxIF[ch] = vm.StdIF[ch][k];
        if (vm.StdIF[ch][k] < vm.StdMinIF[ch])
            vm.StdMinIF[ch] = vm.StdIF[ch][k];
    }
    Coef(f, ch, 0)->setText(F3(vm.CoefA[ch]));
    Coef(f, ch, 1)->setText(F3(vm.CoefB[ch]));
    Coef(f, ch, 4)->setText(F4(vm.CorrR[ch]));
    // A non-zero CalibMethod shows only Ka, Kb and the ratio CoefB / CoefA; for example, CoefB 50
    // and CoefA 10 give 5.0000. A zero CoefA leaves the ratio label blank.
    if (vm.CalibMethod != 0) {
        if (vm.CoefA[ch] != 0) {
            vm.StdAddConc[ch] = vm.CoefB[ch] / vm.CoefA[ch];
            f.Label11[ch]->setText(F4(vm.StdAddConc[ch]));
        }
        Coef(f, ch, 2)->setText(QString());
        Coef(f, ch, 3)->setText(QString());
    } else if (vm.CurveType[ch] == 0) {
        Coef(f, ch, 2)->setText(QString());
    } else if (vm.CurveType[ch] == 1) {
        Coef(f, ch, 2)->setText(F3(vm.CoefC[ch]));
    } else {
        Coef(f, ch, 2)->setText(F3(vm.CoefC[ch]));
        Coef(f, ch, 3)->setText(F3(vm.CoefD[ch]));
    }
    f.Label8[0]->setText(QString());
}

void ShowFailedChannel(frmMain& f, int ch)
{
    Coef(f, ch, 0)->setText(F3(vm.CoefA[ch]));
    Coef(f, ch, 1)->setText(F3(vm.CoefB[ch]));
    if (vm.CurveType[ch] == 0)
        Coef(f, ch, 2)->setText(QString());
    else if (vm.CurveType[ch] == 1)
        Coef(f, ch, 2)->setText(F3(vm.CoefC[ch]));
    // A CorrR of -1 is the fit-failure mark, so the error text replaces r.
    Coef(f, ch, 4)->setText(vm.CorrR[ch] != -1.0f ? F4(vm.CorrR[ch]) : kFitError);
}

void ShowDetectionLimit(frmMain& f, int ch)
{
    if (!InUse(ch)) {
        f.Label19[3 * ch + 1]->setText(QString());
        f.Label19[3 * ch + 2]->setText(QString());
        return;
    }
    if (vm.CorrR[ch] == -1.0f) {
        f.Label19[3 * ch + 1]->setText(kCurveFitError);
        f.Label19[3 * ch + 2]->setText(QString());
        return;
    }
    if (!(vm.CoefA[ch] > 0))
        return;   // a falling curve gives no detection limit
    // Statistics of the eleven readings of grid 3, the detection-limit grid, which give RepeatSD.
    ComputeRepeatStatistics(3, 11);
    f.Label19[3 * ch]->setVisible(true);
    f.Label19[3 * ch]->setText(F4(vm.RepeatSD[ch]));
    // The limit is 3 SD / slope; for example, SD 0.2 and slope 0.5 give 1.2.
    const float limit = float(3.0 * double(vm.RepeatSD[ch]) / double(vm.CoefA[ch]));
    if (f.Combo6->ListIndex() == 0) {
        vm.DlValue[ch] = limit;
    } else {
        // An empty factor box is set to 1, so the limit is multiplied by 1.
        if (f.Text6->Text().isEmpty())
            f.Text6->setText(QStringLiteral("1"));
        vm.DlValue[ch] = float(double(limit) * Val(f.Text6->Text()));
    }
    f.Label19[3 * ch + 1]->setVisible(true);
    f.Label19[3 * ch + 1]->setText(F4(vm.DlValue[ch]));
    f.Label19[3 * ch + 2]->setText(F4(vm.CorrR[ch]));
}

} // namespace

void ShowBackCalculated(uint8_t Channel, int16_t StdNo)
{
    // The mask keeps the index within 0..3; for example, 5 becomes 1.
    const int ch = Channel & 3;
    FlexGrid* g = frmMain::Get().MSFlexGrid1[1];
    const float c = ConcFromIntensity(vm.StdIF[ch][StdNo], uint8_t(ch));
    // Standard k sits on row k + 1. Column 5*ch+4 receives the back-calculated value and column
    // 5*ch+5 the given concentration minus it.
    g->setRow(StdNo + 1);
    g->setCol(5 * ch + 4);
    g->setText(F4(c));
    g->setCol(5 * ch + 5);
    g->setText(F4(vm.StdConc[ch][StdNo] - c));
}

void ShowCurveResults()
{
    frmMain& f = frmMain::Get();
    for (int ch = 0; ch < Channels(); ++ch) {
        vm.StdMaxIF[ch] = 0;
        // These starting values let the first ticked standard replace both bounds.
        vm.StdMinIF[ch] = 20000;
        f.Label11[ch]->setText(QString());
        // Skipped channels keep the panel values from the previous call.
        if (!InUse(ch) || vm.GridCount[1] <= 1)
            continue;
        if (FitCalibrationCurve(vm.CurveType[ch], uint8_t(ch)))
            ShowFittedChannel(f, ch);
        else
            ShowFailedChannel(f, ch);
    }
    // This is a separate pass, run only after every channel has been refitted.
    for (int ch = 0; ch < Channels(); ++ch)
        ShowDetectionLimit(f, ch);
}

void DrawCalibrationCurve()
{
    frmMain& f = frmMain::Get();
    PictureBox* box = f.Picture2[1];
    box->Cls();
    box->setScaleMode(vbTwips);
    const double W = box->ScaleWidth();
    const double H = box->ScaleHeight();

    float maxC = 0, maxI = 0;
    for (int ch = 0; ch < Channels(); ++ch) {
        if (!InUse(ch))
            continue;
        for (int k = 0; k <= 8; ++k) {
            if (vm.StdUsed[ch][k] != 1)
                continue;
            const float c = vm.StdConc[ch][k], i = vm.StdIF[ch][k];
            if (c >= 0 && i >= 0) {
                maxC = std::max(maxC, c);
                maxI = std::max(maxI, i);
            }
        }
    }
    // Without a positive concentration and intensity there is no scale, so the box stays cleared.
    if (maxC <= 0 || maxI <= 0)
        return;

    const double lastX = std::nearbyint(W);
    for (int ch = 0; ch < Channels(); ++ch) {
        if (!InUse(ch))
            continue;
        const int32_t color = vm.ChannelColor[ch];
        for (int k = 0; k <= 8; ++k) {
            if (vm.StdUsed[ch][k] != 1 || vm.StdMeasured[k] != 1)
                continue;
            // The W - 100 width keeps the highest standard's cross 100 twips inside the right
            // edge; each cross is 160 twips across.
            const double x = (W - 100) * vm.StdConc[ch][k] / maxC;
            const double y = H - H * vm.StdIF[ch][k] / maxI;
            box->Line(x - 80, y, x + 80, y, color);
            box->Line(x, y + 80, x, y - 80, color);
        }
        // The curve is sampled every 12 twips. For example, with W 6000 and maxC 10, x = 600 maps
        // to concentration 1. An empty result is plotted at intensity 0, on the bottom edge.
        for (double x = 0; x <= lastX; x += 12) {
            const float c = float(x * maxC / W);
            const double i = IntensityFromConc(c, uint8_t(ch)).value_or(0.0f);
            box->PSet(x, H - i * H / maxI, color);
        }
        f.Label28[ch]->setText(F4(vm.CorrR[ch]));
    }
    f.Label9[2]->setText(F3(maxC));
    f.Label25[2]->setText(F3(maxI));
}
