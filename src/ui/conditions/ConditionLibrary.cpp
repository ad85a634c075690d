// The recommended-conditions library file.
#include "ui/conditions/ConditionLibrary.h"

#include "platform/Database.h"
#include "platform/Files.h"

#include <QFile>
#include <exception>

namespace ConditionLibrary {

namespace {

// Table and field names are the program's own and are quoted in the schema.
QString Quoted(const QString& name)
{
    // Doubles each embedded quote and wraps the result in quotes: a"b becomes "a""b".
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString IndustryTableSchema(const QString& name)
{
    // Each industry table gets the same thirteen columns that LoadRows and SaveRows read and
    // write.
    return QStringLiteral("CREATE TABLE ") + Quoted(name)
           + QStringLiteral(" (\"ID\" BYTE, \"Element\" TEXT(3), \"MainCurrent\" SHORT, \"SubCurrent\" SHORT,"
                            " \"PMT\" SHORT, \"Height\" SINGLE, \"Tempture\" SHORT, \"CarryFlux\" SHORT,"
                            " \"ScreenFlux\" SHORT, \"ReadTime\" SHORT, \"DelayTime\" SINGLE,"
                            " \"ReadMode\" TEXT(15), \"WorkMode\" TEXT(10));\n");
}

}  // namespace

QString Path() { return AppFile(QStringLiteral("DataBaseLib/CommandCondition.mdb")); }

const QStringList& Categories()
{
    static const QStringList names = {
        QStringLiteral("食品检验"), QStringLiteral("卫生检验"), QStringLiteral("检验检疫"),
        QStringLiteral("环境检验"), QStringLiteral("临床检验"), QStringLiteral("地质普查"),
        QStringLiteral("农业及产品检验"), QStringLiteral("冶金检验"), QStringLiteral("化妆品检验"),
        QStringLiteral("药品检验"), QStringLiteral("教育与科研"), QStringLiteral("城市給排水检验"),
        QStringLiteral("其它检验")};
    return names;
}

bool Create()
{
    const QString path = Path();
    // An existing library is never replaced. False here means the file was already there, the same
    // answer as a failed creation.
    if (FileExists(path)) return false;
    QString schema = QStringLiteral("CREATE TABLE \"Index\" (\"ID\" BYTE, \"Kind\" TEXT(20));\n");
    // The schema is the Index table followed by one table per category, in category order.
    for (const QString& name : Categories()) schema += IndustryTableSchema(name);
    try {
        std::unique_ptr<Database> db = Database::Create(path, schema);
        // The Index rows go in as one transaction, with IDs 1..13 in category order, so the first
        // category gets ID 1.
        db->BeginTrans();
        auto rs = db->OpenRecordset(QStringLiteral("Index"));
        for (int i = 0; i < Categories().size(); ++i) {
            rs->AddNew();
            rs->SetField(QStringLiteral("ID"), i + 1);
            rs->SetField(QStringLiteral("Kind"), Categories()[i]);
            rs->Update();
        }
        rs->Close();
        db->CommitTrans();
        db->Close();
        return true;
    } catch (const std::exception&) {
        // Any failure after Database::Create removes the file, so a later Create does not find it
        // and stop at the exists check.
        if (FileExists(path)) QFile::remove(path);
        return false;
    }
}

std::vector<Industry> Industries()
{
    std::vector<Industry> out;
    auto db = Database::Open(Path());
    auto rs = db->OpenRecordset(QStringLiteral("Index"));
    // MoveFirst runs only when rows exist, so an empty table yields an empty vector.
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->EOF_()) {
        Industry row;
        row.kind = rs->Fields(QStringLiteral("Kind")).TextOrEmpty();
        const DbValue id = rs->Fields(QStringLiteral("ID"));
        // A null ID reads as 0.
        row.id = id.IsNull() ? 0 : id.Byte();
        out.push_back(row);
        rs->MoveNext();
    }
    return out;
}

std::vector<ElementRow> LoadRows(const QString& industry)
{
    std::vector<ElementRow> out;
    auto db = Database::Open(Path());
    // The name read from the library only ever names a table, quoted.
    auto rs = db->OpenRecordset(industry);
    // These helpers read a field and map null to 0, 0.0 or empty text, so a sparse row still
    // yields a full ElementRow.
    auto num = [&](const char* field) -> int16_t {
        const DbValue v = rs->Fields(QString::fromLatin1(field));
        return v.IsNull() ? 0 : v.Int();
    };
    auto real = [&](const char* field) -> float {
        const DbValue v = rs->Fields(QString::fromLatin1(field));
        return v.IsNull() ? 0.0f : v.Sng();
    };
    auto text = [&](const char* field) { return rs->Fields(QString::fromLatin1(field)).TextOrEmpty(); };
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->EOF_()) {
        ElementRow r;
        const DbValue id = rs->Fields(QStringLiteral("ID"));
        r.id = id.IsNull() ? 0 : id.Byte();
        r.element = text("Element");
        r.mainCurrent = num("MainCurrent");
        r.subCurrent = num("SubCurrent");
        r.pmt = num("PMT");
        r.height = real("Height");
        r.tempture = num("Tempture");
        r.carryFlux = num("CarryFlux");
        r.screenFlux = num("ScreenFlux");
        r.readTime = num("ReadTime");
        r.delayTime = real("DelayTime");
        r.readMode = text("ReadMode");
        r.workMode = text("WorkMode");
        out.push_back(r);
        rs->MoveNext();
    }
    return out;
}

void SaveRows(const QString& industry, const std::vector<ElementRow>& rows)
{
    auto db = Database::Open(Path());
    // The recordset is opened before the transaction begins. All rows are then deleted and
    // re-added inside the transaction.
    auto rs = db->OpenRecordset(industry);
    db->BeginTrans();
    db->DeleteAllRows(industry);
    for (const ElementRow& r : rows) {
        rs->AddNew();
        rs->SetField(QStringLiteral("ID"), r.id);
        rs->SetField(QStringLiteral("Element"), r.element);
        rs->SetField(QStringLiteral("MainCurrent"), int(r.mainCurrent));
        rs->SetField(QStringLiteral("SubCurrent"), int(r.subCurrent));
        rs->SetField(QStringLiteral("PMT"), int(r.pmt));
        rs->SetField(QStringLiteral("Height"), r.height);
        rs->SetField(QStringLiteral("Tempture"), int(r.tempture));
        rs->SetField(QStringLiteral("CarryFlux"), int(r.carryFlux));
        rs->SetField(QStringLiteral("ScreenFlux"), int(r.screenFlux));
        rs->SetField(QStringLiteral("ReadTime"), int(r.readTime));
        rs->SetField(QStringLiteral("DelayTime"), r.delayTime);
        rs->SetField(QStringLiteral("ReadMode"), r.readMode);
        rs->SetField(QStringLiteral("WorkMode"), r.workMode);
        rs->Update();
    }
    // The commit happens only after every row is added; a throw from any SetField or Update skips
    // it.
    db->CommitTrans();
}

}  // namespace ConditionLibrary
