// The delivered databases as the program sees them through its database layer:
// every field has the type its readers and writers expect, and rows added with
// some fields unset load back.
#include <gtest/gtest.h>

#include "DeliveredFiles.h"
#include "platform/Database.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <map>

namespace {

// Kinds: B byte, I 16-bit integer, L 32-bit integer, S single, D double,
// N number kept as written (integer or real), T text, DT date.
struct FieldKinds {
    const char* table;
    // Items are name:kind, split in ExpectKinds first on spaces, then on the colon.
    const char* fields;
};

// A selection of each template table's fields, such as the first and last of numbered runs (sampo1
// and sampo6). They are checked through the program's database layer rather than SQLite.
const FieldKinds kTemplate[] = {
    {"Condition", "aElement:T apmt:I dPmt:I azCurrent:I ACurrent:I luwen:I Height:S CarryGas:I "
                  "ScreenedGas:I ReadTime:I DelayTime:S ChannelHB:B cancelyn:I"},
    {"MeasureCondition", "ablankj:S ClearTime:I ClearNo:I ClearType:I sampo1:I sampo6:I para1:S para7:S "
                         "yesno1:B YesNo5:B answer1:B Answer5:B STDPoint:B STDup:S STDdown:S ReStd:B "
                         "reup:S redown:S ReStdNumber:N ReadMode:B AutoCurve:B ReCurve:B STDYesNo:B "
                         "autoblank:I"},
    {"FIACondition", "fiaAuto:B StepID:B Timer:B aRMP:I bRMP:I Read:B"},
    {"Curve", "ID:I Channel:B YesNo:B STD:S If:S Blank:S unit:B Repeat:B Ka:S Kb:S Kc:S Kr:S AddConc:S "
              "NHTime:B MeasureMode:B NullYN:B Date:DT"},
    {"RepeatStd", "ID:I StdRepeat:B RepeatNo:I aIF:S dif:S dRSD:S"},
    {"SamplePara", "ID:I SampleID:T unit:B Shape:I cofficient:S SampleCy:S volumes:S SampleX:S "
                   "Repeat:B SamplePo:I AutoXSrate:S"},
    {"SamplesMeasure", "ID:I SampleID:T ablank:S dif:S dConc:S Date:DT"},
    {"RepeatSample", "ID:I SampleID:T SampleRepeat:B RepeatNo:I repeatpo:I aIF:S dRSD:S"},
    {"BlankData", "ID:I BlankID:T BlankPl:I Repeat:I aIF:S dif:S"},
    {"RSDResult", "ID:I aIF:S ablank:S aConc:S aRSD:S unit:B Date:DT"},
    {"DLResult", "ID:I ablank:S aDL:S unit:I ML:D Date:DT"},
    {"SampleTest", "ID:I ablank:S aRSD:S dif:S Date:DT"},
    {"MonitorData", "SamType:B SamID:I ID:L Repeat:I Channel:B filePath:T"},
    {"SampleCondition", "wendu:T jhname:T Check1:B Check9:B Check11:B Check15:B ifpoint:B "
                        "concpoint:B sampleropoint:B SampleCy:B rsdpoint:B ReportType:B"},
};

// Every field of both configuration tables.
const FieldKinds kConfig[] = {
    {"InstrPara", "InstrID:B InstrType:T Channel:B sampleauto:B AutoHeight:B SamplerType:B pumptype:B "
                  "pumpno:B gastype:B pGas:B zGas:B CommReadLen:B"},
    {"LampHistroy", "ID:I Element:T Code:T Type:T alltime:T usetime:S unit:T Channel:B meno:T"},
};

// True when the layer reports a type allowed for the kind. Text may come back as Text or Memo;
// every other kind allows one type. at throws for a kind that is not listed.
bool KindMatches(const std::string& kind, DbType type)
{
    static const std::map<std::string, std::vector<DbType>> kinds = {
        {"B", {DbType::Byte}},     {"I", {DbType::Integer}}, {"L", {DbType::Long}},
        {"S", {DbType::Single}},   {"D", {DbType::Double}},  {"N", {DbType::Number}},
        {"DT", {DbType::Date}},
        {"T", {DbType::Text, DbType::Memo}}};
    for (DbType t : kinds.at(kind))
        if (t == type)
            return true;
    return false;
}

// Opens the database through the layer and each listed table as a recordset. A missing field ends
// this helper through ASSERT_TRUE. A wrong type is reported with the layer's type as a number, and
// checking goes on.
void ExpectKinds(const QString& path, const FieldKinds* begin, const FieldKinds* end)
{
    auto db = Database::Open(path);
    for (auto* t = begin; t != end; ++t) {
        auto rs = db->OpenRecordset(t->table);
        for (const QString& item : QString::fromUtf8(t->fields).split(' ', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(':');
            ASSERT_TRUE(rs->HasField(parts[0])) << t->table << "." << parts[0].toStdString();
            EXPECT_TRUE(KindMatches(parts[1].toStdString(), rs->FieldType(parts[0])))
                << t->table << "." << parts[0].toStdString() << " is type "
                << int(rs->FieldType(parts[0]));
        }
        rs->Close();
    }
    db->Close();
}

} // namespace

TEST(DeliveredDatabasesThroughLayer, FieldsHaveTheTypesTheProgramUses)
{
    // Both delivered databases are read in place, never written.
    ExpectKinds(kTemplateDb, std::begin(kTemplate), std::end(kTemplate));
    ExpectKinds(kConfigDb, std::begin(kConfig), std::end(kConfig));
}

TEST(DeliveredDatabasesThroughLayer, ConfigurationRowReadsAsTheStartUpReadsIt)
{
    auto db = Database::Open(kConfigDb);
    auto rs = db->OpenRecordset("InstrPara");
    // The row is read through the same typed accessors the start-up uses. After MoveNext the
    // recordset must be at EOF, so exactly one row exists.
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields("InstrID").Byte(), 1);
    EXPECT_EQ(rs->Fields("InstrType").Text(), QStringLiteral("M153/M154/M15E"));
    EXPECT_EQ(rs->Fields("Channel").Byte(), 2);
    EXPECT_EQ(rs->Fields("CommReadLen").Byte(), 3);
    EXPECT_EQ(rs->Fields("pumpno").Byte(), 2);
    EXPECT_EQ(rs->Fields("zGas").Byte(), 3);
    rs->MoveNext();
    EXPECT_TRUE(rs->EOF_());
}

