#pragma once
// Database files with the semantics of the original's DAO/Jet interface, kept
// in SQLite files. Tables are opened by name and walked in stored order;
// fields are read by name as values that may be Null; typed reads fail as
// the original's conversions did. No SQL text is ever built from data:
// identifiers are quoted, values bound.
//
// Field types are taken from the declared column types of the schema
// (case-insensitive, first match wins):
//   BYTE, TINYINT                     -> Byte   (0..255)
//   SHORT, SMALLINT, INTEGER, INT     -> Integer (16-bit)     [Jet's "Integer"]
//   LONG, COUNTER, AUTOINCREMENT      -> Long   (32-bit)
//   SINGLE, REAL, FLOAT4              -> Single
//   DOUBLE, FLOAT                     -> Double
//   NUMERIC, DECIMAL                  -> Number (integer or double, kept as written)
//   BIT, BOOLEAN, YESNO               -> Boolean (stored 0 / -1)
//   DATETIME, DATE, TIME              -> Date (stored as text "yyyy-MM-dd HH:mm:ss")
//   TEXT(n), VARCHAR(n), CHAR(n)      -> Text, at most n characters
//   MEMO, LONGTEXT, TEXT, other       -> Memo (unlimited text)
// "INTEGER PRIMARY KEY" columns are Long.
#include "platform/Values.h"
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

struct sqlite3;

// Errors numbered as the original's database engine numbered them.
struct DbError : VbError {
    DbError(int number, const QString& description = QString());
    // The database file the failure concerns, where the engine knew it.
    QString File;
    DbError&& In(const QString& file) && { File = file; return std::move(*this); }
};
// 3024 file not found, 3343 unrecognized database format, 3051 file cannot be
// opened (locked/read-only), 3078 table not found, 3265 item not found in this
// collection (field), 3021 no current record, 3020 Update without Edit/AddNew,
// 3167 record is deleted, 3163 field too small, 3421 data type conversion error,
// 3034 commit/rollback without BeginTrans, 3420 object no longer set (closed),
// 3022 duplicate key, 3315 field cannot be zero-length, 3314 field cannot be
// Null, 3000 other engine error.
enum DbErrorCode : int {
    dbeFileNotFound = 3024, dbeUnrecognizedFormat = 3343, dbeCannotOpen = 3051,
    dbeTableNotFound = 3078, dbeItemNotFound = 3265, dbeNoCurrentRecord = 3021,
    dbeUpdateWithoutEdit = 3020, dbeRecordDeleted = 3167, dbeFieldTooSmall = 3163,
    dbeConversion = 3421, dbeNoTransaction = 3034, dbeObjectClosed = 3420,
    dbeDuplicateKey = 3022, dbeNotNull = 3314, dbeEngine = 3000,
};

enum class DbType { Byte, Integer, Long, Single, Double, Number, Boolean, Date, Text, Memo };

// One field value of the current record.
class DbValue {
public:
    DbValue() = default;
    DbValue(const QVariant& raw, DbType type) : raw_(raw), type_(type) {}
    bool IsNull() const;
    QVariant Raw() const { return raw_; }
    DbType Type() const { return type_; }
    // As assigned to a String: numbers as CStr gives them (a Single with 7
    // significant digits); Null throws VbError(94).
    QString Text() const;
    QString TextOrEmpty() const;   // Null -> "" (as & "" in the original)
    // Numeric reads: Null -> VbError(94), out of range -> VbError(6),
    // non-numeric text -> VbError(13). Integer reads round half to even.
    int16_t Int() const;
    int32_t Lng() const;
    uint8_t Byte() const;
    float Sng() const;
    double Dbl() const;
    bool Bool() const;             // non-zero is true
    operator QString() const { return Text(); }
private:
    QVariant raw_;
    DbType type_ = DbType::Memo;
};

class Database;

