// frmCondition: filling the controls from the shared state at every opening,
// and the model-dependent layout the main window asks for at start-up.
#include "ui/conditions/frmCondition.h"

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QScreen>
#include <QShowEvent>
#include <QPushButton>
#include <initializer_list>

namespace {

bool isOneOf(int v, std::initializer_list<int> codes)
{
    // Linear scan over a short literal list: true on the first match, false when nothing matches.
    for (int c : codes)
        if (c == v) return true;
    return false;
}

// Models whose programme is the intermittent-flow or sequential injection.
bool flowInjectionModel(int id) { return isOneOf(id, {8, 9, 11}); }
bool sequentialModel(int id) { return isOneOf(id, {15, 16}); }
// Syringe models are the union of the two injection families. For them the pump-programme grid is
// never filled.
bool syringeModel(int id) { return flowInjectionModel(id) || sequentialModel(id); }

// Pump B column of the programme grid as the dialog shows it.
bool pumpBHiddenInDialog(int id) { return isOneOf(id, {0, 2, 4, 5, 6, 12, 14}); }

QString num(int v) { return QString::number(v); }

// A stored truth value (Null counts as false).
bool truth(const QVariant& v) { return !v.isNull() && v.isValid() && v.toDouble() != 0; }

// Selects entry `index` of a list; an index the list cannot show leaves
// nothing selected.
void selectEntry(VbComboBox* box, int index)
{
    // A stored index below 0, or at or beyond the entry count, becomes -1, so the list shows no
    // selection. For example, index 3 in a two-entry list selects nothing.
    box->setListIndex(index >= 0 && index < box->ListCount() ? index : -1);
}

} // namespace

void frmCondition::showEvent(QShowEvent* e)
{
    // The base handler runs first, so the dialog is already shown when its controls are filled.
    QDialog::showEvent(e);
    // Each opening (not a restore by the window system) centres the dialog
    // and fills it afresh.
    if (e->spontaneous()) return;
    // The dialog is centred in the available area of its own screen. If there is no screen, it
    // keeps its position.
    if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    // The fill runs on every opening, so reopening discards unsaved edits and shows the shared
    // state again.
    Form_Activate();
}

void frmCondition::closeEvent(QCloseEvent* e)
{
    int16_t cancel = 0;
    Form_Unload(cancel);
    // A non-zero cancel from Form_Unload keeps the dialog open: the event is ignored and nothing
    // is unloaded.
    if (cancel != 0) {
        e->ignore();
        return;
    }
    e->accept();
    // Only the current instance unloads itself. Unload clears instance_, hides the dialog and
    // schedules its deletion, so the next Get() builds a new dialog.
    if (instance_ == this) Unload();
}

