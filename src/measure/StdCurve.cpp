// The standard-curve run: every ticked standard from the current row, each
// as often as StdRepeatCount says, the curve refitted and stored after each
// point. With automatic preparation the standards are made from the stock
// solution by slowing the sample pump.
#include "measure/CurveDisplay.h"
#include "measure/RunFrame.h"
#include "link/MercuryTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QLabel>
#include <algorithm>
#include <cmath>

namespace {

const char* const kStatusText = "正在进行标准曲线测量";
const char* const kNegativeText = "标准系列溶液浓度不能为负值,请修改后再进行测量！";

bool InUse(int ch) { return vm.ChannelOn[ch] == vbTrue; }

// The pump step whose speeds make the standards, and whether pump B's
// speed is scaled too, by the model's sampling hardware.
int PreparationStep()
{
    switch (vm.InstrID) {
    // Models not listed follow AutoSampling: step 0 with it, step 1 without.
    case 0: case 5: case 6: case 14: return 1;
    case 8: case 9: case 11: case 15: case 16: case 18: return 0;
    default: return vm.AutoSampling == vbTrue ? 0 : 1;
    }
}
bool ScalesPumpB()
{
    switch (vm.InstrID) {
    case 8: case 9: case 11: case 15: case 16: case 18: return false;
    default: return true;
    }
}

// Standard j counts as ticked when any channel's box for it is set; boxes run nine per channel, so
// channel 1's standard 3 is Check2 index 11.
bool RowTicked(frmMain& f, int j)
{
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
        if (f.Check2[9 * ch + j - 1]->Value() == 1) return true;
    return false;
}

// Missing or negative concentrations refuse the run before anything starts.
bool StandardsGiven(frmMain& f)
{
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        // Every channel in use needs at least one concentration, and no ticked standard may be
        // negative; either failure sets RunCancelled.
        if (!runs::StandardsEntered(f, ch)) return false;
        for (int j = 1; j <= 9; ++j)
            if (f.Check2[9 * ch + j - 1]->Value() == 1 && vm.StdConc[ch][j - 1] < 0) {
                MsgBox(QString::fromUtf8(kNegativeText), vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
                vm.RunCancelled = vbTrue;
                return false;
            }
    }
    return true;
}

} // namespace

