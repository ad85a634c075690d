#pragma once
// The sheets of the spreadsheet export. Each Fill function writes one sheet's
// cells (below its title) into the workbook's active sheet. A cell that
// cannot be formed (an address past column Z, an index outside an array, a
// grid cell that does not exist) is left out and the next one follows.
#include <QString>
#include <QStringList>

class FlexGrid;
class Workbook;

namespace excel {

// The sheets in the workbook's order.
extern const char* const kConditions;        // "仪器条件"
extern const char* const kPumpProgramme;     // "断续流动程序"
extern const char* const kInstrumentTest;    // "常规测试数据"
extern const char* const kDetectionLimit;    // "检出限数据"
extern const char* const kPrecision;         // "精密度数据"
extern const char* const kSamples;           // "样品测量数据"
extern const char* const kSampleStatistics;  // "样品统计测量数据"
extern const char* const kStdStatistics;     // "标准样品统计测量数据"
extern const char* const kCurve;             // "标准曲线参数"
QStringList SheetNames();

// Column letter of a zero-based column, "" past Z (no address).
QString Column(int zeroBased);
// Address of a zero-based column and a sheet row ("" column: no address).
QString Address(int zeroBased, int row);

// Cell writes into the active sheet.
class Cells {
public:
    explicit Cells(Workbook& wb) : wb_(wb) {}
    void Text(const QString& address, const QString& text);
    // A value written as a number.
    void Number(const QString& address, int value);
    void Number(const QString& address, float value);
    // A number formatted with a pattern ("0.000"): read as typed input, so a
    // number showing the pattern's decimals.
    void Formatted(const QString& address, double value, const QString& pattern);
    // A grid's display text; a plain decimal number becomes a number unless
    // the text is the grid's ID or label (column 1).
    void GridText(const QString& address, const QString& text, int gridCol);
    // Copies grid rows 0.. to sheet rows 3.. (row r to r + 3, column c to the
    // letter A + c). With stopAtEmptyId the copy ends at the first row whose
    // column 1 is empty.
    void CopyGrid(const FlexGrid& grid, bool stopAtEmptyId);

private:
    Workbook& wb_;
};

// Text of a grid cell; empty when the cell does not exist.
QString GridCell(const FlexGrid& grid, int row, int col);

void FillConditions(Cells& out);
void FillPumpProgramme(Cells& out);
void FillInstrumentTest(Cells& out, const FlexGrid& testGrid);
void FillDetectionLimit(Cells& out, const FlexGrid& dlGrid);
void FillPrecision(Cells& out, const FlexGrid& precisionGrid);
void FillSamples(Cells& out, const FlexGrid& sampleGrid);
void FillSampleStatistics(Cells& out, const FlexGrid& sampleGrid);
void FillStdStatistics(Cells& out);
void FillCurve(Cells& out);

} // namespace excel
