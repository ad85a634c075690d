#pragma once
// Replicate statistics read back from the result grids, and the factors
// between concentration units.
#include <cstdint>
#include <functional>

class FlexGrid;

// Mean, standard deviation (n - 1) and RSD % per channel in use of `Count`
// readings of a result grid, into vm.RepeatMean, vm.RepeatSD, vm.RepeatRSD.
// Grid codes: 0 the replicate pane (frmMain.MSFlexGrid3), 1 the standards
// replicate window, 2 precision, 3 detection limit, 4 instrument test; a
// code above 4 reads frmMain.MSFlexGrid1(code) at its current column.
void ComputeRepeatStatistics(uint8_t Grid, int16_t Count);

// The grid of the standards replicate window (grid code 1). The window
// registers it when it is built; without it code 1 reads nothing (zeros).
void SetStdRepeatGrid(std::function<FlexGrid*()> source);

// Factor from a concentration in BaseUnit (0 ug/L, 1 mg/L, 2 g/L) to the
// result unit Unit (unit codes 0..8); 0 for unknown codes.
float UnitFactor(uint8_t BaseUnit, uint8_t Unit);
