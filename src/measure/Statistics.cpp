/*
 * Turns replicate readings kept as text in the result grids into a per-channel mean, sample SD and
 * RSD, and gives factors between concentration units. ComputeRepeatStatistics picks a grid by code
 * and, for codes 0 and 1, takes the first row from the counters GridCount[7] and GridCount[8]. It
 * reads each channel's column through CellNumber, so an empty, non-numeric or out-of-grid cell
 * counts as 0. Code 1's grid comes only from the function given to SetStdRepeatGrid.
 */
#include "measure/Statistics.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <cmath>

namespace {

std::function<FlexGrid*()>& StdRepeatSource()
{
    static std::function<FlexGrid*()> source;
    return source;
}

// The number in a cell: its leading number, 0 when empty or not a number
// or when the cell is outside the grid.
double CellNumber(FlexGrid* g, int row, int col)
{
    if (!g || row < 0 || col < 0 || row >= g->Rows() || col >= g->Cols())
        return 0;
    return Val(g->TextMatrix(row, col));
}

} // namespace

void SetStdRepeatGrid(std::function<FlexGrid*()> source)
{
    StdRepeatSource() = std::move(source);
}

void ComputeRepeatStatistics(uint8_t Grid, int16_t Count)
{
    // Results are zeroed first, so a Count of 0 or 1 and channels not in use leave zeros.
    for (int ch = 0; ch < 4; ++ch) {
        vm.RepeatMean[ch] = 0;
        vm.RepeatSD[ch] = 0;
        vm.RepeatRSD[ch] = 0;
    }
    if (Count <= 1)
        return;

    FlexGrid* grid = nullptr;
    int firstRow = 1;
    if (Grid == 0) {
        grid = frmMain::Get().MSFlexGrid3;
        // The last Count replicate rows: GridCount[7] 6 and Count 3 read rows 4 to 6.
        firstRow = vm.GridCount[7] - Count + 1;
    } else if (Grid == 1) {
        grid = StdRepeatSource() ? StdRepeatSource()() : nullptr;
        firstRow = vm.GridCount[8] - Count + 1;
    } else if (Grid < 7) {
        grid = frmMain::Get().MSFlexGrid1[Grid];
    }

    const int channels = std::min<int>(vm.ChannelCount, 4);
    for (int ch = 0; ch < channels; ++ch) {
        if (vm.ChannelOn[ch] != -1)
            continue;
        int col;
        switch (Grid) {
        case 0: col = 3 * ch + 3; break;
        case 1: col = 3 * ch + 2; break;
        case 2: case 3: col = ch + 2; break;
        case 4: col = 2 * ch + 3; break;
        default: col = grid ? grid->Col() : 0; break;
        }
        QVector<double> values;
        for (int i = 0; i < Count; ++i)
            values << CellNumber(grid, firstRow + i, col);

        float sum = 0;
        for (double v : values)
            sum = float(double(sum) + v);
        const float mean = float(double(sum) / Count);
        vm.RepeatMean[ch] = mean;
        float ss = 0;
        for (double v : values)
            ss = float(double(ss) + (double(mean) - v) * (double(mean) - v));
        const double sd = std::sqrt(double(ss) / (Count - 1));
        vm.RepeatRSD[ch] = mean > 0 ? float(sd / double(mean) * 100.0) : 0.0f;
        vm.RepeatSD[ch] = float(sd);
    }
}

// BaseUnit 1 (mg/L) to a unit in the micro group gives 1000, and percent from BaseUnit 2 gives
// 0.1; a BaseUnit above 2 or an unknown Unit gives 0.
float UnitFactor(uint8_t BaseUnit, uint8_t Unit)
{
    if (BaseUnit > 2)
        return 0;
    // Rows: result unit groups; columns: base unit ug/L, mg/L, g/L.
    static const float micro[3] = {1.0f, 1000.0f, 1000000.0f};
    static const float milli[3] = {0.001f, 1.0f, 1000.0f};
    static const float whole[3] = {0.000001f, 0.001f, 1.0f};
    // Percent: each base unit a thousand times the one before it.
    static const float percent[3] = {0.0000001f, 0.0001f, 0.1f};
    switch (Unit) {
    case 0: case 3: case 6: return micro[BaseUnit];
    case 1: case 4: case 7: return milli[BaseUnit];
    case 2: case 5: return whole[BaseUnit];
    case 8: return percent[BaseUnit];
    default: return 0;
    }
}
