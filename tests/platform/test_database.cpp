/*
 * Tests the Database layer against a SQLite file rebuilt for each test from a small schema. The
 * fixture creates the file through Database::Create, closes it, and adds three rows with raw SQL
 * in the ID order 3, 1, 2, so stored order and key order differ. Each test then opens the file
 * through Database::Open and works through recordsets: reading, typed conversions, edits, deletes,
 * transactions, quoting and write protection. Failures are checked by their error number through
 * ErrorOf. One fixture instead opens the delivered database files from a fresh copy of the program
 * folder.
 */
#include "platform/Database.h"
#include "platform/Files.h"
#include "support/ProgramFolder.h"
#include "support/RawSql.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// The declared types (LONG INTEGER, SMALLINT, TINYINT, REAL, DOUBLE, NUMERIC, DATE, TEXT(10)) give
// each typed conversion and the 10-character limit a column to be tested on. The doubled quotes
// make the second table's real name Odd "Name", which is used for the quoting test.
const char* kSchema = R"(
CREATE TABLE "SamplesMeasure" (
  "ID"      LONG INTEGER,
  "Name"    TEXT(10),
  "Memo"    TEXT,
  "Pos"     SMALLINT DEFAULT 0,
  "Tube"    TINYINT,
  "aIF"     REAL,
  "aConc"   DOUBLE,
  "Mixed"   NUMERIC DEFAULT 0,
  "Day"     DATE
);
CREATE TABLE "Odd ""Name""" ("v" TEXT);
)";

// Only VbError is caught, so any other exception still escapes and fails the test. A return of 0
// means f ran without error, which lets callers assert success as ErrorOf(...) == 0.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const VbError& e) {
        return e.Number;
    }
    return 0;
}

}  // namespace

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The path holds non-ASCII characters, so every test in this fixture opens such a path.
        path = dir.path() + QStringLiteral("/样品.sam");
        // The connection from Create is closed at once, so the raw inserts that follow are the
        // only writer on the file.
        Database::Create(path, QString::fromUtf8(kSchema))->Close();
        // Rows are stored as c, a, b with IDs 3, 1, 2. Row a has an explicit NULL aConc. Row b
        // leaves Tube, aIF, aConc and Day Null and takes Mixed's default 0. Its Memo holds the
        // text '70000' for the overflow reads.
        RawExec(path,
                "INSERT INTO SamplesMeasure (ID, Name, Pos, Tube, aIF, aConc, Mixed) VALUES (3, 'c', 30, 3, 0.1, 1.5, 7);"
                "INSERT INTO SamplesMeasure (ID, Name, Pos, Tube, aIF, aConc, Mixed) VALUES (1, 'a', 10, 1, 2.5, NULL, 2.25);"
                "INSERT INTO SamplesMeasure (ID, Name, Memo, Pos) VALUES (2, 'b', '70000', 20);");
    }
    // QTemporaryDir deletes the folder and every file in it when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;
};

TEST_F(DatabaseTest, OpenNeverCreatesAndRefusesFilesThatAreNoDatabase) {
    const QString missing = dir.path() + QStringLiteral("/none.sam");
    // A missing path must give the file-not-found error and leave no file behind.
    EXPECT_EQ(ErrorOf([&] { Database::Open(missing); }), dbeFileNotFound);
    EXPECT_FALSE(QFile::exists(missing)) << "opening must not create the file";

    const QString text = dir.path() + QStringLiteral("/text.mdb");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x' have no database header, so Open must refuse them as an unrecognized
    // format.
    f.write(QByteArray(4096, 'x'));
    f.close();
    EXPECT_EQ(ErrorOf([&] { Database::Open(text); }), dbeUnrecognizedFormat);
    const QString empty = dir.path() + QStringLiteral("/empty.sam");
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    // SQLite treats a zero-byte file as an empty database. The layer must therefore refuse it
    // itself and write nothing into it.
    EXPECT_EQ(ErrorOf([&] { Database::Open(empty); }), dbeUnrecognizedFormat);
    EXPECT_EQ(QFileInfo(empty).size(), 0) << "nothing is written into a file that is no database";

    auto db = Database::Open(path);
    // An unknown table name fails at OpenRecordset. TableExists matches a lower-case spelling of
    // the name.
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("NoSuchTable")); }), dbeTableNotFound);
    EXPECT_TRUE(db->TableExists(QStringLiteral("samplesmeasure")));
}

