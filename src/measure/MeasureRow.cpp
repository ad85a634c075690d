// One measurement of one solution for one row of a result grid: the step
// every run repeats. Around the model's acquisition cycle it highlights the
// row, accounts the lamp hours, stores and draws the traces and hands each
// channel's reading to the grid of its kind; in mercury-trap mode it asks
// for the next sample and the cooling stage and offers a washing pass after
// an emergency stop.
#include "link/Acquisition.h"
#include "link/Link.h"
#include "link/MercuryTrap.h"
#include "measure/Traces.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/LampHours.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QLabel>
#include <QTime>

namespace {

constexpr int32_t kMeasuringColor = 0xFFFF00;
const char* const kAskTitle = "提示";
const char* const kNextSampleText = "是否测试下一个样品？";
const char* const kWashAfterStopText = "急停后是否进行清洗?";
const char* const kCoolingText = "开始冷却！";

bool InUse(int ch) { return vm.ChannelOn[ch] == vbTrue; }

// Colours columns 1 .. Cols - 1 of `row`, one cell at a time through the
// current cell; the current column is left on the last one.
void ColourRow(FlexGrid* g, int row, int32_t colour)
{
    if (!g || row < 1 || row >= g->Rows())
        return;
    g->setRow(row);
    for (int c = 1; c < g->Cols(); ++c) {
        g->setCol(c);
        g->setCellBackColor(colour);
    }
}

// The acquisition cycle of the model outside trap mode; false when the
// model has none.
bool RunModelCycle(int16_t Position)
{
    if (InGroup(vm.InstrID, itgOwnCycle15)) {
        if (vm.HgTrapMode == 0) MeasureSolutionType15(Position);
        return true;
    }
    if (InGroup(vm.InstrID, itgFourByteFrame)) {
        MeasureSolutionType17(Position);
        return true;
    }
    if (InGroup(vm.InstrID, itgThreeByteFrame)) {
        if (vm.HgTrapMode == 0) MeasureSolution(Position);
        return true;
    }
    return false;
}

} // namespace

