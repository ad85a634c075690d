#pragma once
// The calibration curve of a channel: least-squares fit of intensity as a
// polynomial of concentration (order 1, 2 or 3), its evaluation and its
// inversion. Coefficients live in vm.CoefA..CoefD, r in vm.CorrR.
#include <cstdint>
#include <optional>

// Fit orders (vm.CurveType).
enum CurveTypeCode : uint8_t { curveLinear = 0, curveQuadratic = 1, curveCubic = 2 };

// Fits the curve of `Channel` with the given order over the ticked and
// measured standards (slots 0..8), scaled by the re-standardisation factor.
// True when a curve was fitted; false on failure with vm.CorrR = -1.
bool FitCalibrationCurve(uint8_t FitOrder, uint8_t Channel);

// Intensity of the channel's curve at `Conc`; empty when the channel's
// CurveType is not 0, 1 or 2 (counts as 0 where a number is needed).
std::optional<float> IntensityFromConc(float Conc, uint8_t Channel);

// Concentration of a blank-corrected intensity, in the standards' unit;
// never negative (0 where the curve gives no usable root).
float ConcFromIntensity(float Intensity, uint8_t Channel);
