// Handlers of the main window whose commands are built elsewhere. Each
// subsystem moves the body of its handlers into its own folder.
#include "ui/main/frmMain.h"

void frmMain::DBFileIndex_Click() {}
void frmMain::ReInfo_Click() {}
void frmMain::menuPrintPreview_Click() {}
void frmMain::PrintCondition_Click() {}
void frmMain::PrintCurve_Click() {}
void frmMain::PrintResultData_Click() {}
void frmMain::PrintResultReport1_Click() {}
void frmMain::PrintRSD_Click() {}
void frmMain::PrintDL_Click() {}
void frmMain::PrintTest_Click() {}
void frmMain::menuHgPast_Click() {}
void frmMain::menuHCLhistry_Click() {}
void frmMain::StartPrograme_Click() {}
void frmMain::menuUnBlank_Click() {}
void frmMain::menuStdBlank_Click() {}
void frmMain::standard_Click() {}
void frmMain::menuSample_Click() {}
void frmMain::RSD_Measure_Click() {}
void frmMain::DL_Measure_Click() {}
void frmMain::Sample_Test_Click() {}
void frmMain::menuClear_Click() {}
void frmMain::menuAutoID_Click() {}
void frmMain::menuInsert_Click() {}
void frmMain::menuDelete_Click() {}
void frmMain::menuDeleteC_Click() {}
void frmMain::btXiShi_Click() {}
void frmMain::unBlankOne_Click() {}
void frmMain::menuCopy_Click() {}
void frmMain::RightPrint_Click() {}
void frmMain::RightClear_Click() {}
void frmMain::LoadAll_Click() {}
void frmMain::DeleteIndexFile_Click() {}
void frmMain::PictureCopy_Click() {}
void frmMain::PrintSample_Click() {}
void frmMain::PrintAll_Click() {}
void frmMain::PrintA_Click() {}
void frmMain::PrintB_Click() {}
void frmMain::PrintC_Click() {}
void frmMain::PrintD_Click() {}
void frmMain::btRcAll_Click() {}
void frmMain::btRcOne_Click() {}
void frmMain::unblkReTest_Click() {}
void frmMain::tbToolBar_ButtonClick(int) {}
void frmMain::btRC_Click() {}
void frmMain::btReturn_Click() {}
void frmMain::Text2_Change() {}
void frmMain::Text2_KeyPress(int16_t&) {}
void frmMain::btMeasure_Click(int16_t) {}
void frmMain::btTestAll_Click() {}
void frmMain::btSample_Click() {}
void frmMain::CmdPrint_Click() {}
void frmMain::Command1_Click() {}
void frmMain::Command2_Click() {}
void frmMain::Command3_Click() {}
void frmMain::Command4_Click() {}
void frmMain::MSFlexGrid1_Click(int16_t) {}
void frmMain::MSFlexGrid1_MouseDown(int16_t, int, int, float, float) {}
void frmMain::MSFlexGrid1_MouseUp(int16_t, int, int, float, float) {}
void frmMain::Picture2_MouseDown(int16_t, int, int, float, float) {}
void frmMain::Picture4_Click(int16_t) {}
