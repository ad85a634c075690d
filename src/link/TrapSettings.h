#pragma once
// The mercury trap's eleven settings in their file HgPastSet.txt: thirteen
// numbers (the last line holds the three stage gas flows, comma-separated).
#include <QString>

// The settings file in the program folder.
QString TrapSettingsPath();
// Reads the thirteen values in their order, each straight into its shared
// variable. Stops at the first value that is missing, is not a number, does
// not fit its variable, or (trap switch, sampling mode) is neither 0 nor 1:
// the values read so far stay, the others keep what they held. False when
// the reading stopped early or there was no file.
bool ReadTrapSettings();
// Writes the thirteen values as eleven CRLF lines, replacing the file.
bool WriteTrapSettings();
