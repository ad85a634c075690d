// Sheet names, addresses and the cell writes of the spreadsheet export.
#include "reports/settings/ExcelSheets.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/Workbook.h"

namespace excel {

// Each name is both a sheet's name and the key ExportToExcel uses to activate and fill that sheet.
const char* const kConditions = "仪器条件";
const char* const kPumpProgramme = "断续流动程序";
const char* const kInstrumentTest = "常规测试数据";
const char* const kDetectionLimit = "检出限数据";
const char* const kPrecision = "精密度数据";
const char* const kSamples = "样品测量数据";
const char* const kSampleStatistics = "样品统计测量数据";
const char* const kStdStatistics = "标准样品统计测量数据";
const char* const kCurve = "标准曲线参数";

QStringList SheetNames()
{
    QStringList names;
    for (const char* n : {kConditions, kPumpProgramme, kInstrumentTest, kDetectionLimit, kPrecision, kSamples,
                          kSampleStatistics, kStdStatistics, kCurve})
        names << QString::fromUtf8(n);
    return names;
}

QString Column(int zeroBased)
{
    // Only A to Z exist: 0 gives "A" and 25 gives "Z", while 26 or a negative value gives an empty
    // string.
    if (zeroBased < 0 || zeroBased > 25) return QString();
    return QString(QChar(u'A' + zeroBased));
}

QString Address(int zeroBased, int row)
{
    const QString col = Column(zeroBased);
    // Column 2 and row 5 give "C5"; an empty column leaves the whole address empty.
    return col.isEmpty() ? QString() : col + QString::number(row);
}

void Cells::Text(const QString& address, const QString& text) { wb_.SetText(address, text); }

void Cells::Number(const QString& address, int value) { wb_.SetValue(address, QString::number(value)); }

void Cells::Number(const QString& address, float value)
{
    // The number as the Single shows it (8.1 rather than 8.100000381...).
    const QString shown = SingleText(value);
    // A plain decimal text is written as that value; any other form is written as the double.
    if (Workbook::IsPlainDecimal(shown))
        wb_.SetValue(address, shown);
    else
        wb_.SetNumber(address, double(value));
}

void Cells::Formatted(const QString& address, double value, const QString& pattern)
{
    wb_.SetValue(address, Format(value, pattern));
}

void Cells::GridText(const QString& address, const QString& text, int gridCol)
{
    // Column 1 always goes in as text, so an ID that looks like a number stays text.
    if (gridCol == 1)
        wb_.SetText(address, text);
    else
        wb_.SetValue(address, text);
}

QString GridCell(const FlexGrid& grid, int row, int col)
{
    // An out-of-range index and a VbError from TextMatrix both give an empty string instead of an
    // exception.
    if (row < 0 || col < 0 || row >= grid.Rows() || col >= grid.Cols()) return QString();
    try {
        return grid.TextMatrix(row, col);
    } catch (const VbError&) {
        return QString();
    }
}

void Cells::CopyGrid(const FlexGrid& grid, bool stopAtEmptyId)
{
    for (int r = 0; r < grid.Rows(); ++r) {
        // The copy returns at the first empty ID, so later rows are never copied even when they
        // are filled.
        if (stopAtEmptyId && GridCell(grid, r, 1).isEmpty()) return;
        // Grid row 0 lands on sheet row 3 and column 0 on A; a column past 25 gets no address.
        for (int c = 0; c < grid.Cols(); ++c) GridText(Address(c, r + 3), GridCell(grid, r, c), c);
    }
}

} // namespace excel
