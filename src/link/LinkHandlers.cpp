// Main-window handler of the link: the serial command console.
#include "link/Link.h"
#include "link/Rs_Command.h"
#include "platform/Prompt.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

void frmMain::menuRs232Oder_Click() {
    ShowModalForm(Rs_Command::Get(), QStringLiteral("Rs_Command"));
}
