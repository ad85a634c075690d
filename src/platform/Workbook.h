#pragma once
// The spreadsheet workbook: named sheets in a fixed order, cells addressed by
// A1 references in the active sheet, values as text or as numbers with a
// number format, the workbook's title. Nothing is written until SaveAs, which
// writes an .xlsx file beside the target and renames it over the target only
// when it is complete: a failed save leaves an existing file as it was.
#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

class Workbook {
public:
    // The sheets, in this order; the first is active.
    explicit Workbook(const QStringList& sheetNames);

    int SheetCount() const { return int(sheets_.size()); }
    QString SheetName(int index) const;
    // Index of the sheet of that name (exact comparison), -1 when none.
    int SheetIndex(const QString& name) const;
    // Makes the sheet the one that cell writes go to and the one shown when
    // the file is opened. False (nothing changes) for an unknown sheet.
    bool Activate(const QString& name);
    int ActiveSheet() const { return active_; }

    QString Title;

    // Cell writes into the active sheet. Each returns false and writes nothing
    // when the address is no cell reference ("A1" .. "XFD1048576").
    // Text as it stands; an empty text empties the cell.
    bool SetText(const QString& address, const QString& text);
    // A number shown with the number format (empty: the general format).
    bool SetNumber(const QString& address, double value, const QString& numberFormat = QString());
    // As a spreadsheet reads typed input: a plain decimal number ("12",
    // "-0.500") becomes that number shown with as many decimals as it was
    // typed with ("1.500" is 1.5 shown "1.500"); any other text stays text;
    // an empty text empties the cell.
    bool SetValue(const QString& address, const QString& text);

    // What a cell of a sheet holds (for the program's own checks).
    struct Cell {
        bool isNumber = false;
        QString text;            // the text, or the number as typed
        double number = 0;
        QString numberFormat;
    };
    const Cell* CellAt(int sheet, const QString& address) const;

    // Writes the workbook to `path` (.xlsx). On failure returns false with a
    // short reason in *error; the file under `path` is then untouched.
    bool SaveAs(const QString& path, QString* error = nullptr) const;

    // "B12" -> row 11, column 1 (zero-based). False for anything else.
    static bool ParseAddress(const QString& address, int& row, int& col);
    // The number format that shows a plain decimal text's decimals:
    // "0" for "12", "0.000" for "1.500".
    static QString DecimalsFormat(const QString& plainDecimal);
    static bool IsPlainDecimal(const QString& text);

private:
    struct Sheet {
        QString name;
        std::map<std::pair<int, int>, Cell> cells;   // (row, col)
    };
    std::vector<Sheet> sheets_;
    int active_ = 0;
    bool Put(const QString& address, const Cell* cell);
};
