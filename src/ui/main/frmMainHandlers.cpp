// Handlers of the main window whose commands are built elsewhere. Each
// subsystem moves the body of its handlers into its own folder.
#include "ui/main/frmMain.h"

void frmMain::menuPrintPreview_Click() {}
void frmMain::menuHgPast_Click() {}
void frmMain::menuHCLhistry_Click() {}
void frmMain::StartPrograme_Click() {}
void frmMain::standard_Click() {}
void frmMain::RSD_Measure_Click() {}
void frmMain::DL_Measure_Click() {}
void frmMain::Sample_Test_Click() {}
void frmMain::menuInsert_Click() {}
void frmMain::menuDelete_Click() {}
void frmMain::menuDeleteC_Click() {}
void frmMain::btXiShi_Click() {}
void frmMain::unBlankOne_Click() {}
void frmMain::menuCopy_Click() {}
void frmMain::btRcAll_Click() {}
void frmMain::btRcOne_Click() {}
void frmMain::unblkReTest_Click() {}
void frmMain::btRC_Click() {}
void frmMain::btReturn_Click() {}