TEST_F(DatabaseTest, TableIsWalkedInStoredOrderWithFieldsByName) {
    auto db = Database::Open(path);
    // The recordset is positioned on the first stored row (row c) as soon as it opens.
    auto rs = db->OpenRecordset(QStringLiteral("samplesmeasure"));   // names ignore case
    EXPECT_EQ(rs->RecordCount(), 3);
    QStringList names;
    QList<int> pos;
    while (!rs->EOF_()) {
        names << rs->Fields(QStringLiteral("name")).Text();
        pos << rs->Fields(QStringLiteral("Pos")).Int();
        rs->MoveNext();
    }
    EXPECT_EQ(names, (QStringList{"c", "a", "b"})) << "stored order, not the order of ID";
    EXPECT_EQ(pos, (QList<int>{30, 10, 20}));
    // After the loop the recordset is at EOF. Both a further MoveNext and a field read report no
    // current record.
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), dbeNoCurrentRecord);
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("Name")); }), dbeNoCurrentRecord);
    // MoveFirst makes row c current again, so the unknown field name reports item-not-found rather
    // than no-current-record.
    rs->MoveFirst();
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("NoField")); }), dbeItemNotFound);
    // operator[] reads a field by name like Fields.
    EXPECT_EQ((*rs)[QStringLiteral("ID")].Lng(), 3);
}

TEST_F(DatabaseTest, TypedReadsFailAsTheOriginalConversions) {
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    // row "c": aIF 0.1 as a Single
    EXPECT_EQ(rs->Fields(QStringLiteral("aIF")).Sng(), 0.1f);
    // 0.1f is 0.100000001... as a double, yet the text is "0.1" because a Single is written with 7
    // significant digits.
    EXPECT_EQ(rs->Fields(QStringLiteral("aIF")).Text(), QStringLiteral("0.1")) << "a Single reads as its 7-digit text";
    // A NUMERIC value of 7 reads back as "7", with no decimal point added.
    EXPECT_EQ(rs->Fields(QStringLiteral("Mixed")).Text(), QStringLiteral("7"));
    rs->MoveNext();
    // row "a": aConc Null, Tube 1
    EXPECT_TRUE(rs->Fields(QStringLiteral("aConc")).IsNull());
    // Reading a Null through Text or Dbl raises 94. IsNull and TextOrEmpty read it without
    // raising, TextOrEmpty giving an empty string.
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("aConc")).Text(); }), 94);
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("aConc")).Dbl(); }), 94);
    EXPECT_EQ(rs->Fields(QStringLiteral("aConc")).TextOrEmpty(), QString());
    // Half-way values go to the even integer: 2.5 gives 2, where 3.5 would give 4.
    EXPECT_EQ(rs->Fields(QStringLiteral("aIF")).Int(), 2) << "2.5 to an integer rounds to even";
    EXPECT_EQ(rs->Fields(QStringLiteral("Mixed")).Text(), QStringLiteral("2.25"));
    rs->MoveNext();
    // row "b": Memo "70000" is text holding a number too big for an Integer; Name "b" no number
    EXPECT_EQ(rs->Fields(QStringLiteral("Memo")).Lng(), 70000);
    // 70000 fits a Lng but lies outside the 16-bit range of an Integer (-32768 to 32767), so Int
    // raises 6.
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("Memo")).Int(); }), 6);
    // Text that is no number raises 13, a different number from the overflow case above.
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("Name")).Int(); }), 13);
    // Tube is Null in row b, so Byte raises the same 94 as the other Null reads.
    EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("Tube")).Byte(); }), 94);
}

