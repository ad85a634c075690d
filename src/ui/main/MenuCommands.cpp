// Menu items and buttons of the main window that open the measurement
// conditions dialog on a chosen tab, and the printer set-up.
#include "ui/main/frmMain.h"

#include "platform/CommonDialog.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/conditions/frmCondition.h"

namespace {

// Shows the conditions dialog; tab -1 leaves it on the tab it showed last.
void ShowConditions(int tab)
{
    frmCondition& dlg = frmCondition::Get();
    if (tab >= 0) dlg.SSTab1->setTab(tab);
    ShowModalForm(dlg, QStringLiteral("frmCondition"));
}

} // namespace

void frmMain::menuMeaCondition_Click() { ShowConditions(frmCondition::tabConditions); }
void frmMain::menuReStd_Click() { ShowConditions(frmCondition::tabCurve); }
void frmMain::menuPump_Click() { ShowConditions(frmCondition::tabPump); }
void frmMain::menuQCP_Click() { ShowConditions(frmCondition::tabLimits); }
void frmMain::cmdCondition_Click() { ShowConditions(-1); }

void frmMain::menuJust_Click()
{
    frmCondition& dlg = frmCondition::Get();
    if (InGroup(vm.InstrID, itgLongRead)) {
        dlg.SSTab1->setTabVisible(frmCondition::tabPump, false);
        dlg.SSTab1->setTabVisible(frmCondition::tabSequential, false);
        dlg.SSTab1->setTabVisible(frmCondition::tabFlowInjection, true);
        dlg.SSTab1->setTab(frmCondition::tabFlowInjection);
    } else if (InGroup(vm.InstrID, itgOwnCycle15)) {
        dlg.SSTab1->setTabVisible(frmCondition::tabPump, false);
        dlg.SSTab1->setTabVisible(frmCondition::tabFlowInjection, false);
        dlg.SSTab1->setTabVisible(frmCondition::tabSequential, true);
        dlg.SSTab1->setTab(frmCondition::tabSequential);
    }
    ShowModalForm(dlg, QStringLiteral("frmCondition"));
}

void frmMain::PrintSetup_Click()
{
    // The choices stay in the system's printer settings; a Cancel is no error
    // here. The cancel-error switch stays on for the dialogs that follow.
    dlgCommonDialog->DialogTitle = QStringLiteral("打印机设置");
    dlgCommonDialog->CancelError = true;
    try {
        dlgCommonDialog->ShowPrinter();
    } catch (const VbError&) {
    }
}
