#pragma once
// Steps the unknown-sample run and the on-line dilution share on a row of
// the sample grid: the pump step a dilution slows, the mean of a
// replicated sample written into its row, scrolling the row into view.
#include <cstdint>

class frmMain;

namespace samplerows {

// The pump step whose speeds a dilution divides: step 1 on the models
// without autosampler, else step 0 with automatic sampling and step 1 by
// hand.
int DilutionStep();
// Whether pump B is slowed as well (not on the models that feed the
// reductant by their own pump: 8, 9, 11, 15, 16).
bool DilutesPumpB();
// A speed divided by the ratio, rounded half to even to 16 bits.
int16_t DividedSpeed(int16_t Speed, double Ratio);

// The current sample row (row 1 when nothing was measured yet or no row is
// current) must carry a sample ID: otherwise "请先输入“样品标识”等信息再进行
// 测量！" is shown, RunCancelled set and false returned.
bool CurrentRowHasId(frmMain& f);

// Makes Row the sample grid's current row before it is measured: selected
// with its trace and editors, the replicate count restarted, the replicate
// pane on its first line for a replicated sample.
void BeginRow(frmMain& f, int Row);

// Scrolls the sample grid so that Row is visible.
void ScrollToRow(frmMain& f, int Row);

// Row's blank, mean intensity (Sum / RepeatCount) and concentration for
// every channel in use, into the grid cells and the arrays.
void WriteReplicateMean(frmMain& f, int Row, const float Sum[4]);

} // namespace samplerows
