// The unknown-sample run: the rows of the sample grid from the current one,
// each replicate at its own position, the mean of a replicated sample, the
// marks above the calibrated range, the periodic recalibration and the
// quality-control reactions (re-measurement with on-line dilution of a row
// over the linear range, washing after a strong signal). Every row's
// parameters, replicates and result go into the sample file at once.
#include "link/MercuryTrap.h"
#include "measure/RunFrame.h"
#include "measure/SampleRows.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/conditions/frmCondition.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"
#include "ui/results/TestSample.h"

#include <QLabel>
#include <algorithm>

namespace {

const char* const kStatusText = "正在进行未知样品测量";
const char* const kNoStdText = "请输入该标准点的浓度！";

// A channel counts only when its index is below ChannelCount and its flag is exactly vbTrue.
bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }
// Either a full abort or a stop after the current point ends the row loop.
bool Stopped() { return vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue; }
// These models skip RunWashing before and after the diluted re-measurement; the strong-signal wash
// runs for every model.
bool WashesByCommand()
{
    switch (vm.InstrID) {
    case 8: case 9: case 11: case 15: case 16: return true;
    default: return false;
    }
}

// The run's way back to its own page, lock and status text after a
// called run.
void BackToSamplePage(frmMain& f)
{
    // Called after each nested run (blanks, standards, washing) so the rows that follow are shown
    // and locked as a sample run again.
    f.SSTab1->setTab(1);
    f.SSTab2->setTab(2);
    SetLinkState(1);
    f.StatusBar1->setPanelText(8, QString::fromUtf8(kStatusText));
}

} // namespace

