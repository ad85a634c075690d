// Database files: open (never create), tables, transactions, close.
#include <QSet>
#include "platform/DbInternal.h"
#include "platform/Files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>

using namespace vyrdb;

// ================================================================ Database

namespace {
// A function-local static set of file keys, shared by every Database object and created on first
// use.
QSet<QString>& WriteProtected() {
    static QSet<QString> paths;
    return paths;
}
// One name per file: the canonical path where the file exists.
QString FileKey(const QString& path) {
    // The canonical path resolves links and ".." so that two spellings of one existing file give
    // the same key. It is empty for a missing file, in which case the absolute path is used.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}
}  // namespace

void Database::SetWriteProtected(const QString& path, bool on) {
    if (on) WriteProtected().insert(FileKey(path));
    else WriteProtected().remove(FileKey(path));
}

bool Database::IsWriteProtected(const QString& path) {
    // Checking for an empty set first skips FileKey's file-system lookups when nothing is
    // protected.
    return !WriteProtected().isEmpty() && WriteProtected().contains(FileKey(path));
}

std::unique_ptr<Database> Database::Open(const QString& path) {
    if (!FileExists(path)) throw DbError(dbeFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path)).In(path);
    // an empty file would pass for a new, empty database: it is none
    if (QFileInfo(path).size() == 0)
        throw DbError(dbeUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path)).In(path);
    std::unique_ptr<Database> db(new Database);
    db->path_ = path;
    const QByteArray p = path.toUtf8();
    // A protected file is opened read-only, so any write fails with SQLITE_READONLY, which fail()
    // reports as 3051.
    const int mode = IsWriteProtected(path) ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    // There is no CREATE flag, so a file that vanished after the checks above fails to open
    // instead of being created.
    const int rc = sqlite3_open_v2(p.constData(), &db->db_, mode | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even on failure, so it is released before
        // throwing.
        sqlite3_close_v2(db->db_);
        db->db_ = nullptr;
        throw DbError(rc == SQLITE_NOTADB ? dbeUnrecognizedFormat : dbeCannotOpen,
                      QStringLiteral("The database engine cannot open the file '%1'.").arg(path)).In(path);
    }
    // Waits up to 5 seconds on another connection's lock before SQLITE_BUSY, which fail() turns
    // into 3260.
    sqlite3_busy_timeout(db->db_, 5000);
    // Extended codes let fail() tell unique/primary-key and not-null violations apart; it masks
    // with 0xFF to get the primary code.
    sqlite3_extended_result_codes(db->db_, 1);
    try {
        // a file that is no database fails on its first read
        Exec(*db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Exec(*db, QStringLiteral("PRAGMA synchronous = FULL"));
    } catch (const DbError& e) {
        // The number is kept before Close. A 3343 is rethrown with the file-specific message, and
        // any other error is rethrown unchanged.
        const int n = e.Number;
        db->Close();
        if (n == dbeUnrecognizedFormat) throw DbError(dbeUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path)).In(path);
        throw;
    }
    return db;
}

std::unique_ptr<Database> Database::Create(const QString& path, const QString& schemaSql) {
    if (QFileInfo::exists(path)) throw DbError(3204, QStringLiteral("Database already exists."));
    std::unique_ptr<Database> db(new Database);
    db->path_ = path;
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db->db_);
        db->db_ = nullptr;
        throw DbError(dbeCannotOpen);
    }
    sqlite3_busy_timeout(db->db_, 5000);
    char* err = nullptr;
    const QByteArray sql = schemaSql.toUtf8();
    // sqlite3_exec runs every statement of the schema text. On failure the partly built file is
    // closed and deleted, so no half-made database is left behind.
    if (sqlite3_exec(db->db_, sql.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString msg = QString::fromUtf8(err ? err : "schema");
        sqlite3_free(err);
        db->Close();
        QFile::remove(path);
        throw DbError(dbeEngine, msg);
    }
    return db;
}

Database::~Database() { Close(); }

void Database::requireOpen() const {
    if (!db_) throw DbError(dbeObjectClosed);
}

// Checks run in this order: not-a-database gives 3343, unique/primary-key gives 3022, not-null
// gives 3314, busy/locked gives 3260, read-only/cannot-open/permission gives 3051, and anything
// else (for example a CHECK constraint) gives 3000, with the engine message and the SQL or step
// name.
void Database::fail(int rc, const QString& what) const {
    const int primary = rc & 0xFF;
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    if (primary == SQLITE_NOTADB) throw DbError(dbeUnrecognizedFormat).In(path_);
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) throw DbError(dbeDuplicateKey).In(path_);
    if (rc == SQLITE_CONSTRAINT_NOTNULL) throw DbError(dbeNotNull).In(path_);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw DbError(3260, QStringLiteral("Couldn't update; currently locked. ") + msg).In(path_);
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) throw DbError(dbeCannotOpen, msg).In(path_);
    throw DbError(dbeEngine, msg + QStringLiteral(" (") + what + u')').In(path_);
}

