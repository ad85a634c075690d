#pragma once
// The paged sample reports. Each call is one print job on the current
// printer (Printer()), ended after its last page; a failure abandons the job
// and shows the printer message (RunReport).
#include <cstdint>

// Sample analysis report of one channel (0..3): the fixed columns, the
// optional columns switched on in the report settings and, when asked for,
// the replicate lines; all rows or the print list.
void PrintSampleReportSingle(const int16_t& Channel);
// Raw data of one channel: every column and every replicate of all rows.
void PrintRawDataReport(const int16_t& Channel);
// Sample analysis report of every channel in use, side by side.
void PrintSampleReportMulti();
