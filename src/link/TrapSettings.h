#pragma once
// The mercury trap's eleven settings in their file HgPastSet.txt: thirteen
// numbers (the last line holds the three stage gas flows, comma-separated).
#include <QString>

// The settings file in the program folder.
QString TrapSettingsPath();
// Reads the thirteen values in their order, each straight into its shared
// variable. Stops at the first value that is missing, is not a number, does
// not fit its variable, or (trap switch, sampling mode) is neither 0 nor 1:
// the values read so far stay, the others keep what they held. Gives the
// number of values read (kTrapSettingCount when the file was read whole), or
// -1 when there is no file to read.
inline constexpr int kTrapSettingCount = 13;
int ReadTrapSettings();
// The names of the values in the file's order, as the dialog labels them.
QString TrapSettingName(int k);
// Writes the thirteen values as eleven CRLF lines, replacing the file.
bool WriteTrapSettings();
