#pragma once
// A written .xlsx file read back cell by cell with openpyxl (/usr/bin/python3),
// independent of the library that wrote it.
#include <QMap>
#include <QString>
#include <QStringList>

struct XlsxCell {
    bool isNumber = false;
    QString text;           // a text cell's text
    double number = 0;      // a number cell's value
    QString numberFormat;   // "General" unless set
};

class XlsxBook {
public:
    // Reads the file; on failure Ok() is false and Error() says why.
    static XlsxBook Read(const QString& path);
    bool Ok() const { return ok_; }
    QString Error() const { return error_; }

    QStringList Sheets() const { return sheets_; }
    QString ActiveSheet() const { return active_; }
    QString Title() const { return title_; }
    // The cell, or nullptr when it is empty.
    const XlsxCell* At(const QString& sheet, const QString& address) const;
    // Addresses of the non-empty cells of a sheet, sorted by row then column.
    QStringList Filled(const QString& sheet) const;
    // Addresses of the non-empty cells of one sheet row.
    QStringList FilledInRow(const QString& sheet, int row) const;

private:
    bool ok_ = false;
    QString error_;
    QStringList sheets_;
    QString active_;
    QString title_;
    QMap<QString, QMap<QString, XlsxCell>> cells_;   // sheet -> address -> cell
};

// gtest-readable descriptions for assertions.
// "text:<t>" for a text cell, "number:<v>|<format>" for a number, "empty".
QString Describe(const XlsxCell* cell);
