#pragma once
// The condition and curve reports, the reports of the performance page and
// the dispatchers that print one report per channel in use. Each report is
// one print job on the current printer (Printer()), ended after its last
// page; a failure abandons the job and shows the printer message (RunReport).
#include <cstdint>

// Condition report: instrument, measurement and pump conditions as they are
// set now, printed line by line in tab columns; no data check.
void PrintConditionReport();

// Calibration curve report of one channel (0..3): plot of the standards and
// the fitted curve, the curve's rows and the table of standards. Reading the
// back-calculated concentrations leaves the standards grid's current cell on
// the last one read.
void PrintCurveReport(const uint8_t& Channel);
// The curve report of every channel in use, one job each, channel A first.
void PrintCurveReports();

// Detection-limit report: eleven blank readings, the standards, the standard
// blank, the correlation and the limit of every channel in use, on one page.
void PrintDLReport();

// Precision report: the seven precision readings, the standard blank, the
// solution's concentration and the statistics the main window shows, of
// every channel in use, on one page.
void PrintRSDReport();

// Instrument test report: the test rows of every channel in use, 25 a page,
// ruled (or unruled on the four-channel types), drift and noise of every
// channel in use after the last row.
void PrintTestReport();

// Sample analysis report: the multi-element form when ReportMultiElement is
// set; otherwise the single-element form of the channel chosen in the
// channel popup (PrintChannel 1..4), or of every channel in use.
void PrintSampleReport();