TEST_F(DatabaseTest, EditAddNewAndDeleteReachTheFile) {
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
        // The first record is c, so one MoveNext lands on row a.
        rs->MoveNext();                       // row "a"
        rs->Edit();
        rs->SetField(QStringLiteral("aConc"), 0.123456789);
        rs->SetField(QStringLiteral("aIF"), 1.0 / 3.0);
        // The name is exactly 10 characters, the TEXT(10) limit, and contains a quote and SQL
        // text. It must be stored as plain data.
        rs->SetField(QStringLiteral("Name"), QStringLiteral("砷标准'; DROP"));
        EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Text(), QStringLiteral("砷标准'; DROP")) << "the edit shows while pending";
        rs->Update();

        // The new record sets only ID and Day. Pos, Mixed and Tube are left for the defaults
        // checked after reopening.
        rs->AddNew();
        rs->SetField(QStringLiteral("ID"), 4);
        rs->SetField(QStringLiteral("Day"), QDate(2026, 12, 14));
        rs->Update();
        // After Update of an AddNew the current record is still row a, not the added one.
        EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Text(), QStringLiteral("砷标准'; DROP"))
            << "the record current before AddNew stays current";
        EXPECT_EQ(rs->RecordCount(), 4);

        rs->MoveFirst();                      // row "c"
        // Deleting the current row leaves the position on it, so field reads report the record as
        // deleted until the next move.
        rs->Delete();
        EXPECT_EQ(ErrorOf([&] { rs->Fields(QStringLiteral("Name")); }), dbeRecordDeleted);
        rs->MoveNext();
        EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Lng(), 1) << "MoveNext after Delete goes to the next record";
        EXPECT_EQ(rs->RecordCount(), 3);
        // Both the recordset and the database are closed before reopening, so the second
        // connection sees only what reached the file.
        rs->Close();
        db->Close();
    }
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    ASSERT_EQ(rs->RecordCount(), 3);
    // Stored order is now a, b, then the added row 4, so the first record has ID 1.
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Lng(), 1);
    EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Text(), QStringLiteral("砷标准'; DROP"));
    EXPECT_DOUBLE_EQ(rs->Fields(QStringLiteral("aConc")).Dbl(), 0.123456789);
    // 1/3 comes back at float precision, and its text is the 7-digit "0.3333333".
    EXPECT_EQ(rs->Fields(QStringLiteral("aIF")).Sng(), float(1.0 / 3.0)) << "a Single field keeps single precision";
    EXPECT_EQ(rs->Fields(QStringLiteral("aIF")).Text(), QStringLiteral("0.3333333"));
    rs->MoveLast();
    EXPECT_EQ(rs->Fields(QStringLiteral("ID")).Lng(), 4);
    // Pos and Mixed take their DEFAULT 0. Tube has no default and stays Null. The DATE reads back
    // as text in year-month-day form.
    EXPECT_EQ(rs->Fields(QStringLiteral("Pos")).Int(), 0) << "a field left unset takes its default";
    EXPECT_EQ(rs->Fields(QStringLiteral("Mixed")).Text(), QStringLiteral("0"));
    EXPECT_TRUE(rs->Fields(QStringLiteral("Tube")).IsNull());
    EXPECT_EQ(rs->Fields(QStringLiteral("Day")).Text(), QStringLiteral("2026-12-14"));
}

TEST_F(DatabaseTest, DeletingEveryRowInALoopEndsAtTheEndOfTheTable) {
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    int deleted = 0;
    while (!rs->EOF_()) {
        // Each MoveNext after a Delete must succeed. After the last row it reaches EOF without
        // error, which ends the loop.
        rs->Delete();
        ++deleted;
        ASSERT_EQ(ErrorOf([&] { rs->MoveNext(); }), 0) << "after deleting row " << deleted;
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(rs->RecordCount(), 0);
    // At EOF with all rows gone, a further MoveNext is refused.
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), dbeNoCurrentRecord) << "no move beyond the end";
}

