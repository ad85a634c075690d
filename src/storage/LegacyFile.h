#pragma once
// Older multi-file databases: one file holding many stored measurements,
// listed in its table "Index" and told apart by the field FileNo in every
// table (channels a and b only). The program reads one stored measurement at
// a time (vm.LegacyFileNo), lists them and deletes one on request; it writes
// nothing else into such a file.
//
// Every reading here runs under its own handler: a failure (a missing table
// or field, an empty field where a value is taken, an ID outside its range,
// a grid row the grid lacks) closes the file, notes the table as read in part
// (UnreadTables) and ends that reading; what was read before it stays.
#include <QString>
#include <cstdint>

class DbValue;
class Recordset;

// True when the table loaders take their older-format side: an older
// multi-file database is current and the type code is neither 2 nor 4.
bool OlderLayoutSide();

// The row belongs to the chosen stored measurement: its FileNo equals
// vm.LegacyFileNo as a number; an empty FileNo never matches.
bool IsChosenFileNo(const Recordset& rs);

// Unit lookup of the older layout: the first k (0..8) whose vm.UnitText(k)
// equals the text, else 9 (also for an empty field).
uint8_t OlderUnitIndex(const DbValue& v);

// Readers of the shared module, each on vm.SampleFilePath.
void LoadStandardsByFileNo(uint8_t Channel);   // 0: aStandard, else bStandard
void LoadSamplesByFileNo();
void LoadRSDResultByFileNo();
void LoadDLResultByFileNo();

// The older-format sides of the condition loaders (tables MeterCondition,
// FIACondition, MeasureCondition of FileName). False when the reading failed;
// the loader then returns at once.
bool ReadOlderMeterCondition(const QString& FileName);
bool ReadOlderPumpProgramme(const QString& FileName);
bool ReadOlderMeasureCondition(const QString& FileName);

// The lamp mode a loaded stored measurement puts in force: the channels its
// index entry names (vm.LegacyFileElement): A and B 5, A alone 1, B alone 2,
// none 0.
uint8_t OlderLampMode();
// True when the index entry names an element for channel ch (0 or 1).
bool OlderChannelNamed(int ch);

// The tables of the older layout, in the order the delete of a stored
// measurement removes its rows from them.
inline constexpr const char* kOlderTables[12] = {
    "aStandard", "bStandard", "DLResult", "FIACondition", "Index", "MeasureCondition",
    "MeterCondition", "RSDResult", "Samplerdata", "SamplesMeasure", "SampleTest", "Summary",
};
