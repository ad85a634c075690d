// The delivered program folder: the databases the build generates, their tables
// and fields as the readers and writers of the program address them, the column
// defaults that matter, and the files and folders beside them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "DeliveredFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <string>
#include <vector>

namespace {

// A field as "name:kind"; kinds: B byte, I 16-bit integer, L 32-bit integer,
// S single, D double, N number of either kind, T text, DT date.
struct TableSpec {
    // The table name as stored. It is placed between double quotes in the SQL, so its spelling and
    // case must match the database.
    const char* table;
    // Space-separated name:kind items in stored column order. ParseFields splits them and
    // DeclaredType turns each kind into the expected declared type.
    const char* fields;
};

// Every table of the sample file template, fields in the order the writers set them.
const TableSpec kTemplateTables[] = {
    {"Condition",
     "aElement:T bElement:T cElement:T dElement:T apmt:I bPmt:I cPmt:I dPmt:I "
     "azCurrent:I bzCurrent:I czCurrent:I dzCurrent:I ACurrent:I BCurrent:I cCurrent:I dCurrent:I "
     "luwen:I Height:S CarryGas:I ScreenedGas:I ReadTime:I DelayTime:S ChannelHB:B cancelyn:I"},
    {"MeasureCondition",
     "ablankj:S bblankj:S cblankj:S dblankj:S ClearTime:I ClearNo:I ClearType:I "
     "sampo1:I sampo2:I sampo3:I sampo4:I sampo5:I sampo6:I "
     "para1:S para2:S para3:S para4:S para5:S para6:S para7:S "
     "yesno1:B yesno2:B YesNo3:B YesNo4:B YesNo5:B answer1:B Answer2:B Answer3:B Answer4:B Answer5:B "
     "STDPoint:B STDup:S STDdown:S ReStd:B reup:S redown:S ReStdNumber:N "
     "ReadMode:B AutoCurve:B ReCurve:B STDYesNo:B autoblank:I"},
    {"FIACondition", "fiaAuto:B StepID:B Timer:B aRMP:I bRMP:I Read:B"},
    {"Curve",
     "ID:I Channel:B YesNo:B STD:S If:S Blank:S unit:B Repeat:B Ka:S Kb:S Kc:S Kr:S AddConc:S "
     "NHTime:B MeasureMode:B NullYN:B Date:DT"},
    {"RepeatStd",
     "ID:I StdRepeat:B RepeatNo:I aIF:S aConc:S aRSD:S bIF:S bConc:S bRSD:S "
     "cIF:S cConc:S cRSD:S dif:S dConc:S dRSD:S"},
    {"SamplePara",
     "ID:I SampleID:T unit:B Shape:I cofficient:S SampleCy:S volumes:S SampleX:S Repeat:B "
     "SamplePo:I AutoXSrate:S"},
    {"SamplesMeasure",
     "ID:I SampleID:T ablank:S aIF:S aConc:S bblank:S bIF:S bConc:S cblank:S cIF:S cConc:S "
     "dblank:S dif:S dConc:S Date:DT"},
    {"RepeatSample",
     "ID:I SampleID:T SampleRepeat:B RepeatNo:I repeatpo:I aIF:S aConc:S aRSD:S bIF:S bConc:S bRSD:S "
     "cIF:S cConc:S cRSD:S dif:S dConc:S dRSD:S"},
    {"BlankData", "ID:I BlankID:T BlankPl:I Repeat:I aIF:S bIF:S cIF:S dif:S"},
    {"RSDResult",
     "ID:I aIF:S ablank:S aConc:S aRSD:S bIF:S bblank:S bConc:S bRSD:S cIF:S cblank:S cConc:S cRSD:S "
     "dif:S dblank:S dConc:S dRSD:S unit:B Date:DT"},
    {"DLResult",
     "ID:I ablank:S aIF:S aConc:S aDL:S bblank:S bIF:S bConc:S bDL:S cblank:S cIF:S cConc:S cDL:S "
     "dblank:S dif:S dConc:S dDL:S unit:I ML:D Date:DT"},
    {"SampleTest",
     "ID:I ablank:S aIF:S aRSD:S bblank:S bIF:S bRSD:S cblank:S cIF:S cRSD:S dblank:S dif:S dRSD:S "
     "Date:DT"},
    {"MonitorData", "SamType:B SamID:I ID:L Repeat:I Channel:B filePath:T"},
    {"SampleCondition",
     "wendu:T shidu:T reportid:T Type:T Source:T measure:T meno:T TestCo:T sjco:T fsco:T fxname:T "
     "jhname:T Check1:B Check2:B Check3:B Check4:B Check5:B Check6:B Check7:B Check8:B Check9:B "
     "Check11:B Check12:B Check13:B Check14:B Check15:B ifpoint:B concpoint:B sampleropoint:B "
     "SampleCy:B rsdpoint:B ReportType:B"},
};

// The instrument configuration database: the model row in InstrPara and the lamp register, checked
// by the InstrumentConfiguration tests.
const TableSpec kConfigTables[] = {
    {"InstrPara",
     "InstrID:B InstrType:T Channel:B sampleauto:B AutoHeight:B SamplerType:B pumptype:B pumpno:B "
     "gastype:B pGas:B zGas:B CommReadLen:B"},
    {"LampHistroy", "ID:I Element:T Code:T Type:T alltime:T usetime:S unit:T Channel:B meno:T"},
};

// The twelve tables of the older layout that the mkdata tool builds from legacy-schema.sql.
// Several list only FileNo, so for them exactly that one column is expected.
const TableSpec kLegacyTables[] = {
    {"Index", "FileName:T Date:T FileNo:I Element:T LampCurrent:T Pmt:T Concentration:T"},
    {"aStandard",
     "FileNo:I Not1:T Not2:T Not3:T Not4:T Not5:T Not6:T Not7:T Not8:T Not9:T "
     "STD1:S STD2:S STD3:S STD4:S STD5:S STD6:S STD7:S STD8:S STD9:S STD10:S "
     "IF1:S IF2:S IF3:S IF4:S IF5:S IF6:S IF7:S IF8:S IF9:S IF10:S Ka:S Kb:S Kc:S Kr:S"},
    {"bStandard",
     "FileNo:I Not1:T Not2:T Not3:T Not4:T Not5:T Not6:T Not7:T Not8:T Not9:T "
     "STD1:S STD2:S STD3:S STD4:S STD5:S STD6:S STD7:S STD8:S STD9:S STD10:S "
     "IF1:S IF2:S IF3:S IF4:S IF5:S IF6:S IF7:S IF8:S IF9:S IF10:S Ka:S Kb:S Kc:S Kr:S"},
    {"MeterCondition",
     "FileNo:I Pmt:I Height:S azCurrent:I ACurrent:I bzCurrent:I BCurrent:I CarryGas:I ScreenedGas:I"},
    {"FIACondition", "FileNo:I Timer1:B ARMP1:I BRMP1:I Read1:T"},
    {"MeasureCondition",
     "FileNo:I ReadTime:I DelayTime:S MeasureMode:T ReadMode:T aunit:T aTime:T bTime:T "
     "aRSDCon:S bRSDCon:S"},
    {"SamplesMeasure",
     "FileNo:I ID:I measurekind:I SampleID:T ablank:S bblank:S aIF:S bIF:S aConc:S bConc:S aunit:T "
     "aCofficient:S bCofficient:S"},
    {"RSDResult", "FileNo:I ID:I aIF:S bIF:S aConc:S bConc:S aRSD:S bRSD:S aunit:T bunit:T"},
    {"DLResult", "FileNo:I ID:I aIF:S bIF:S aConc:S bConc:S aDL:S bDL:S aunit:T bunit:T"},
    {"Samplerdata", "FileNo:I"},
    {"SampleTest", "FileNo:I"},
    {"Summary", "FileNo:I"},
};

std::string DeclaredType(const std::string& kind)
{
    static const std::map<std::string, std::string> types = {
        {"B", "TINYINT"}, {"I", "SMALLINT"}, {"L", "LONG INTEGER"}, {"S", "REAL"},
        {"D", "DOUBLE"},  {"N", "NUMERIC"},  {"T", "TEXT"},    {"DT", "DATE"}};
    return types.at(kind);
}

// Turns "ID:I SampleID:T" into (ID, I), (SampleID, T), keeping list order. Each item must contain
// a colon. SkipEmptyParts drops the empty pieces that doubled spaces would leave.
std::vector<std::pair<std::string, std::string>> ParseFields(const char* fieldList)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const QString& item : QString::fromUtf8(fieldList).split(' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(':');
        out.emplace_back(parts[0].toStdString(), parts[1].toStdString());
    }
    return out;
}