// A table-type recordset: the whole table in stored order (rowid). Changes
// made through other open recordsets of the same table and Database object
// show at once; a recordset holds no engine statement between calls.
class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool EOF_() const;
    bool BOF_() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int RecordCount() const;       // records not deleted
    int AbsolutePosition() const;  // 0-based, -1 without current record

    // Field of the current record (or of the pending edit/new record).
    // Unknown name -> DbError(3265); no current record -> DbError(3021).
    DbValue Fields(const QString& name) const;
    DbValue operator[](const QString& name) const { return Fields(name); }
    bool HasField(const QString& name) const;
    QStringList FieldNames() const;
    DbType FieldType(const QString& name) const;

    void Edit();                   // start changing the current record
    void AddNew();                 // start a new record (fields Null or their default)
    // Sets a field of the pending edit; the value is converted to the field's
    // type (VbError 6 / DbError 3421 / 3163 on failure). A null QVariant sets Null.
    void SetField(const QString& name, const QVariant& v);
    void Update();                 // writes the pending edit or new record
    void CancelUpdate();
    void Delete();                 // deletes the current record; no current record after
    void Close();                  // releases everything; further use -> DbError(3420)
    bool IsOpen() const { return open_; }
    QString Name() const { return table_; }

private:
    friend class Database;
    Recordset(Database* db, const QString& table);
    void load();
    void requireOpen() const;
    void requireCurrent() const;
    // a change made through another recordset of the same table and database
    void applyChange(qint64 rowid, const std::vector<QVariant>* values, bool added);
    int fieldIndex(const QString& name) const;

    struct Row { qint64 rowid; std::vector<QVariant> values; bool deleted = false; };
    enum class EditMode { None, Edit, AddNew };

    Database* db_ = nullptr;
    QString table_;
    QStringList names_;
    std::vector<DbType> types_;
    std::vector<int> maxLen_;      // Text(n) limits, 0 = none
    std::vector<QVariant> defaults_;
    std::vector<bool> notNull_;
    std::vector<Row> rows_;
    int live_ = 0;                 // rows_ not deleted, kept as rows come and go
    int pos_ = -1;                 // index into rows_; -1 = BOF, rows_.size() = EOF
    bool open_ = true;
    EditMode mode_ = EditMode::None;
    std::vector<QVariant> pending_;
    mutable int nextField_ = 0;    // where fieldIndex looks first
};

class Database {
public:
    // Opens an existing database file for reading and writing; never creates
    // one. Missing file -> DbError(3024); not a database -> DbError(3343).
    static std::unique_ptr<Database> Open(const QString& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Table by name (case-insensitive); DbError(3078) if there is none.
    std::unique_ptr<Recordset> OpenRecordset(const QString& table);
    QStringList TableNames() const;
    bool TableExists(const QString& table) const;
    // Deletes every row of a table (DELETE FROM with a quoted name).
    void DeleteAllRows(const QString& table);

    // Nested calls nest (savepoints).
    void BeginTrans();
    void CommitTrans();
    void Rollback();              // also run by Close()/destructor if a transaction is open
    bool InTransaction() const { return transDepth_ > 0; }
    int TransactionDepth() const { return transDepth_; }   // BeginTrans calls not yet ended
    // Closes the connection; recordsets opened from it are closed too.
    void Close();
    bool IsOpen() const { return db_ != nullptr; }
    QString Path() const { return path_; }

    // Files opened read-only from now on, whatever the caller asks: every
    // write to them fails as to a locked file, the file untouched. Paths are
    // compared as files (another spelling of the same file counts).
    static void SetWriteProtected(const QString& path, bool on);
    static bool IsWriteProtected(const QString& path);

    // Creates a new, empty database file from fixed schema text written by the
    // program (never from data). Fails if the file exists.
    static std::unique_ptr<Database> Create(const QString& path, const QString& schemaSql);

    // Engine access for this layer.
    sqlite3* handle() const { return db_; }
    void requireOpen() const;
    void detach(Recordset* rs);
    void attach(Recordset* rs);
    // tells the other open recordsets of the table about a change (values
    // nullptr: deleted)
    void shareChange(Recordset* from, qint64 rowid, const std::vector<QVariant>* values, bool added);
    [[noreturn]] void fail(int rc, const QString& what) const;
    QString resolveTable(const QString& table) const;

private:
    Database() = default;
    sqlite3* db_ = nullptr;
    QString path_;
    int transDepth_ = 0;
    std::vector<Recordset*> recordsets_;
};
