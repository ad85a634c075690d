// The click on the lamp grid: opens the in-place editor of the clicked cell.
#include "ui/main/frmMain.h"

#include <QSignalBlocker>

#include "platform/FlexGrid.h"
#include "platform/VbControls.h"

void frmMain::MSFlexGrid2_Click()
{
    FlexGrid& g = *MSFlexGrid2;
    const int c = g.Col(), r = g.Row();
    if (c == 0 || r == 0) {
        HideLampGridEditors();  // an open edit is dropped
        return;
    }
    if (LampEditOpen > 0) CommitLampGridEdit();

    LampEditCol = int16_t(c);
    LampEditRow = int16_t(r);
    LampEditOpen = 1;
    g.setRow(r);
    g.setCol(c);

    const int left = LeftTw(&g) + g.CellLeft();
    const int top = TopTw(&g) + g.CellTop();
    if (c == 1) {
        MoveTw(Combo1, left, top, g.CellWidth(), HeightTw(Combo1));
        {
            // Taking the cell's text is no pick from the list.
            QSignalBlocker block(Combo1);
            Combo1->setText(g.Text());
            if (Combo1->Text() != g.Text()) Combo1->setEditText(g.Text());
        }
        Combo1->raise();
        Combo1->setVisible(true);
        Combo1->setFocus();
    } else {
        MoveTw(Text3, left, top, g.CellWidth(), g.CellHeight());
        Text3->setText(g.Text());
        Text3->raise();
        Text3->setVisible(true);
        Text3->setFocus();
        MoveTw(UpDown2, left + g.CellWidth() - 240, top, 240, g.CellHeight() - 10);
        UpDown2->setVisible(true);
        UpDown2->raise();
    }
}