// A database connection that closes itself; opened read-only unless asked.
class Db {
public:
    explicit Db(const QString& path, bool writable = false)
    {
        // Read-only unless asked, so the delivered files are not changed. Tests that write open a
        // copy from CopyOf with writable set.
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        // sqlite3_open_v2 can return a handle even when it fails, so its message is read before
        // the close. db_ is then nulled so Ok() is false and the destructor's close does nothing.
        // A null handle means SQLite could not allocate one, hence the out-of-memory text.
        if (sqlite3_open_v2(path.toUtf8().constData(), &db_, flags, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
        }
    }
    ~Db() { sqlite3_close(db_); }
    // Copying is deleted so two objects never close the same handle.
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    bool Ok() const { return db_ != nullptr; }
    const std::string& Error() const { return error_; }

    // Runs one statement; returns the rows as texts ("NULL" for no value).
    bool Query(const std::string& sql, std::vector<std::vector<std::string>>* rows = nullptr)
    {
        sqlite3_stmt* st = nullptr;
        // Only the first statement of sql is prepared; any text after it is not run.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        // With rows null the statement is still stepped to the end, which is how INSERTs are run.
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (!rows)
                continue;
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                // Values come back as SQLite's text conversion: a REAL 2 reads "2.0" and an
                // INTEGER 100 reads "100". The expected rows in the tests are written in that
                // form.
                row.emplace_back(sqlite3_column_type(st, c) == SQLITE_NULL
                                     ? "NULL"
                                     : reinterpret_cast<const char*>(t));
            }
            rows->push_back(std::move(row));
        }
        if (rc != SQLITE_DONE)
            error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        // True only when stepping reaches SQLITE_DONE. A constraint that refuses an INSERT at step
        // time makes this false and leaves its message in Error(), which
        // FieldsRefuseValuesOutsideTheirType relies on.
        return rc == SQLITE_DONE;
    }

    std::vector<std::string> Tables()
    {
        std::vector<std::vector<std::string>> rows;
        // Every table in sqlite_master, ordered by name in SQLite's default bytewise order.
        Query("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", &rows);
        std::vector<std::string> out;
        for (auto& r : rows)
            out.push_back(r[0]);
        return out;
    }

    // (name, declared type) of every column in stored order.
    std::vector<std::pair<std::string, std::string>> Columns(const std::string& table)
    {
        std::vector<std::vector<std::string>> rows;
        // The table name is spliced into a quoted literal; the specs hold no quotes. A table that
        // does not exist gives no rows, so ExpectSchema then shows the expected fields against an
        // empty list.
        Query("SELECT name, type FROM pragma_table_info('" + table + "')", &rows);
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& r : rows)
            out.emplace_back(r[0], r[1]);
        return out;
    }

    long long Count(const std::string& table)
    {
        std::vector<std::vector<std::string>> rows;
        // Returns -1 when the query fails, for example on a missing table, so comparisons with 0
        // or 1 fail on it.
        if (!Query("SELECT count(*) FROM \"" + table + "\"", &rows) || rows.empty())
            return -1;
        return std::stoll(rows[0][0]);
    }

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