TEST_F(DatabaseTest, ValuesThatDoNotFitTheirFieldAreRefused) {
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    // SetField and Update outside Edit or AddNew are both refused with the same error.
    EXPECT_EQ(ErrorOf([&] { rs->SetField(QStringLiteral("Pos"), 1); }), dbeUpdateWithoutEdit);
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), dbeUpdateWithoutEdit);
    rs->Edit();
    // SMALLINT rejects 40000. TINYINT accepts only 0 to 255, so 256 and -1 are rejected. ID
    // rejects 3e9 as outside 32 bits. Text that is no number gives a conversion error. 11
    // characters are too long for TEXT(10). An unknown field gives item-not-found.
    struct Case { const char* field; QVariant v; int error; } cases[] = {
        {"Pos", 40000, 6}, {"Tube", 256, 6}, {"Tube", -1, 6}, {"ID", 3e9, 6},
        {"Pos", QStringLiteral("abc"), dbeConversion}, {"Name", QStringLiteral("12345678901"), dbeFieldTooSmall},
        {"Nope", 1, dbeItemNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf([&] { rs->SetField(QString::fromUtf8(c.field), c.v); }), c.error) << c.field;
    // 2.5 goes into the SMALLINT as 2 (half to even). The text " 7 " is trimmed and converted to
    // 7.
    rs->SetField(QStringLiteral("Pos"), 2.5);
    rs->SetField(QStringLiteral("Tube"), QStringLiteral(" 7 "));
    // Ten CJK characters are 30 bytes in UTF-8 yet fit, so the limit counts characters.
    rs->SetField(QStringLiteral("Name"), QStringLiteral("一二三四五六七八九十"));   // 10 characters fit
    // An empty QVariant stores Null.
    rs->SetField(QStringLiteral("Memo"), QVariant());
    rs->Update();
    EXPECT_EQ(rs->Fields(QStringLiteral("Pos")).Int(), 2);
    EXPECT_EQ(rs->Fields(QStringLiteral("Tube")).Byte(), 7);
    EXPECT_TRUE(rs->Fields(QStringLiteral("Memo")).IsNull());

    rs->Edit();
    rs->SetField(QStringLiteral("Pos"), 99);
    // CancelUpdate drops the pending value 99, so the field still shows the 2 written by the last
    // Update.
    rs->CancelUpdate();
    EXPECT_EQ(rs->Fields(QStringLiteral("Pos")).Int(), 2) << "a cancelled edit changes nothing";
}

TEST_F(DatabaseTest, RollbackUndoesAndCloseWithOpenTransactionKeepsTheOldRows) {
    {
        auto db = Database::Open(path);
        db->BeginTrans();
        // The rows are deleted inside the transaction, so a recordset opened afterwards is empty,
        // with BOF and EOF both true.
        db->DeleteAllRows(QStringLiteral("SamplesMeasure"));
        auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
        EXPECT_TRUE(rs->EOF_() && rs->BOF_());
        EXPECT_EQ(ErrorOf([&] { rs->MoveFirst(); }), dbeNoCurrentRecord);
        rs->AddNew();
        rs->SetField(QStringLiteral("ID"), 9);
        rs->Update();
        EXPECT_EQ(rs->RecordCount(), 1);
        // Rollback restores the three rows, and the recordset opened inside the transaction shows
        // them again.
        db->Rollback();
        EXPECT_EQ(rs->RecordCount(), 3) << "after rollback the recordset shows the file again";
        // With no transaction open, CommitTrans raises dbeNoTransaction.
        EXPECT_EQ(ErrorOf([&] { db->CommitTrans(); }), dbeNoTransaction);

        db->BeginTrans();
        // The scope ends with this transaction still open. The reopened file below must still hold
        // all three rows.
        db->DeleteAllRows(QStringLiteral("SamplesMeasure"));
        // a writer that fails half-way closes without committing
    }
    auto db = Database::Open(path);
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SamplesMeasure"))->RecordCount(), 3);

    db->BeginTrans();
    db->DeleteAllRows(QStringLiteral("SamplesMeasure"));
    // A committed delete does persist, unlike the one left open above.
    db->CommitTrans();
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SamplesMeasure"))->RecordCount(), 0);
}

TEST_F(DatabaseTest, IdentifiersAreQuotedAndCloseReleasesTheFileForCopying) {
    auto db = Database::Open(path);
    auto odd = db->OpenRecordset(QStringLiteral("Odd \"Name\""));
    odd->AddNew();
    // The value holds a quote and SQL text for the odd-named table. The three rows of
    // SamplesMeasure must survive its insert.
    odd->SetField(QStringLiteral("v"), QStringLiteral("x\"); DELETE FROM SamplesMeasure; --"));
    odd->Update();
    EXPECT_EQ(db->OpenRecordset(QStringLiteral("SamplesMeasure"))->RecordCount(), 3);
    // Table names come back in creation order and in their real spelling, embedded quotes
    // included.
    EXPECT_EQ(db->TableNames(), (QStringList{"SamplesMeasure", "Odd \"Name\""}));

    auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    // Closing the database also closes every recordset opened from it. Both kinds of object then
    // raise dbeObjectClosed.
    db->Close();
    EXPECT_EQ(ErrorOf([&] { rs->MoveNext(); }), dbeObjectClosed) << "recordsets close with their database";
    EXPECT_EQ(ErrorOf([&] { db->OpenRecordset(QStringLiteral("SamplesMeasure")); }), dbeObjectClosed);

    const QString copy = dir.path() + QStringLiteral("/copy.mdb");
    // The copy is made only after Close. The copied file must open and keep the odd table's value.
    ASSERT_TRUE(CopyFileOver(path, copy));
    auto again = Database::Open(copy);
    // The odd table name is also found in lower case.
    auto o = again->OpenRecordset(QStringLiteral("odd \"name\""));
    EXPECT_EQ(o->Fields(QStringLiteral("v")).Text(), QStringLiteral("x\"); DELETE FROM SamplesMeasure; --"));
}

