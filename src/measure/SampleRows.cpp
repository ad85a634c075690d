/*
 * Helpers for the sample grid, used by the unknown-sample run and the on-line dilution. They pick
 * the pump step and pump B rule for a dilution and divide its speeds, check that the current row
 * carries an ID, and select a row before it is measured. They also keep the row in view and, after
 * the replicates are summed, write each channel's blank, mean intensity and concentration. All
 * shared state lives in vm: GridRow[0] and GridCount[0] for the current row, GridCount[7] for the
 * replicate count, and the per-row RepeatCount, SampleCoef, AutoXSrate and SampleUnit.
 */
#include "measure/SampleRows.h"

#include "measure/Calibration.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QAction>

namespace samplerows {

void BeginRow(frmMain& f, int Row)
{
    FlexGrid* g = f.MSFlexGrid1[0];
    g->setRow(Row);
    g->setCol(0);
    f.SelectGridCell(0);
    // The replicate count restarts at 1 for the new row.
    vm.GridCount[7] = 1;
    if (vm.RepeatCount[Row - 1] > 1) {
        f.MSFlexGrid3->setRow(1);
        // A replicated sample has its first replicate clicked, so its traces are shown.
        f.MSFlexGrid3_Click();
    }
}

bool CurrentRowHasId(frmMain& f)
{
    if (vm.GridCount[0] == 0 || vm.GridRow[0] < 1) vm.GridRow[0] = 1;
    FlexGrid* g = f.MSFlexGrid1[0];
    // A row beyond the grid counts as one without an ID.
    if (vm.GridRow[0] >= g->Rows() || g->TextMatrix(vm.GridRow[0], SampleCol::ID).isEmpty()) {
        MsgBox(QString::fromUtf8("请先输入“样品标识”等信息再进行测量！"));
        vm.RunCancelled = vbTrue;
        return false;
    }
    return true;
}

namespace {
bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }
} // namespace

int DilutionStep()
{
    switch (vm.InstrID) {
    case 0: case 5: case 6: case 14: return 1;
    // For example, model 3 with automatic sampling uses step 0, and by hand step 1.
    default: return vm.AutoSampling == vbTrue ? 0 : 1;
    }
}

bool DilutesPumpB()
{
    switch (vm.InstrID) {
    case 8: case 9: case 11: case 15: case 16: return false;
    default: return true;
    }
}

int16_t DividedSpeed(int16_t Speed, double Ratio)
{
    // For example, 25 / 2 = 12.5 rounds half to even to 12.
    return CInt(Speed / Ratio);
}

void ScrollToRow(frmMain& f, int Row)
{
    FlexGrid* g = f.MSFlexGrid1[0];
    int v = 10;
    if (f.Show_Hide_Repeat->isEnabled()) {
        const int cell = g->CellHeight();
        // With the replicate pane enabled, the visible row count is the grid height in twips
        // divided by the cell height, less 3; otherwise 10. With v = 10, row 15 puts row 6 on top.
        v = (cell > 0 ? CInt(double(PixelsToTwips(g->height())) / cell) : 0) - 3;
    }
    g->setTopRow(Row > v ? Row - v + 1 : 1);
}

void WriteReplicateMean(frmMain& f, int Row, const float Sum[4])
{
    FlexGrid* g = f.MSFlexGrid1[0];
    const int i = Row - 1;
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        ScrollToRow(f, Row);
        auto write = [&](int col, const QString& text) {
            g->setTextMatrix(Row, col, text);
            g->setForeColorAt(Row, col, vm.ChannelColor[ch]);
        };
        write(SampleCol::Blank(ch), Format(vm.SampleBlankIF[ch], QStringLiteral("0.000")));
        vm.SampleBlank[ch][i] = vm.SampleBlankIF[ch];
        // The sum is divided by this row's own replicate count.
        const float mean = Sum[ch] / float(vm.RepeatCount[i]);
        write(SampleCol::Intensity(ch), Format(mean, QStringLiteral("0.000")));
        vm.SampleIF[ch][i] = mean;
        // A sample coefficient of 0 or below divides nothing: no concentration.
        float conc = 0;
        if (vm.SampleCoef[i] > 0) {
            // The chain multiplies in order: curve concentration 2.0 with coefficient 0.5 gives
            // 4.0, and a re-dilution rate of 10 makes it 40, before the unit factor is applied.
            conc = ConcFromIntensity(mean, uint8_t(ch));
            conc = conc / vm.SampleCoef[i];
            conc = conc * vm.AutoXSrate[i];
            conc = conc * UnitFactor(vm.StdUnit, vm.SampleUnit[i]);
        }
        write(SampleCol::Conc(ch), Format(conc, QStringLiteral("0.000000")));
        vm.SampleConc[ch][i] = conc;
    }
}

} // namespace samplerows
