// Database files: the DAO-like layer over the SQLite C API.
#include "platform/Database.h"
#include "platform/Files.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>
#include <algorithm>
#include <cmath>

DbError::DbError(int number, const QString& description) : VbError(number, description.isEmpty() ? [number] {
    switch (number) {
    case dbeFileNotFound: return QStringLiteral("Could not find file.");
    case dbeUnrecognizedFormat: return QStringLiteral("Unrecognized database format.");
    case dbeCannotOpen: return QStringLiteral("The database engine cannot open the file.");
    case dbeTableNotFound: return QStringLiteral("The database engine cannot find the input table.");
    case dbeItemNotFound: return QStringLiteral("Item not found in this collection.");
    case dbeNoCurrentRecord: return QStringLiteral("No current record.");
    case dbeUpdateWithoutEdit: return QStringLiteral("Update or CancelUpdate without AddNew or Edit.");
    case dbeRecordDeleted: return QStringLiteral("Record is deleted.");
    case dbeFieldTooSmall: return QStringLiteral("The field is too small to accept the amount of data you attempted to add.");
    case dbeConversion: return QStringLiteral("Data type conversion error.");
    case dbeNoTransaction: return QStringLiteral("Commit or Rollback without BeginTrans.");
    case dbeObjectClosed: return QStringLiteral("Object is invalid or no longer set.");
    case dbeDuplicateKey: return QStringLiteral("The changes you requested to the table were not successful because they would create duplicate values.");
    case dbeNotNull: return QStringLiteral("The field cannot contain a Null value.");
    default: return QStringLiteral("Database engine error.");
    }
}() : description) {}

namespace {

QString Quote(const QString& id) {
    QString q = id;
    q.replace(u'"', QLatin1String("\"\""));
    return u'"' + q + u'"';
}

// A prepared statement that is always finalized.
class Stmt {
public:
    Stmt(const Database& db, const QString& sql) : db_(db) {
        const QByteArray s = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db.handle(), s.constData(), int(s.size()), &st_, nullptr);
        if (rc != SQLITE_OK) db.fail(rc, sql);
    }
    ~Stmt() { sqlite3_finalize(st_); }
    Stmt(const Stmt&) = delete;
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
                rc = sqlite3_bind_blob(st_, i, b.constData(), int(b.size()), SQLITE_TRANSIENT); break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(st_, i, t.constData(), int(t.size()), SQLITE_TRANSIENT); break;
            }
        }
        if (rc != SQLITE_OK) db_.fail(rc, QStringLiteral("bind"));
    }
    bool Step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        db_.fail(rc, QString::fromUtf8(sqlite3_sql(st_)));
    }
    QVariant Column(int i) const {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(st_, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(st_, i));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, i)),
                                              sqlite3_column_bytes(st_, i)));
        case SQLITE_BLOB:
            return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(st_, i)),
                                       sqlite3_column_bytes(st_, i)));
        default: return QVariant();
        }
    }
    int Columns() const { return sqlite3_column_count(st_); }
private:
    const Database& db_;
    sqlite3_stmt* st_ = nullptr;
};

void Exec(const Database& db, const QString& sql) {
    Stmt s(db, sql);
    while (s.Step()) {}
}

DbType TypeOf(const QString& declared, bool pk, int& maxLen) {
    const QString t = declared.trimmed().toUpper();
    maxLen = 0;
    if (pk && t == QLatin1String("INTEGER")) return DbType::Long;
    auto has = [&](const char* w) { return t.startsWith(QLatin1String(w)); };
    if (has("BYTE") || has("TINYINT")) return DbType::Byte;
    if (has("SHORT") || has("SMALLINT") || t == QLatin1String("INTEGER") || t == QLatin1String("INT")) return DbType::Integer;
    if (has("LONG") && !has("LONGTEXT")) return DbType::Long;
    if (has("COUNTER") || has("AUTOINCREMENT") || has("BIGINT")) return DbType::Long;
    if (has("SINGLE") || has("REAL") || has("FLOAT4")) return DbType::Single;
    if (has("NUMERIC") || has("DECIMAL")) return DbType::Number;
    if (has("DOUBLE") || has("FLOAT")) return DbType::Double;
    if (has("BIT") || has("BOOL") || has("YESNO")) return DbType::Boolean;
    if (has("DATETIME") || t == QLatin1String("DATE") || t == QLatin1String("TIME")) return DbType::Date;
    if (has("TEXT") || has("VARCHAR") || has("CHAR") || has("NVARCHAR")) {
        const int open = t.indexOf(u'('), close = t.indexOf(u')');
        if (open > 0 && close > open) {
            maxLen = t.mid(open + 1, close - open - 1).trimmed().toInt();
            return DbType::Text;
        }
        return DbType::Memo;
    }
    return DbType::Memo;
}

