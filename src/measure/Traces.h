#pragma once
// Signal traces: one text file per channel and measurement in the program's
// "pic" folder, indexed by table MonitorData of the current sample file, and
// the signal chart of the main window.
#include <QString>
#include <cstdint>

// Trace kinds (SamTypeCode).
enum SamTypeCode : uint8_t { samSample = 0, samStandard = 1 };

// File name without folder and extension; today's short date when the path
// has no extension after its last folder separator ("\" or "/").
QString GetFileBaseName(const QString& Path);

// The file a trace of this kind, row, repeat and channel is first given:
// <program folder>/pic/test<base><kind>-<row>-<repeat>-<channel>.txt
QString SignalTraceFileName(uint8_t SamType, int16_t SamID, int16_t Repeat, uint8_t Channel);

// Writes vm.Trace of Channel (vm.TracePoints lines) to its trace file and
// records the file in MonitorData (edits the first row with the same kind,
// row, channel and repeat, or adds one). A trace file is rewritten only when
// this sample file's own row points at it; a file of the same name written
// for another sample file is left alone and a free name is taken. A missing
// pic folder is created; a trace that cannot be written is reported.
void SaveMonitorData(uint8_t SamType, int16_t SamID, uint8_t Channel, int16_t Repeat);

// Reads a recorded trace back into vm.Trace, vm.TracePoints and
// vm.PeakHeight(Channel); nothing changes when there is none. The file is
// looked for in the program's pic folder by the name the row gives, whatever
// folder the row names. A file too large for a trace is not read; a line that
// cannot be read ends the trace there. Both are told.
void LoadMonitorData(uint8_t SamType, int16_t SamID, uint8_t Channel, int16_t Repeat);

// Draws vm.Trace into the signal chart (frmMain.Picture2(0)).
void DrawSignalTraces();
