// Temporary definitions of interfaces built elsewhere, until they land.
#include "ui/main/frmMain.h"

void frmMain::ClearCurrentTable() {}
