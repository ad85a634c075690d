#include "ui/main/frmMain.h"

void frmMain::SelectGridCell(int16_t) {}
void frmMain::CommitGridEdit(int16_t) {}
