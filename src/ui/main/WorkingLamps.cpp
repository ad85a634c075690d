// Working lamps, the channel pair and the channel merge: which channels take
// part in a measurement.
#include "ui/main/frmMain.h"

#include <QPalette>
#include <algorithm>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/ChannelBForm.h"
#include "state/VyrModule.h"

namespace {

// A channel counts as having an element unless its name is empty or the literal "None".
bool HasElement(int ch)
{
    const QString& e = vm.ChannelElement[ch];
    return !e.isEmpty() && e != QLatin1String("None");
}

// Only the WindowText role of the widget's own palette changes. The colour arrives as a BGR
// integer and goes through BgrColor.
void TextColor(QWidget* w, int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, BgrColor(bgr));
    w->setPalette(p);
}

} // namespace

// Index & 3 keeps the channel in 0..3. The three branches run as follows. Checked with an element
// turns the channel on. Unchecked turns it off, as does any other check value when an element is
// present. Checked without an element warns, and setValue(0) re-enters with value 0, which turns
// the channel off. For example, checking C while ChannelElement[2] is "None" warns and ends with
// ChannelOn[2] false.
void frmMain::Check1_Click(int16_t Index)
{
    const int ch = Index & 3;
    const int value = Check1[ch]->Value();
    if (value == 1 && HasElement(ch)) {
        vm.ChannelOn[ch] = vbTrue;
    } else if (value == 0 || HasElement(ch)) {
        vm.ChannelOn[ch] = vbFalse;
    } else {
        MsgBox("请先选择灯元素，再选择工作灯！", vbExclamation, "提示");
        Check1[ch]->setValue(0);  // runs this handler again
    }
    // This is set in every branch, the refused one included, so leaving the condition tab always
    // sees a change.
    ConditionsChanged = vbTrue;
    // For instruments 15 and 16, every click, on or off, puts pump speed StepSpeed[0][1] back to
    // its default.
    if (vm.InstrID == 15 || vm.InstrID == 16) vm.StepSpeed[0][1] = DefaultPumpSpeed();
}

void frmMain::Option4_Click(int16_t)
{
    // On instruments 17 and 18 the option buttons leave the boxes alone.
    if (vm.InstrID == 17 || vm.InstrID == 18) return;
    // Option 0 selects pair A/B and option 1 selects pair C/D. The other pair's boxes are
    // unchecked before they are disabled, and each setValue(0) runs Check1_Click, so those
    // channels end with ChannelOn false and no check mark is left on a disabled box.
    if (Option4[0]->Value()) {
        Check1[0]->setEnabled(true);
        Check1[1]->setEnabled(true);
        Check1[2]->setValue(0);
        Check1[3]->setValue(0);
        Check1[2]->setEnabled(false);
        Check1[3]->setEnabled(false);
    }
    if (Option4[1]->Value()) {
        Check1[2]->setEnabled(true);
        Check1[3]->setEnabled(true);
        Check1[0]->setValue(0);
        Check1[1]->setValue(0);
        Check1[0]->setEnabled(false);
        Check1[1]->setEnabled(false);
    }
    ConditionsChanged = vbTrue;
}

