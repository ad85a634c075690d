/*
 * Builds the ordered list of 1-based sample rows a report prints, and lays them out on pages.
 * Reports first call ReportRowSequence, either for all measured rows or for the print list.
 * WalkReportRows then asks linesOf how many lines each row takes, calls drawLine with the line
 * number on the page, and calls newPage before a page is exceeded. Rows of shape 2 are skipped.
 */
#include "reports/print/RowWalk.h"

#include "platform/Values.h"
#include "state/VyrModule.h"

namespace {

constexpr int kLinesPerPage = 24;

// Appends a row; false once a row beyond the table has been appended.
bool Name(std::vector<int>& rows, int row)
{
    rows.push_back(row);
    // The row is appended even when it is beyond kMaxSamples. WalkReportRows then throws VbError 9
    // on it.
    return row <= kMaxSamples;
}

}  // namespace

std::vector<int> ReportRowSequence(bool allRows)
{
    std::vector<int> rows;
    if (allRows) {
        for (int i = 1; i <= vm.GridCount[0]; ++i)
            if (!Name(rows, i))
                break;
        return rows;
    }
    // 51 print-list entries, each a single row and a range. A range with start > end adds nothing,
    // and repeated rows are kept.
    for (int k = 0; k <= 50; ++k) {
        if (vm.PrintSingles[k] > 0 && !Name(rows, vm.PrintSingles[k]))
            return rows;
        const int start = vm.PrintRangeStart[k];
        const int end = vm.PrintRangeEnd[k];
        if (start > 0 && end > 0)
            for (int i = start; i <= end; ++i)
                if (!Name(rows, i))
                    return rows;
    }
    return rows;
}

void WalkReportRows(const std::vector<int>& rows, bool allRows, int lastLine,
                    const std::function<int(int row)>& linesOf,
                    const std::function<void(int row, int number, int k, int line)>& drawLine,
                    const std::function<void()>& newPage)
{
    int line = 0;
    int serial = 0;
    for (size_t at = 0; at < rows.size(); ++at) {
        const int row = rows[at];
        if (row < 1 || row > kMaxSamples)
            throw VbError(9);
        // Rows of shape 2 draw nothing and take no serial number.
        if (vm.SampleShape[row - 1] != 2) {
            if (allRows)
                ++serial;
            const int number = allRows ? serial : row;
            const int lines = linesOf(row);
            if (line > 0 && line + lines - 1 > lastLine) {
                newPage();
                line = 0;
            }
            for (int k = 0; k < lines; ++k) {
                // A row longer than a page still breaks inside itself.
                if (line > lastLine) {
                    newPage();
                    line = 0;
                }
                drawLine(row, number, k, line);
                ++line;
            }
        }
        // The at + 1 test keeps the last row from opening an empty trailing page.
        if (line >= kLinesPerPage && at + 1 < rows.size()) {
            newPage();
            line = 0;
        }
    }
}
