// Washing of the flow system: continuous passes at raised pump speeds until
// "停止", or the normal two passes followed by a check of the standard blank
// against the one measured before.
#include "link/Link.h"
#include "measure/RunFrame.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QLabel>
#include <cstring>

namespace {

constexpr int kWashSpeed = 150;
constexpr int kGridPasses = 500;
constexpr int kEmergencyStopButton = 13;
const char* const kStatusText = "正在进行清洗";
const char* const kNoGasText = "无载气!";
const char* const kFailedText = "在正常清洗流程后，没有达到清洗合格标准，是否继续下面的操作？";
const char* const kGridFullText = "清洗已达500次，清洗结束！";

bool InUse(int ch) { return vm.ChannelOn[ch] == vbTrue; }

// The models whose instrument washes on one command of its own.
bool HasWashCommand()
{
    switch (vm.InstrID) {
    case 8: case 9: case 11: case 15: case 16: return true;
    default: return false;
    }
}

void RaiseSpeeds()
{
    for (auto& pump : vm.StepSpeed)
        for (int16_t& s : pump)
            if (s > 0) s = kWashSpeed;
}

// One measured washing pass p in grid 5.
void MeasurePass(frmMain& f, int p)
{
    f.MSFlexGrid1[5]->setTextMatrix(p, 1, QStringLiteral(" Clear%1").arg(p));
    f.Label8[0]->setText(QStringLiteral("Clear%1").arg(p));
    RaiseSpeeds();
    f.SSTab1->setTab(2);
    f.SSTab4->setTab(3);
    f.MeasureRow(5, int16_t(p), 0);
}

bool Stopped() { return vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue; }

} // namespace

void frmMain::RunWashing(uint8_t Continuous)
{
    ClearResults(5);
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    bool check = false;
    // The lock's exit puts back the whole pump programme as it was.
    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        if (Continuous != 0) {
            tbToolBar->setButtonEnabled(kEmergencyStopButton, false);
            struct Enable {
                frmMain& f;
                ~Enable() { f.tbToolBar->setButtonEnabled(kEmergencyStopButton, true); }
            } enable{*this};
            for (int p = 1;; ++p) {
                if (p > kGridPasses) {
                    vm.StopAfterPoint = vbTrue;
                    MsgBox(QString::fromUtf8(kGridFullText), vbOKOnly | vbInformation, QStringLiteral("提示"));
                    break;
                }
                MeasurePass(*this, p);
                if (Stopped()) break;
            }
            return;
        }
        if (HasWashCommand()) {
            for (int p = 1; p <= 2; ++p) {
                Label8[0]->setText(QStringLiteral("正在清洗  第%1次").arg(p));
                const ReplyFrame gas = SendInstrumentCommand(cmd::CmdQueryCarrierGas, 0, 255);
                if (!gas) return;
                if (gas->size() >= 2 && uint8_t(gas->at(0)) == 75 && uint8_t(gas->at(1)) == 255) {
                    MsgBox(QString::fromUtf8(kNoGasText));
                    return;
                }
                vm.AbortFlag = 0;
                WriteCommandFrame(cmd::CmdWash, 255, 255);
                const ReplyFrame done = WaitInstrumentReply(cmd::CmdWash, 60000, vm.CommReadLen);
                Label8[0]->setText(QString());
                if (Stopped()) return;
                // Only a pass the instrument confirmed pays the cleaning owed
                // after an emergency stop.
                if (done) vm.EStopPending = 0;
            }
        } else {
            SSTab1->setTab(2);
            SSTab4->setTab(3);
            for (int p = 1; p <= 2; ++p) {
                MeasurePass(*this, p);
                if (Stopped()) return;
            }
        }
        check = true;
    });
    if (!check) return;

    // The blank check against the blank shown before the washing.
    float reference[4];
    for (int ch = 0; ch < 4; ++ch) reference[ch] = runs::LabelNumber(Label40[ch]->text());
    MeasureStdBlank(0);
    bool passed = true;
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        const float now = vm.StdBlankIF[ch];
        if (!(float(0.8 * now) <= reference[ch] && float(1.2 * now) >= reference[ch])) passed = false;
    }
    for (int ch = 0; ch < 4; ++ch) {
        const QString t = Format(reference[ch], QStringLiteral("0.000"));
        Label40[ch]->setText(t);
        Label34[ch]->setText(t);
        vm.StdBlankIF[ch] = reference[ch];
    }
    if (!passed
        && MsgBox(QString::fromUtf8(kFailedText), vbOKCancel | vbExclamation, QStringLiteral("提示")) == vbCancel)
        vm.AbortFlag = vbTrue;
}
