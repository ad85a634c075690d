// The operator's washing command (toolbar "清洗", menu "清洗"): the
// instrument's own washing passes until "停止", the four-byte models'
// washing until "急停", or continuous washing readings on the others.
#include "link/Link.h"
#include "measure/RunFrame.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QLabel>

namespace {

constexpr int kEmergencyStopButton = 13;
constexpr int kStopButton = 14;

bool HasWashCommand()
{
    switch (vm.InstrID) {
    case 8: case 9: case 11: case 15: case 16: return true;
    default: return false;
    }
}

bool Is(const ReplyFrame& r, std::initializer_list<int> bytes)
{
    if (!r || r->size() < int(bytes.size())) return false;
    int i = 0;
    for (int b : bytes)
        if (uint8_t(r->at(i++)) != b) return false;
    return true;
}

// The run lock for the command's length; on every way out the disabled stop
// button is enabled again, the lock released and the activity label emptied.
struct WashLock {
    frmMain& f;
    int disabled;
    WashLock(frmMain& m, int button) : f(m), disabled(button)
    {
        SetLinkState(1);
        f.tbToolBar->setButtonEnabled(disabled, false);
    }
    ~WashLock()
    {
        f.tbToolBar->setButtonEnabled(disabled, true);
        SetLinkState(0);
        f.Label8[0]->setText(QString());
    }
};

} // namespace

void frmMain::menuClear_Click() { WashSampleSystem(); }

void frmMain::WashSampleSystem()
{
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    try {
        if (HasWashCommand()) {
            WashLock lock(*this, kEmergencyStopButton);
            for (int n = 1;; ++n) {
                Label8[0]->setText(QStringLiteral("正在清洗 第%1次").arg(n));
                const ReplyFrame gas = SendInstrumentCommand(cmd::CmdQueryCarrierGas, 0, 255);
                if (!gas) return;
                if (Is(gas, {75, 255, 0})) {
                    MsgBox(QStringLiteral("仪器无载气，不能进行测量！"));
                    vm.AbortFlag = vbTrue;
                    vm.StopAfterPoint = vbTrue;
                    return;
                }
                vm.AbortFlag = 0;
                WriteCommandFrame(cmd::CmdWash, 255, 255);
                const ReplyFrame done = WaitInstrumentReply(cmd::CmdWash, 60000, vm.CommReadLen);
                // Only a pass the instrument confirmed pays the cleaning owed
                // after an emergency stop.
                if (done) vm.EStopPending = 0;
                Label8[0]->setText(QString());
                if (vm.StopAfterPoint == vbTrue) return;
            }
        }
        if (InGroup(vm.InstrID, itgFourByteFrame)) {
            Label8[0]->setText(QStringLiteral("正在清洗 "));
            WashLock lock(*this, kStopButton);
            vm.AbortFlag = 0;
            vm.StopAfterPoint = 0;
            if (vm.SkipGasCheck != 1) {
                const ReplyFrame gas = SendInstrumentCommand(cmd::Cmd4QueryCarrierGas, 0, 0);
                if (!gas) return;
                if (Is(gas, {26, 0, 1, 26})) {
                    MsgBox(QStringLiteral("无载气!"));
                    return;
                }
            }
            if (!SendInstrumentCommand(cmd::Cmd4TransferSpeeds, uint8_t(vm.SuckSpeed), vm.PushSpeed)) return;
            if (!SendInstrumentCommand(cmd::Cmd4AutoHeight, 0, vm.InstrCfg[InstrCfgIndex::AutoHeight])) return;
            if (!SendInstrumentCommand(cmd::Cmd4StartWash, 0, 0)) return;
            // Washes until "急停": an event-loop wait that the stop wakes.
            WaitUntil([] { return vm.AbortFlag == vbTrue; }, -1);
            return;
        }
    } catch (const std::exception& e) {
        vm.AbortFlag = vbTrue;
        MsgBox(QString::fromUtf8(e.what()), vbOKOnly | vbCritical);
        return;
    }
    RunWashing(1);
}
