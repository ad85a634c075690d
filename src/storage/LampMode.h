#pragma once
// The lamp mode: which working-lamp boxes of the main window are ticked,
// summarised in one number (0 none, 1..4 only lamp A..D, 5 lamps A and B,
// 6 lamps C and D).
#include <cstdint>

enum LampModeCode : uint8_t {
    lampNone = 0, lampA = 1, lampB = 2, lampC = 3, lampD = 4, lampAB = 5, lampCD = 6,
};

// Reads the mode from the boxes frmMain.Check1(0..3).
uint8_t GetLampMode();
// Sets the boxes (and the channel-pair option) for the mode, then sets
// vm.ChannelOn of every channel below vm.ChannelCount from its box and element.
// A mode above 6 changes no box.
void SetLampMode(uint8_t Mode);
