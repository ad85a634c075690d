// The main window's entries to the maintenance tools.
#include "diagnostics/CheckHCLForm.h"
#include "diagnostics/frmMonitor.h"
#include "diagnostics/frmSelfTest.h"
#include "diagnostics/frmTestCa.h"
#include "ui/main/frmMain.h"

// The toolbar button and the menu entry open the same self-test window; each handler here just
// shows its window modally through ShowModal.
void frmMain::CmdSelfTest_Click() { frmSelfTest::ShowModal(); }
void frmMain::menuSelfTest_Click() { frmSelfTest::ShowModal(); }
void frmMain::cmdTestCa_Click() { frmTestCa::ShowModal(); }
void frmMain::MonitorShow_Click() { frmMonitor::ShowModal(); }
void frmMain::menuHCLTest_Click() { CheckHCLForm::ShowModal(); }
