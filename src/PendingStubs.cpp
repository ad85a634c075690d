#include "ui/main/frmMain.h"

void frmMain::ClearResults(uint8_t) {}
