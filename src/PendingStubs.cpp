// Temporary definitions of runs built elsewhere; replaced on merge.
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

void frmMain::MeasureSamples() {}
void frmMain::MeasurePrecision() {}
void frmMain::MeasureDetectLimit() {}
void frmMain::MeasureInstrumentTest() {}
void frmMain::ClearCurrentTable() {}
void frmMain::SelectGridCell(int16_t Index)
{
    const int row = MSFlexGrid1[Index]->Row();
    if (row > 0) vm.GridRow[Index] = int16_t(row);
}
#include "measure/RunFrame.h"
// Ticks UnBlankSelect.Check1(10) once that dialog is on main.
void runs::PresetParallelBlankAverage() {}
