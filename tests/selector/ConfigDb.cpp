/*
 * Creates, fills and reads throwaway SQLite databases holding an InstrPara table for the selector
 * tests. Each call opens its own connection through Conn, which closes it when the call returns,
 * so no handle is shared between calls. InsertRow and ReadRows address columns by position in
 * InstrParaFields, so values passed in must follow that order and count at most its twelve names.
 * ModelRow builds such a row, and StandardSchema creates the table with that column list.
 */
#include "ConfigDb.h"

#include <sqlite3.h>

namespace kestrintest {

// The order here is the column order of the InstrPara schema. InsertRow and ReadRows index into
// it, so they can use at most twelve fields.
const std::vector<QString>& InstrParaFields() {
    static const std::vector<QString> f{"InstrID",     "InstrType", "Channel", "sampleauto", "AutoHeight", "SamplerType",
                                        "pumptype",    "pumpno",    "gastype", "pGas",       "zGas",       "CommReadLen"};
    return f;
}

QString StandardSchema() {
    return QStringLiteral(
        "CREATE TABLE InstrPara (InstrID BYTE, InstrType TEXT(50), Channel BYTE, sampleauto BYTE, "
        "AutoHeight BYTE, SamplerType BYTE, pumptype BYTE, pumpno BYTE, gastype BYTE, pGas BYTE, zGas BYTE, "
        "CommReadLen BYTE);"
        "CREATE TABLE LampHistroy (Element TEXT(10), Hours SINGLE);"
        "INSERT INTO LampHistroy VALUES ('As', 12.5);");
}

namespace {
// Owns one SQLite handle. sqlite3_open_v2 may return a handle even on failure, so it is closed at
// once and db set to null. Callers test db, and the destructor's sqlite3_close on null does
// nothing.
struct Conn {
    sqlite3* db = nullptr;
    explicit Conn(const QString& path, int flags) {
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~Conn() { sqlite3_close(db); }
};
}  // namespace

// Opens read-write without create, so the database must already exist. Returns false if the open
// or any statement fails.
bool Exec(const QString& path, const QString& sql) {
    Conn c(path, SQLITE_OPEN_READWRITE);
    return c.db && sqlite3_exec(c.db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Creates the file if needed and runs the whole schema script in one sqlite3_exec call.
bool CreateDb(const QString& path, const QString& schemaSql) {
    Conn c(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return c.db && sqlite3_exec(c.db, schemaSql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool InsertRow(const QString& path, const std::vector<QVariant>& values) {
    Conn c(path, SQLITE_OPEN_READWRITE);
    if (!c.db) return false;
    // For two values the statement becomes "INSERT INTO InstrPara (InstrID,InstrType) VALUES
    // (?,?)".
    QString sql = "INSERT INTO InstrPara (";
    QString marks;
    for (size_t i = 0; i < values.size(); ++i) {
        sql += (i ? "," : "") + InstrParaFields()[i];
        marks += i ? ",?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        const int k = int(i) + 1;
        // Null becomes SQL NULL and a QString becomes UTF-8 text. The text is bound TRANSIENT
        // because the QByteArray dies at the end of the branch. Anything else is bound as a 64-bit
        // integer via toLongLong.
        if (v.isNull())
            sqlite3_bind_null(st, k);
        else if (v.typeId() == QMetaType::QString) {
            const QByteArray u = v.toString().toUtf8();
            sqlite3_bind_text(st, k, u.constData(), u.size(), SQLITE_TRANSIENT);
        } else
            sqlite3_bind_int64(st, k, v.toLongLong());
    }
    // A single-row insert succeeds only when the step returns SQLITE_DONE.
    const bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

// Twelve values in InstrParaFields order. Only id, type, channel and readLen vary; the rest are
// fixed.
std::vector<QVariant> ModelRow(int id, const QString& type, int channel, int readLen) {
    return {qlonglong(id), type,         qlonglong(channel), qlonglong(0), qlonglong(0), qlonglong(0),
            qlonglong(0),  qlonglong(1), qlonglong(0),       qlonglong(3), qlonglong(3), qlonglong(readLen)};
}

// Returns an empty vector if the open or prepare fails. Rows come back in insertion order through
// rowid, each value typed by its SQLite storage class.
std::vector<std::vector<QVariant>> ReadRows(const QString& path, int fieldCount) {
    std::vector<std::vector<QVariant>> rows;
    Conn c(path, SQLITE_OPEN_READONLY);
    if (!c.db) return rows;
    QString sql = "SELECT ";
    for (int i = 0; i < fieldCount; ++i) sql += (i ? "," : "") + InstrParaFields()[i];
    sql += " FROM InstrPara ORDER BY rowid";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(c.db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) return rows;
    while (sqlite3_step(st) == SQLITE_ROW) {
        std::vector<QVariant> row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_NULL: row.emplace_back(); break;
            case SQLITE_INTEGER: row.emplace_back(qlonglong(sqlite3_column_int64(st, i))); break;
            case SQLITE_FLOAT: row.emplace_back(sqlite3_column_double(st, i)); break;
            default:
                // Text and any other class not handled above are read as UTF-8 text into a
                // QString.
                row.emplace_back(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i))));
            }
        }
        rows.push_back(std::move(row));
    }
    sqlite3_finalize(st);
    return rows;
}

}  // namespace kestrintest
