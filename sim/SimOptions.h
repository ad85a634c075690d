#pragma once
// Options of the vyr-sim program that set up the simulated instrument.
#include <QString>

namespace vyrsim {

class MeasurementStream;

// "--conc POSITION=A[,B[,C[,D]]]": the concentration of each channel of the
// solution at a tray position ("hand" for the solution given by hand);
// channels not named hold none. False (nothing set) on a malformed value.
bool ApplyConcentrationOption(const QString& value, MeasurementStream& stream);

}  // namespace vyrsim
