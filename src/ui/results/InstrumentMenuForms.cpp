// Items of the instrument menu that open a dialog of another part of the
// program: the lamp register and the mercury-trap settings.
#include "ui/main/frmMain.h"

#include "link/frmHgPast.h"
#include "state/frmLampHistroy.h"

void frmMain::menuHCLhistry_Click() { frmLampHistroy::ShowModal(); }

void frmMain::menuHgPast_Click() { frmHgPast::ShowModal(); }