// Default values of the schema: simple literals only.
QVariant ParseDefault(const QVariant& raw) {
    if (raw.isNull()) return QVariant();
    QString s = raw.toString().trimmed();
    while (s.startsWith(u'(') && s.endsWith(u')')) s = s.mid(1, s.size() - 2).trimmed();
    if (s.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0) return QVariant();
    if (s.size() >= 2 && s.startsWith(u'\'') && s.endsWith(u'\'')) {
        QString v = s.mid(1, s.size() - 2);
        v.replace(QLatin1String("''"), QLatin1String("'"));
        return v;
    }
    bool ok = false;
    const qint64 i = s.toLongLong(&ok);
    if (ok) return QVariant(i);
    const double d = s.toDouble(&ok);
    if (ok) return QVariant(d);
    return QVariant();
}

bool IsNumberVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Int: case QMetaType::LongLong:
    case QMetaType::Short: case QMetaType::UChar: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::UShort: case QMetaType::SChar: case QMetaType::Char: case QMetaType::Bool:
        return true;
    default: return false;
    }
}

double NumberOf(const QVariant& v) {
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? -1.0 : 0.0;
    if (IsNumberVariant(v)) return v.toDouble();
    if (v.typeId() == QMetaType::QByteArray) throw DbError(dbeConversion);
    const QString s = v.toString();
    if (!IsNumeric(s)) throw DbError(dbeConversion);
    return CDblText(s);
}

QString TextOf(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Float: return SingleText(v.toFloat());
    case QMetaType::Double: return DoubleText(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default: return v.toString();
    }
}

// A value as stored in a field of the given type.
QVariant Convert(const QVariant& v, DbType type, int maxLen) {
    if (!v.isValid() || v.isNull()) return QVariant();
    switch (type) {
    case DbType::Byte: return QVariant(qint64(CByte(NumberOf(v))));
    case DbType::Integer: return QVariant(qint64(CInt(NumberOf(v))));
    case DbType::Long: return QVariant(qint64(CLng(NumberOf(v))));
    case DbType::Single: return QVariant(double(CSng(NumberOf(v))));
    case DbType::Double: return QVariant(NumberOf(v));
    case DbType::Number: {
        // an integer stays an integer (16-bit as the original's Variant held it), a real a double
        const double d = NumberOf(v);
        const bool integral = v.typeId() == QMetaType::QString ? !v.toString().contains(u'.') && !v.toString().contains(u'e', Qt::CaseInsensitive)
                                                               : (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float);
        if (integral && d == std::trunc(d) && std::fabs(d) <= 2147483647.0) return QVariant(qint64(d));
        return QVariant(d);
    }
    case DbType::Boolean: return QVariant(qint64(NumberOf(v) != 0 ? -1 : 0));
    case DbType::Date:
        if (v.typeId() == QMetaType::QString) return v;
        return QVariant(TextOf(v));
    case DbType::Text: {
        const QString s = TextOf(v);
        if (maxLen > 0 && s.size() > maxLen) throw DbError(dbeFieldTooSmall);
        return QVariant(s);
    }
    case DbType::Memo: return QVariant(TextOf(v));
    }
    return v;
}

}  // namespace

// ================================================================ DbValue

bool DbValue::IsNull() const { return !raw_.isValid() || raw_.isNull(); }

