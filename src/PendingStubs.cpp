// Temporary definitions of runs built elsewhere; replaced on merge.
#include "ui/main/frmMain.h"

void frmMain::MeasureSamples() {}
void frmMain::MeasurePrecision() {}
void frmMain::MeasureDetectLimit() {}
void frmMain::MeasureInstrumentTest() {}
void frmMain::MeasureStdCurve() {}
void frmMain::ClearCurrentTable() {}
void frmMain::WashSampleSystem() {}