// Checks that the database holds exactly these tables, each with exactly these
// fields in this order and of these kinds.
void ExpectSchema(Db& db, const TableSpec* begin, const TableSpec* end)
{
    std::vector<std::string> expectedTables;
    // Columns are compared table by table, and each failure is tagged with its table name.
    for (auto* t = begin; t != end; ++t) {
        expectedTables.push_back(t->table);
        std::vector<std::pair<std::string, std::string>> expected;
        for (auto& [name, kind] : ParseFields(t->fields))
            expected.emplace_back(name, DeclaredType(kind));
        EXPECT_EQ(db.Columns(t->table), expected) << "table " << t->table;
    }
    // Sorted because Tables() orders by name. std::string and SQLite's default collation both
    // compare bytes, so "DLResult" sorts before "aStandard" in both. An extra table in the
    // database fails only this last comparison.
    std::sort(expectedTables.begin(), expectedTables.end());
    EXPECT_EQ(db.Tables(), expectedTables);
}

QString RunMkData(const QString& schema, const QString& out, int* exitCode)
{
    QProcess p;
    // Runs the mkdata tool with a schema file and a target path.
    p.start(QStringLiteral(VYR_MKDATA), {schema, out});
    p.waitForFinished(30000);
    *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    // Standard error is returned for use in assertion messages.
    return QString::fromLocal8Bit(p.readAllStandardError());
}

} // namespace