// The writers that add a row with some fields unset: the clean mark of the
// untitled file (apmt and cancelyn only) and the record writer of the options.
TEST(DeliveredDatabasesThroughLayer, PartlyWrittenRowsLoadBack)
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTemplateDb);
    ASSERT_FALSE(path.isEmpty());
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset("Condition");
        rs->AddNew();
        // Condition gets only apmt, which leaves cancelyn and every other field to its default.
        rs->SetField("apmt", 300);
        rs->Update();
        rs->Close();
        auto mc = db->OpenRecordset("MeasureCondition");
        mc->AddNew();
        mc->SetField("ablankj", 5.0f);
        // ReStdNumber is written as an integer and must read back as the double 100.0.
        mc->SetField("ReStdNumber", 100);
        mc->Update();
        mc->Close();
        auto cv = db->OpenRecordset("Curve");
        cv->AddNew();
        // The date must read back as year-month-day text.
        cv->SetField("Date", QDate(2026, 3, 7));
        cv->SetField("STD", 0.1f);
        cv->Update();
        db->Close();
    }
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset("Condition");
    ASSERT_FALSE(rs->EOF_());
    EXPECT_EQ(rs->Fields("cancelyn").Int(), 0);   // work in the untitled file counts as unsaved
    EXPECT_EQ(rs->Fields("luwen").Int(), 200);    // lamp mode 0
    EXPECT_EQ(rs->Fields("aElement").Text(), QStringLiteral("None"));
    EXPECT_EQ(rs->Fields("ReadTime").Int(), 0);
    EXPECT_EQ(rs->Fields("DelayTime").Sng(), 0.0f);
    EXPECT_EQ(rs->Fields("ChannelHB").Byte(), 0);

    auto mc = db->OpenRecordset("MeasureCondition");
    ASSERT_FALSE(mc->EOF_());
    EXPECT_EQ(mc->Fields("para7").Sng(), 2.0f);
    EXPECT_EQ(mc->Fields("AutoCurve").Byte(), 0);
    EXPECT_EQ(mc->Fields("autoblank").Int(), 0);
    EXPECT_EQ(mc->Fields("ReStdNumber").Dbl(), 100.0);

    auto cv = db->OpenRecordset("Curve");
    ASSERT_FALSE(cv->EOF_());
    EXPECT_EQ(cv->Fields("Date").Text(), QStringLiteral("2026-03-07"));
    EXPECT_EQ(cv->Fields("STD").Sng(), 0.1f);      // a single comes back to the last bit
}

TEST(DeliveredDatabasesThroughLayer, ByteFieldRefusesWhatDoesNotFit)
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTemplateDb);
    ASSERT_FALSE(path.isEmpty());
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset("Curve");
    rs->AddNew();
    // 256 does not fit a byte, so SetField throws VbError.
    EXPECT_THROW(rs->SetField("unit", 256), VbError);
    // CancelUpdate drops the pending new row, so the table stays empty.
    rs->CancelUpdate();
    EXPECT_EQ(rs->RecordCount(), 0);
}
