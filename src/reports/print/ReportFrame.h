#pragma once
// What every printed report shares: the job set-up, positioned items, the
// printed forms of numbers, channel names, the title, instrument, date and
// footer lines, the number patterns, and the one failure handler that ends a
// report with a printer message.
//
// Coordinates are millimetres from the top-left corner of the printable area;
// a positioned item has its top-left corner at (x, y).
#include <QString>
#include <cstdint>
#include <functional>

class Canvas;

// "0." followed by Places zeros: "0." for 0, "0.000" for 3.
QString DecimalFormat(const uint8_t& Places);

// Set-up before anything is drawn: monochrome, millimetres, "黑体" bold at
// the title size (16 pt for the condition report, 15 pt for the others).
void ReportJobSetup(Canvas& p, double titleSize);

// One positioned item: the current point to (x, y), the text, end of line.
void PrintAt(Canvas& p, double x, double y, const QString& text);

// A bare number as a print statement gives it: a blank (or the minus sign)
// before, one blank after; reals in their shortest form without a zero before
// the point (300 -> " 300 ", -5 -> "-5 ", 0.25 -> " .25 ", 8.0 -> " 8 ").
QString BareInt(qint64 v);
QString BareSingle(float v);

// The four-channel models (type codes 17 and 18) print their reports
// without ruled lines.
bool UnruledReports();

// Channel names: ChannelLetter (ui/results/ResultGrids.h), "A".."D".

// "仪器：Vyr-M418/M417型原子荧光光度计 " for the model "M418" exactly,
// otherwise "仪器：Vyr-" & model & "型原子荧光光度计 ".
QString InstrumentLineText(const QString& model);

// A stored single in the report's pattern of `places` decimals.
QString ReportFmt(float v, int places);

// The unit text of sample index i (0-based); a stored unit number outside
// the unit list is a subscript error (VbError 9).
QString SampleUnitText(int i);

// The head of the one-channel sample reports: the title "Vyrwork原子荧光光度
// 计" & letter & "道" & reportName at (50, 13), a channel outside 0..3 a
// subscript error, then in 10 pt bold the element and date line at y 25, the
// five rules from y 30 to 70, the instrument line and the three
// organisation fields.
void PrintChannelReportHead(Canvas& p, int ch, const QString& reportName);

// The footer of the sample reports at y 280: analyst, checker and the page
// number ("第3页", or "第 3页" with spacedPage).
void PrintSampleFooter(Canvas& p, int page, bool spacedPage);

// v rounded to `places` decimals with an exact half going to the even
// neighbour, in single precision.
float RoundHalfEven(float v, int places);

// Single-precision product and quotient of two stored values; a result beyond
// the range of a Single is an overflow (VbError 6), a division by zero
// VbError 11.
float SingleProduct(float a, float b);
float SingleQuotient(float a, float b);

// Failures inside a report: the texts shown and the number of the one that
// says no printer is installed.
inline constexpr int kNoPrinterError = 20526;
QString PrinterFailureText(int errorNumber);

// Runs one report on the current printer under the reports' one failure
// handler. Any failure (the printer's or one met while computing a value)
// abandons the open job, so nothing of it comes out and the next report is a
// job of its own, and shows "未安装打印机 ！" (no printer installed) or
// "打印机错误 ！" with the information icon and no title of its own; the
// caller then goes on as after a finished report.
void RunReport(const std::function<void(Canvas&)>& body);
