#pragma once
// The mercury-trap accessory: its settings download, its two-stage cycle and
// the cooling countdown shown between solutions.
#include <cstdint>

// Downloads the trap settings (busy lock; ends at the first failed exchange).
void SendTrapParameters();
// Measures one solution through the trap: capture, release, evaluation.
// Succeeded when AbortFlag is 0 on return.
void MeasureMercuryTrap(const int16_t& Position);
// Shows the cooling countdown window modally; returns when it has closed.
void ShowCoolingCountdown();
