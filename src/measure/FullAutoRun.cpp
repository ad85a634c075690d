// The full automatic run: standard blank, standard curve with a check of
// each channel's correlation coefficient, washing, sample blank and the
// unknown samples, one after the other, ending at the first stop. Also the
// menu and button commands that start a single run directly.
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <algorithm>

namespace {

const char* const kTitle = "提示";
const char* const kNoSampleText = "请先输入“样品标识”等信息再进行测量！";
const char* const kConfirmText = "您确定进行全自动测量吗？";
const char* const kActionText[4] = {
    "道相关系数结果不合格，仪器将停止测量！",
    "道相关系数结果不合格，仪器将继续下面的测量！",
    "道相关系数结果不合格，仪器将重试一次标准曲线的测量，如果仍不合格就停止测量！",
    "道相关系数结果不合格，仪器将重试一次标准曲线的测量，如果仍不合格就继续下面的测量！",
};

bool StopPending() { return vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue; }

bool Fails(int ch)
{
    return vm.ChannelOn[ch] == vbTrue && vm.QcEnabled[0] == 1 && !(vm.CorrR[ch] >= vm.QcLimit[0]);
}

// The curve measured again from its first standard: without clearing the
// measured marks the curve run would stop after the first point it had
// measured before.
void MeasureCurveAgain(frmMain& f)
{
    std::fill(std::begin(vm.StdMeasured), std::end(vm.StdMeasured), uint8_t(0));
    vm.GridRow[1] = 1;
    f.MeasureStdCurve();
}

// The correlation check after the curve. False when the sequence ends.
bool CorrelationPasses(frmMain& f)
{
    const int channels = std::min<int>(vm.ChannelCount, 4);
    for (int ch = 0; ch < channels; ++ch) {
        if (!Fails(ch)) continue;
        const uint8_t action = vm.QcAction[0];
        if (action > 3) continue;
        MsgBox(ChannelLetter(ch) + QString::fromUtf8(kActionText[action]), vbOKOnly | vbExclamation,
               QString::fromUtf8(kTitle));
        switch (action) {
        case 0:
            return false;
        case 1:
            return true;
        case 2:
            MeasureCurveAgain(f);
            for (int k = 0; k < channels; ++k)
                if (Fails(k)) return false;
            return true;
        default:
            MeasureCurveAgain(f);
            return true;
        }
    }
    return true;
}

} // namespace

void frmMain::StartPrograme_Click()
{
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    FullAutoPending = 0;
    if (MSFlexGrid1[0]->TextMatrix(1, 1).isEmpty()) {
        MsgBox(QString::fromUtf8(kNoSampleText));
        vm.RunCancelled = vbTrue;
        return;
    }
    if (MsgBox(QString::fromUtf8(kConfirmText), vbOKCancel | vbExclamation, QString::fromUtf8(kTitle)) == vbCancel) {
        vm.RunCancelled = vbTrue;
        return;
    }
    if (vm.AutoBlankOn == 0) MeasureStdBlank(0);
    if (StopPending()) return;
    vm.GridCount[1] = 0;
    vm.GridCount[0] = 0;
    vm.GridRow[0] = 1;
    vm.GridRow[1] = 1;

    // The periodic recalibration is off for the calibration steps and back
    // however the sequence ends; the sample run's flag never outlives it.
    struct Restore {
        frmMain& f;
        uint8_t recurve;
        bool armed = true;
        ~Restore()
        {
            if (armed) vm.ReCurveOn = recurve;
            f.FullAutoPending = 0;
        }
    } restore{*this, vm.ReCurveOn};
    if (vm.ReCurveOn == 1) vm.ReCurveOn = 0;

    MeasureStdCurve();
    if (vm.RunCancelled == vbTrue || StopPending()) return;
    if (!CorrelationPasses(*this) || StopPending()) return;
    RunWashing(0);
    if (StopPending()) return;
    if (vm.AutoBlankOn == 0) MeasureSampleBlank();
    if (StopPending()) return;
    FullAutoPending = vbTrue;
    vm.ReCurveOn = restore.recurve;
    restore.armed = false;
    MeasureSamples();
}

void frmMain::btTestAll_Click()
{
    StartPrograme_Click();
}

void frmMain::standard_Click()
{
    MeasureStdCurve();
}

void frmMain::RSD_Measure_Click()
{
    MeasurePrecision();
}

void frmMain::DL_Measure_Click()
{
    MeasureDetectLimit();
}

void frmMain::Sample_Test_Click()
{
    MeasureInstrumentTest();
}
