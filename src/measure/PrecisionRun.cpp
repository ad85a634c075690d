// The precision run: one precision solution read seven times (the first
// reading taken four times, the last of them kept), then mean, standard
// deviation and RSD % of each channel in use. Every reading row is stored.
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

constexpr int kReadings = 7;
const char* const kStatusText = "正在进行精密度测量";
const char* const kNoConcText = "请输入精密度溶液浓度,再进行精密度测量！";

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

} // namespace

void frmMain::MeasurePrecision()
{
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        vm.RsdConc[ch] = CSng(Val(Text1[ch]->Text()));
        if (vm.RsdConc[ch] == 0) {
            MsgBox(QString::fromUtf8(kNoConcText), vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
            return;
        }
    }
    if (vm.GridRow[2] == 1 && vm.AutoBlankOn == vbTrue) MeasureStdBlank(2);
    if (!runs::ContinueAfterBlank(false)) return;
    if (!runs::FurnaceAllows(false)) return;
    SSTab1->setTab(2);
    SSTab4->setTab(0);

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        FlexGrid* g = MSFlexGrid1[2];
        // The last row is stored with the result below.
        if (!runs::SeriesReadings(*this, 2, kReadings, vm.SamplerPos[3],
                                  [this](int16_t i) { SaveRSDResult(vm.SampleFilePath, i); }, true))
            return;

        g->setEnabled(false);
        ComputeRepeatStatistics(2, kReadings);
        g->setEnabled(true);
        for (int ch = 0; ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            vm.RsdValue[ch] = vm.RepeatRSD[ch];
            const float shown[3] = {vm.RepeatMean[ch], vm.RepeatSD[ch], vm.RsdValue[ch]};
            for (int j = 0; j < 3; ++j) {
                Label18[3 * ch + j]->setVisible(true);
                Label18[3 * ch + j]->setText(Format(shown[j], QStringLiteral("0.000")));
            }
        }
        SaveRSDResult(vm.SampleFilePath, kReadings - 1);
        g->setRow(kReadings);
        g->setCol(0);
    });
}
