// frmCondition: what the boxes, spin controls and option buttons do while
// the operator types and clicks (key filters, Enter, range clamps, the
// coupling of boxes with their spin controls, and the option switches).
#include "ui/conditions/frmCondition.h"

#include "measure/CurveDisplay.h"
#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "ui/conditions/ConditionNumbers.h"

#include <QPushButton>

namespace {

// The filter of a box without a meaning for Enter: other keys, Enter
// included, are dropped with a beep.
void PlainNumericKey(int16_t& KeyAscii, bool decimals)
{
    if (NumericKeyPasses(KeyAscii, decimals)) return;
    KeyAscii = 0;
    Beep();
}

QVariant Truth(bool on) { return QVariant(on); }

} // namespace

// ---- Option switches ------------------------------------------------------

void frmCondition::Option1_Click(int Index)
{
    Q_UNUSED(Index);
    // "手动稀释" (Option1(4)) leaves all three off.
    vm.NoDilution = Truth(Option1[1]->Value());
    vm.AutoDilutePrompt = Truth(Option1[2]->Value());
    vm.AutoDiluteSilent = Truth(Option1[3]->Value());
}

void frmCondition::Option11_Click(int Index)
{
    // Slope reset and curve recalibration exclude each other.
    if (Index == 0) Option2[1]->setValue(true);
    vm.ReCurveOn = uint8_t(1 - Index);
    // The fit depends on the slope reset: refit and redraw at once.
    ShowCurveResults();
    DrawCalibrationCurve();
}

void frmCondition::Option2_Click(int Index)
{
    // Choosing "开" turns the slope reset off through its own handler; the
    // recalibration switch itself is taken at saving.
    if (Index == 0) Option11[1]->setValue(true);
}

// The trap switch, the reading mode and the automatic standards are taken
// when the conditions are saved; choosing them does nothing at once.
void frmCondition::Option3_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option6_Click(int Index) { Q_UNUSED(Index); }
void frmCondition::Option10_Click(int Index) { Q_UNUSED(Index); }

// ---- Boxes coupled with their spin controls -------------------------------

void frmCondition::Text5_Change()
{
    if (WholeOf(Text5->Text()) > UpDown2->Max) Text5->setText(QString::number(UpDown2->Max));
    UpDown2->setValue(WholeOf(Text5->Text()));
}

void frmCondition::Text7_Change()
{
    const int n = WholeOf(Text7->Text());
    if (n > UpDown5->Max)
        Text7->setText(QString::number(UpDown5->Max));
    else if (n < UpDown5->Min)
        Text7->setText(QString::number(UpDown5->Min));
    UpDown5->setValue(WholeOf(Text7->Text()));
}

void frmCondition::Text9_Change(int Index)
{
    UpDown* ud = UpDown7[Index];
    if (WholeOf(Text9[Index]->Text()) > ud->Max) Text9[Index]->setText(QString::number(ud->Max));
    const int n = WholeOf(Text9[Index]->Text());
    if (n >= ud->Min) ud->setValue(n);
}

void frmCondition::UpDown2_Change() { Text5->setText(QString::number(UpDown2->Value())); }
void frmCondition::UpDown5_Change() { Text7->setText(QString::number(UpDown5->Value())); }
void frmCondition::UpDown7_Change(int Index)
{
    Text9[Index]->setText(QString::number(UpDown7[Index]->Value()));
}

// ---- Key filters ----------------------------------------------------------

void frmCondition::Text12_KeyPress(int16_t& KeyAscii) { PlainNumericKey(KeyAscii, false); }
void frmCondition::Text2_KeyPress(int Index, int16_t& KeyAscii)
{
    Q_UNUSED(Index);
    PlainNumericKey(KeyAscii, false);
}
// The slope-reset ranges share the frame and the rule of the recalibration ranges.
void frmCondition::Text4_KeyPress(int Index, int16_t& KeyAscii)
{
    Q_UNUSED(Index);
    PlainNumericKey(KeyAscii, false);
}
void frmCondition::Text5_KeyPress(int16_t& KeyAscii) { PlainNumericKey(KeyAscii, false); }
void frmCondition::Text7_KeyPress(int16_t& KeyAscii) { PlainNumericKey(KeyAscii, false); }
void frmCondition::Text8_KeyPress(int Index, int16_t& KeyAscii)
{
    Q_UNUSED(Index);
    PlainNumericKey(KeyAscii, true);
}

void frmCondition::Text13_KeyPress(int Index, int16_t& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        if (Index != 6) return;
        // The automatic dilution factor is kept within 1..100.
        const double v = Val(Text13[6]->Text());
        if (v > 100) Text13[6]->setText(QStringLiteral("100"));
        if (v < 1) Text13[6]->setText(QStringLiteral("1"));
        return;
    }
    PlainNumericKey(KeyAscii, true);
}

void frmCondition::Text3_KeyPress(int16_t& KeyAscii)
{
    if (KeyAscii != 13) {
        PlainNumericKey(KeyAscii, false);
        return;
    }
    KeyAscii = 0;
    // An empty box holds no interval: the stored one stays.
    if (Text3->Text().trimmed().isEmpty()) return;
    if (Val(Text3->Text()) < 600) {
        vm.CoolingTime = WholeOf(Text3->Text());
        cmdSave->setFocus();
    } else {
        MsgBox(QStringLiteral("等待时间最大不能超过10分钟，即600秒！"));
    }
}

void frmCondition::Text9_KeyPress(int Index, int16_t& KeyAscii)
{
    if (KeyAscii != 13) {
        PlainNumericKey(KeyAscii, false);
        return;
    }
    KeyAscii = 0;
    // A ticked blank row stands for its blank cup, as at saving; its box
    // only shows "1".
    vm.SamplerPos[Index] = positionOfRow(Index);
    cmdOK->setFocus();
}
