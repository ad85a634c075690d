// frmCondition: the injection parameters of the syringe models. Each box is
// checked when Enter is pressed in it and when it loses the focus; a value in
// range goes into the shared pump programme, one out of range is refused
// with a message and the stored value comes back into the box.
#include "ui/conditions/frmCondition.h"

#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "ui/conditions/ConditionNumbers.h"

#include <QApplication>
#include <QVariant>

namespace {

const char* const kTypingLimit = "typingLimit";

// Raised for the length of a check; a lost focus meanwhile starts none.
struct CheckRunning {
    bool& flag;
    bool was;
    explicit CheckRunning(bool& f) : flag(f), was(f) { flag = true; }
    ~CheckRunning() { flag = was; }
};

QString Num(int v) { return QString::number(v); }

// Keys of the injection boxes: digits, Backspace and Esc pass; others are
// dropped without a beep. True for Enter (the caller runs the check).
bool InjectionKey(int16_t& KeyAscii, bool overLimit)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        return true;
    }
    if (KeyAscii == 8 || KeyAscii == 27) return false;
    if (!IsDigitKey(KeyAscii) || overLimit) KeyAscii = 0;
    return false;
}

} // namespace

void frmCondition::keepTypingLimits()
{
    // The boxes' lengths hold what the operator types; a text set by the
    // program (the corrected pump time, "12.5") is shown whole.
    QList<VbTextBox*> boxes;
    for (VbTextBox* b : Text20) boxes << b;
    for (VbTextBox* b : Text25) boxes << b;
    boxes << Text22;
    for (VbTextBox* b : boxes) {
        if (!b) continue;
        b->setProperty(kTypingLimit, b->maxLength());
        b->setMaxLength(32767);
    }
}

bool frmCondition::overTypingLimit(const VbTextBox* box, int16_t KeyAscii)
{
    if (KeyAscii < 32) return false;
    const int limit = box->property(kTypingLimit).toInt();
    if (limit <= 0) return false;
    return box->text().length() - box->selectedText().length() >= limit;
}

bool frmCondition::lostFocusMayCheck() const
{
    if (ParamCheckRunning) return false;
    // The focus went to a message box, another window or nowhere (the
    // dialog closing): no check, as only a move inside the dialog is a
    // lost focus of the box.
    const QWidget* now = QApplication::focusWidget();
    return now && now->window() == this;
}

void frmCondition::refuseParam(VbTextBox* box, int tab, const QString& message, const QString& shown)
{
    SSTab1->setTab(tab);
    MsgBox(message, vbOKOnly, QStringLiteral("提示"));
    ParamCheckFailed = true;
    box->setText(shown);
    box->setFocus();
}

int16_t frmCondition::pumpTimeRule(VbTextBox* box, int tab)
{
    int16_t n = WholeOf(box->Text());
    const float sum = float(vm.ReadSeconds) + vm.DelaySeconds;
    if (!(sum < float(n))) {
        SSTab1->setTab(tab);
        MsgBox(QStringLiteral("蠕动泵转动时间必须大于(读数时间") + Num(vm.ReadSeconds)
                   + QStringLiteral("s + 延迟时间") + SingleText(vm.DelaySeconds) + QStringLiteral("s)的和!"),
               vbInformation, QStringLiteral("提示"));
        box->setText(SingleText(sum + 1.0f));
        n = WholeOf(box->Text());
    }
    return n;
}

void frmCondition::ValidateFlowInjectionParam(int16_t Index)
{
    CheckRunning running(ParamCheckRunning);
    ParamCheckFailed = false;
    const bool automatic = vm.AutoSampling == vbTrue;
    if (Index >= 0 && Index <= 5) {
        VbTextBox* box = Text20[Index];
        const int16_t n = WholeOf(box->Text());
        switch (Index) {
        case 0: {
            int16_t& cell = vm.StepSpeed[0][automatic ? 0 : 1];
            if (n >= 1 && n <= 2000) cell = n;
            else refuseParam(box, tabFlowInjection, QStringLiteral("请输入1～2000之间的数字"), Num(cell));
            break;
        }
        case 1: {
            int16_t& cell = vm.StepSpeed[0][automatic ? 1 : 3];
            const bool wide = automatic && (vm.InstrID == 15 || vm.InstrID == 16);
            if (n <= (wide ? 3000 : 300)) cell = n;
            else
                refuseParam(box, tabFlowInjection,
                            wide ? QStringLiteral("请输入0～3000之间的数字") : QStringLiteral("请输入0～300之间的数字"),
                            Num(cell));
            break;
        }
        case 2: {
            int16_t& cell = vm.StepSpeed[1][automatic ? 1 : 3];
            if (n <= 300) cell = n;
            else refuseParam(box, tabFlowInjection, QStringLiteral("请输入0～300之间的数字"), Num(cell));
            break;
        }
        case 3: {
            uint8_t& cell = vm.StepTime[automatic ? 1 : 3];
            const int16_t t = pumpTimeRule(box, tabFlowInjection);
            if (t <= 50) cell = uint8_t(qMax<int>(0, t));
            else refuseParam(box, tabFlowInjection, QStringLiteral("请输入0～50之间的数字"), Num(cell));
            break;
        }
        default: {  // 4, 5: the wait times of manual sampling
            if (automatic) break;
            uint8_t& cell = vm.StepTime[Index == 4 ? 0 : 2];
            if (n <= 20) cell = uint8_t(n == 0 ? 1 : qMax<int>(0, n));
            else refuseParam(box, tabFlowInjection, QStringLiteral("请输入1～20之间的数字"), Num(cell));
            break;
        }
        }
    }
    if (Index == 6) {
        const int16_t n = WholeOf(Text22->Text());
        if (n >= 1 && n <= 30) vm.AutoDiluteFactor = n;
        else refuseParam(Text22, tabFlowInjection, QStringLiteral("请输入0～30之间的数字"), Num(vm.AutoDiluteFactor));
    }
}

