// Handlers of the main window whose commands are built elsewhere. Each
// subsystem moves the body of its handlers into its own folder.
#include "ui/main/frmMain.h"

void frmMain::PrintSetup_Click() {}
void frmMain::menuMeaCondition_Click() {}
void frmMain::menuReStd_Click() {}
void frmMain::menuPump_Click() {}
void frmMain::menuQCP_Click() {}
void frmMain::menuJust_Click() {}
void frmMain::menuUnBlank_Click() {}
void frmMain::menuStdBlank_Click() {}
void frmMain::menuSample_Click() {}
void frmMain::SoftOprate_Click() {}
void frmMain::AboutMenu_Click() {}
void frmMain::SSTab1_Click(int16_t) {}
void frmMain::SSTab2_Click(int16_t) {}
void frmMain::SSTab4_Click(int16_t) {}
void frmMain::Text8_Change(int16_t) {}
void frmMain::Text8_KeyPress(int16_t, int16_t&) {}
void frmMain::UpDown4_Change(int16_t) {}
void frmMain::UpDown4_DownClick(int16_t) {}
void frmMain::UpDown4_UpClick(int16_t) {}
void frmMain::Option1_Click(int16_t) {}
void frmMain::Text7_KeyPress(int16_t&) {}
void frmMain::Text9_KeyPress(int16_t&) {}
void frmMain::Text9_LostFocus() {}
void frmMain::Text9_MouseDown(int, int, float, float) {}
void frmMain::Text9_DblClick() {}
void frmMain::Combo5_KeyPress(int16_t&) {}
void frmMain::Text4_KeyPress(int16_t&) {}
void frmMain::UpDown1_Change() {}
void frmMain::Text6_KeyPress(int16_t&) {}
void frmMain::btSample_Click() {}
void frmMain::cmdCondition_Click() {}
void frmMain::Command1_Click() {}
void frmMain::Command2_Click() {}
void frmMain::Command3_Click() {}
void frmMain::Command4_Click() {}
void frmMain::Check2_Click(int16_t) {}
void frmMain::Option2_Click(int16_t) {}
void frmMain::Option7_Click(int16_t) {}
void frmMain::Combo3_Click() {}
void frmMain::Combo6_Click() {}
