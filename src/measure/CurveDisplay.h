#pragma once
// The curve results in the main window: coefficient panel, standard-addition
// results, back-calculated standards, detection-limit panel, and the
// calibration chart.
#include <cstdint>

// Refits every channel in use and shows coefficients, r, the standard-addition
// result, the back-calculated standards and the detection-limit panel.
void ShowCurveResults();

// Writes the back-calculated concentration of standard StdNo (0..8) of
// Channel and its deviation into the standards grid.
void ShowBackCalculated(uint8_t Channel, int16_t StdNo);

// Draws the calibration chart (frmMain.Picture2(1)) with its labels.
void DrawCalibrationCurve();
