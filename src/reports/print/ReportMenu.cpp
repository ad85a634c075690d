// The report menu of the main window, the grids' "打印"/"清除", the channel
// popup, and the dispatchers that print one job per channel in use.
#include "reports/print/SampleReports.h"
#include "reports/print/PrintReports.h"

#include "platform/Canvas.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QMenu>

namespace {

// The data check of the menu items: a grid with no measured rows prints
// nothing and says so.
bool HasData(int grid)
{
    if (vm.GridCount[grid] != 0)
        return true;
    MsgBox(QStringLiteral("没有数据不能打印!"), vbOKOnly, QString());
    return false;
}

// One job per channel in use, as one print command.
template <typename F>
void ForEachChannelInUse(F report)
{
    PrintCommand command;
    for (int c = 0; c < vm.ChannelCount && c < 4; ++c)
        if (vm.ChannelOn[c] == vbTrue)
            report(int16_t(c));
}

} // namespace

void frmMain::ShowPrintSamplePopup() { PopupMenu(*PrintSample); }

void PrintSampleReport()
{
    if (vm.ReportMultiElement != 0)
        PrintSampleReportMulti();
    else if (vm.PrintChannel >= 1 && vm.PrintChannel <= 4)
        PrintSampleReportSingle(int16_t(vm.PrintChannel - 1));
    else
        ForEachChannelInUse([](int16_t c) { PrintSampleReportSingle(c); });
}

void frmMain::PrintCondition_Click() { PrintConditionReport(); }

void frmMain::CmdPrint_Click() { PrintConditionReport(); }

void frmMain::PrintCurve_Click()
{
    if (HasData(1))
        PrintCurveReports();
}

void frmMain::PrintResultData_Click()
{
    if (HasData(0))
        ForEachChannelInUse([](int16_t c) { PrintRawDataReport(c); });
}

void frmMain::PrintResultReport1_Click()
{
    if (HasData(0))
        PrintSampleReport();
}

void frmMain::PrintRSD_Click()
{
    if (HasData(2))
        PrintRSDReport();
}

void frmMain::PrintDL_Click()
{
    if (HasData(3))
        PrintDLReport();
}

void frmMain::PrintTest_Click()
{
    if (HasData(4))
        PrintTestReport();
}

void frmMain::RightPrint_Click()
{
    if (SSTab1->Tab() == 1) {
        if (SSTab2->Tab() == 1)
            PrintCurveReports();
        else if (SSTab2->Tab() == 2)
            PrintSampleReport();
    }
    if (SSTab1->Tab() == 2) {
        if (SSTab4->Tab() == 0)
            PrintRSDReport();
        else if (SSTab4->Tab() == 1)
            PrintDLReport();
        else if (SSTab4->Tab() == 2)
            PrintTestReport();
    }
}

void frmMain::RightClear_Click() { ClearCurrentTable(); }

void frmMain::PrintSample_Click()
{
    QAction* items[4] = {PrintA, PrintB, PrintC, PrintD};
    for (int c = 0; c < 4; ++c)
        items[c]->setEnabled(vm.ChannelOn[c] == vbTrue);
}

void frmMain::PrintAll_Click() { vm.PrintChannel = 0; }
void frmMain::PrintA_Click() { vm.PrintChannel = 1; }
void frmMain::PrintB_Click() { vm.PrintChannel = 2; }
void frmMain::PrintC_Click() { vm.PrintChannel = 3; }
void frmMain::PrintD_Click() { vm.PrintChannel = 4; }

QString frmMain::SetReportDataSource(const QString& ConnectString)
{
    // The part from the first ";" to the second becomes the data source of
    // the report database in the program folder; a text without two ";"
    // has no such part and comes back unchanged.
    const int first = ConnectString.indexOf(QLatin1Char(';'));
    const int second = first < 0 ? -1 : ConnectString.indexOf(QLatin1Char(';'), first + 1);
    if (second < 0)
        return ConnectString;
    return ConnectString.left(first) + QStringLiteral(";Data Source=") +
           AppFile(QStringLiteral("DataBaseLib/Report.mdb")) + QLatin1Char(';') +
           ConnectString.mid(second + 1);
}
