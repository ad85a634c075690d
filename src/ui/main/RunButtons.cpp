// Buttons and analysis-menu items of the main window that start a run or
// open one of the sample dialogs.
#include "ui/main/frmMain.h"

#include "platform/VbControls.h"
#include "ui/results/UnBlankSet.h"
#include "ui/results/frmAutoSample.h"
#include "ui/results/frmSampleID.h"
#include "ui/results/frmSampleRo.h"

void frmMain::menuUnBlank_Click()
{
    Option2[1]->setValue(true);
    MeasureSampleBlank();
}

void frmMain::menuStdBlank_Click()
{
    // Choosing the standard blank empties the sample-blank grid first.
    Option2[0]->setValue(true);
    MeasureStdBlank(0);
}

void frmMain::menuSample_Click()
{
    // Each change of tab runs its own handling: leaving the condition tab
    // commits the set-up before the run.
    SSTab1->setTab(1);
    SSTab2->setTab(2);
    MeasureSamples();
}

void frmMain::btSample_Click()
{
    Text9->hide();
    frmSampleID::ShowModal();
}

void frmMain::Command1_Click()
{
    // The button stands beside an open cell editor; with the editor hidden
    // there is no cell to fill.
    if (Text9->isHidden()) return;
    Text9->setFocus();
    if (EditCol[0] == 2) frmAutoSample::ShowModal();
    else if (EditCol[0] == 3) frmSampleRo::ShowModal();
}

void frmMain::Command2_Click() { UnBlankSet::ShowModal(); }
void frmMain::Command3_Click() { MeasureStdBlank(0); }
void frmMain::Command4_Click() { MeasureSampleBlank(); }