void frmMain::MeasureSamples()
{
    // The full automatic run's mark holds for this one run, however it ends.
    struct ClearMark {
        // The destructor sets FullAutoSampleRun to 0 on every way out, the early returns included.
        int16_t& mark;
        ~ClearMark() { mark = 0; }
    } clearMark{FullAutoSampleRun};

    RestoreRowPending = 0;
    DeletedRowsPending = 0;
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    if (!samplerows::CurrentRowHasId(*this)) return;
    FlexGrid* g = MSFlexGrid1[0];
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    // From the first row, the blank grid's next row follows the blanks already counted; a sample
    // blank is read automatically only when none is counted and AutoBlankOn is set.
    if (vm.GridRow[0] == 1) {
        vm.GridRow[6] = int16_t(vm.GridCount[6] + 1);
        if (vm.GridCount[6] == 0 && vm.AutoBlankOn == vbTrue) MeasureSampleBlank();
    }
    if (!runs::ContinueAfterBlank(false)) return;
    if (!runs::FurnaceAllows(true)) return;
    SSTab1->setTab(1);
    SSTab2->setTab(2);
    if (vm.AbortFlag == vbTrue) return;
    // Mode 1 measures every row with an ID; a full automatic run takes it without the dialog, and
    // mode 2 from the dialog cancels.
    if (FullAutoSampleRun != 0) {
        vm.TestSampleMode = 1;
        FullAutoSampleRun = 0;
    } else {
        TestSample::ShowModal();
        if (vm.TestSampleMode == 2) return;
    }

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        g->setRow(vm.GridRow[0]);
        g->setCol(0);
        MSFlexGrid1_Click(0);
        // The sample arrays hold 500 rows, so grid row 500 (index 499) is the last a run reaches.
        const int last = std::min(g->Rows() - 1, 500);
        const bool everyRow = vm.TestSampleMode == 1;
        const bool marks = frmCondition::Get().Check2->Value() == 1;
        int counter = 0;
        int16_t position = 0;
        // Cleared by a read error, an abort after a reading or a stop at the end of a row, which
        // leave the grid column where the run ended.
        bool resetColumn = true;

        for (int i = vm.GridRow[0]; i <= last; ++i) {
            const int x = i - 1;
            bool chosen = IsSampleRowMarked(int16_t(i));
            if (chosen) MarkSampleRow(int16_t(i), true);
            if (everyRow) chosen = true;
            if (!chosen || g->TextMatrix(i, SampleCol::ID).isEmpty()) continue;

            // Recalibration on one standard every ReStdInterval rows.
            if (vm.ReCurveOn == 1 && counter == vm.ReStdInterval.toInt()) {
                // counter counts chosen rows since the last recalibration: with an interval of 5
                // the standard is re-read before rows 6, 11 and so on. An interval that reads as 0
                // triggers it once, before the first row, because counter never returns to 0.
                bool missing = false;
                for (int ch = 0; ch < 4; ++ch)
                    if (InUse(ch) && MSFlexGrid1[1]->TextMatrix(vm.ReStdPoint + 1, StdCol::Conc(ch)).isEmpty())
                        missing = true;
                // A missing concentration on the recalibration standard's row, for any channel in
                // use, aborts the whole run.
                if (missing) {
                    MsgBox(QString::fromUtf8(kNoStdText));
                    vm.AbortFlag = vbTrue;
                    break;
                }
                MeasureStdBlank(0);
                // With these check settings MeasureStdCurve reads only the ReStdPoint standard,
                // and ShowReading keeps that row and puts the reading in ReStdRefIF; the saved
                // settings are put back afterwards.
                const uint8_t checkPoint = vm.StdCheckPoint, checkOn = vm.StdCheckOn;
                vm.StdCheckPoint = vm.ReStdPoint;
                vm.StdCheckOn = 1;
                vm.GridRow[1] = int16_t(vm.ReStdPoint + 1);
                MeasureStdCurve();
                vm.StdCheckPoint = checkPoint;
                vm.StdCheckOn = checkOn;
                if (Stopped()) break;
                // Fresh blanks follow, so later rows subtract blanks read after the recalibration.
                MeasureStdBlank(0);
                MeasureSampleBlank();
                BackToSamplePage(*this);
                counter = 0;
            }

            ++counter;
            if (Stopped()) break;

            // Parameters are stored before any reading, so they reach the sample file even if the
            // run stops on this row.
            SaveSamplePara(vm.SampleFilePath, int16_t(x));
            float sum[4] = {0, 0, 0, 0};
            samplerows::BeginRow(*this, i);

            bool readError = false;
            const int reps = vm.RepeatCount[x];
            for (int rep = 1; rep <= reps; ++rep) {
                Label8[0]->setText(g->TextMatrix(i, SampleCol::ID) + (reps > 1 ? QStringLiteral("重复%1").arg(rep) : QString()));
                vm.SampleRepNo = int16_t(rep);
                // Replicate 1 reads at the row's sampler position and replicate 3 at
                // RepeatPos[x][2]; the last position is kept for the diluted re-measurement.
                position = rep == 1 ? vm.SamplePo[x] : vm.RepeatPos[x][rep - 1];
                if (vm.AbortFlag == vbTrue) break;
                MeasureRow(0, int16_t(i), position);
                if (vm.ReadErrorFlag == vbTrue) {
                    readError = true;
                    break;
                }
                if (vm.AbortFlag == vbTrue) break;
                if (!vm.SampleID[x].isEmpty()) SaveRepeatSample(vm.SampleFilePath, int16_t(x), int16_t(rep - 1));
                if (vm.HgTrapMode == 1) ShowCoolingCountdown();
                // GridCount[7] counts replicate rows for the replicate statistics;
                // WriteReplicateMean gets the per-channel sums after the last replicate, e.g. 1.0,
                // 1.2 and 1.1 give 3.3.
                if (reps > 1) {
                    vm.GridCount[7] = int16_t(vm.GridCount[7] + 1);
                    for (int ch = 0; ch < 4; ++ch)
                        if (InUse(ch)) sum[ch] += vm.RepeatIF[ch][x][rep - 1];
                    if (rep == reps) samplerows::WriteReplicateMean(*this, i, sum);
                }
            }

            // An instrument error ends the run with this row: its result is
            // not stored and no washing or re-measurement follows.
            if (readError) {
                resetColumn = false;
                break;
            }
            // Any channel in use above the top standard's intensity marks the number column, e.g.
            // row 7 becomes "* 7".
            if (marks)
                for (int ch = 0; ch < 4; ++ch)
                    if (InUse(ch) && vm.SampleIF[ch][x] > vm.StdMaxIF[ch])
                        g->setTextMatrix(i, SampleCol::Number, QStringLiteral("* %1").arg(i));
            if (vm.AbortFlag == vbTrue) {
                resetColumn = false;
                break;
            }
            SaveSamplesMeasure(vm.SampleFilePath, int16_t(x));
            if (vm.GridCount[0] < i) vm.GridCount[0] = int16_t(i);

            // Quality check 1: above the linear range, re-measured diluted.
            bool remeasured = false;
            bool overRange = false;
            // A channel is over range when its intensity over StdMaxIF exceeds QcLimit[1]: 5.0
            // over 2.0 is 2.5, above a limit of 2. Channels with no positive StdMaxIF are not
            // tested.
            if (vm.QcEnabled[1] == 1)
                for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
                    if (vm.StdMaxIF[ch] > 0 && vm.SampleIF[ch][x] / vm.StdMaxIF[ch] > vm.QcLimit[1]) overRange = true;
            // A factor below 1 cannot dilute: the row is left as measured.
            if (overRange && vm.DilutionFactor >= 1) {
                if (!WashesByCommand()) RunWashing(0);
                BackToSamplePage(*this);
                Label8[0]->setText(QStringLiteral("在线稀释") + g->TextMatrix(i, SampleCol::ID));
                // The dilution factor stands in for the row's rate, so SampleConcentration
                // multiplies the result by it, and the pump step speed is divided by it; the old
                // values are kept for restoring.
                const float rate = vm.AutoXSrate[x];
                vm.AutoXSrate[x] = float(vm.DilutionFactor);
                const int k = samplerows::DilutionStep();
                const int16_t speedA = vm.StepSpeed[0][k], speedB = vm.StepSpeed[1][k];
                vm.StepSpeed[0][k] = samplerows::DividedSpeed(speedA, vm.DilutionFactor);
                if (samplerows::DilutesPumpB()) vm.StepSpeed[1][k] = samplerows::DividedSpeed(speedB, vm.DilutionFactor);
                if (vm.AbortFlag == vbTrue) {
                    vm.StepSpeed[0][k] = speedA;
                    vm.StepSpeed[1][k] = speedB;
                    vm.AutoXSrate[x] = rate;
                    break;
                }
                // Restore puts back the replicate count and both speeds when the block ends, even
                // if MeasureRow throws.
                const uint8_t repeats = vm.RepeatCount[x];
                vm.RepeatCount[x] = 1;
                struct Restore {
                    int x, k;
                    uint8_t repeats;
                    int16_t a, b;
                    ~Restore()
                    {
                        vm.RepeatCount[x] = repeats;
                        vm.StepSpeed[0][k] = a;
                        vm.StepSpeed[1][k] = b;
                    }
                };
                {
                    Restore restore{x, k, repeats, speedA, speedB};
                    MeasureRow(0, int16_t(i), position);
                }
                // The new result counts only when it was written: an aborted
                // reading leaves the row's result and its rate as they were.
                if (vm.AbortFlag != vbTrue && vm.AutoDiluteRunning == vbTrue) {
                    if (vm.QcAction[1] == 1) g->setTextMatrix(i, SampleCol::Number, QStringLiteral("*X %1").arg(i));
                } else {
                    vm.AutoXSrate[x] = rate;
                }
                // Cy 1, X 2, volume 10 and rate 5 show as "1.0000/100.0000".
                g->setTextMatrix(i, SampleCol::Factor,
                                 Format(vm.SampleCy[x], QStringLiteral("0.0000")) + QStringLiteral("/") +
                                     Format(vm.SampleX[x] * vm.SampleVolume[x] * vm.AutoXSrate[x], QStringLiteral("0.0000")));
                SaveSamplePara(vm.SampleFilePath, int16_t(x));
                if (vm.AbortFlag == vbTrue) break;
                if (!WashesByCommand()) RunWashing(0);
                BackToSamplePage(*this);
                remeasured = true;
                if (vm.AbortFlag == vbTrue) break;
                if (vm.HgTrapMode == 1) ShowCoolingCountdown();
            }
            if (vm.AbortFlag == vbTrue) break;

            // Quality check 2: a strong signal is washed out.
            if (!remeasured && vm.QcEnabled[2] == 1) {
                bool strong = false;
                for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
                    if (Val(g->TextMatrix(i, SampleCol::Intensity(ch))) >= vm.QcLimit[2]) strong = true;
                if (strong) {
                    if (vm.AbortFlag == vbTrue) break;
                    RunWashing(0);
                    BackToSamplePage(*this);
                }
            }
            if (!vm.SampleID[x].isEmpty()) SaveSamplesMeasure(vm.SampleFilePath, int16_t(x));
            // A stop after the point waits until the row, its checks and its saving are done.
            if (Stopped()) {
                resetColumn = false;
                break;
            }
        }
        if (resetColumn) g->setCol(0);
    });
}
