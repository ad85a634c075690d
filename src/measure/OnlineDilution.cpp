// The on-line dilution "自动稀释样品": the chosen rows of the sample grid,
// from the current one down, measured again with every replicate while the
// sampling pump step runs slower by the ratio entered; the ratio becomes
// the row's re-dilution rate when the new result is written.
#include "link/MercuryTrap.h"
#include "measure/RunFrame.h"
#include "measure/SampleRows.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"
#include "ui/results/frmAutoXiShi.h"

#include <QLabel>
#include <algorithm>

namespace {

const char* const kStatusText = "正在自动稀释测量未知样品";

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }
bool Stopped() { return vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue; }

// Column 3: the amount, then the volume times the rate in force.
void WriteDilutionText(FlexGrid* g, int r)
{
    const int x = r - 1;
    g->setTextMatrix(r, SampleCol::Factor,
                     Format(vm.SampleCy[x], QStringLiteral("0.000")) + QStringLiteral("/") +
                         Format(vm.SampleX[x] * vm.SampleVolume[x] * vm.AutoXSrate[x], QStringLiteral("0.000")));
}

} // namespace

void frmMain::btXiShi_Click()
{
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    vm.AutoDiluteRunning = vbTrue;
    if (!samplerows::CurrentRowHasId(*this)) return;
    FlexGrid* g = MSFlexGrid1[0];
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    if (!runs::FurnaceAllows(true)) return;
    frmAutoXiShi::ShowModal();
    SSTab1->setTab(1);
    SSTab2->setTab(2);
    if (vm.AbortFlag == vbTrue) return;
    const float ratio = vm.AutoDiluteRatio.toFloat();
    if (!(ratio >= 1)) return;   // no ratio was ever confirmed

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        g->setRow(vm.GridRow[0]);
        g->setCol(0);
        MSFlexGrid1_Click(0);
        const int last = std::min(g->Rows() - 1, 500);
        bool resetColumn = true;
        for (int r = vm.GridRow[0]; r <= last; ++r) {
            const int x = r - 1;
            const bool chosen = IsSampleRowMarked(int16_t(r));
            if (chosen) MarkSampleRow(int16_t(r), true);
            if (!chosen || g->TextMatrix(r, SampleCol::ID).isEmpty()) continue;
            if (Stopped()) break;

            // Each row starts as accepted: a refusal on an earlier row must
            // not leave this row's new result with its old rate.
            vm.AutoDiluteRunning = vbTrue;
            const float rowRate = vm.AutoXSrate[x];
            SaveSamplePara(vm.SampleFilePath, int16_t(x));
            float sum[4] = {0, 0, 0, 0};
            samplerows::BeginRow(*this, r);
            const int reps = vm.RepeatCount[x];
            for (int i = 1; i <= reps; ++i) {
                Label8[0]->setText(QStringLiteral("在线稀释") + g->TextMatrix(r, SampleCol::ID) +
                                   (reps > 1 ? QStringLiteral("重复%1").arg(i) : QString()));
                vm.SampleRepNo = int16_t(i);
                const int16_t position = i == 1 ? vm.SamplePo[x] : vm.RepeatPos[x][i - 1];
                const float remembered = vm.AutoXSrate[x];
                const int k = samplerows::DilutionStep();
                const int16_t speedA = vm.StepSpeed[0][k], speedB = vm.StepSpeed[1][k];
                vm.StepSpeed[0][k] = samplerows::DividedSpeed(speedA, ratio);
                if (samplerows::DilutesPumpB()) vm.StepSpeed[1][k] = samplerows::DividedSpeed(speedB, ratio);
                if (vm.AbortFlag == vbTrue) {
                    vm.StepSpeed[0][k] = speedA;
                    vm.StepSpeed[1][k] = speedB;
                    return;
                }
                vm.AutoXSrate[x] = ratio;
                {
                    struct Restore {
                        int k;
                        int16_t a, b;
                        ~Restore()
                        {
                            vm.StepSpeed[0][k] = a;
                            vm.StepSpeed[1][k] = b;
                        }
                    } restore{k, speedA, speedB};
                    MeasureRow(0, int16_t(r), position);
                }
                // An aborted reading wrote nothing: the row keeps the result
                // and the rate it had before this command.
                if (vm.AbortFlag == vbTrue) {
                    vm.AutoXSrate[x] = rowRate;
                    WriteDilutionText(g, r);
                    SaveSamplePara(vm.SampleFilePath, int16_t(x));
                    return;
                }
                vm.AutoXSrate[x] = vm.AutoDiluteRunning != 0 ? ratio : remembered;
                WriteDilutionText(g, r);
                SaveSamplePara(vm.SampleFilePath, int16_t(x));
                if (!vm.SampleID[x].isEmpty())
                    SaveRepeatSample(vm.SampleFilePath, int16_t(x), int16_t(vm.SampleRepNo - 1));
                if (vm.HgTrapMode == 1) ShowCoolingCountdown();
                if (reps > 1) {
                    vm.GridCount[7] = int16_t(vm.GridCount[7] + 1);
                    for (int ch = 0; ch < 4; ++ch)
                        if (InUse(ch)) sum[ch] += vm.RepeatIF[ch][x][vm.SampleRepNo - 1];
                    if (i == reps) samplerows::WriteReplicateMean(*this, r, sum);
                }
            }
            if (!vm.SampleID[x].isEmpty()) SaveSamplesMeasure(vm.SampleFilePath, int16_t(x));
            if (vm.AbortFlag != 0 || vm.StopAfterPoint != 0) {
                resetColumn = false;
                break;
            }
        }
        if (resetColumn) g->setCol(0);
    });
}