QString DbValue::Text() const {
    if (IsNull()) throw VbError(94);
    switch (type_) {
    case DbType::Single:
        if (IsNumberVariant(raw_)) return SingleText(float(raw_.toDouble()));
        break;
    case DbType::Double:
        if (IsNumberVariant(raw_)) return DoubleText(raw_.toDouble());
        break;
    case DbType::Boolean:
        if (IsNumberVariant(raw_)) return raw_.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
        break;
    default: break;
    }
    if (raw_.typeId() == QMetaType::Double) return DoubleText(raw_.toDouble());
    return raw_.toString();
}

QString DbValue::TextOrEmpty() const { return IsNull() ? QString() : Text(); }

namespace {
double DbNumber(const QVariant& raw) {
    if (!raw.isValid() || raw.isNull()) throw VbError(94);
    if (IsNumberVariant(raw)) return raw.toDouble();
    if (raw.typeId() == QMetaType::QByteArray) throw VbError(13);
    const QString s = raw.toString();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    return CDblText(s);   // 13 on text that is no number
}
}  // namespace

int16_t DbValue::Int() const { return CInt(DbNumber(raw_)); }
int32_t DbValue::Lng() const { return CLng(DbNumber(raw_)); }
uint8_t DbValue::Byte() const { return CByte(DbNumber(raw_)); }
float DbValue::Sng() const { return CSng(DbNumber(raw_)); }
double DbValue::Dbl() const { return DbNumber(raw_); }
bool DbValue::Bool() const { return DbNumber(raw_) != 0; }

// ================================================================ Recordset

Recordset::Recordset(Database* db, const QString& table) : db_(db), table_(table) {
    Stmt info(*db_, QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?1)"));
    info.Bind(1, table_);
    while (info.Step()) {
        names_ << info.Column(0).toString();
        int maxLen = 0;
        types_.push_back(TypeOf(info.Column(1).toString(), info.Column(4).toLongLong() != 0, maxLen));
        maxLen_.push_back(maxLen);
        notNull_.push_back(info.Column(2).toLongLong() != 0);
        defaults_.push_back(ParseDefault(info.Column(3)));
    }
    load();
    db_->attach(this);
}

Recordset::~Recordset() {
    if (db_) db_->detach(this);
}

void Recordset::load() {
    rows_.clear();
    Stmt s(*db_, QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(Quote(table_)));
    while (s.Step()) {
        Row r;
        r.rowid = s.Column(0).toLongLong();
        r.values.reserve(names_.size());
        for (int i = 0; i < names_.size(); ++i) r.values.push_back(s.Column(i + 1));
        rows_.push_back(std::move(r));
    }
    pos_ = 0;
    while (pos_ < int(rows_.size()) && rows_[pos_].deleted) ++pos_;
    mode_ = EditMode::None;
}

void Recordset::requireOpen() const {
    if (!open_ || !db_) throw DbError(dbeObjectClosed);
}

void Recordset::requireCurrent() const {
    requireOpen();
    if (pos_ < 0 || pos_ >= int(rows_.size())) throw DbError(dbeNoCurrentRecord);
    if (rows_[pos_].deleted) throw DbError(dbeRecordDeleted);
}

int Recordset::fieldIndex(const QString& name) const {
    for (int i = 0; i < names_.size(); ++i)
        if (names_[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    throw DbError(dbeItemNotFound, QStringLiteral("Item not found in this collection: %1").arg(name));
}

bool Recordset::EOF_() const {
    requireOpen();
    if (RecordCount() == 0) return true;
    return pos_ >= int(rows_.size());
}

bool Recordset::BOF_() const {
    requireOpen();
    if (RecordCount() == 0) return true;
    return pos_ < 0;
}

void Recordset::MoveFirst() {
    requireOpen();
    mode_ = EditMode::None;
    for (int i = 0; i < int(rows_.size()); ++i)
        if (!rows_[i].deleted) { pos_ = i; return; }
    throw DbError(dbeNoCurrentRecord);
}

void Recordset::MoveLast() {
    requireOpen();
    mode_ = EditMode::None;
    for (int i = int(rows_.size()) - 1; i >= 0; --i)
        if (!rows_[i].deleted) { pos_ = i; return; }
    throw DbError(dbeNoCurrentRecord);
}

void Recordset::MoveNext() {
    requireOpen();
    if (pos_ >= int(rows_.size()) || RecordCount() == 0) throw DbError(dbeNoCurrentRecord);
    mode_ = EditMode::None;
    do { ++pos_; } while (pos_ < int(rows_.size()) && rows_[pos_].deleted);
}

void Recordset::MovePrevious() {
    requireOpen();
    if (pos_ < 0 || RecordCount() == 0) throw DbError(dbeNoCurrentRecord);
    mode_ = EditMode::None;
    do { --pos_; } while (pos_ >= 0 && rows_[pos_].deleted);
}

int Recordset::RecordCount() const {
    requireOpen();
    return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.deleted; }));
}