bool runs::StandardsEntered(frmMain& f, int ch)
{
    FlexGrid* g = f.MSFlexGrid1[1];
    bool any = false;
    // Only standard rows 1 to 8 are looked at for an entered concentration.
    for (int j = 1; j <= 8; ++j)
        if (!g->TextMatrix(j, StdCol::Conc(ch)).isEmpty()) any = true;
    if (!any) {
        MsgBox(QStringLiteral("请首先输入") + ChannelLetter(ch) + QStringLiteral("道标准系列溶液浓度,再进行测量！"),
               vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
        vm.RunCancelled = vbTrue;
        return false;
    }
    return true;
}

void frmMain::MeasureStdCurve()
{
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    const int b = PreparationStep();
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    if (!StandardsGiven(*this)) return;
    // With no standard measured yet, the run starts at the first one.
    if (vm.GridCount[1] == 0) vm.GridRow[1] = 1;
    // The automatic blank is read only at the first standard and only while DetectLimitDone is 0.
    if (vm.GridRow[1] == 1 && vm.AutoBlankOn == vbTrue && DetectLimitDone == 0) MeasureStdBlank(0);
    if (!runs::ContinueAfterBlank(true)) return;
    if (!runs::FurnaceAllows(true)) return;
    SSTab1->setTab(1);
    SSTab2->setTab(1);
    if (vm.AbortFlag == vbTrue) return;
    if (vm.GridRow[1] < 1) vm.GridRow[1] = 1;

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        FlexGrid* g = MSFlexGrid1[1];
        // The step's speeds before preparation are the base every standard's speed is scaled from.
        const int16_t speedA = vm.StepSpeed[0][b], speedB = vm.StepSpeed[1][b];
        // M holds, per channel in use, the highest concentration among the ticked standards.
        float M[4] = {0, 0, 0, 0};
        for (int j = 1; j <= 9; ++j) {
            if (!RowTicked(*this, j)) continue;
            for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
                if (InUse(ch)) M[ch] = std::max(M[ch], vm.StdConc[ch][j - 1]);
        }
        // A check reads only the standard named by StdCheckPoint.
        if (vm.StdCheckOn == 1) vm.GridRow[1] = int16_t(vm.StdCheckPoint + 1);
        g->setRow(vm.GridRow[1]);
        g->setCol(0);
        MSFlexGrid1_Click(1);
        vm.GridCount[8] = 1;

        for (int j = vm.GridRow[1]; j <= 9; ++j) {
            if (vm.AbortFlag == vbTrue) return;
            // Taken before measuring, to decide after the row whether the run ends there.
            const uint8_t measuredBefore = vm.StdMeasured[j - 1];
            if (RowTicked(*this, j)) {
                int16_t position = int16_t(vm.SamplerPos[2] + j - 1);
                if (vm.AutoCurveOn == 1) {
                    // Speeds are divided by the highest concentration over this one: top 100 and
                    // standard 20 give 5, so a pump A speed of 200 becomes 40 and the stock
                    // position is used. A zero standard keeps the base speeds at the blank
                    // position. Each channel in use overwrites the speeds, so the last one in use
                    // decides.
                    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
                        if (!InUse(ch)) continue;
                        const float c = vm.StdConc[ch][j - 1];
                        if (c != 0) {
                            const double ratio = double(M[ch]) / c;
                            vm.StepSpeed[0][b] = CInt(speedA / ratio);
                            // Pump B's speed is rounded and held within 0 to 255.
                            if (ScalesPumpB())
                                vm.StepSpeed[1][b] = int16_t(std::clamp(std::nearbyint(speedB / ratio), 0.0, 255.0));
                            position = vm.SamplerPos[6];
                        } else {
                            vm.StepSpeed[0][b] = speedA;
                            vm.StepSpeed[1][b] = speedB;
                            position = vm.SamplerPos[1];
                        }
                    }
                }
                // Counts replicate rows from 1 for each standard, for the replicate statistics.
                vm.GridCount[8] = 1;
                float sum[4] = {0, 0, 0, 0};
                g->setRow(j);
                g->setCol(0);
                SelectGridCell(1);
                // At least one reading is taken even when StdRepeatCount is 0; means are written
                // only when it is 2 or more.
                const int reps = std::max<int>(1, vm.StdRepeatCount);
                for (int r = 1; r <= reps; ++r) {
                    g->setRow(j);
                    g->setCol(0);
                    // The last column records the repeat count used.
                    g->setTextMatrix(j, g->Cols() - 1, QString::number(vm.StdRepeatCount));
                    Label8[0]->setText(g->TextMatrix(j, 0) + (vm.StdRepeatCount >= 2 ? QStringLiteral("重复%1").arg(r) : QString()));
                    vm.StdRepNo = int16_t(r);
                    if (vm.AbortFlag == vbTrue) return;
                    MeasureRow(1, int16_t(j), position);
                    // A read error ends this standard's replicates, but the curve below is still
                    // refreshed and saved.
                    if (vm.ReadErrorFlag == vbTrue) break;
                    if (vm.AbortFlag == vbTrue) return;
                    SaveRepeatStd(vm.SampleFilePath, int16_t(j - 1), int16_t(r - 1));
                    if (vm.HgTrapMode == 1) ShowCoolingCountdown();
                    if (vm.StdRepeatCount >= 2) {
                        vm.GridCount[8] = int16_t(vm.GridCount[8] + 1);
                        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
                            if (InUse(ch)) sum[ch] += vm.StdRepIF[ch][j - 1][r - 1];
                        // The mean replaces the intensity after confirmation; Cancel ends the
                        // whole run, with the replicate readings already saved.
                        if (r == vm.StdRepeatCount) {
                            for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
                                if (!InUse(ch)) continue;
                                const float mean = sum[ch] / vm.StdRepeatCount;
                                if (!g->TextMatrix(j, StdCol::Intensity(ch)).isEmpty()
                                    && MsgBox(ChannelLetter(ch) + QStringLiteral("道强度=") + SingleText(mean)
                                                  + QStringLiteral("    是否覆盖原来数据?"),
                                              vbOKCancel, QStringLiteral("提示")) == vbCancel)
                                    return;
                                g->setRow(j);
                                g->setCol(StdCol::Intensity(ch));
                                g->setCellForeColor(vm.ChannelColor[ch]);
                                g->setTextMatrix(j, StdCol::Intensity(ch), Format(mean, QStringLiteral("0.000")));
                                vm.StdIF[ch][j - 1] = mean;
                                vm.StdMeasured[j - 1] = 1;
                            }
                        }
                    }
                    if (vm.AbortFlag == vbTrue) return;
                    if (vm.StopAfterPoint == vbTrue) break;
                }
                if (vm.GridCount[1] < j) vm.GridCount[1] = int16_t(j);
                // The curve is shown once standard 1 has been measured or a later standard is
                // reached.
                if (vm.StdMeasured[0] == 1 || j > 1) {
                    ShowCurveResults();
                    DrawCalibrationCurve();
                }
                for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
                    if (InUse(ch)) SaveCurve(vm.SampleFilePath, uint8_t(ch), int16_t(j - 1));
                if (vm.StopAfterPoint == vbTrue) return;
            }
            // A check, or re-measuring a standard measured before, ends after this row, so only
            // that standard is read again; the test also runs for unticked rows.
            if (vm.StdCheckOn == 1 || measuredBefore != 0) return;
        }
    });
}
