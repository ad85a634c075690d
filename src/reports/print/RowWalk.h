#pragma once
// The row walk of the paged sample reports: which rows of the sample table
// are listed, in which order, under which number, and where the pages break.
#include <functional>
#include <vector>

// Row numbers (1-based) in listing order. All rows: 1 to GridCount(0). The
// print list: for each entry 0..50 in order, its single row when above 0, then
// its range (both ends above 0) in ascending order, none when the start is
// above the end. A row named twice comes twice. The sequence stops after the
// first row number above 500, which the walk refuses when it reaches it.
std::vector<int> ReportRowSequence(bool allRows);

// Walks `rows`: a temporarily deleted row (SampleShape 2) is skipped; every
// other row gets its number (the running serial number with allRows, else the
// row number) and its linesOf(row) lines, drawn by drawLine(row, number, k,
// line) for k = 0.. on page line `line`. After a whole row, when the page has
// reached 24 lines and a further row follows, newPage() starts the next page.
// No line goes below lastLine: a row whose lines would pass it starts a new
// page unless it is the first on its page, and a row longer than a page goes
// on after a newPage(). A row number above 500 throws VbError 9 when reached.
void WalkReportRows(const std::vector<int>& rows, bool allRows, int lastLine,
                    const std::function<int(int row)>& linesOf,
                    const std::function<void(int row, int number, int k, int line)>& drawLine,
                    const std::function<void()>& newPage);
