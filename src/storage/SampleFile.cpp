// Paths of the sample files and the access to one table of a sample file.
#include "storage/SampleFile.h"

#include "platform/Files.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/FileKinds.h"

#include <QDir>
#include <QStringLiteral>
#include <algorithm>
#include <deque>
#include <exception>
#include <vector>

QString SampleTemplatePath() { return AppPath() + QStringLiteral("/SourceDataBase/VyrM426.mdb"); }
QString UntitledSampleFilePath() { return AppPath() + QStringLiteral("/Sample/未命名文件.sam"); }
QString DaySampleFilePath(const QDate& day) { return AppPath() + QStringLiteral("/Sample/") + ShortDate(day) + QStringLiteral(".sam"); }
QString DailyBackupCopyPath(const QString& baseName, const QDate& day)
{
    return AppPath() + QStringLiteral("/pic/") + baseName + QString::number(day.day()) + QStringLiteral(".mdb");
}
QString SaveBackupCopyPath(const QString& baseName) { return AppPath() + QStringLiteral("/pic/") + baseName + QStringLiteral(".mdb"); }
QString ClearBackupCopyPath(const QString& currentPath, const QDate& day) { return currentPath + QStringLiteral("delete") + ShortDate(day); }
QString SampleFolderPath() { return AppPath() + QStringLiteral("/Sample"); }
QString PicFolderPath() { return AppPath() + QStringLiteral("/pic"); }

namespace {
SampleFileScope* g_innermostScope = nullptr;
}

SampleFileScope::SampleFileScope(const QString& fileName) : path_(fileName), outer_(g_innermostScope)
{
    // Inside a scope of the same file that serves it, that scope's connection
    // is used: this one opens none.
    if (!ConnectionFor(fileName)) {
        try {
            readOnly_ = Database::IsWriteProtected(fileName);
            db_ = Database::Open(fileName);
        } catch (const VbError&) {
            db_.reset();   // each table opens (and fails) on its own
        }
    }
    g_innermostScope = this;
}

SampleFileScope::~SampleFileScope()
{
    g_innermostScope = outer_;
    if (db_) db_->Close();
}

Database* SampleFileScope::ConnectionFor(const QString& fileName)
{
    for (SampleFileScope* s = g_innermostScope; s; s = s->outer_) {
        if (s->path_ != fileName || !s->db_) continue;   // another file, or a scope that defers
        // A file protected (or freed) since the scope opened it is opened anew,
        // in the mode it has now.
        if (!s->db_->IsOpen() || Database::IsWriteProtected(fileName) != s->readOnly_) return nullptr;
        return s->db_.get();
    }
    return nullptr;
}

SampleTable::SampleTable(const QString& fileName, const QString& table)
    : table_(table), uncaught_(std::uncaught_exceptions())
{
    // A record left by an earlier failure that no note took is no longer the
    // one at fault.
    UnreadTables::NoteFailureAt(QString(), -1);
    shared_ = SampleFileScope::ConnectionFor(fileName);
    if (shared_) sharedDepth_ = shared_->TransactionDepth();
    else db_ = Database::Open(fileName);
    rs_ = Db().OpenRecordset(table);
}

SampleTable::~SampleTable()
{
    // Left by a failure: the record it was reading is kept for the note of
    // this table (an outer table left by the same failure keeps nothing).
    if (std::uncaught_exceptions() > uncaught_ && rs_ && rs_->IsOpen()) {
        try {
            UnreadTables::NoteFailureAt(table_, rs_->AbsolutePosition());
        } catch (...) {
        }
    }
    Close();
}

void SampleTable::Close()
{
    if (rs_) {
        if (rs_->IsOpen()) rs_->Close();
        rs_.reset();
    }
    if (shared_) {
        // The scope's connection stays open; what this table began and did
        // not end is undone, as closing the file would have done.
        try {
            while (shared_->IsOpen() && shared_->TransactionDepth() > sharedDepth_) shared_->Rollback();
        } catch (const VbError&) {
        }
        shared_ = nullptr;
    }
    if (db_) {
        db_->Close();
        db_.reset();
    }
}

