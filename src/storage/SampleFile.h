#pragma once
// The current sample file and its tables: the kinds of files and their paths,
// the one way every table procedure reaches a table, and the emptying of
// tables.
//
// Every table procedure opens the file named by its first argument (callers
// pass vm.SampleFilePath), does its work and closes the file before it
// returns (inside a SampleFileScope of that file it uses the scope's
// connection, closed when the scope ends). A procedure that fails throws
// (DbError for the database, VbError for a value that does not fit); a writer
// that fails has changed nothing, a reader keeps what it placed before the
// failure.
#include "platform/Database.h"
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

// ---- File kinds ------------------------------------------------------------
// Program folder + "/SourceDataBase/VyrM426.mdb": the template every sample
// file is copied from.
QString SampleTemplatePath();
// Program folder + "/Sample/未命名文件.sam": the untitled working file.
QString UntitledSampleFilePath();
// Program folder + "/Sample/" + short date + ".sam": the day file.
QString DaySampleFilePath(const QDate& day);
// Program folder + "/pic/" + base name + day of the month + ".mdb".
QString DailyBackupCopyPath(const QString& baseName, const QDate& day);
// Program folder + "/pic/" + base name + ".mdb".
QString SaveBackupCopyPath(const QString& baseName);
// Current path + "delete" + short date: the copy made before a table is emptied.
QString ClearBackupCopyPath(const QString& currentPath, const QDate& day);
// Folders of the program: "Sample", "SourceDataBase", "pic".
QString SampleFolderPath();
QString PicFolderPath();

// The way from a file the program may not write to one it may: the save
// under a new name, which moves the work to the new file.
inline constexpr const char* kWayOnSaveUnderNewName =
    "要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名：新文件收入原文件中所有能读取的数据，并成为当前文件。";
// Told when a sample file could not be loaded whole (it is then not written).
inline constexpr const char* kNotWrittenUntilLoaded =
    "\n在文件完整调入之前，软件不会向它写入任何数据；"
    "要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名：新文件收入原文件中所有能读取的数据，并成为当前文件。";
static_assert(std::string_view(kNotWrittenUntilLoaded).ends_with(kWayOnSaveUnderNewName));

// ---- Files the program does not write ---------------------------------------
// Why a sample file may not be written now: it was read in part (the window
// lacks rows the file holds, which its empty rows would overwrite), the
// process may not write it (a read-only file, folder or medium, another
// account's file), or it is no longer there. Asked afresh at every call, so
// a file made read-only, removed or deleted after it was opened counts.
enum class WriteRefusal { None, ReadInPart, ReadOnly, Missing };
WriteRefusal SampleFileWriteRefusal(const QString& path);
// What the window title adds for such a file ("" for None).
QString WriteRefusalMark(WriteRefusal why);
// The message of a command that would write to such a file and does nothing.
QString WriteRefusalText(WriteRefusal why, const QString& path);

// ---- Table access ----------------------------------------------------------
// One table of one sample file, open for the length of a procedure. The
// destructor closes table and file (and rolls back an open transaction).
class SampleTable {
public:
    SampleTable(const QString& fileName, const QString& table);
    ~SampleTable();
    SampleTable(const SampleTable&) = delete;
    SampleTable& operator=(const SampleTable&) = delete;

    Database& Db() { return shared_ ? *shared_ : *db_; }
    Recordset& Rs() { return *rs_; }
    Recordset* operator->() { return rs_.get(); }

    // Positions on the first row (in stored order) for which `match` is true.
    // True when found; false leaves the position past the last row.
    bool FindFirst(const std::function<bool(Recordset&)>& match);
    // Edits the first matching row or begins a new one.
    void EditFirstOrAddNew(const std::function<bool(Recordset&)>& match);
    // One record per key: edits the first matching row and deletes any later
    // row with the same key, or begins a new row. Opens a transaction that
    // CommitRow() ends; a failure before it leaves the table as it was.
    void EditOnlyOrAddNew(const std::function<bool(Recordset&)>& match);
    // Stores the pending row and commits an open transaction.
    void CommitRow();
    // Closes table and file now.
    void Close();

private:
    std::unique_ptr<Database> db_;
    Database* shared_ = nullptr;   // the connection of a SampleFileScope, not ours
    int sharedDepth_ = 0;          // its transaction depth when this table opened
    std::unique_ptr<Recordset> rs_;
    QString table_;
    int uncaught_ = 0;             // exceptions in flight when the table opened
};

