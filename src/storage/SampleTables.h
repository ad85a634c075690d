#pragma once
// Writers of the sample file's tables that belong to the shared module.
// FileName is the sample file (callers pass vm.SampleFilePath). Each call
// opens the file, writes one record (or the whole pump programme) and closes
// the file; a failure throws (DbError / VbError) and leaves the table as it
// was, so a caller never takes a failed write for a stored one.
#include <QString>
#include <cstdint>

// Parameters of sample row Row (0..499): one record per row, key ID = Row + 1.
// A renamed row edits its record.
void SaveSamplePara(const QString& FileName, int16_t Row);
// Result of sample row Row (all four channels) with today's date; one record
// per row, key ID = Row + 1. Sets vm.SaveDateText[0] to today's short date.
void SaveSamplesMeasure(const QString& FileName, int16_t Row);
// Replicate RepeatNo (0..499) of sample row Row; nothing when the row's
// vm.RepeatCount is below 2. One record per (ID, RepeatNo).
void SaveRepeatSample(const QString& FileName, int16_t Row, int16_t RepeatNo);
// Replicate RepeatNo of standard point StdNo (both from 0); nothing when
// vm.StdRepeatCount is below 2. Key (ID = StdNo + 1, RepeatNo).
void SaveRepeatStd(const QString& FileName, int16_t StdNo, int16_t RepeatNo);
// Replaces the pump programme (table FIACondition) in one transaction: at
// most 11 steps; types 15 and 16 always store 8. Leaves an older multi-file
// database alone. Sets vm.FiaAutoMode from vm.AutoSampling.
void SaveFIACondition(const QString& FileName);
// The measurement-conditions dialog's save: writes every field of the one
// MeasureCondition record (the last row), adding it when the table is empty.
void SaveMeasureConditionAll(const QString& FileName);

// The clean mark of the untitled working file (field cancelyn of table
// Condition). WriteCleanMark stores apmt = vm.PmtVoltage[0] and cancelyn = 1
// in the condition record (the first row with a non-zero apmt), or adds a row
// holding these two fields. ReadCleanMark gives the last row's cancelyn, and
// 1 for an empty table.
void WriteCleanMark(const QString& FileName);
int16_t ReadCleanMark(const QString& FileName);