bool SampleTable::FindFirst(const std::function<bool(Recordset&)>& match)
{
    if (rs_->RecordCount() > 0) rs_->MoveFirst();
    while (!rs_->EOF_()) {
        if (match(*rs_)) return true;
        rs_->MoveNext();
    }
    return false;
}

WriteRefusal SampleFileWriteRefusal(const QString& path)
{
    if (!FileExists(path)) return WriteRefusal::Missing;
    if (Database::IsWriteProtected(path)) return WriteRefusal::ReadInPart;
    if (!FileWritable(path)) return WriteRefusal::ReadOnly;
    return WriteRefusal::None;
}

QString WriteRefusalMark(WriteRefusal why)
{
    switch (why) {
    case WriteRefusal::ReadInPart: return QStringLiteral("（未完整调入，只读）");
    case WriteRefusal::ReadOnly: return QStringLiteral("（只读）");
    case WriteRefusal::Missing: return QStringLiteral("（文件已不存在）");
    case WriteRefusal::None: break;
    }
    return QString();
}

QString WriteRefusalText(WriteRefusal why, const QString& path)
{
    const QString file = QDir::toNativeSeparators(path);
    switch (why) {
    case WriteRefusal::ReadInPart:
        return QStringLiteral("当前文件未能完整调入，软件不向它写入任何数据，这次操作没有执行：\n") + file +
               QStringLiteral("\n") + QString::fromUtf8(kWayOnSaveUnderNewName);
    case WriteRefusal::ReadOnly:
        return QStringLiteral("当前文件是只读的，软件不能向它写入数据，这次操作没有执行：\n") + file +
               QStringLiteral("\n") + QString::fromUtf8(kWayOnSaveUnderNewName);
    case WriteRefusal::Missing:
        return QStringLiteral("当前文件已不存在（被删除或移走），这次操作没有执行：\n") + file +
               QStringLiteral("\n要继续工作，请用“文件”菜单中的“打开”或“新建”选定一个样品文件。");
    case WriteRefusal::None: break;
    }
    return QString();
}

void RefuseOlderDatabaseWrite(const QString& FileName)
{
    if (vm.LegacyFileOpen == 1 && SameFile(FileName, vm.SampleFilePath))
        throw DbError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
}

void SampleTable::EditFirstOrAddNew(const std::function<bool(Recordset&)>& match)
{
    RefuseOlderDatabaseWrite(Db().Path());
    if (FindFirst(match))
        rs_->Edit();
    else
        rs_->AddNew();
}

void SampleTable::EditOnlyOrAddNew(const std::function<bool(Recordset&)>& match)
{
    RefuseOlderDatabaseWrite(Db().Path());
    Db().BeginTrans();
    bool first = true;
    if (rs_->RecordCount() > 0) rs_->MoveFirst();
    while (!rs_->EOF_()) {
        if (match(*rs_)) {
            if (first) first = false;
            else rs_->Delete();
        }
        rs_->MoveNext();
    }
    EditFirstOrAddNew(match);
}

void SampleTable::CommitRow()
{
    RefuseOlderDatabaseWrite(Db().Path());
    rs_->Update();
    if (Db().TransactionDepth() > sharedDepth_) Db().CommitTrans();
}

bool FieldIsNumber(const Recordset& rs, const QString& field, double value)
{
    const DbValue v = rs.Fields(field);
    if (v.IsNull()) return false;
    try {
        return v.Dbl() == value;
    } catch (const VbError&) {
        return false;   // text that is no number equals no number
    }
}

bool FieldIsText(const Recordset& rs, const QString& field, const QString& value)
{
    const DbValue v = rs.Fields(field);
    if (v.IsNull()) return false;
    return v.Text() == value;
}

