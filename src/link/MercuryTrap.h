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

// The trap cycle refuses a reading time outside the settings dialog's range.
inline const char* const kTrapReadTimeText =
    "汞捕集装置的读数时间不在1～150秒之内，不能进行测量！请在“汞捕集装置选择”中设定读数时间。";
