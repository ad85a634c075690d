#pragma once
// The recommended-conditions library "DataBaseLib/CommandCondition.mdb" of
// the program folder: the industry list (table Index) and one table of
// element rows per industry, named by the industry.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace ConditionLibrary {

// Full path of the library file.
QString Path();

// The thirteen industry categories, in the order of their numbers 1..13.
const QStringList& Categories();

// Creates the library with Index (the thirteen categories) and one empty
// table per category. Nothing happens, and false comes back, when the file
// cannot be made (for instance without the folder DataBaseLib); a partly
// made file is removed so that the next attempt starts afresh.
bool Create();

struct Industry {
    QString kind;
    int id = 0;
};
// The rows of Index in stored order. Throws when the library cannot be read.
std::vector<Industry> Industries();

// One element row of an industry table.
struct ElementRow {
    int id = 0;
    QString element;
    int16_t mainCurrent = 0, subCurrent = 0, pmt = 0;
    float height = 0;
    int16_t tempture = 0, carryFlux = 0, screenFlux = 0, readTime = 0;
    float delayTime = 0;
    QString readMode, workMode;
};
// The stored rows of an industry's table in stored order. Throws when the
// library or the table cannot be read.
std::vector<ElementRow> LoadRows(const QString& industry);
// Replaces every row of the industry's table in one transaction; on a
// failure (thrown) the table keeps its rows.
void SaveRows(const QString& industry, const std::vector<ElementRow>& rows);

}  // namespace ConditionLibrary