int Recordset::AbsolutePosition() const {
    requireOpen();
    if (pos_ < 0 || pos_ >= int(rows_.size()) || rows_[pos_].deleted) return -1;
    int n = 0;
    for (int i = 0; i < pos_; ++i) if (!rows_[i].deleted) ++n;
    return n;
}

DbValue Recordset::Fields(const QString& name) const {
    requireOpen();
    const int i = fieldIndex(name);
    if (mode_ != EditMode::None) return DbValue(pending_[i], types_[i]);
    requireCurrent();
    return DbValue(rows_[pos_].values[i], types_[i]);
}

bool Recordset::HasField(const QString& name) const {
    for (const QString& n : names_)
        if (n.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QStringList Recordset::FieldNames() const { return names_; }
DbType Recordset::FieldType(const QString& name) const { return types_[fieldIndex(name)]; }

void Recordset::Edit() {
    requireCurrent();
    pending_ = rows_[pos_].values;
    mode_ = EditMode::Edit;
}

void Recordset::AddNew() {
    requireOpen();
    pending_ = defaults_;
    mode_ = EditMode::AddNew;
}

void Recordset::SetField(const QString& name, const QVariant& v) {
    requireOpen();
    const int i = fieldIndex(name);
    if (mode_ == EditMode::None) throw DbError(dbeUpdateWithoutEdit);
    pending_[i] = Convert(v, types_[i], maxLen_[i]);
}

void Recordset::Update() {
    requireOpen();
    if (mode_ == EditMode::None) throw DbError(dbeUpdateWithoutEdit);
    for (int i = 0; i < names_.size(); ++i)
        if (notNull_[i] && (pending_[i].isNull() || !pending_[i].isValid()))
            throw DbError(dbeNotNull, QStringLiteral("The field '%1.%2' cannot contain a Null value.").arg(table_, names_[i]));
    if (mode_ == EditMode::Edit) {
        requireCurrent();
        Row& row = rows_[pos_];
        QStringList sets;
        std::vector<int> changed;
        for (int i = 0; i < names_.size(); ++i) {
            if (pending_[i] != row.values[i] || pending_[i].isNull() != row.values[i].isNull()) {
                sets << Quote(names_[i]) + QStringLiteral(" = ?");
                changed.push_back(i);
            }
        }
        if (!changed.empty()) {
            Stmt s(*db_, QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(Quote(table_), sets.join(QStringLiteral(", "))));
            int b = 1;
            for (int i : changed) s.Bind(b++, pending_[i]);
            s.Bind(b, QVariant(row.rowid));
            s.Step();
            // read back what the file holds now
            Stmt r(*db_, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Quote(table_)));
            r.Bind(1, QVariant(row.rowid));
            if (r.Step())
                for (int i = 0; i < names_.size(); ++i) row.values[i] = r.Column(i);
        }
    } else {
        QStringList cols, marks;
        std::vector<int> set;
        for (int i = 0; i < names_.size(); ++i) {
            if (pending_[i].isValid() && !pending_[i].isNull()) {
                cols << Quote(names_[i]);
                marks << QStringLiteral("?");
                set.push_back(i);
            }
        }
        const QString sql = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(Quote(table_))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Quote(table_), cols.join(u','), marks.join(u','));
        Stmt s(*db_, sql);
        int b = 1;
        for (int i : set) s.Bind(b++, pending_[i]);
        s.Step();
        Row row;
        row.rowid = sqlite3_last_insert_rowid(db_->handle());
        Stmt r(*db_, QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(Quote(table_)));
        r.Bind(1, QVariant(row.rowid));
        if (r.Step())
            for (int i = 0; i < names_.size(); ++i) row.values.push_back(r.Column(i));
        else
            row.values = pending_;
        // the current record stays the one before AddNew (at the end stays at the end)
        const bool atEnd = pos_ >= int(rows_.size());
        rows_.push_back(std::move(row));
        if (atEnd) pos_ = int(rows_.size());
    }
    mode_ = EditMode::None;
    pending_.clear();
}

