#pragma once
// The instrument configuration database (table InstrPara) written by the
// model selector.
#include <QString>
#include <cstdint>

// Full path of the configuration database in the program folder.
QString InstrConfigDbPath();

// Reads the first InstrPara row into InstrID, InstrType, ChannelCount,
// CommReadLen, InstrCfg(0..7) and AutoSampling. The whole row is checked
// first (file, table, a row, every field present and within a byte); on any
// fault nothing is changed and false is returned with the reason in *why.
bool LoadInstrConfigRow(QString* why = nullptr);

// Writes samplerType into field SamplerType of every InstrPara row, all rows
// or none. False (reason in *why) when the database cannot be written.
bool WriteSamplerTypeToConfig(uint8_t samplerType, QString* why = nullptr);
