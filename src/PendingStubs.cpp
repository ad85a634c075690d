// Temporary definitions of procedures built in parallel elsewhere.
#include "platform/FlexGrid.h"
#include "ui/main/frmMain.h"

void frmMain::IdentifyLamps() {}

void frmMain::ClearResults(uint8_t Grid)
{
    if (Grid > 6) return;
    FlexGrid* g = MSFlexGrid1[Grid];
    for (int r = g->FixedRows(); r < g->Rows(); ++r)
        for (int c = g->FixedCols(); c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
}