void frmCondition::fillPumpGrid()
{
    const int id = vm.InstrID;
    FlexGrid& g = *MSFlexGrid1;
    g.setCols(5);
    // Rows are only ever grown to 11, never shrunk.
    if (g.Rows() < 11) g.setRows(11);
    g.setColWidth(1, 1800);
    g.setColWidth(2, 1800);
    g.setColWidth(3, 1800);
    g.setColWidth(4, 1200);
    g.setTextMatrix(0, 0, QStringLiteral("步骤号"));
    g.setTextMatrix(0, 1, QStringLiteral("运行时间(1-60)s"));
    // For models 17 and 18 with a non-zero split mode, columns 2 and 3 are relabelled. Their
    // values still come from StepSpeed[0] and StepSpeed[1].
    if ((id == 17 || id == 18) && vm.SpeedSplitMode != 0) {
        g.setTextMatrix(0, 2, QStringLiteral("吸样量(0-1500)"));
        g.setTextMatrix(0, 3, QStringLiteral("泵转速(0-250)"));
    } else {
        g.setTextMatrix(0, 2, QStringLiteral("A泵转速(0-250)"));
        g.setTextMatrix(0, 3, QStringLiteral("B泵转速(0-250)"));
    }
    g.setTextMatrix(0, 4, QStringLiteral("读数否"));
    // Step numbers fill all ten rows even when fewer steps are stored. Rows beyond StepCount keep
    // whatever text they held before.
    for (int r = 1; r <= 10; ++r) g.setTextMatrix(r, 0, num(r));
    // A programme longer than the ten rows of the grid shows its first ten steps.
    const int steps = std::min<int>(vm.StepCount, 10);
    for (int n = 1; n <= steps; ++n) {
        // Grid row n shows stored step n-1. A non-zero StepRead shows "Yes", zero shows "No".
        g.setTextMatrix(n, 1, num(vm.StepTime[n - 1]));
        g.setTextMatrix(n, 2, num(vm.StepSpeed[0][n - 1]));
        g.setTextMatrix(n, 3, num(vm.StepSpeed[1][n - 1]));
        g.setTextMatrix(n, 4, vm.StepRead[n - 1] != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
    }
    // Width 0 hides pump B for the listed models. Every other model gets 1800 back, which undoes a
    // hide left by an earlier model.
    g.setColWidth(3, pumpBHiddenInDialog(id) ? 0 : 1800);
    SSTab1->setTabVisible(tabSampler, !InGroup(vm.InstrID, itgNoAutosampler));
}

void frmCondition::setTrayPictures()
{
    const int type = vm.InstrCfg[InstrCfgIndex::SamplerType];
    // Below type 5, types 1 and 3 show the round tray and every other type shows the rack. From
    // type 5 on, only the large round tray is shown.
    if (type < 5) {
        Image4->setVisible(false);
        const bool round = type == 1 || type == 3;
        Image2->setVisible(round);
        Image3->setVisible(!round);
    } else {
        Image2->setVisible(false);
        Image3->setVisible(false);
        Image4->setVisible(true);
    }
}

void frmCondition::showPositionRows()
{
    // From sampler type 5 on, 254 and 255 stand for the blank positions
    // "blank1" and "blank2".
    const int samplerType = vm.InstrCfg[InstrCfgIndex::SamplerType];
    for (int i = 0; i < 7; ++i) {
        const int pos = vm.SamplerPos[i];
        // From type 5 on, a stored 254 or 255 is shown as a ticked row with its blank choice
        // selected.
        if (samplerType >= 5 && (pos == 254 || pos == 255)) {
            Check5[i]->setValue(1);
            // 254 selects entry 0 ("blank1") and 255 entry 1 ("blank2"), matching the order of the
            // entries added in buildTabSampler.
            Combo4[i]->setListIndex(pos - 254);
            // The number box gets "1" so that step 8, which sets each up-down from its box, reads
            // a real position rather than the blank code.
            Text9[i]->setText(QStringLiteral("1"));
        } else {
            // From type 5 on, a plain position clears a tick left over from an earlier opening.
            // Below type 5 the tick boxes are hidden in step 14 and left untouched.
            if (samplerType >= 5) Check5[i]->setValue(0);
            Text9[i]->setText(num(pos));
        }
    }
}

void frmCondition::Form_Activate()
{
    // Filling stays true until the last line, so none of the option values set below runs a switch
    // handler.
    Filling = true;
    const int id = vm.InstrID;
    const int samplerType = vm.InstrCfg[InstrCfgIndex::SamplerType];

    // 1. Action lists.
    for (int i = 0; i < 3; ++i) Combo5[i]->Clear();
    // Only lists 0 to 2 are rebuilt; lists 3 and 4 of the hidden rows stay empty. List 0 takes its
    // entries from the shared state, the other two get fixed texts.
    Combo5[0]->AddItem(vm.QcActionText[0]);
    Combo5[0]->AddItem(vm.QcActionText[1]);
    Combo5[1]->AddItem(QStringLiteral("自动稀释，不标记"));
    Combo5[1]->AddItem(QStringLiteral("自动稀释，并标记“X”"));
    Combo5[1]->AddItem(QStringLiteral("自动稀释，不提示"));
    Combo5[2]->AddItem(QStringLiteral("自动清洗，不标记"));
    // List 2 has a single entry, so it shows a selection only for a stored action of 0.
    for (int i = 0; i < 3; ++i) selectEntry(Combo5[i], vm.QcAction[i]);

    // 2. Default positions.
    showPositionRows();

    // 3. Limits.
    static const char* limitFormats[3] = {"0.0000", "0.0", "0"};
    for (int i = 0; i < 3; ++i) {
        // Limits 0, 1 and 2 are shown with four, one and no decimals. Rows 3 to 5 keep the texts
        // set in buildTabLimits.
        Text13[i]->setText(Format(double(vm.QcLimit[i]), QLatin1String(limitFormats[i])));
        Check1[i]->setValue(vm.QcEnabled[i] != 0 ? 1 : 0);
        selectEntry(Combo5[i], vm.QcAction[i]);
    }
    Text13[6]->setText(Format(double(vm.QcLimit[6]), QStringLiteral("0")));

    // 4. The carrier position is shown, never edited.
    Text9[0]->setEnabled(false);
    // Row 0 stays disabled on every opening, whatever the sampler type.
    UpDown7[0]->setEnabled(false);

    // 5. Standard lists.
    for (int k = 0; k < 2; ++k) {
        Combo3[k]->Clear();
        // Both lists hold Std1..Std9, so a stored point k selects Std(k+1); for example,
        // StdCheckPoint 2 shows "Std3".
        for (int n = 1; n <= 9; ++n) Combo3[k]->AddItem(QStringLiteral("Std") + num(n));
    }
    selectEntry(Combo3[0], vm.StdCheckPoint);
    selectEntry(Combo3[1], vm.ReStdPoint);

    // 6. Switches.
    (vm.StdCheckOn == 1 ? Option2[0] : Option2[1])->setValue(true);
    // Any non-zero PeakHeightMode selects peak height; zero selects peak area.
    Option6[vm.PeakHeightMode != 0 ? 1 : 0]->setValue(true);
    (vm.AutoCurveOn == 1 ? Option10[0] : Option10[1])->setValue(true);
    (vm.ReCurveOn == 1 ? Option11[0] : Option11[1])->setValue(true);

    // 7. Slope reset and validity ranges.
    Text12->setText(vm.ReStdInterval.isNull() || !vm.ReStdInterval.isValid()
                        ? QString() : num(vm.ReStdInterval.toInt()));
    // These range boxes are filled on each opening even though their frame is never shown.
    for (int i = 0; i < 2; ++i) {
        Text2[i]->setText(Format(double(vm.StdCheckLimit[i]), QStringLiteral("0.0000")));
        Text4[i]->setText(Format(double(vm.ReStdLimit[i]), QStringLiteral("0.0000")));
    }

    // 8. Up-downs of the positions and the tray size.
    for (int i = 0; i < 7; ++i) {
        // The upper bound follows the tray's position count at each opening, while the lower bound
        // keeps the value set at construction.
        UpDown7[i]->setRange(UpDown7[i]->Min, vm.TrayPositions);
        // This runs after step 2, so each up-down takes the number just written to its box.
        UpDown7[i]->setValue(int(Val(Text9[i]->Text())));
    }
    Label7->setText(QStringLiteral("样品盘可容纳的样品管数量是") + num(vm.TrayPositions) + QStringLiteral("位。"));

    // 9. Blank thresholds and standard repeats.
    const bool fourRows = vm.ChannelCount != 2;
    // A channel count of 2 shows only rows A and B; any other count shows all four. All four boxes
    // are filled either way.
    for (int i = 2; i < 4; ++i) {
        Label13[i]->setVisible(fourRows);
        Text8[i]->setVisible(fourRows);
    }
    for (int i = 0; i < 4; ++i) Text8[i]->setText(SingleText(vm.BlankLimit[i]));
    Text7->setText(num(vm.StdRepeatCount));

    // 10. Pump programme.
    if (!syringeModel(id)) fillPumpGrid();

    // 11. Injection parameters.
    if (flowInjectionModel(id)) {
        // An AutoSampling of -1 fills four boxes from steps 0 and 1. Any other value fills six
        // boxes from steps 0 to 3, including the two waiting times.
        if (vm.AutoSampling == -1) {
            // For example, Text20(2) shows pump B's speed of step 1 in this branch and of step 3
            // in the other.
            Text20[0]->setText(num(vm.StepSpeed[0][0]));
            Text20[1]->setText(num(vm.StepSpeed[0][1]));
            Text20[2]->setText(num(vm.StepSpeed[1][1]));
            Text20[3]->setText(num(vm.StepTime[1]));
        } else {
            Text20[0]->setText(num(vm.StepSpeed[0][1]));
            Text20[1]->setText(num(vm.StepSpeed[0][3]));
            Text20[2]->setText(num(vm.StepSpeed[1][3]));
            Text20[3]->setText(num(vm.StepTime[3]));
            Text20[4]->setText(num(vm.StepTime[0]));
            Text20[5]->setText(num(vm.StepTime[2]));
        }
        // Each flag is tested on its own. When none is true, the manual-dilution button Option1(4)
        // is selected.
        const bool none = !truth(vm.NoDilution) && !truth(vm.AutoDilutePrompt) && !truth(vm.AutoDiluteSilent);
        if (truth(vm.NoDilution)) Option1[1]->setValue(true);
        if (truth(vm.AutoDilutePrompt)) Option1[2]->setValue(true);
        if (truth(vm.AutoDiluteSilent)) Option1[3]->setValue(true);
        if (none) Option1[4]->setValue(true);
        Text22->setText(num(vm.AutoDiluteFactor));
    } else if (sequentialModel(id)) {
        Text25[0]->setText(num(vm.StepSpeed[0][0]));
        Text25[1]->setText(num(vm.StepSpeed[0][1]));
        Text25[2]->setText(num(vm.StepSpeed[1][1]));
        Text25[3]->setText(num(vm.StepTime[1]));
        // Boxes 6 and 7 show stored step times 6 and 7. Boxes 0..3 read the same slots as the
        // four-value flow-injection layout.
        Text25[6]->setText(num(vm.StepTime[6]));
        Text25[7]->setText(num(vm.StepTime[7]));
    }

    // 12. Cell editors of the programme grid.
    Combo1->Clear();
    Combo1->AddItem(QStringLiteral("No"));
    Combo1->AddItem(QStringLiteral("Yes"));
    // The cell editors are hidden on every opening, and PumpEditOpen is reset below. An edit still
    // open when the dialog last closed is therefore dropped.
    Text1->setVisible(false);
    Combo1->setVisible(false);

    // 13. Washing count.
    Text5->setText(num(vm.WashCount));
    UpDown2->setValue(vm.WashCount);
    PumpEditOpen = 0;

    // 14. Tray pictures and the blank-position choices.
    setTrayPictures();
    for (int i = 0; i < 7; ++i) {
        // The blank tick box and list appear from sampler type 5 on, and never on row 0.
        const bool blanks = samplerType >= 5 && i >= 1;
        Check5[i]->setVisible(blanks);
        Combo4[i]->setVisible(blanks);
    }

    // 15. Automatic blank, interval and mercury trap.
    Check3->setValue(vm.AutoBlankOn == -1 ? 1 : 0);
    Text3->setText(num(vm.CoolingTime));
    // Any non-zero HgTrapMode selects Option3(1), the "YES" button.
    Option3[vm.HgTrapMode != 0 ? 1 : 0]->setValue(true);

    // 16. Tabs for the model; the tab chosen by the opener stays in front
    //     when it is still shown, else the first tab comes to the front.
    const int wanted = SSTab1->Tab();
    if (flowInjectionModel(id)) {
        SSTab1->setTabVisible(tabPump, false);
        SSTab1->setTabVisible(tabSequential, false);
        SSTab1->setTabVisible(tabFlowInjection, true);
        // In automatic mode the waiting-time frame and its two boxes stay visible but disabled.
        const bool manual = vm.AutoSampling != -1;
        Frame1[1]->setEnabled(manual);
        Text20[4]->setEnabled(manual);
        Text20[5]->setEnabled(manual);
    } else if (sequentialModel(id)) {
        SSTab1->setTabVisible(tabPump, false);
        SSTab1->setTabVisible(tabFlowInjection, false);
        SSTab1->setTabVisible(tabSequential, true);
    } else {
        SSTab1->setTabVisible(tabPump, true);
        SSTab1->setTabVisible(tabFlowInjection, false);
        SSTab1->setTabVisible(tabSequential, false);
        // Models 17 and 18 get a taller grid and keep the speed captions and boxes hidden. Those
        // boxes are still filled in step 17.
        if (id == 17 || id == 18) {
            setHeightTw(MSFlexGrid1, 3975);
            Label1[13]->setVisible(false);
            Label1[14]->setVisible(false);
            Text20[6]->setVisible(false);
            Text20[7]->setVisible(false);
        }
    }
    // On the first opening the current tab is the sampler tab chosen in buildForm.
    SSTab1->setTab(wanted >= 0 && SSTab1->TabVisible(wanted) ? wanted : int(tabConditions));

    // 17. Transfer pump speeds of the four-channel models.
    if (id == 17 || id == 18) {
        Text20[7]->setText(num(vm.SuckSpeed));
        Text20[6]->setText(num(vm.PushSpeed));
    }
    Filling = false;
}

// Independent of Form_Activate: it sets the tab visibility and tray picture for the model before
// any opening.
void frmCondition::LayoutForInstrument()
{
    const int id = vm.InstrID;
    const bool autosampler = !InGroup(vm.InstrID, itgNoAutosampler);
    SSTab1->setTabVisible(tabSampler, autosampler);
    setTrayPictures();
    // Here pump B's column is hidden for models without an autosampler and for models 2 and 4.
    MSFlexGrid1->setColWidth(3, autosampler && id != 2 && id != 4 ? 1800 : 0);
    SSTab1->setTabVisible(tabSampler, autosampler);
    if (syringeModel(id)) {
        SSTab1->setTabVisible(tabPump, false);
        // A syringe model shows exactly one of the two injection tabs, chosen by its family.
        SSTab1->setTabVisible(flowInjectionModel(id) ? tabFlowInjection : tabSequential, true);
        SSTab1->setTabVisible(flowInjectionModel(id) ? tabSequential : tabFlowInjection, false);
        const bool manual = vm.AutoSampling != -1;
        Frame1[1]->setEnabled(manual);
        Text20[4]->setEnabled(manual);
        Text20[5]->setEnabled(manual);
    } else {
        SSTab1->setTabVisible(tabPump, true);
        SSTab1->setTabVisible(tabFlowInjection, false);
        SSTab1->setTabVisible(tabSequential, false);
    }
}

void frmCondition::Combo5_KeyPress(int Index, int16_t& KeyAscii)
{
    Q_UNUSED(Index);
    // Enter (13) moves the focus to the save button. Every other key is dropped with a beep, so
    // the action lists accept no typing.
    if (KeyAscii == 13) {
        cmdSave->setFocus();
        // The key is spent here: it must not press the button that now has
        // the focus.
        KeyAscii = 0;
        return;
    }
    KeyAscii = 0;
    Beep();
}
