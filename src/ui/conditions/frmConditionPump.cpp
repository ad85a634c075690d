// frmCondition: the pump programme grid of tab 2, edited cell by cell with
// a text box (time, pump A, pump B) or a Yes/No list (read flag) laid over
// the clicked cell; each value is held to the model's limits and taken into
// the shared pump programme at once.
#include "ui/conditions/frmCondition.h"

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "ui/conditions/ConditionNumbers.h"

#include <exception>

namespace {

bool FourByteModel(int id) { return id == 17 || id == 18; }

// Upper limit of a pump column (2 pump A, 3 pump B) for the model.
int PumpLimit(int col)
{
    if (FourByteModel(vm.InstrID)) return col == 2 && vm.SpeedSplitMode == 1 ? 1500 : 200;
    return 250;
}

// Places an editor exactly over the grid's current cell.
void PlaceOver(QWidget* editor, FlexGrid& g, bool ownHeight)
{
    const int h = ownHeight ? HeightTw(editor) : g.CellHeight();
    MoveTw(editor, LeftTw(&g) + g.CellLeft(), TopTw(&g) + g.CellTop(), g.CellWidth(), h);
    editor->setVisible(true);
    editor->raise();
    editor->setFocus();
}

} // namespace

void frmCondition::MSFlexGrid1_Click()
{
    const int id = vm.InstrID;
    if ((id >= 0 && id <= 7) || (id >= 11 && id <= 14) || FourByteModel(id)) BeginPumpCellEdit();
}

void frmCondition::BeginPumpCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    const int col = g.Col();
    const int row = g.Row();
    if (PumpEditOpen > 0) {
        CommitPumpCellEdit();
        PumpEditOpen = 0;
    }
    if (col >= 1 && col <= 3) {
        PumpEditOpen = 1;
        g.setRow(row);
        g.setCol(col);
        Text1->setText(g.TextMatrix(row, col));
        PlaceOver(Text1, g, false);
    } else if (col == 4) {
        PumpEditOpen = 1;
        g.setRow(row);
        g.setCol(col);
        Combo1->setText(g.TextMatrix(row, col));
        PlaceOver(Combo1, g, true);
    }
    PumpEditCol = int16_t(col);
    PumpEditRow = int16_t(row);
}

void frmCondition::CommitPumpCellEdit()
{
    FlexGrid& g = *MSFlexGrid1;
    const int row = PumpEditRow;
    const int col = PumpEditCol;
    const int i = row - 1;
    if (i < 0 || i > 10 || col < 1 || col > 4) return;
    try {
        g.setRow(row);
        g.setCol(col);
        const QString before = g.TextMatrix(row, col);
        const int16_t previous = WholeOf(before);
        auto value = [&] { return Val(g.TextMatrix(row, col)); };
        auto zeroFloor = [&] {
            if (!g.TextMatrix(row, col).isEmpty() && !(value() > 0)) g.setTextMatrix(row, col, QStringLiteral("0"));
        };

        if (col == 1) {
            g.setTextMatrix(row, col, Text1->Text());
            if (value() > 60) g.setTextMatrix(row, col, QStringLiteral("60"));
            zeroFloor();
            vm.StepTime[i] = CByte(value());
            if (vm.StepRead[i] == 1 && vm.StepTime[i] < 2) {
                g.setTextMatrix(row, col, QStringLiteral("2"));
                vm.StepTime[i] = 2;
            }
            if (vm.StepRead[i] == 1
                && float(vm.ReadSeconds) + vm.DelaySeconds > float(int(vm.StepTime[i]) - 1)) {
                MsgBox(QStringLiteral("泵转时间要大于读数时间加延迟时间的和，请重新输入！"));
                Text1->setText(QString());
                // An empty cell was no step: it stays empty.
                g.setTextMatrix(row, col, before.isEmpty() ? QString() : QString::number(previous));
                vm.StepTime[i] = uint8_t(qBound<int>(0, previous, 255));
                return;  // the editor stays over the cell for a new entry
            }
        } else if (col == 2 || col == 3) {
            g.setTextMatrix(row, col, Text1->Text());
            const int limit = PumpLimit(col);
            if (value() > limit) g.setTextMatrix(row, col, QString::number(limit));
            zeroFloor();
            vm.StepSpeed[col - 2][i] = CInt(value());
        } else {
            if (!g.TextMatrix(row, col).isEmpty()) g.setTextMatrix(row, col, Combo1->Text());
            vm.StepRead[i] = g.TextMatrix(row, col) == QLatin1String("Yes") ? 1 : 0;
        }
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("您输入的参数不正确，请重新输入！"));
        return;
    }

    Text1->setVisible(false);
    Combo1->setVisible(false);
    // The programme ends at the first step without a time.
    int steps = 0;
    for (int r = 1; r <= 10; ++r) {
        if (g.TextMatrix(r, 1).isEmpty()) break;
        ++steps;
    }
    vm.StepCount = uint8_t(steps);
}

void frmCondition::Text1_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CommitPumpCellEdit();
        PumpEditOpen = 0;
        return;
    }
    if (NumericKeyPasses(KeyAscii, false)) return;
    KeyAscii = 0;
    Beep();
}

void frmCondition::Combo1_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        CommitPumpCellEdit();
        PumpEditOpen = 0;
        return;
    }
    if (KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}