// The delivered database files open through the layer with their declared field types.
class DeliveredDatabases : public ProgramFolderTest {};

TEST_F(DeliveredDatabases, ConfigurationAndTemplateOpen) {
    const QString config = folder->File(QStringLiteral("SourceDataBase/仪器配置.mdb"));
    ASSERT_TRUE(FileExists(config));
    auto db = Database::Open(config);
    auto rs = db->OpenRecordset(QStringLiteral("InstrPara"));
    ASSERT_FALSE(rs->EOF_());
    EXPECT_TRUE(db->TableExists(QStringLiteral("LampHistroy")));
    // Every declared field of the configuration table must read as Null or not without raising,
    // whatever its declared type.
    for (const QString& name : rs->FieldNames()) EXPECT_NO_THROW(rs->Fields(name).IsNull()) << name.toStdString();
}

TEST_F(DatabaseTest, TwoRecordsetsOfOneTableSeeEachOthersChanges) {
    auto db = Database::Open(path);
    auto reader = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    auto writer = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    writer->Edit();
    writer->SetField(QStringLiteral("Pos"), 31);
    // Both recordsets sit on row c. An update through one shows at once in the other's current
    // record.
    writer->Update();
    EXPECT_EQ(reader->Fields(QStringLiteral("Pos")).Int(), 31);
    writer->Delete();
    // A delete through the writer makes the reader's current record count as deleted too.
    EXPECT_EQ(ErrorOf([&] { reader->Fields(QStringLiteral("Pos")); }), dbeRecordDeleted);
    writer->AddNew();
    writer->SetField(QStringLiteral("ID"), 5);
    writer->Update();
    // The count is 3 again because one row was deleted and one added (3 - 1 + 1). The added row
    // sorts last.
    EXPECT_EQ(reader->RecordCount(), 3);
    reader->MoveLast();
    EXPECT_EQ(reader->Fields(QStringLiteral("ID")).Lng(), 5);
}

TEST_F(DatabaseTest, WriteProtectedFileIsReadButNeverWritten) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's bytes are kept so the end of the block can prove nothing was written.
    const QByteArray before = f.readAll();
    f.close();

    // another spelling of the same file is the same file
    Database::SetWriteProtected(dir.path() + QStringLiteral("/./样品.sam"), true);
    // Protection set on a path spelled with "/./" applies to the plain path too, so paths are
    // compared after normalizing.
    EXPECT_TRUE(Database::IsWriteProtected(path));
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
        EXPECT_EQ(rs->Fields(QStringLiteral("Name")).Text(), QStringLiteral("c")) << "reading goes on";
        rs->Edit();
        rs->SetField(QStringLiteral("Name"), QStringLiteral("x"));
        EXPECT_EQ(ErrorOf([&] { rs->Update(); }), dbeCannotOpen);
        // The edit is dropped so that AddNew can start. Any error CancelUpdate raises here is not
        // checked.
        ErrorOf([&] { rs->CancelUpdate(); });  // the failed edit is dropped
        rs->AddNew();
        rs->SetField(QStringLiteral("ID"), 9);
        EXPECT_EQ(ErrorOf([&] { rs->Update(); }), dbeCannotOpen);
        // Whole-table deletes are refused under protection just like record updates.
        EXPECT_EQ(ErrorOf([&] { db->DeleteAllRows(QStringLiteral("SamplesMeasure")); }), dbeCannotOpen);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before) << "the file is byte for byte as it was";
    f.close();

    Database::SetWriteProtected(path, false);
    EXPECT_FALSE(Database::IsWriteProtected(path));
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset(QStringLiteral("SamplesMeasure"));
    rs->Edit();
    rs->SetField(QStringLiteral("Name"), QStringLiteral("x"));
    // Once protection is lifted, the same edit is written without error.
    EXPECT_EQ(ErrorOf([&] { rs->Update(); }), 0) << "writable again once the protection is lifted";
}
