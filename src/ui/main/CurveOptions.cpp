// Calibration options of the standards tab: which standard points take part
// in the fit, the calibration method, the standards' unit; the unit of the
// detection limit and the blank kind chosen by the menu.
#include "ui/main/frmMain.h"

#include <exception>

#include "measure/CurveDisplay.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"

void frmMain::Check2_Click(int16_t Index)
{
    if (Index < 0 || Index > 35) return;
    const int k = Index % 9;
    const int c = (Index - k) / 9;
    // A tick the file cannot take is taken back; the click that taking it
    // back runs does nothing.
    static bool takingBack = false;
    if (takingBack) return;
    if (vm.LegacyFileOpen == 0 && !vm.SampleFilePath.isEmpty() && ClearingTable == 0 && !FileFillScope::Active() &&
        RefuseProtectedFileWrite()) {
        takingBack = true;
        Check2[Index]->setValue(vm.StdUsed[c][k] != 0 ? 1 : 0);
        takingBack = false;
        return;
    }
    Label8[0]->setText(QString());
    vm.StdUsed[c][k] = Check2[Index]->Value() != 0 ? 1 : 0;
    if (vm.StdMeasured[k] != 0) {
        ShowCurveResults();
        DrawCalibrationCurve();
    }
    // A load ticks the boxes from the file itself: nothing to write back.
    if (vm.LegacyFileOpen != 0 || vm.SampleFilePath.isEmpty() || ClearingTable != 0 || FileFillScope::Active())
        return;
    try {
        SaveCurve(vm.SampleFilePath, uint8_t(c), int16_t(k));
    } catch (const std::exception&) {
        ReportSampleFileFailure();
    }
}

void frmMain::Option7_Click(int16_t)
{
    vm.CalibMethod = Option7[0]->Value() ? 0 : 1;
    ShowCurveResults();
}

void frmMain::Combo3_Click()
{
    if (Combo3->ListIndex() >= 0) vm.StdUnit = uint8_t(Combo3->ListIndex());
}

void frmMain::Combo6_Click()
{
    const bool absolute = Combo6->ListIndex() != 0;
    Label50[1]->setVisible(absolute);
    Text6->setVisible(absolute);
    if (absolute) Text6->setEnabled(true);
}

void frmMain::Option2_Click(int16_t Index)
{
    if (Index != 1) ClearResults(6);
}
