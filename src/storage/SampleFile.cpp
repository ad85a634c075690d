// Paths of the sample files and the access to one table of a sample file.
#include "storage/SampleFile.h"

#include "platform/Files.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/FileKinds.h"

#include <QStringLiteral>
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

SampleTable::SampleTable(const QString& fileName, const QString& table)
    : db_(Database::Open(fileName))
{
    rs_ = db_->OpenRecordset(table);
}

SampleTable::~SampleTable() { Close(); }

void SampleTable::Close()
{
    if (rs_) {
        if (rs_->IsOpen()) rs_->Close();
        rs_.reset();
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

void RefuseOlderDatabaseWrite(const QString& FileName)
{
    if (vm.LegacyFileOpen == 1 && SameFile(FileName, vm.SampleFilePath))
        throw DbError(3027, QStringLiteral("Cannot update. Database or object is read-only."));
}

void SampleTable::EditFirstOrAddNew(const std::function<bool(Recordset&)>& match)
{
    RefuseOlderDatabaseWrite(db_->Path());
    if (FindFirst(match))
        rs_->Edit();
    else
        rs_->AddNew();
}

void SampleTable::EditOnlyOrAddNew(const std::function<bool(Recordset&)>& match)
{
    RefuseOlderDatabaseWrite(db_->Path());
    db_->BeginTrans();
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
    RefuseOlderDatabaseWrite(db_->Path());
    rs_->Update();
    if (db_->InTransaction()) db_->CommitTrans();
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

QString ChannelField(int ch, const char* name)
{
    static const char* const prefix[4] = {"a", "b", "c", "d"};
    return QString::fromLatin1(prefix[ch]) + QString::fromLatin1(name);
}

QString IntensityField(int ch) { return ch == 3 ? QStringLiteral("dif") : ChannelField(ch, "IF"); }

QString StoredDateText(const DbValue& v)
{
    if (v.IsNull()) return QString();
    const QString t = v.Text();
    const QDate d = QDate::fromString(t.left(10), Qt::ISODate);
    return d.isValid() ? ShortDate(d) : t;
}

namespace {
int g_fillDepth = 0;
std::vector<QStringList*> g_unreadLists;
}

UnreadTables::UnreadTables() { g_unreadLists.push_back(&tables_); }
UnreadTables::~UnreadTables() { std::erase(g_unreadLists, &tables_); }
void UnreadTables::Note(const QString& table)
{
    for (QStringList* list : g_unreadLists)
        if (!list->contains(table)) list->append(table);
}

FileFillScope::FileFillScope() { ++g_fillDepth; }
FileFillScope::~FileFillScope() { --g_fillDepth; }
bool FileFillScope::Active() { return g_fillDepth > 0; }

void ThrowSubscript() { throw VbError(9, QStringLiteral("Subscript out of range")); }
