// frmMain::Init_Grid: lays out the replicate pane, the lamp table and the
// seven result grids for the instrument model and the channels in use.
#include "ui/main/frmMain.h"

#include "platform/FlexGrid.h"
#include "ui/results/ResultGrids.h"

void frmMain::Init_Grid(int16_t Index)
{
    LayoutRepeatPane(*MSFlexGrid3);

    LayoutLampTable(*MSFlexGrid2, Index);
    Combo1->setVisible(false);
    Text3->setVisible(false);
    UpDown2->setVisible(false);

    LayoutSampleGrid(*MSFlexGrid1[gkSamples]);
    QWidget* checks[36];
    for (int i = 0; i < 36; ++i) checks[i] = Check2[i];
    LayoutStandardsGrid(*MSFlexGrid1[gkStandards], checks);
    LayoutPrecisionGrid(*MSFlexGrid1[gkPrecision], gkPrecision);
    LayoutPrecisionGrid(*MSFlexGrid1[gkDetectLimit], gkDetectLimit);
    LayoutInstrumentTestGrid(*MSFlexGrid1[gkInstrumentTest]);
    LayoutBlankWashGrid(*MSFlexGrid1[gkBlankWash]);
    LayoutSampleBlankGrid(*MSFlexGrid1[gkSampleBlanks]);

    // The in-place editors of the result grids.
    Text2->setVisible(false);
    Text7->setVisible(false);
    Text9->setVisible(false);
    Combo5->setVisible(false);
    Command1->setVisible(false);
}
