// Main-window handlers of the link: activation handshake, reply clock tick,
// communication check, serial command console.
#include "link/Link.h"
#include "link/Rs_Command.h"
#include "platform/Prompt.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

void frmMain::Form_Activate() {
    Timer1.setEnabled(false);
    vm.ReplyTimedOut = 0;
    if (vm.LinkState == LinkUnknown) {
        SetBusy(1);
        OpenInstrumentPort();
        SetBusy(0);
    }
}


void frmMain::menuRs232Test_Click() {
    vm.LinkState = LinkUnknown;
    SetBusy(1);
    OpenInstrumentPort();
    SetBusy(0);
    if (vm.LinkState < LinkOnline) {
        SetLinkState(2);
        return;
    }
    MsgBox(QStringLiteral("仪器通讯检测成功，软件自动进入联机画面！"), vbOKOnly, QString());
    SetLinkState(0);
}

void frmMain::menuRs232Oder_Click() {
    ShowModalForm(Rs_Command::Get(), QStringLiteral("Rs_Command"));
}