TEST(DeliveredFolder, HoldsDatabasesFoldersAndPortSetting)
{
    // Both databases must be plain files, and the three folders must exist beside them.
    EXPECT_TRUE(QFileInfo(kConfigDb).isFile()) << kConfigDb.toStdString();
    EXPECT_TRUE(QFileInfo(kTemplateDb).isFile()) << kTemplateDb.toStdString();
    for (const char* sub : {"Sample", "pic", "DataBaseLib"})
        EXPECT_TRUE(QFileInfo(kProgramDir + '/' + sub).isDir()) << sub;
    // The untitled working file is made from the template at the first start, not shipped.
    EXPECT_FALSE(QFileInfo::exists(kProgramDir + QStringLiteral("/Sample/未命名文件.sam")));

    QFile port(kProgramDir + "/comport.txt");
    ASSERT_TRUE(port.open(QIODevice::ReadOnly));
    // comport.txt must hold exactly 1 followed by CR LF; any other line ending fails.
    EXPECT_EQ(port.readAll(), QByteArray("1\r\n"));
}

TEST(InstrumentConfiguration, HasTheDeliveredModelRowAndAnEmptyLampRegister)
{
    Db db(kConfigDb);
    ASSERT_TRUE(db.Ok()) << db.Error();
    ExpectSchema(db, std::begin(kConfigTables), std::end(kConfigTables));

    std::vector<std::vector<std::string>> rows;
    // typeof(InstrID) is selected too, so that column must hold an integer, not the text "1".
    ASSERT_TRUE(db.Query("SELECT \"InstrID\", \"InstrType\", \"Channel\", \"sampleauto\", "
                         "\"AutoHeight\", \"SamplerType\", \"pumptype\", \"pumpno\", \"gastype\", "
                         "\"pGas\", \"zGas\", \"CommReadLen\", typeof(\"InstrID\") FROM \"InstrPara\"",
                         &rows))
        << db.Error();
    const std::vector<std::vector<std::string>> expected = {
        {"1", "M153/M154/M15E", "2", "0", "0", "0", "0", "2", "0", "3", "3", "3", "integer"}};
    EXPECT_EQ(rows, expected);
    // The lamp register ships with no rows.
    EXPECT_EQ(db.Count("LampHistroy"), 0);
}

