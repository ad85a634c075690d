// The condition panel of the first tab: PMT voltage, gas flows, atomizer
// height and temperature, reading and delay time. The voltage goes to the
// instrument as soon as the box holds a value in range, the gas flows at
// Enter and at each arrow click. Reading plus delay time stays inside the
// running time of the pump programme. While the program fills the panel
// (a file load, the start values) the values are stored and nothing is sent
// or asked.
#include "ui/main/frmMain.h"

#include "link/Link.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"

namespace {

const char* const kBadParameter = "您输入的参数不正确，请重新输入！";
const char* const kReadTooLong = "您输入的读数时间加上延迟时间的和超出了泵转时间，请重新输入！ ";
const char* const kDelayTooLong = "您输入的延迟时间加上读数时间的和超出了泵转时间，请重新输入！ ";

// Running time of the last pump step in use less one second; a StepCount of
// 0 or above 11 has no last step and fails as a bad parameter.
double PumpTimeBound()
{
    if (vm.StepCount == 0 || vm.StepCount > 11) throw VbError(9);
    return double(vm.StepTime[vm.StepCount - 1]) - 1.0;
}

} // namespace

void frmMain::ShowTimeAxis()
{
    Label9[0]->setText(SingleText(vm.DelaySeconds + float(vm.ReadSeconds)));
    Label15[0]->setText(SingleText(vm.DelaySeconds));
}

void frmMain::Text8_Change(int16_t Index)
{
    if (Index < 0 || Index > 6) return;
    // Putting a refused time back shows the stored value as it stands, with
    // the up-down beside it; the value is not taken again (a stored time above
    // the box's maximum would otherwise be held to the maximum, refused and
    // put back without end).
    if (Index == panelReset_) return;
    VbTextBox* box = Text8[Index];
    UpDown* ud = UpDown4[Index];
    const bool filling = FileFillScope::Active();
    auto putBack = [this, box, ud, Index](const QString& text, double stored) {
        panelReset_ = Index;
        box->setText(text);
        if (stored >= ud->Min && stored <= ud->Max) ud->setValue(CInt(stored));
        panelReset_ = -1;
    };
    try {
        const double v = Val(box->Text());
        if (v > ud->Max) {
            // The rewrite runs this handling again with the held value.
            box->setText(QString::number(ud->Max));
            return;
        }
        if (v < ud->Min) return;
        const bool bounded = !InGroup(vm.InstrID, itgOwnCycle15) && !filling;
        switch (Index) {
        case 0:
            vm.PmtVoltage[0] = CInt(v);
            if (!filling) SendPmtVoltage();
            ud->setValue(vm.PmtVoltage[0]);
            break;
        case 1: vm.CarrierGas = CInt(v); break;
        case 2: vm.ShieldGas = CInt(v); break;
        case 3:
            vm.AtomizerHeight = CSng(v);
            ud->setValue(CInt(vm.AtomizerHeight));
            break;
        case 4: vm.FurnaceTemp = CInt(v); break;
        case 5:
            if (bounded) {
                if (v + double(vm.DelaySeconds) > PumpTimeBound()) {
                    MsgBox(QString::fromUtf8(kReadTooLong), vbOKOnly);
                    putBack(QString::number(vm.ReadSeconds), vm.ReadSeconds);
                    return;
                }
            } else {
                vm.ReadSeconds = CInt(v);
            }
            vm.ReadSeconds = CIntText(box->Text());
            ud->setValue(vm.ReadSeconds);
            ShowTimeAxis();
            break;
        case 6:
            if (bounded && double(vm.ReadSeconds) + v > PumpTimeBound()) {
                MsgBox(QString::fromUtf8(kDelayTooLong), vbOKOnly);
                putBack(SingleText(vm.DelaySeconds), vm.DelaySeconds);
                return;
            }
            vm.DelaySeconds = CSngText(box->Text());
            ud->setValue(CInt(vm.DelaySeconds));
            ShowTimeAxis();
            break;
        }
    } catch (const VbError&) {
        if (!filling) MsgBox(QString::fromUtf8(kBadParameter), vbOKOnly);
    }
}

void frmMain::Text8_KeyPress(int16_t Index, int16_t& KeyAscii)
{
    if (Index < 0 || Index > 6) return;
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == '.' || KeyAscii == 8) return;
    if (KeyAscii != 13) {
        KeyAscii = 0;
        Beep();
        return;
    }
    KeyAscii = 0;
    VbTextBox* box = Text8[Index];
    auto hold = [box](double lo, double hi) {
        const double v = Val(box->Text());
        if (v < lo) box->setText(QString::number(lo));
        else if (v > hi) box->setText(QString::number(hi));
    };
    try {
        switch (Index) {
        case 0:
            hold(200, 500);
            vm.PmtVoltage[0] = CInt(Val(box->Text()));
            SendPmtVoltage();
            break;
        case 1:
            hold(0, 600);
            vm.CarrierGas = CInt(Val(box->Text()));
            SendGasFlows(vm.CarrierGas, vm.ShieldGas);
            break;
        case 2:
            hold(800, 1100);
            vm.ShieldGas = CInt(Val(box->Text()));
            SendGasFlows(vm.CarrierGas, vm.ShieldGas);
            break;
        case 3: vm.AtomizerHeight = CSng(Val(box->Text())); break;
        case 4: vm.FurnaceTemp = CInt(Val(box->Text())); break;
        case 5: vm.ReadSeconds = CInt(Val(box->Text())); break;
        case 6: vm.DelaySeconds = CSng(Val(box->Text())); break;
        }
        SSTab1->setFocus();
        const double v = Val(box->Text());
        if (v >= UpDown4[Index]->Min) UpDown4[Index]->setValue(CInt(v));
    } catch (const VbError&) {
        MsgBox(QString::fromUtf8(kBadParameter), vbOKOnly);
    }
}

void frmMain::UpDown4_Change(int16_t Index)
{
    if (Index < 0 || Index > 6) return;
    // While the program fills the panel the boxes hold the stored values
    // (a delay of 1.5 s stays 1.5); the up-downs only follow them.
    if (FileFillScope::Active() || Index == panelReset_) return;
    Text8[Index]->setText(QString::number(UpDown4[Index]->Value()));
}

void frmMain::UpDown4_DownClick(int16_t Index) { UpDown4_UpClick(Index); }

void frmMain::UpDown4_UpClick(int16_t Index)
{
    if (Index != 1 && Index != 2) return;
    try {
        vm.CarrierGas = CInt(Val(Text8[1]->Text()));
        vm.ShieldGas = CInt(Val(Text8[2]->Text()));
    } catch (const VbError&) {
        MsgBox(QString::fromUtf8(kBadParameter), vbOKOnly);
        return;
    }
    SendGasFlows(vm.CarrierGas, vm.ShieldGas);
}
