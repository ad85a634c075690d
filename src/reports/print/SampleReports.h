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
// The sample analysis report as the report settings ask for it: the
// multi-element report when vm.ReportMultiElement is not 0; otherwise the
// single-element report of channel vm.PrintChannel - 1, or of every channel
// in use from A to D when vm.PrintChannel is 0.
void PrintSampleReport();