int HighestPlaceableId(Recordset& rs, int maxId, const std::function<bool(Recordset&)>& counts)
{
    int highest = 0;
    try {
        if (rs.RecordCount() > 0) rs.MoveFirst();
        while (!rs.EOF_()) {
            if (!counts || counts(rs)) {
                const int id = rs[QStringLiteral("ID")].Int();
                if (id < 1 || id > maxId) break;
                highest = std::max(highest, id);
            }
            rs.MoveNext();
        }
    } catch (const VbError&) {
    }
    return highest;
}

int HighestPlaceableId(const QString& fileName, const QString& table, int maxId,
                       const std::function<bool(Recordset&)>& counts)
{
    try {
        SampleTable t(fileName, table);
        return HighestPlaceableId(t.Rs(), maxId, counts);
    } catch (const VbError&) {
        return 0;
    }
}

const QString& ChannelField(int ch, const char* name)
{
    // The loaders ask for the same few names for every record: each is built
    // once (a deque keeps the names in place as it grows).
    struct Built {
        int ch;
        QByteArray name;
        QString field;
    };
    thread_local std::deque<Built> built;
    for (const Built& b : built)
        if (b.ch == ch && qstrcmp(b.name.constData(), name) == 0) return b.field;
    static const char* const prefix[4] = {"a", "b", "c", "d"};
    built.push_back({ch, QByteArray(name), QString::fromLatin1(prefix[ch]) + QString::fromLatin1(name)});
    return built.back().field;
}

const QString& IntensityField(int ch)
{
    static const QString d = QStringLiteral("dif");
    return ch == 3 ? d : ChannelField(ch, "IF");
}

QString StoredDateText(const DbValue& v)
{
    if (v.IsNull()) return QString();
    const QString t = v.Text();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? ShortDate(d) : t;
}

namespace {
int g_fillDepth = 0;
std::vector<UnreadTables*> g_unreadLists;
// The record left by the latest failure inside a table, until a note of that
// table takes it or another table opens.
UnreadTables::StoppedAt g_failedAt{QString(), -1};
}

UnreadTables::UnreadTables() { g_unreadLists.push_back(this); }
UnreadTables::~UnreadTables() { std::erase(g_unreadLists, this); }

namespace {
// Noted from a handler of a failure of the table itself (a table or field the
// file lacks): no record is at fault then.
bool TableItselfFailed()
{
    const std::exception_ptr e = std::current_exception();
    if (!e) return false;
    try {
        std::rethrow_exception(e);
    } catch (const DbError& d) {
        return d.Number == dbeItemNotFound || d.Number == dbeTableNotFound || d.Number == dbeObjectClosed;
    } catch (...) {
    }
    return false;
}
}  // namespace

void UnreadTables::Note(const QString& table, int position)
{
    if (position < 0 && g_failedAt.table.compare(table, Qt::CaseInsensitive) == 0) position = g_failedAt.position;
    g_failedAt = {QString(), -1};
    if (position >= 0 && TableItselfFailed()) position = -1;
    for (UnreadTables* list : g_unreadLists) {
        if (list->tables_.contains(table)) continue;
        list->tables_.append(table);
        list->skipped_.removeAll(table);
        list->stopped_.push_back({table, position});
    }
}

void UnreadTables::NoteSkipped(const QString& table)
{
    for (UnreadTables* list : g_unreadLists)
        if (!list->tables_.contains(table) && !list->skipped_.contains(table)) list->skipped_.append(table);
}

void UnreadTables::NoteFailureAt(const QString& table, int position)
{
    // The innermost table is left first: a later one left by the same
    // failure does not replace it.
    if (!table.isEmpty() && !g_failedAt.table.isEmpty()) return;
    g_failedAt = {table, position};
}

FileFillScope::FileFillScope() { ++g_fillDepth; }
FileFillScope::~FileFillScope() { --g_fillDepth; }
bool FileFillScope::Active() { return g_fillDepth > 0; }

void ThrowSubscript() { throw VbError(9, QStringLiteral("Subscript out of range")); }
