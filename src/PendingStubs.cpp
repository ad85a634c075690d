// Commands whose procedures are not built yet: they do nothing (the README
// lists them under what the program does not do).
#include "measure/RunFrame.h"
#include "ui/main/frmMain.h"

void frmMain::MeasureSamples() {}
void frmMain::MeasurePrecision() {}
void frmMain::MeasureDetectLimit() {}
void frmMain::MeasureInstrumentTest() {}
void frmMain::ClearCurrentTable() {}
// The sample-blank choice dialog would tick its averaging box here.
void runs::PresetParallelBlankAverage() {}
