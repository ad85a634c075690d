#pragma once
// Configuration databases for Kestrin's tests, made and read back with SQLite
// directly so that the checks do not go through the code under test.
#include <QString>
#include <QVariant>
#include <vector>

namespace kestrintest {

// The fields of InstrPara, in the order Kestrin writes them.
const std::vector<QString>& InstrParaFields();

// Schema of the delivered file: InstrPara and LampHistroy.
QString StandardSchema();

// Creates `path` from schema SQL (several statements). False on failure.
bool CreateDb(const QString& path, const QString& schemaSql);

// Appends one row to InstrPara: values for the fields of InstrParaFields(),
// bound by position (a null QVariant stores Null).
bool InsertRow(const QString& path, const std::vector<QVariant>& values);

// A full row of a model, for a stored row before the test.
std::vector<QVariant> ModelRow(int id, const QString& type, int channel = 2, int readLen = 3);

// Every row of InstrPara in stored order, each field as SQLite gives it
// (the first fieldCount fields of InstrParaFields()).
std::vector<std::vector<QVariant>> ReadRows(const QString& path, int fieldCount = 12);

// Runs one statement; false on failure.
bool Exec(const QString& path, const QString& sql);

}  // namespace kestrintest