// While one lives, every SampleTable of its file (named as it was named
// here) uses the one connection the scope opened instead of opening the
// file anew: a group load reads a dozen tables in a row, and opening the
// file, its schema read, costs more than reading most of them. A table
// still closes its recordset, and rolls back a transaction it left open,
// when it ends; the file is closed when the scope ends. A scope inside
// another of the same file uses the outer one's connection. A file the scope
// cannot open is opened by each table as without it (and fails there).
class SampleFileScope {
public:
    explicit SampleFileScope(const QString& fileName);
    ~SampleFileScope();
    SampleFileScope(const SampleFileScope&) = delete;
    SampleFileScope& operator=(const SampleFileScope&) = delete;
    // The open connection of the innermost scope of this file, or nullptr.
    static Database* ConnectionFor(const QString& fileName);

private:
    QString path_;
    bool readOnly_ = false;
    std::unique_ptr<Database> db_;
    SampleFileScope* outer_ = nullptr;
};

// An older multi-file database is changed only by the file index window's
// deletes: while one is current (vm.LegacyFileOpen 1) every writer of the
// sample tables fails here when it is handed that file, before the file is
// touched, with DbError 3027 ("Cannot update. Database or object is
// read-only."). Other files (the untitled working file) stay writable.
// SampleTable's editing calls check it themselves.
void RefuseOlderDatabaseWrite(const QString& FileName);

// Key comparisons as the writers make them: a Null field never matches.
bool FieldIsNumber(const Recordset& rs, const QString& field, double value);
bool FieldIsText(const Recordset& rs, const QString& field, const QString& value);

// The highest "ID" of the records from the first on that a loader keyed by
// ID can place (1..maxId), up to the first record whose ID is missing,
// unreadable or out of range; 0 when there is none. Only the records that
// `counts` accepts count (all without it; one it cannot judge ends the
// search). A loader sizes its grid with it once before it fills the rows.
// Never throws; the current record is left anywhere.
int HighestPlaceableId(Recordset& rs, int maxId, const std::function<bool(Recordset&)>& counts = nullptr);
// The same over a table of a file opened for it; 0 when it cannot be read.
int HighestPlaceableId(const QString& fileName, const QString& table, int maxId,
                       const std::function<bool(Recordset&)>& counts = nullptr);

// Per-channel field names: channel letter a..d + name ("aConc", "dRSD");
// the intensity field is "aIF", "bIF", "cIF" and, for channel D, "dif".
const QString& ChannelField(int ch, const char* name);
const QString& IntensityField(int ch);

// A stored date field as the short date text ("" for Null).
QString StoredDateText(const DbValue& v);

// ---- Tables read in part -----------------------------------------------------
// A loader that stops at a record it cannot read keeps what it placed before
// it and notes its table here instead of ending quietly. A command that loads
// a file holds an UnreadTables while its loaders run and then tells the
// operator; a sample file read in part is not written until it is saved under
// another name, for the window's empty rows would overwrite the rows it does
// not show. Notes go to every UnreadTables alive; with none, to none.
//
// Where it is known, the record a table stopped at is noted with it, as its
// position in the table's stored order (0 for the first record): the save
// under a new name leaves those records out of its copy. A loader that stops
// inside its table passes the position itself; for a loader that throws, the
// SampleTable the failure leaves (the innermost one, when several are open)
// keeps its current record for the next note of its table.
class UnreadTables {
public:
    struct StoppedAt {
        QString table;
        int position;   // -1: not known
    };
    UnreadTables();
    ~UnreadTables();
    UnreadTables(const UnreadTables&) = delete;
    UnreadTables& operator=(const UnreadTables&) = delete;
    // The tables noted while this one was alive, in the order noted, once each.
    const QStringList& Tables() const { return tables_; }
    // The tables not read at all because a load ended before them, in order,
    // once each (none of them is in Tables()).
    const QStringList& Skipped() const { return skipped_; }
    // The record each noted table stopped at, one entry per table noted.
    const std::vector<StoppedAt>& StoppedRecords() const { return stopped_; }
    // Nothing noted: every table was read whole.
    bool Whole() const { return tables_.isEmpty() && skipped_.isEmpty(); }

    // The table was read in part; Position is the record it stopped at (-1:
    // the record left by a failure of that table, if any).
    static void Note(const QString& table, int position = -1);
    // The table was not read, for a load ended before it.
    static void NoteSkipped(const QString& table);
    // A SampleTable left by a failure: its table and current record.
    static void NoteFailureAt(const QString& table, int position);

private:
    QStringList tables_;
    QStringList skipped_;
    std::vector<StoppedAt> stopped_;
};

// ---- Filling the window from a file ----------------------------------------
// Held by every loader while it fills shared values and controls from a file.
// Change handlers that talk to the instrument send nothing while Active().
class FileFillScope {
public:
    FileFillScope();
    ~FileFillScope();
    FileFillScope(const FileFillScope&) = delete;
    FileFillScope& operator=(const FileFillScope&) = delete;
    static bool Active();
};

// Subscript out of range, as the runtime reports an index beyond an array.
[[noreturn]] void ThrowSubscript();