void frmCondition::ValidateSequentialInjectionParam(int16_t Index)
{
    CheckRunning running(ParamCheckRunning);
    ParamCheckFailed = false;
    if (vm.AutoSampling != vbTrue) return;  // nothing of tab 6 applies to manual sampling
    VbTextBox* box = Index >= 0 && Index <= 7 ? Text25[Index] : nullptr;
    const int16_t n = box ? WholeOf(box->Text()) : 0;
    switch (Index) {
    case 0:
        if (n >= 1 && n <= 1500) vm.StepSpeed[0][0] = n;
        else refuseParam(box, tabSequential, QStringLiteral("请输入1～1500之间的数字"), Num(vm.StepSpeed[0][0]));
        break;
    case 1:
        if (n <= 4500) vm.StepSpeed[0][1] = n;
        else refuseParam(box, tabSequential, QStringLiteral("请输入0～4500之间的数字"), Num(vm.StepSpeed[0][1]));
        break;
    case 2:
        if (n >= 60 && n <= 240) vm.StepSpeed[1][1] = n;
        else refuseParam(box, tabSequential, QStringLiteral("请输入60～240之间的数字"), Num(vm.StepSpeed[1][1]));
        break;
    case 3: {
        const int16_t t = pumpTimeRule(box, tabSequential);
        if (t <= 50) vm.StepTime[1] = uint8_t(qMax<int>(0, t));
        else refuseParam(box, tabSequential, QStringLiteral("请输入0～50之间的数字"), Num(vm.StepTime[1]));
        break;
    }
    case 6:
        if (n >= 15 && n <= 30) {
            // The push speeds follow from the push time: sample 6000/t - 145,
            // reductant (volume/1000 * 6000/t) / 5.
            vm.StepTime[6] = uint8_t(n);
            vm.StepTime[7] = uint8_t(n);
            const int16_t g = CInt(6000.0 / n);
            vm.StepSpeed[0][6] = int16_t(g - 145);
            const double v = CLng(Val(Text25[1]->Text()) / 1000.0 * g);
            vm.StepSpeed[0][7] = CInt(v / 5.0);
            Text25[7]->setText(Text25[6]->Text());
        } else {
            refuseParam(box, tabSequential, QStringLiteral("请输入15～30之间的数字"), Num(vm.StepTime[6]));
        }
        break;
    default:
        break;
    }
    // The bubble interval follows the sample volume at every check.
    Check4->setValue(Val(Text25[0]->Text()) > 1000 ? 1 : 0);
    vm.BubbleGap = uint8_t(Check4->Value());
}

void frmCondition::ValidateTransferPumpSpeed(int16_t Index)
{
    if (Index != 6 && Index != 7) return;
    CheckRunning running(ParamCheckRunning);
    VbTextBox* box = Text20[Index];
    const int16_t n = WholeOf(box->Text());
    int16_t& speed = Index == 6 ? vm.PushSpeed : vm.SuckSpeed;
    if (n >= 1 && n <= 200) {
        speed = n;
        return;
    }
    refuseParam(box, tabConditions, QStringLiteral("请输入1～200之间的数字"),
                Index == 6 ? QStringLiteral("120") : QStringLiteral("50"));
}

// ---- Keys and focus ----------------------------------------------------------

void frmCondition::Text20_KeyPress(int Index, int16_t& KeyAscii)
{
    if (!InjectionKey(KeyAscii, overTypingLimit(Text20[Index], KeyAscii))) return;
    if (vm.InstrID == 17 || vm.InstrID == 18) ValidateTransferPumpSpeed(int16_t(Index));
    else ValidateFlowInjectionParam(int16_t(Index));
}

void frmCondition::Text22_KeyPress(int16_t& KeyAscii)
{
    if (InjectionKey(KeyAscii, overTypingLimit(Text22, KeyAscii))) ValidateFlowInjectionParam(6);
}

void frmCondition::Text25_KeyPress(int Index, int16_t& KeyAscii)
{
    if (InjectionKey(KeyAscii, overTypingLimit(Text25[Index], KeyAscii)))
        ValidateSequentialInjectionParam(int16_t(Index));
}

void frmCondition::Text20_LostFocus(int Index)
{
    if (!lostFocusMayCheck()) return;
    if (vm.InstrID == 17 || vm.InstrID == 18) ValidateTransferPumpSpeed(int16_t(Index));
    else ValidateFlowInjectionParam(int16_t(Index));
}

void frmCondition::Text22_LostFocus()
{
    if (lostFocusMayCheck()) ValidateFlowInjectionParam(6);
}

void frmCondition::Text25_LostFocus(int Index)
{
    if (lostFocusMayCheck()) ValidateSequentialInjectionParam(int16_t(Index));
}
