/*
 * Classifies a file on disk for the file commands by opening it as a database and reading its
 * table names, and compares paths by their canonical form. SampleFileKindOf and
 * SampleFileHoldsData each open the database, read its table list and close it before answering.
 * Any VbError from opening or reading becomes a fixed answer: Unusable for the kind, and true for
 * whether it holds data.
 */
#include "storage/FileKinds.h"

#include <QDir>
#include <QFileInfo>

#include "platform/Database.h"

namespace {

// Tables every sample file has (those the loaders read).
const char* const kSampleTables[] = {"Condition", "FIACondition", "MeasureCondition", "SamplePara",
                                     "Curve", "SamplesMeasure", "BlankData", "RSDResult",
                                     "DLResult", "SampleTest", "RepeatSample", "RepeatStd"};
// Tables that hold measured results or sample entries.
const char* const kDataTables[] = {"SamplePara", "Curve", "SamplesMeasure", "BlankData", "RSDResult",
                                   "DLResult", "SampleTest", "RepeatSample", "RepeatStd"};

QString Canonical(const QString& p)
{
    // canonicalFilePath is empty for a file that does not exist yet. The cleaned absolute path
    // then stands in, so "d/./x.sam" and "d/x.sam" still compare equal, but links are not
    // resolved.
    const QFileInfo fi(QDir::fromNativeSeparators(p));
    const QString c = fi.canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(fi.absoluteFilePath()) : c;
}

} // namespace

bool SameFile(const QString& a, const QString& b)
{
    // An empty path never matches, not even another empty one.
    if (a.isEmpty() || b.isEmpty()) return false;
    return Canonical(a) == Canonical(b);
}

SampleFileKind SampleFileKindOf(const QString& path)
{
    try {
        const auto db = Database::Open(path);
        const QStringList tables = db->TableNames();
        db->Close();
        // Index is checked before the sample tables, so a file that has Index and all twelve
        // sample tables is still Legacy.
        if (tables.contains(QStringLiteral("Index"), Qt::CaseInsensitive)) return SampleFileKind::Legacy;
        // One missing table is enough to make the file Unusable.
        for (const char* t : kSampleTables)
            if (!tables.contains(QString::fromLatin1(t), Qt::CaseInsensitive)) return SampleFileKind::Unusable;
        return SampleFileKind::Sample;
    } catch (const VbError&) {
        return SampleFileKind::Unusable;
    }
}

bool SampleFileHoldsData(const QString& path)
{
    try {
        const auto db = Database::Open(path);
        const QStringList tables = db->TableNames();
        bool rows = false;
        for (const char* t : kDataTables) {
            const QString name = QString::fromLatin1(t);
            // A data table the file lacks is passed over rather than counted as a failure.
            if (!tables.contains(name)) continue;
            auto rs = db->OpenRecordset(name);
            rows = rs->RecordCount() > 0;
            rs->Close();
            // The scan stops at the first table that has a row.
            if (rows) break;
        }
        db->Close();
        return rows;
    } catch (const VbError&) {
        return true;
    }
}
