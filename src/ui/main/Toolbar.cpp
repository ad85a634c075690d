// The toolbar: every click shows the button's tooltip in the activity panel,
// then starts the button's command; the stops and the furnace and gas
// toggles act here.
#include "link/Link.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// The values are the toolbar's button indices, counted from 1; an index not listed here falls to
// the default branch of tbToolBar_ButtonClick.
enum ToolButton : int {
    tbNew = 1, tbOpen = 2, tbSave = 3, tbReport = 5, tbExcel = 6, tbMonitor = 8, tbMeasure = 9,
    tbAutomatic = 10, tbTest = 11, tbEmergencyStop = 13, tbStop = 14, tbWash = 16, tbIgnition = 18,
    tbGas = 19, tbClear = 21
};

// The button's caption holds the furnace state: a caption of "点火" means the furnace is off, so
// this click lights it. The command is sent first. FurnaceLit, status panel 4, the image, the
// caption and the tooltip change only when vm.AbortFlag is still 0 after the send; otherwise all
// of them keep the old state.
void ToggleIgnition(frmMain& f)
{
    VbToolBar& tb = *f.tbToolBar;
    const bool igniting = tb.Caption(tbIgnition) == QStringLiteral("点火");
    SendIgnition(igniting ? 1 : 0);
    if (vm.AbortFlag != 0) return;
    // The new caption names the opposite action and is also used as the tooltip, so the next click
    // shows that action in status panel 8.
    const QString caption = igniting ? QStringLiteral("熄火") : QStringLiteral("点火");
    vm.FurnaceLit = igniting ? vbTrue : 0;
    f.StatusBar1->setPanelText(4, igniting ? QStringLiteral("YES") : QStringLiteral("NO"));
    tb.setImage(tbIgnition, igniting ? 53 : 14);
    tb.setCaption(tbIgnition, caption);
    tb.setToolTipText(tbIgnition, caption);
}

// This follows the same pattern as ToggleIgnition, with the caption "开气" meaning the valve is
// closed. Opening sends the configured carrier and shield flows, and closing sends 0 for both.
// Status panel 6 and the button change only when the send leaves vm.AbortFlag at 0.
void ToggleGas(frmMain& f)
{
    VbToolBar& tb = *f.tbToolBar;
    const bool opening = tb.Caption(tbGas) == QStringLiteral("开气");
    if (opening)
        SendGasFlows(vm.CarrierGas, vm.ShieldGas);
    else
        SendGasFlows(0, 0);
    if (vm.AbortFlag != 0) return;
    f.StatusBar1->setPanelText(6, opening ? QStringLiteral("开") : QStringLiteral("关"));
    tb.setImage(tbGas, opening ? 8 : 6);
    tb.setCaption(tbGas, opening ? QStringLiteral("关气") : QStringLiteral("开气"));
    tb.setToolTipText(tbGas, opening ? QStringLiteral("关闭气阀") : QStringLiteral("打开气阀"));
}

} // namespace

// Status panel 8 gets the button's tooltip before the command starts. A long-running command
// therefore shows its name for its whole run, and a command that fails early still leaves its name
// in the panel.
void frmMain::tbToolBar_ButtonClick(int Button)
{
    StatusBar1->setPanelText(8, tbToolBar->ToolTipText(Button));
    switch (Button) {
    case tbNew: CreateDataBase_Click(); break;
    case tbOpen: LoadDataBase_Click(); break;
    case tbSave: SaveDataBase_Click(); break;
    case tbReport: ReInfo_Click(); break;
    case tbExcel: toExcel_Click(); break;
    case tbMonitor: MonitorShow_Click(); break;
    case tbMeasure: MeasureByTab(); break;
    case tbAutomatic: StartPrograme_Click(); break;
    case tbTest: MeasureInstrumentTest(); break;
    case tbEmergencyStop:
        // The two stop buttons act once. The first click disables the button, and because of this
        // ButtonEnabled test any further click is ignored until something enables the button
        // again.
        if (tbToolBar->ButtonEnabled(tbEmergencyStop)) {
            EmergencyStopPressed();
            tbToolBar->setButtonEnabled(tbEmergencyStop, false);
        }
        break;
    case tbStop:
        if (tbToolBar->ButtonEnabled(tbStop)) {
            // This only raises StopAfterPoint; the handler stops nothing itself.
            vm.StopAfterPoint = vbTrue;
            tbToolBar->setButtonEnabled(tbStop, false);
        }
        break;
    case tbWash: WashSampleSystem(); break;
    case tbIgnition: ToggleIgnition(*this); break;
    case tbGas: ToggleGas(*this); break;
    case tbClear: ClearCurrentTable(); break;
    default: break;   // separators; the report settings join with their dialog
    }
}