TEST(InstrumentConfiguration, LampUseAcceptsDialogTextAndReadsBackAsNumber)
{
    QTemporaryDir dir;
    // All writes in this test go to a copy in a temporary folder.
    const QString path = CopyOf(dir, kConfigDb);
    ASSERT_FALSE(path.isEmpty());
    Db db(path, true);
    ASSERT_TRUE(db.Ok());
    // usetime is REAL, so the text '0.00741', as a dialog writes it, is stored as a real. alltime
    // is TEXT and keeps '5000' as text.
    ASSERT_TRUE(db.Query("INSERT INTO \"LampHistroy\" (\"ID\", \"Element\", \"alltime\", \"usetime\", "
                         "\"unit\", \"Channel\") VALUES (1, 'As', '5000', '0.00741', '使用', 0)"))
        << db.Error();
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(db.Query("SELECT typeof(\"usetime\"), \"usetime\", typeof(\"alltime\"), \"unit\" "
                         "FROM \"LampHistroy\"", &rows));
    const std::vector<std::vector<std::string>> expected = {{"real", "0.00741", "text", "使用"}};
    EXPECT_EQ(rows, expected);
}

TEST(SampleTemplate, HasEveryTableWithEveryFieldAndNoRows)
{
    Db db(kTemplateDb);
    ASSERT_TRUE(db.Ok()) << db.Error();
    ExpectSchema(db, std::begin(kTemplateTables), std::end(kTemplateTables));
    // No template table may carry rows.
    for (const auto& t : kTemplateTables)
        EXPECT_EQ(db.Count(t.table), 0) << t.table;
}

// Rows that a writer adds without setting every field must load: the clean mark
// of the untitled file and the measurement options the record writer leaves out.
TEST(SampleTemplate, RowsAddedWithSomeFieldsTakeLoadableDefaults)
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTemplateDb);
    ASSERT_FALSE(path.isEmpty());
    Db db(path, true);
    ASSERT_TRUE(db.Ok());

    struct Case {
        const char* insert;
        const char* select;
        std::vector<std::string> expected;
    };
    // Each insert sets one field, and every other selected field must come back with its default.
    // "None" is a text default; a missing value would read "NULL".
    const Case cases[] = {
        // A condition record added by the condition writer leaves the untitled file "unsaved".
        {"INSERT INTO \"Condition\" (\"apmt\") VALUES (300)",
         "SELECT \"cancelyn\", \"luwen\", \"aElement\", \"dElement\", \"ChannelHB\", \"Height\" "
         "FROM \"Condition\"",
         {"0", "200", "None", "None", "0", "0.0"}},
        {"INSERT INTO \"MeasureCondition\" (\"ablankj\") VALUES (5.0)",
         "SELECT \"para7\", \"ReadMode\", \"AutoCurve\", \"ReCurve\", \"STDYesNo\", \"autoblank\" "
         "FROM \"MeasureCondition\"",
         {"2.0", "0", "0", "0", "0", "0"}},
    };
    // The cases share one copy; each touches its own table, so exactly one row is expected, which
    // the size check confirms.
    for (const Case& c : cases) {
        ASSERT_TRUE(db.Query(c.insert)) << c.insert << ": " << db.Error();
        std::vector<std::vector<std::string>> rows;
        ASSERT_TRUE(db.Query(c.select, &rows)) << db.Error();
        ASSERT_EQ(rows.size(), 1u) << c.select;
        EXPECT_EQ(rows[0], c.expected) << c.insert;
    }
}

