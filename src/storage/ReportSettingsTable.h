#pragma once
// The report settings stored in the sample file (table SampleCondition).
#include <QString>

// Reads the report settings of FileName into vm.ReportInfo (0..11),
// vm.ReportColumns (0..8 and 10..14), vm.ReportDecimals (0..4) and
// vm.ReportMultiElement. Every row is read in stored order and the last one
// wins; an empty table changes nothing. A stored text keeps its stored form
// ("0" stays "0"). All or nothing: when the file, the table or any row cannot
// be read (a missing field, a Null, a value that is no byte) this throws and
// the variables keep their values.
void LoadReportSettings(const QString& FileName);

// Appends one row of the report settings held in vm to table SampleCondition
// of FileName: the twelve header texts (an empty text is stored as "0"; the
// texts in memory are not changed), switches 0..8 and 10..14, the five
// decimal places and the report style. Throws when the file or the table
// cannot be written; the table is then as it was.
void SaveReportSettings(const QString& FileName);
