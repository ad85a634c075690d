// The in-place editors of the lamp grid: the element box Combo1 and the
// current box Text3 with its up-down UpDown2. A new element takes its
// defaults; a new current is held to 0..150 mA, stored in the channel's
// arrays and sent to the instrument at once.
#include "ui/main/frmMain.h"

#include <QAbstractItemView>
#include <algorithm>

#include "link/Link.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

namespace {

constexpr int kMaxLampCurrent = 150;

bool IsHg(int ch) { return vm.ChannelElement[ch] == QLatin1String("Hg"); }

// Upper limit of a current entry: above 150 the box shows "150".
void ApplyUpperLimit(VbTextBox* box)
{
    if (Val(box->Text()) > kMaxLampCurrent) box->setText(QString::number(kMaxLampCurrent));
}

// Both limits, then the box's number made whole.
int16_t LimitedCurrent(VbTextBox* box)
{
    ApplyUpperLimit(box);
    if (Val(box->Text()) < 0) box->setText("0");
    return CInt(Val(box->Text()));
}

} // namespace

void frmMain::Combo1_Click()
{
    // A picked entry takes effect when the edit is stored or committed.
    ConditionsChanged = vbTrue;
}

void frmMain::Combo1_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        const int16_t row = LampEditRow;
        StoreLampGridCell(LampEditCol, LampEditRow);
        HideLampGridEditors();
        if (row >= 1 && row <= kChannels) ApplyElementDefaults(uint8_t(row - 1));
        return;
    }
    const bool letter = (KeyAscii >= 'a' && KeyAscii <= 'z') || (KeyAscii >= 'A' && KeyAscii <= 'Z');
    if (letter || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}

void frmMain::Combo1_LostFocus()
{
    // Opening the box's own list is no loss of focus for the edit.
    if (Combo1->view() && Combo1->view()->isVisible()) return;
    // The edit stays pending (LampEditOpen 1) until the next grid click.
    Combo1->setVisible(false);
}

void frmMain::Text3_Change()
{
    if (Text3->Text().isEmpty()) return;
    if (Val(Text3->Text()) > UpDown2->Max) Text3->setText(QString::number(UpDown2->Max));
    UpDown2->setValue(CInt(Val(Text3->Text())));
}

void frmMain::Text3_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        StoreLampGridCell(LampEditCol, LampEditRow);
        HideLampGridEditors();
        return;
    }
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}

void frmMain::UpDown2_Change()
{
    Text3->setText(QString::number(UpDown2->Value()));
}

void frmMain::HideLampGridEditors()
{
    Text3->setVisible(false);
    UpDown2->setVisible(false);
    Combo1->setVisible(false);
    LampEditOpen = 0;
}

// An auxiliary current above the channel's total would make the main-cathode
// current negative: refused, nothing stored or sent.
static bool AuxCurrentRefused(frmMain& f, int ch)
{
    if (vm.LampCathodes[ch] < 2) return false;
    const double entered = std::min<double>(Val(f.Text3->Text()), kMaxLampCurrent);
    if (CInt(std::max(entered, 0.0)) <= vm.LampCurrent[ch]) return false;
    MsgBox("辅灯电流不能大于总灯电流，请重新输入！", vbExclamation, "操作提示");
    return true;
}

void frmMain::StoreLampGridCell(int16_t Col, int16_t Row)
{
    if (Row >= 0 && Row < MSFlexGrid2->Rows()) MSFlexGrid2->setRow(Row);
    if (Col >= 0 && Col < MSFlexGrid2->Cols()) MSFlexGrid2->setCol(Col);
    const int ch = Row - 1;
    if (ch < 0 || ch >= kChannels || Row >= MSFlexGrid2->Rows()) return;

    switch (LampEditCol) {
    case 1: {
        const QString old = MSFlexGrid2->Text();
        vm.ChannelElement[ch] = Combo1->Text();
        MSFlexGrid2->setText(vm.ChannelElement[ch]);
        if (IsHg(ch)) vm.LampCathodes[ch] = 1;
        if (MSFlexGrid2->Text() != old) ConditionsChanged = vbTrue;
        const QString& e = vm.ChannelElement[ch];
        vm.ChannelOn[ch] = (!e.isEmpty() && e != QLatin1String("None")) ? vbTrue : vbFalse;
        break;
    }
    case 2:
        if (IsHg(ch)) vm.LampCathodes[ch] = 1;
        vm.LampCurrent[ch] = LimitedCurrent(Text3);
        MSFlexGrid2->setText(QString::number(vm.LampCurrent[ch]));
        vm.AuxCurrent[ch] = vm.LampCathodes[ch] == 2 ? CInt(vm.LampCurrent[ch] / 2.0) : int16_t(0);
        MSFlexGrid2->setCol(Col + 1);
        MSFlexGrid2->setText(QString::number(vm.AuxCurrent[ch]));
        SendLampCurrents();
        break;
    case 3:
        if (IsHg(ch)) vm.LampCathodes[ch] = 1;
        if (vm.LampCathodes[ch] < 2) Text3->setText("0");
        if (AuxCurrentRefused(*this, ch)) break;
        vm.AuxCurrent[ch] = LimitedCurrent(Text3);
        MSFlexGrid2->setText(QString::number(vm.AuxCurrent[ch]));
        SendLampCurrents();
        break;
    default:
        break;
    }
}

void frmMain::CommitLampGridEdit()
{
    const int ch = LampEditRow - 1;
    if (ch < 0 || ch >= kChannels) {
        HideLampGridEditors();
        return;
    }
    switch (LampEditCol) {
    case 1:
        vm.ChannelElement[ch] = Combo1->Text();
        if (IsHg(ch)) vm.LampCathodes[ch] = 1;
        ApplyElementDefaults(uint8_t(ch));
        break;
    case 2:
        if (IsHg(ch)) vm.LampCathodes[ch] = 1;
        ApplyUpperLimit(Text3);
        vm.LampCurrent[ch] = CInt(Val(Text3->Text()));
        if (vm.LampCathodes[ch] == 2) vm.AuxCurrent[ch] = CInt(vm.LampCurrent[ch] / 2.0);
        SendLampCurrents();
        break;
    case 3:
        if (IsHg(ch)) vm.LampCathodes[ch] = 1;
        if (vm.LampCathodes[ch] < 2) Text3->setText("0");
        if (AuxCurrentRefused(*this, ch)) {
            HideLampGridEditors();
            return;
        }
        ApplyUpperLimit(Text3);
        vm.AuxCurrent[ch] = CInt(Val(Text3->Text()));
        SendLampCurrents();
        break;
    default:
        break;
    }
    StoreLampGridCell(LampEditCol, LampEditRow);
    HideLampGridEditors();
}
