// The sample-blank run: each defined blank read BlankRepeat times, its mean
// kept and stored, then the sample blank made from the parallel blanks (or
// the first blank). A stopped run goes on at its next row.
#include "link/MercuryTrap.h"
#include "measure/RunFrame.h"
#include "ui/results/UnBlankSelect.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QLabel>
#include <algorithm>

namespace {

const char* const kStatusText = "正在进行样品空白测量";
const char* const kResumeText = "继续测量吗？";

// Unlike the other runs, the channel count is not checked here; the loops below stop at channels
// anyway.
bool InUse(int ch) { return vm.ChannelOn[ch] == vbTrue; }
bool Stopped() { return vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue; }

} // namespace

void frmMain::MeasureSampleBlank()
{
    if (RefuseRunOnProtectedFile()) return;
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    SSTab1->setTab(1);
    SSTab2->setTab(0);
    // GridCount[6] is the next blank row to read (1-based); above 10 every row has been read, so
    // nothing runs.
    if (vm.GridCount[6] > 10) return;
    if (vm.GridCount[6] == 0) vm.GridCount[6] = 1;
    FlexGrid* g = MSFlexGrid1[6];
    if (vm.GridCount[6] > 1) {
        // A resume needs a name in the next row; with an empty name the run returns without a
        // message.
        if (g->TextMatrix(vm.GridCount[6], 1).isEmpty()) return;
        if (MsgBox(QString::fromUtf8(kResumeText), vbOKCancel | vbExclamation, QStringLiteral("提示")) == vbCancel) return;
    }
    g->setRow(vm.GridCount[6]);
    SelectGridCell(6);
    if (!runs::FurnaceAllows(true)) return;

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        const int channels = std::min<int>(vm.ChannelCount, 4);
        float sum[4] = {0, 0, 0, 0};
        for (int ch = 0; ch < channels; ++ch) vm.ReadingIF[ch] = vm.SampleBlankIF[ch];
        // Rows left by a standard-blank run (names starting "StdBlk") are cleared before sample
        // blanks are written.
        if (g->TextMatrix(1, 1).left(6) == QStringLiteral("StdBlk"))
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 1; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
        // Without any defined blank, the first one is named by default and placed at sampler
        // position 4.
        if (vm.BlankID[0].isEmpty()) {
            vm.BlankID[0] = QStringLiteral("样品空白1");
            vm.BlankPl[0] = vm.SamplerPos[4];
        }
        const int repeats = vm.BlankRepeat;
        for (int r = vm.GridCount[6]; r <= 10; ++r) {
            if (vm.BlankID[r - 1].isEmpty()) {
                // Undefined rows are skipped, but a pending stop ends the loop at them.
                if (Stopped()) break;
                continue;
            }
            if (g->TextMatrix(r, 1).isEmpty()) g->setTextMatrix(r, 1, vm.BlankID[r - 1]);
            if (g->TextMatrix(r, 2).isEmpty()) g->setTextMatrix(r, 2, QString::number(vm.SamplerPos[4]));
            vm.BlankPl[r - 1] = CInt(Val(g->TextMatrix(r, 2)));
            const QString name = g->TextMatrix(r, 1);
            Label8[0]->setText(name);
            int completed = 0;
            for (int k = 1; k <= repeats; ++k) {
                if (repeats > 1) Label8[0]->setText(name + QStringLiteral("Re%1").arg(k));
                MeasureRow(6, int16_t(r), vm.BlankPl[r - 1]);
                // Readings are counted only while the emergency stop is not set.
                if (vm.AbortFlag != vbTrue) ++completed;
                for (int ch = 0; ch < channels; ++ch) sum[ch] += vm.ReadingIF[ch];
                if (Stopped()) break;
            }
            // A blank without one completed reading has no result: it is
            // neither stored nor counted and is measured at the next start.
            if (completed == 0) break;
            for (int ch = 0; ch < channels; ++ch) {
                // After a stop fewer than repeats readings were summed, so their mean would be too
                // low; the last reading is kept instead.
                if (Stopped()) {
                    vm.BlankIF[ch][r - 1] = vm.ReadingIF[ch];
                } else {
                    vm.BlankIF[ch][r - 1] = sum[ch] / repeats;
                    // The mean column is written only for repeated blanks.
                    if (repeats > 1) g->setTextMatrix(r, 3 + ch, Format(vm.BlankIF[ch][r - 1], QStringLiteral("0.000")));
                }
                sum[ch] = 0;
            }
            SaveBlankData(vm.SampleFilePath, int16_t(r - 1));
            // Advancing the count makes the next start resume after this row.
            vm.GridCount[6] = int16_t(vm.GridCount[6] + 1);
            if (vm.AbortFlag == vbTrue) break;
            if (vm.HgTrapMode == 1) ShowCoolingCountdown();
            if (vm.StopAfterPoint == vbTrue) break;
        }

        bool parallel = false;
        for (int ch = 0; ch < channels; ++ch) {
            if (!InUse(ch)) continue;
            float total = 0;
            int n = 0;
            // Every blank whose ID starts with "平行" is averaged, whether it was read in this run
            // or not. For example, 0.2 and 0.4 give 0.3. Without any such blank, the first blank
            // is used.
            for (int i = 1; i <= 10; ++i)
                if (vm.BlankID[i - 1].left(2) == QStringLiteral("平行")) {
                    total += vm.BlankIF[ch][i - 1];
                    ++n;
                }
            if (n > 0) {
                vm.SampleBlankIF[ch] = total / n;
                parallel = true;
            } else {
                vm.SampleBlankIF[ch] = vm.BlankIF[ch][0];
            }
            Label34[4 + ch]->setText(Format(vm.SampleBlankIF[ch], QStringLiteral("0.000")));
        }
        // the next choice of a sample blank offers the parallel mean first
        if (parallel) UnBlankSelect::PreselectParallelMean();
    });
}

void frmMain::StartSampleBlankOnTab()
{
    SSTab1->setTab(1);
    SSTab2->setTab(0);
    MeasureSampleBlank();
}