// After the modal dialog, nothing happens unless the merge setting differs from ChannelMergeOld. A
// change clears the results of all seven grids, re-lays grid 4 and records the new setting, so the
// same change is not applied twice.
void frmMain::ChannelB_Click()
{
    ChannelBForm::ShowModal();
    if (vm.ChannelMergeOld == vm.ChannelMerge) return;

    for (uint8_t k = 0; k <= 6; ++k) ClearResults(k);
    Init_Grid(4);
    vm.ChannelMergeOld = vm.ChannelMerge;

    // Merge 0 goes back to the lamp identification of a first load and skips the label layout
    // below.
    if (vm.ChannelMerge == 0) {
        FileLoadMode = 0;
        IdentifyLamps();
        return;
    }

    // The lamp grid cursor moves to column 1 of the selected pair's first row, 2 or 4, before the
    // pending edit is dealt with.
    MSFlexGrid2->setCol(1);
    if (Option4[0]->Value()) MSFlexGrid2->setRow(2);
    else if (Option4[1]->Value()) MSFlexGrid2->setRow(4);
    // Only an edit still open is stored again: with none open, the element
    // the dialog just put into the element box would be stored as an edit.
    if (LampEditOpen == 1) CommitLampGridEdit();
    else HideLampGridEditors();

    // The count is capped at kChannels, so ChannelCount cannot index past the label arrays.
    const int channels = std::min<int>(vm.ChannelCount, kChannels);
    int n = 0;
    // n counts only the channels that are on, so their labels pack to the left with no gap for a
    // channel that is off. For example, with A off and B and C on, Label21 of B sits at 10800 and
    // that of C at 13000, while Label14 of B sits at 5280 and that of C at 8280.
    for (int j = 0; j < channels; ++j) {
        vm.ChannelElementCopy[j] = vm.ChannelElement[j];
        QWidget* labels[] = {Label21[j], Label21[j + 4], Label46[j], Label46[j + 4], Label14[j], Label40[j],
                             Label33[j], Label33[j + 4], Label33[j + 8], Label42[j], Label43[j], Label44[j]};
        // A channel that is off hides all twelve of its labels and does not advance n.
        if (vm.ChannelOn[j] != vbTrue) {
            for (QWidget* w : labels) w->setVisible(false);
            continue;
        }
        for (QWidget* w : labels) w->setVisible(true);
        const QString letter(QChar('A' + j));
        const QString& e = vm.ChannelElement[j];
        const int32_t colour = vm.ChannelColor[j];
        for (QLabel* l : {Label21[j], Label21[j + 4]}) {
            l->setText(letter + "道：" + e);
            setLeftTw(l, 10800 + 2200 * n);
            TextColor(l, colour);
        }
        for (QLabel* l : {Label46[j], Label46[j + 4]}) {
            l->setText("灯电流：" + QString::number(vm.LampCurrent[j]));
            setLeftTw(l, 11640 + 2200 * n);
            TextColor(l, colour);
        }
        Label14[j]->setText(letter + "道(" + e + ")空白：");
        setLeftTw(Label14[j], 5280 + 3000 * n);
        // Each value label sits 1200 twips right of its own heading, so it moves with the heading.
        setLeftTw(Label40[j], LeftTw(Label14[j]) + 1200);
        TextColor(Label40[j], colour);
        for (int t = 0; t < 3; ++t) Label33[j + 4 * t]->setText(letter + "道(" + e + ")空白：");
        for (int t = 0; t < 3; ++t) setLeftTw(Label33[j + 4 * t], 6600 + 2880 * n);
        QLabel* values[3] = {Label42[j], Label43[j], Label44[j]};
        for (int t = 0; t < 3; ++t) {
            // All three value labels take their position from tab 0's heading Label33[j], which is
            // valid because all three headings were given the same left.
            setLeftTw(values[t], LeftTw(Label33[j]) + 1200);
            TextColor(values[t], colour);
        }
        ++n;
    }
    // On the line of the condition summary, as the commit places them: 310
    // above the bottom of the tab control, 120 higher for three or four
    // channels. The window's layout does not move them again.
    int inUse = 0;
    // The count uses the same channel range as the loop above. For example, two channels on give a
    // top of HeightTw(SSTab1) minus 310, and three or four channels give minus 430.
    for (int j = 0; j < channels; ++j) inUse += vm.ChannelOn[j] == vbTrue ? 1 : 0;
    const int summaryTop = HeightTw(SSTab1) - (inUse < 3 ? 310 : 430);
    // The top is set for every channel, the hidden ones included, so a channel switched on later
    // already has the right line.
    for (int j = 0; j < channels; ++j)
        for (QLabel* l : {Label21[j], Label21[j + 4], Label46[j], Label46[j + 4]}) setTopTw(l, summaryTop);

    // This loop runs over four fixed channels and narrows the visibility set above to the labels
    // of the tabs now showing. Label14 and Label40 show only on SSTab2 tab 1, and each group of
    // Label33 with its value label shows only on its own SSTab4 tab 0, 1 or 2. Label21 and Label46
    // are not touched here.
    for (int j = 0; j < 4; ++j) {
        const bool on = vm.ChannelOn[j] == vbTrue;
        const int tab2 = SSTab2->Tab();
        Label14[j]->setVisible(tab2 == 1 && on);
        Label40[j]->setVisible(tab2 == 1 && on);
        const int tab4 = SSTab4->Tab();
        Label33[j]->setVisible(tab4 == 0 && on);
        Label42[j]->setVisible(tab4 == 0 && on);
        Label33[j + 4]->setVisible(tab4 == 1 && on);
        Label43[j]->setVisible(tab4 == 1 && on);
        Label33[j + 8]->setVisible(tab4 == 2 && on);
        Label44[j]->setVisible(tab4 == 2 && on);
    }
}
