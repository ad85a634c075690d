// The instrument menu's configuration items: each shows its dialog modally.
#include "state/ComPortSetting.h"
#include "state/Furaultt.h"
#include "state/frmSamplerAuto.h"
#include "ui/main/frmMain.h"

void frmMain::menuRs232_Set_Click() { SetupCom::ShowModal(); }

void frmMain::menuSamplerAuto_Click() { frmSamplerAuto::ShowModal(); }

void frmMain::menuSetInstru_Click() { Furaultt::ShowModal(); }