void Recordset::CancelUpdate() {
    requireOpen();
    if (mode_ == EditMode::None) throw DbError(dbeUpdateWithoutEdit);
    mode_ = EditMode::None;
    pending_.clear();
}

void Recordset::Delete() {
    requireCurrent();
    mode_ = EditMode::None;
    Stmt s(*db_, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(Quote(table_)));
    s.Bind(1, QVariant(rows_[pos_].rowid));
    s.Step();
    rows_[pos_].deleted = true;
}

void Recordset::Close() {
    if (db_) db_->detach(this);
    db_ = nullptr;
    open_ = false;
    rows_.clear();
    pending_.clear();
    mode_ = EditMode::None;
}

// ================================================================ Database

std::unique_ptr<Database> Database::Open(const QString& path) {
    if (!FileExists(path)) throw DbError(dbeFileNotFound, QStringLiteral("Could not find file '%1'.").arg(path));
    std::unique_ptr<Database> db(new Database);
    db->path_ = path;
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &db->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db->db_);
        db->db_ = nullptr;
        throw DbError(rc == SQLITE_NOTADB ? dbeUnrecognizedFormat : dbeCannotOpen,
                      QStringLiteral("The database engine cannot open the file '%1'.").arg(path));
    }
    sqlite3_busy_timeout(db->db_, 5000);
    sqlite3_extended_result_codes(db->db_, 1);
    try {
        // a file that is no database fails on its first read
        Exec(*db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        Exec(*db, QStringLiteral("PRAGMA synchronous = FULL"));
    } catch (const DbError& e) {
        const int n = e.Number;
        db->Close();
        if (n == dbeUnrecognizedFormat) throw DbError(dbeUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path));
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

void Database::fail(int rc, const QString& what) const {
    const int primary = rc & 0xFF;
    const QString msg = db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
    if (primary == SQLITE_NOTADB) throw DbError(dbeUnrecognizedFormat);
    if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY) throw DbError(dbeDuplicateKey);
    if (rc == SQLITE_CONSTRAINT_NOTNULL) throw DbError(dbeNotNull);
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) throw DbError(3260, QStringLiteral("Couldn't update; currently locked. ") + msg);
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM) throw DbError(dbeCannotOpen, msg);
    throw DbError(dbeEngine, msg + QStringLiteral(" (") + what + u')');
}

QString Database::resolveTable(const QString& table) const {
    requireOpen();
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
    Exec(*this, QStringLiteral("DELETE FROM %1").arg(Quote(name)));
    for (Recordset* rs : recordsets_)
        if (rs->table_ == name) rs->load();
}

void Database::BeginTrans() {
    requireOpen();
    if (transDepth_ == 0) Exec(*this, QStringLiteral("BEGIN IMMEDIATE"));
    else Exec(*this, QStringLiteral("SAVEPOINT vyr_level%1").arg(transDepth_));
    ++transDepth_;
}

void Database::CommitTrans() {
    requireOpen();
    if (transDepth_ == 0) throw DbError(dbeNoTransaction);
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
        Exec(*this, QStringLiteral("ROLLBACK TO vyr_level%1").arg(transDepth_));
        Exec(*this, QStringLiteral("RELEASE vyr_level%1").arg(transDepth_));
    }
    // what the recordsets hold may be gone: read them again
    for (Recordset* rs : recordsets_) rs->load();
}

void Database::Close() {
    for (Recordset* rs : recordsets_) {
        rs->db_ = nullptr;
        rs->open_ = false;
        rs->rows_.clear();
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
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), rs), recordsets_.end());
}