// Fields refuse what the original field types refused; Null is always accepted.
TEST(SampleTemplate, FieldsRefuseValuesOutsideTheirType)
{
    QTemporaryDir dir;
    const QString path = CopyOf(dir, kTemplateDb);
    ASSERT_FALSE(path.isEmpty());
    Db db(path, true);
    ASSERT_TRUE(db.Ok());

    struct Case {
        const char* table;
        const char* field;
        const char* value;
        bool stored;
    };
    // Byte fields take 0..255, 16-bit fields -32768..32767, and 32-bit fields reach at least 50001
    // and refuse 2147483648. '7' is stored in a byte field while 'mg' is refused, and NULL is
    // stored. Example: 255 in Curve.unit is stored, 256 is refused.
    const Case cases[] = {
        {"Curve", "unit", "255", true},          {"Curve", "unit", "256", false},
        {"Curve", "unit", "-1", false},          {"Curve", "unit", "'mg'", false},
        {"Curve", "unit", "'7'", true},          {"Curve", "unit", "NULL", true},
        {"SamplePara", "ID", "32767", true},     {"SamplePara", "ID", "32768", false},
        {"SamplePara", "ID", "-32768", true},    {"SamplePara", "ID", "-32769", false},
        {"MonitorData", "ID", "50001", true},    {"MonitorData", "ID", "2147483648", false},
        {"FIACondition", "Timer", "300", false}, {"SampleCondition", "ReportType", "1", true},
    };
    // Each insert sets only the named field, so every other field of that table must also accept
    // its default. Query's result must equal the stored flag.
    for (const Case& c : cases) {
        const std::string sql = std::string("INSERT INTO \"") + c.table + "\" (\"" + c.field
                                + "\") VALUES (" + c.value + ")";
        EXPECT_EQ(db.Query(sql), c.stored) << sql << ": " << db.Error();
    }

    // Numbers keep their kind: a 16-bit count and a double interval both load back unchanged.
    ASSERT_TRUE(db.Query("INSERT INTO \"MeasureCondition\" (\"ReStdNumber\") VALUES (100), (12.5)"));
    std::vector<std::vector<std::string>> rows;
    ASSERT_TRUE(db.Query("SELECT typeof(\"ReStdNumber\"), \"ReStdNumber\" FROM \"MeasureCondition\"",
                         &rows));
    // The two rows are expected in the order they were inserted.
    const std::vector<std::vector<std::string>> expected = {{"integer", "100"}, {"real", "12.5"}};
    EXPECT_EQ(rows, expected);
}

TEST(LegacyDatabase, SchemaHoldsTheTwelveTablesOfTheOlderLayout)
{
    QTemporaryDir dir;
    // Built into a temporary folder from the schema source rather than taken from the program
    // folder.
    const QString path = dir.filePath("legacy.mdb");
    int code = 0;
    const QString err = RunMkData(QStringLiteral(VYR_DATA_SOURCE_DIR "/legacy-schema.sql"), path, &code);
    // The tool's standard error is shown when it fails.
    ASSERT_EQ(code, 0) << err.toStdString();
    Db db(path);
    ASSERT_TRUE(db.Ok()) << db.Error();
    ExpectSchema(db, std::begin(kLegacyTables), std::end(kLegacyTables));
}

TEST(MkData, FailingSchemaLeavesTheTargetAsItWas)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.sql");
    const QString bad = dir.filePath("bad.sql");
    const QString out = dir.filePath("out.mdb");
    {
        QFile f(good);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The good schema creates table A with one row. The bad one creates B, then inserts into a
        // table that does not exist.
        f.write("CREATE TABLE \"A\" (\"x\" SMALLINT); INSERT INTO \"A\" VALUES (7);");
    }
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("CREATE TABLE \"B\" (\"y\" TEXT); INSERT INTO \"Missing\" VALUES (1);");
    }
    int code = -1;
    RunMkData(good, out, &code);
    ASSERT_EQ(code, 0);

    // The second run must exit with 1, name the missing table in its error and leave no
    // out.mdb.part beside the target. The target must still hold only A with its one row, so B's
    // creation is not kept.
    const QString err = RunMkData(bad, out, &code);
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(err.contains("Missing")) << err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + ".part"));

    Db db(out);
    ASSERT_TRUE(db.Ok());
    EXPECT_EQ(db.Tables(), std::vector<std::string>{"A"});
    EXPECT_EQ(db.Count("A"), 1);

    // A missing schema is refused the same way.
    RunMkData(dir.filePath("none.sql"), out, &code);
    EXPECT_EQ(code, 1);
    // Db(out) is a temporary, opened read-only just for this count.
    EXPECT_EQ(Db(out).Count("A"), 1);
}