QString Database::resolveTable(const QString& table) const {
    requireOpen();
    // The match ignores case, but the stored spelling is returned, so recordsets and DeleteAllRows
    // compare table_ against one exact name.
    Stmt s(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    s.Bind(1, table);
    if (!s.Step()) throw DbError(dbeTableNotFound, QStringLiteral("The database engine cannot find the input table '%1'.").arg(table));
    return s.Column(0).toString();
}

std::unique_ptr<Recordset> Database::OpenRecordset(const QString& table) {
    const QString name = resolveTable(table);
    return std::unique_ptr<Recordset>(new Recordset(this, name));
}

QStringList Database::TableNames() const {
    requireOpen();
    QStringList out;
    // '_' is a LIKE wildcard, so it is escaped to exclude only SQLite's own sqlite_ tables.
    // Ordering by rowid lists tables in creation order.
    Stmt s(*this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    while (s.Step()) out << s.Column(0).toString();
    return out;
}

bool Database::TableExists(const QString& table) const {
    requireOpen();
    Stmt s(*this, QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"));
    s.Bind(1, table);
    return s.Step();
}

void Database::DeleteAllRows(const QString& table) {
    const QString name = resolveTable(table);
    // Open recordsets of the table cache rows, so each one is reloaded after the delete.
    Exec(*this, QStringLiteral("DELETE FROM %1").arg(Quote(name)));
    for (Recordset* rs : recordsets_)
        if (rs->table_ == name) rs->load();
}

void Database::BeginTrans() {
    requireOpen();
    // The outermost level takes the write lock at once. Inner levels are savepoints named after
    // the depth before the increment: the second BeginTrans creates vyr_level1, the third creates
    // vyr_level2.
    if (transDepth_ == 0) Exec(*this, QStringLiteral("BEGIN IMMEDIATE"));
    else Exec(*this, QStringLiteral("SAVEPOINT vyr_level%1").arg(transDepth_));
    ++transDepth_;
}

void Database::CommitTrans() {
    requireOpen();
    if (transDepth_ == 0) throw DbError(dbeNoTransaction);
    // Decrementing first makes the name match the one BeginTrans created. At depth 2, commit
    // releases vyr_level1.
    --transDepth_;
    if (transDepth_ == 0) Exec(*this, QStringLiteral("COMMIT"));
    else Exec(*this, QStringLiteral("RELEASE vyr_level%1").arg(transDepth_));
}

void Database::Rollback() {
    requireOpen();
    if (transDepth_ == 0) throw DbError(dbeNoTransaction);
    --transDepth_;
    if (transDepth_ == 0) Exec(*this, QStringLiteral("ROLLBACK"));
    else {
        // ROLLBACK TO undoes the changes but leaves the savepoint open; the RELEASE that follows
        // ends that level.
        Exec(*this, QStringLiteral("ROLLBACK TO vyr_level%1").arg(transDepth_));
        Exec(*this, QStringLiteral("RELEASE vyr_level%1").arg(transDepth_));
    }
    // what the recordsets hold may be gone: read them again
    for (Recordset* rs : recordsets_) rs->load();
}

void Database::Close() {
    // Recordsets are emptied and marked closed even if the connection is already closed, and they
    // lose their Database pointer.
    for (Recordset* rs : recordsets_) {
        rs->db_ = nullptr;
        rs->open_ = false;
        rs->rows_.clear();
        rs->live_ = 0;
    }
    recordsets_.clear();
    if (!db_) return;
    if (transDepth_ > 0) {
        // an unfinished transaction is undone, never half-written
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        transDepth_ = 0;
    }
    sqlite3_close_v2(db_);
    db_ = nullptr;
}

void Database::attach(Recordset* rs) { recordsets_.push_back(rs); }
void Database::detach(Recordset* rs) {
    // Erase-remove drops every entry for this recordset.
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), rs), recordsets_.end());
}

void Database::shareChange(Recordset* from, qint64 rowid, const std::vector<QVariant>* values, bool added) {
    for (Recordset* rs : recordsets_)
        if (rs != from && rs->table_ == from->table_) rs->applyChange(rowid, values, added);
}
