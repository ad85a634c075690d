#pragma once
// Writing rows of the configuration table of a test's program folder.
#include "platform/Database.h"

#include <QString>
#include <QVariant>
#include <map>


// Sets fields of the first InstrPara row.
inline void SetConfigFields(const QString& dbPath, const std::map<QString, QVariant>& fields)
{
    auto db = Database::Open(dbPath);
    auto rs = db->OpenRecordset("InstrPara");
    rs->Edit();
    for (const auto& [name, value] : fields)
        rs->SetField(name, value);
    rs->Update();
    rs->Close();
    db->Close();
}

// Appends a copy of the first row with some fields changed.
inline void AddConfigRow(const QString& dbPath, const std::map<QString, QVariant>& changes)
{
    auto db = Database::Open(dbPath);
    auto rs = db->OpenRecordset("InstrPara");
    std::map<QString, QVariant> values;
    for (const QString& name : rs->FieldNames())
        values[name] = rs->Fields(name).Raw();
    for (const auto& [name, value] : changes)
        values[name] = value;
    rs->AddNew();
    for (const auto& [name, value] : values)
        rs->SetField(name, value);
    rs->Update();
    rs->Close();
    db->Close();
}

inline void EmptyConfigTable(const QString& dbPath)
{
    auto db = Database::Open(dbPath);
    db->DeleteAllRows("InstrPara");
    db->Close();
}

// Field of every InstrPara row, in stored order.
inline QList<QVariant> ConfigColumn(const QString& dbPath, const QString& field)
{
    QList<QVariant> out;
    auto db = Database::Open(dbPath);
    auto rs = db->OpenRecordset("InstrPara");
    for (; !rs->EOF_(); rs->MoveNext())
        out << rs->Fields(field).Raw();
    rs->Close();
    db->Close();
    return out;
}
