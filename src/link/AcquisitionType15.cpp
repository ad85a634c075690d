// The sequential-injection instruments measure with the three-byte cycle:
// no step replies by hand, no stopped or continuation frames during the
// points, an error frame there marks a read error, the area is divided by
// 450 and the trace keeps N points.
#include "link/Acquisition.h"

void MeasureSolutionType15(const int16_t& Position) { acq::ThreeByteCycle(Position, true); }
