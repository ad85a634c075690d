// Commands whose procedures are not built yet: they do nothing (the README
// lists them under what the program does not do).
#include "ui/main/frmMain.h"

void frmMain::MeasureSamples() {}
void frmMain::ClearCurrentTable() {}
