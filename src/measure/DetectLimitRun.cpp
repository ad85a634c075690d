// The detection-limit run: the blank solution read for the eleven rows of
// the detection-limit grid (the first row four times, the last kept), the
// standard deviation of those rows, a fresh standard curve, and from its
// slope the detection limit 3 SD / slope, in ng/mL or, times the sample
// volume, in ng.
#include "measure/RunFrame.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QLabel>

namespace {

constexpr int kReadings = 11;
const char* const kStatusText = "正在进行检出限空白测量";
const char* const kFitErrorText = "曲线拟合错误!";

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Every channel in use needs at least one standard concentration.
bool StandardsGiven(frmMain& f)
{
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        if (!runs::StandardsEntered(f, ch)) return false;
    }
    return true;
}

// The curve run ended as a complete run: not refused, stopped or failed.
bool CurveRunCompleted()
{
    return vm.RunCancelled != vbTrue && vm.AbortFlag != vbTrue && vm.StopAfterPoint != vbTrue;
}

} // namespace

void frmMain::ShowDetectLimits()
{
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        QLabel* limit = Label19[3 * ch + 1];
        QLabel* r = Label19[3 * ch + 2];
        if (vm.CoefA[ch] > 0) {
            float dl = 3.0f * vm.RepeatSD[ch] / vm.CoefA[ch];
            if (Combo6->ListIndex() != 0) {
                if (Text6->Text().isEmpty()) Text6->setText(QStringLiteral("1"));
                dl = CSng(double(dl) * Val(Text6->Text()));
            }
            vm.DlValue[ch] = dl;
            limit->setVisible(true);
            limit->setText(Format(vm.DlValue[ch], QStringLiteral("0.0000")));
            r->setText(Format(vm.CorrR[ch], QStringLiteral("0.0000")));
        } else {
            vm.DlValue[ch] = 0;
            limit->setVisible(true);
            limit->setText(QString::fromUtf8(kFitErrorText));
            r->setText(QString());
        }
    }
}

void frmMain::MeasureDetectLimit()
{
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    DetectLimitDone = 0;
    if (!StandardsGiven(*this)) return;
    if (vm.GridRow[3] == 1 && vm.AutoBlankOn == vbTrue) MeasureStdBlank(3);
    if (!runs::ContinueAfterBlank(false)) return;
    if (!runs::FurnaceAllows(false)) return;
    SSTab1->setTab(2);
    SSTab4->setTab(1);

    struct Done {
        frmMain& f;
        ~Done() { f.DetectLimitDone = 0; }
    } done{*this};
    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        FlexGrid* g = MSFlexGrid1[3];
        if (!runs::SeriesReadings(*this, 3, kReadings, vm.SamplerPos[1],
                                  [this](int16_t i) { SaveDLResult(vm.SampleFilePath, i); }, false))
            return;

        g->setEnabled(false);
        ComputeRepeatStatistics(3, kReadings);
        g->setEnabled(true);
        for (int ch = 0; ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            Label19[3 * ch]->setVisible(true);
            Label19[3 * ch]->setText(Format(vm.RepeatSD[ch], QStringLiteral("0.0000")));
        }

        // A fresh curve from its first standard; it takes and releases the
        // lock itself.
        DetectLimitDone = vbTrue;
        SSTab1->setTab(1);
        SSTab2->setTab(1);
        vm.GridRow[1] = 1;
        vm.RunCancelled = 0;
        MeasureStdCurve();
        // Only a curve run that ended whole gives a slope to trust; otherwise
        // the limits and the stored row stay as they were.
        if (!CurveRunCompleted()) return;

        SSTab1->setTab(2);
        SSTab4->setTab(1);
        ShowDetectLimits();
        SaveDLResult(vm.SampleFilePath, kReadings - 1);
        g->setRow(kReadings);
        g->setCol(0);
    });
}
