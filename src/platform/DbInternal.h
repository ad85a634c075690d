/*
 * Holds the helpers the database layer's sources share. Quote makes a name into an SQL identifier,
 * so table names never join SQL text unquoted. Stmt wraps one prepared statement: construct it,
 * Bind parameters, call Step until it returns false, and read Column after each true step. Every
 * engine failure in prepare, bind or step goes to Database::fail, which throws a DbError, so
 * callers never see SQLite result codes. The free functions below map declared column types,
 * schema defaults and values between QVariant and field types.
 */
#pragma once
// Pieces shared by the database layer's sources; not for the forms.
#include "platform/Database.h"

#include <QVariant>
#include <sqlite3.h>

namespace vyrdb {


// Embedded quotes are doubled, so my"t becomes "my""t".
inline QString Quote(const QString& id) {
    QString q = id;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// A prepared statement that is always finalized.
class Stmt {
public:
    Stmt(const Database& db, const QString& sql) : db_(db) {
        const QByteArray s = sql.toUtf8();
        // Passing the byte size means no terminator is needed. Only the first statement in the
        // text is compiled, so multi-statement text goes through sqlite3_exec instead.
        const int rc = sqlite3_prepare_v2(db.handle(), s.constData(), int(s.size()), &st_, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, sql);
    }
    // Finalizing a null statement does nothing, so a statement that never prepared is harmless
    // here.
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
    // Parameter indexes are 1-based, matching ?1 in the SQL. An invalid or null QVariant binds SQL
    // NULL.
    void Bind(int i, const QVariant& v) {
        int rc;
        if (!v.isValid() || v.isNull()) rc = sqlite3_bind_null(st_, i);
        else switch (v.typeId()) {
            case QMetaType::Double: case QMetaType::Float:
                rc = sqlite3_bind_double(st_, i, v.toDouble()); break;
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Short: case QMetaType::UChar:
            case QMetaType::UInt: case QMetaType::ULongLong: case QMetaType::UShort: case QMetaType::SChar:
            case QMetaType::Char: case QMetaType::Bool:
                rc = sqlite3_bind_int64(st_, i, v.toLongLong()); break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local array is gone at
                // the end of this scope.
                rc = sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT); break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT); break;
            }
        }
        if (rc != SQLITE_OK) db_.fail(rc, QStringLiteral("bind"));
    }
    // Returns true for each row and false when done. Any other code goes to fail, which never
    // returns.
    bool Step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.fail(rc, QString::fromUtf8(sqlite3_sql(st_)));
    }
    QVariant Column(int i) const {
        switch (sqlite3_column_type(st_, i)) {
        // Integer columns come back as qint64 whatever their declared type; field types are
        // applied later by the layer.
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st_, i));
        case SQLITE_TEXT:
            // The length comes from sqlite3_column_bytes, so text containing NUL characters is
            // kept whole.
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                              sqlite3_column_bytes(st_, i)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)),
                                       sqlite3_column_bytes(st_, i)));
        // SQL NULL becomes an invalid QVariant, which Convert and Bind both treat as Null.
        default: return QVariant();
        }
    }
    int Columns() const { return sqlite3_column_count(st_); }
private:
    // The Database must outlive the statement, since it is used for error reporting.
    const Database& db_;
    sqlite3_stmt* st_ = nullptr;
};


void Exec(const Database& db, const QString& sql);
DbType TypeOf(const QString& declared, bool pk, int& maxLen);
QVariant ParseDefault(const QVariant& raw);
bool IsNumberVariant(const QVariant& v);
double NumberOf(const QVariant& v);
QString TextOf(const QVariant& v);
QVariant Convert(const QVariant& v, DbType type, int maxLen);

}  // namespace vyrdb