void frmMain::MeasureRow(uint8_t Grid, int16_t Row, int16_t Position)
{
    vm.AbortFlag = 0;
    // A sample row outside the sample arrays is a subscript error.
    if (Grid > 6 || Row < 0 || (Grid == 0 && Row > 500)) throw VbError(9);

    if (vm.HgTrapMode == 1 && Row >= 2) {
        if (MsgBox(QString::fromUtf8(kNextSampleText), vbYesNo | vbExclamation, QString::fromUtf8(kAskTitle)) == vbNo) {
            vm.AbortFlag = vbTrue;
            return;
        }
    }

    FlexGrid* grid = MSFlexGrid1[Grid];
    if (Row != 0) {
        ColourRow(grid, Row, kMeasuringColor);
        grid->setCol(0);
        if (Grid == 0) {
            ColourRow(MSFlexGrid3, vm.SampleRepNo, kMeasuringColor);
            if (vm.SampleRepNo >= 1 && vm.SampleRepNo < MSFlexGrid3->Rows()) MSFlexGrid3->setCol(0);
        }
        Label8[1]->setEnabled(true);
    } else {
        Label8[1]->setText(QString());
        Label8[1]->setEnabled(false);
    }

    // A register that cannot be read gets no hours and is not rewritten;
    // the reading itself is kept.
    const bool hoursRead = LoadLampHours();

    const bool hasCycle = RunModelCycle(Position);
    if (vm.HgTrapMode == 0 && !hasCycle) {
        // A model without a cycle has nothing to read: the previous
        // readings are not handed on as a new measurement.
        vm.AbortFlag = vbTrue;
    }

    if (vm.HgTrapMode != 0) {
        const QString activity = Label8[0]->text();
        if (vm.EStopPending == 1) {
            if (MsgBox(QString::fromUtf8(kWashAfterStopText), vbOKCancel | vbExclamation,
                       QString::fromUtf8(kAskTitle)) == vbOK) {
                Label8[0]->setText(QStringLiteral(" 清洗"));
                WashAfterEmergencyStop(Grid, Row, 0);
            } else {
                vm.EStopPending = 0;
                vm.AbortFlag = 0;
            }
        }
        Label8[0]->setText(activity);
        MeasureMercuryTrap(Position);
    }

    if (InGroup(vm.InstrID, itgPairSelect) && Option4[1]->Value()) {
        vm.PeakArea[2] = vm.PeakArea[0];
        vm.PeakArea[3] = vm.PeakArea[1];
        vm.PeakHeight[2] = vm.PeakHeight[0];
        vm.PeakHeight[3] = vm.PeakHeight[1];
    }

    acq::HideProgressBar();
    if (vm.AbortFlag != vbTrue) {
        if (vm.HgTrapMode == 0 && Row != 0) DrawSignalTraces();

        for (int ch = 0; ch < vm.ChannelCount; ++ch) {
            if (!InUse(ch)) continue;
            if (InGroup(vm.InstrID, itgPairSelect) && ch >= 2) {
                vm.PeakArea[ch] = vm.PeakArea[ch - 2];
                vm.PeakHeight[ch] = vm.PeakHeight[ch - 2];
            }
        }

        if (Row != 0) {
            for (int ch = 0; ch < vm.ChannelCount; ++ch) {
                if (!InUse(ch)) continue;
                vm.ReadingIF[ch] = vm.PeakHeightMode == 0 ? vm.PeakArea[ch] : vm.PeakHeight[ch];
                const uint8_t c = uint8_t(ch);
                bool taken;
                if (Grid == 1 && vm.StdRepeatCount > 1)
                    taken = ShowStdRepeat(Row, vm.StdRepNo, c);
                else if (Grid == 0 && vm.RepeatCount[Row - 1] > 1)
                    taken = ShowSampleRepeat(Row, vm.SampleRepNo, c);
                else
                    taken = ShowReading(Grid, Row, c);
                // The trace goes with the result it belongs to: a result
                // kept in place of this reading keeps its own trace.
                if (taken && vm.HgTrapMode == 0) {
                    if (Grid == 1) SaveMonitorData(samStandard, Row, c, vm.StdRepNo);
                    if (Grid == 0) SaveMonitorData(samSample, Row, c, vm.SampleRepNo);
                }
            }
            if (hoursRead) AddLampHours();
        }
    }

    Label8[0]->setText(QString());
    Label8[1]->setText(QString());
    if (Row != 0) {
        ColourRow(grid, Row, vbWindowBackground);
        ColourRow(MSFlexGrid3, vm.SampleRepNo, vbWindowBackground);
    }
    if (hoursRead) SaveLampHours();

    if (vm.HgTrapMode == 1 && vm.AbortFlag == 0) {
        if (MsgBox(QString::fromUtf8(kCoolingText), vbYesNo | vbExclamation, QString::fromUtf8(kAskTitle)) == vbYes) {
            Label8[0]->setText(QStringLiteral("冷却阶段 ") + Label8[0]->text());
            Label8[1]->setText(QString());
        } else {
            vm.AbortFlag = vbTrue;
        }
    }
}

void frmMain::WashAfterEmergencyStop(uint8_t Grid, int16_t /*Row*/, int16_t /*Position*/)
{
    if (vm.EStopPending != 1)
        return;
    vm.EStopPending = 0;
    vm.AbortFlag = 0;
    // The washing pass is measured without a grid row: its reading must
    // never become the result of the row that is measured next.
    MeasureRow(Grid, 0, 0);
    if (vm.AbortFlag == vbTrue)
        return;
    if (vm.HgTrapMode == 1)
        ShowCoolingCountdown();
}

void frmMain::SetGridRowNumber(int16_t RowNo, int16_t Grid)
{
    FlexGrid* g = MSFlexGrid1[Grid];
    g->setCol(0);
    if (RowNo >= 10000) RowNo = int16_t(RowNo - 10000);
    g->setRow(RowNo);
    g->setText(QString::number(RowNo));
}

void frmMain::ApplyPendingRowNumber()
{
    // The index starts at -1: nothing is pending until a grid is named.
    if (vm.PendingGridIndex < 0 || vm.PendingGridIndex > 2)
        return;
    int16_t& pending = vm.PendingGridRow[vm.PendingGridIndex];
    if (pending > 0) {
        SetGridRowNumber(pending, vm.PendingGridIndex);
        pending = 0;
    }
}

QString frmMain::TimeText()
{
    const QTime t = QTime::currentTime();
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(t.minute()).arg(t.second());
}
