/*
 * Runs an embedded Python script with /usr/bin/python3 that loads the workbook with openpyxl and
 * prints one JSON object: the sheet names, the active sheet, the title and every non-empty cell.
 * Read parses that JSON into nested maps keyed by sheet, then by address. At, Filled and
 * FilledInRow query those maps. Filled and FilledInRow order addresses with Key, because plain
 * string order would put "A10" before "A2".
 */
#include "support/XlsxReadBack.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Booleans are written out as text, because bool is a subclass of int in Python; every other
// non-number goes through str().
const char* const kDump = R"PY(
import json, sys
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames, "active": wb.active.title,
       "title": wb.properties.title or "", "cells": {}}
for ws in wb.worksheets:
    cells = {}
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            num = isinstance(c.value, (int, float)) and not isinstance(c.value, bool)
            cells[c.coordinate] = {"n": num, "v": c.value if num else str(c.value),
                                   "f": c.number_format}
    out["cells"][ws.title] = cells
sys.stdout.write(json.dumps(out, ensure_ascii=False))
)PY";

// Sort key of an address: row, then column.
std::pair<int, int> Key(const QString& a)
{
    static const QRegularExpression re(QStringLiteral("^([A-Z]+)([0-9]+)$"));
    const auto m = re.match(a);
    int col = 0;
    // Column letters are read as base 26 with A=1: "AB" gives 1*26+2=28, so "AB3" sorts as {3,
    // 28}. An address that does not match the pattern gives {0, 0}.
    for (QChar ch : m.captured(1)) col = col * 26 + (ch.unicode() - u'A' + 1);
    return {m.captured(2).toInt(), col};
}

} // namespace

XlsxBook XlsxBook::Read(const QString& path)
{
    XlsxBook b;
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kDump), path});
    // If the script does not finish within 60 s or exits nonzero, the book has Ok() false and
    // error_ holds the script's stderr.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        b.error_ = QStringLiteral("openpyxl could not read %1: %2").arg(path, QString::fromUtf8(p.readAllStandardError()));
        return b;
    }
    // Output that is not valid JSON gives an empty object, so the book is still marked ok but has
    // no sheets or cells.
    const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    for (const auto& s : o.value("sheets").toArray()) b.sheets_ << s.toString();
    b.active_ = o.value("active").toString();
    b.title_ = o.value("title").toString();
    const QJsonObject sheets = o.value("cells").toObject();
    for (auto it = sheets.begin(); it != sheets.end(); ++it) {
        const QJsonObject cells = it.value().toObject();
        for (auto c = cells.begin(); c != cells.end(); ++c) {
            const QJsonObject v = c.value().toObject();
            XlsxCell cell;
            cell.isNumber = v.value("n").toBool();
            if (cell.isNumber)
                cell.number = v.value("v").toDouble();
            else
                cell.text = v.value("v").toString();
            cell.numberFormat = v.value("f").toString();
            b.cells_[it.key()][c.key()] = cell;
        }
    }
    b.ok_ = true;
    return b;
}

const XlsxCell* XlsxBook::At(const QString& sheet, const QString& address) const
{
    const auto s = cells_.constFind(sheet);
    if (s == cells_.constEnd()) return nullptr;
    const auto c = s->constFind(address);
    return c == s->constEnd() ? nullptr : &*c;
}

QStringList XlsxBook::Filled(const QString& sheet) const
{
    // An unknown sheet gives an empty map and so an empty list.
    QStringList a = cells_.value(sheet).keys();
    std::sort(a.begin(), a.end(), [](const QString& x, const QString& y) { return Key(x) < Key(y); });
    return a;
}

QStringList XlsxBook::FilledInRow(const QString& sheet, int row) const
{
    QStringList out;
    // This filters the already sorted list, so a row's addresses come out left to right.
    for (const QString& a : Filled(sheet))
        if (Key(a).first == row) out << a;
    return out;
}

QString Describe(const XlsxCell* cell)
{
    if (!cell) return QStringLiteral("empty");
    if (!cell->isNumber) return QStringLiteral("text:") + cell->text;
    // Fifteen significant digits keep a stored double such as 0.1 from printing with trailing
    // rounding noise.
    return QStringLiteral("number:") + QString::number(cell->number, 'g', 15) + u'|' + cell->numberFormat;
}
