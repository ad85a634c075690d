// Sample blanks and the emptying of tables.
#include "StorageFixture.h"

namespace {
// Builds a BlankData row whose columns follow from the arguments: BlankPl is 40 + id and the four
// intensity fields are a, a + 1, a + 2 and a + 3. For example, BlankRow(11, "B11", 4, 20) gives
// BlankPl 51 and dif 23.
Row BlankRow(int id, const QString& name, int repeat, float a)
{
    return {{"ID", id}, {"BlankID", name}, {"BlankPl", 40 + id}, {"Repeat", repeat},
            {"aIF", a}, {"bIF", a + 1}, {"cIF", a + 2}, {"dif", a + 3}};
}
}  // namespace

// Saving the same blank index twice edits one record instead of appending one. The stored ID is
// the index plus one, and the second save's new channel A value replaces the first.
TEST_F(StorageTest, BlankRowWrittenTwiceLeavesOneRow)
{
    vm.BlankID[2] = QStringLiteral("平行空白1");
    vm.BlankPl[2] = 12;
    vm.BlankRepeat = 3;
    for (int ch = 0; ch < 4; ++ch) vm.BlankIF[ch][2] = 1.5f + ch;
    // The first save creates the record for index 2.
    form->SaveBlankData(file, 2);
    vm.BlankIF[0][2] = 7.25f;
    // Only aIF changed since the first save, so only that column should differ in the single row.
    form->SaveBlankData(file, 2);
    auto rows = Rows("BlankData");
    ASSERT_EQ(rows.size(), 1u);
    // Index 2 is stored as ID 3.
    EXPECT_EQ(rows[0]["ID"].toInt(), 3);
    EXPECT_EQ(rows[0]["BlankID"].toString(), QStringLiteral("平行空白1"));
    EXPECT_EQ(rows[0]["BlankPl"].toInt(), 12);
    EXPECT_EQ(rows[0]["Repeat"].toInt(), 3);
    EXPECT_EQ(rows[0]["aIF"].toFloat(), 7.25f);
    EXPECT_EQ(rows[0]["dif"].toFloat(), 4.5f);   // channel D written on a 2-channel instrument
}

// Each row lands at index ID − 1, and reading stops at the first ID outside the table. Both 0 and
// 12 are tried as that ID, so rows placed before it count and the ID 5 row after it is never read.
TEST_F(StorageTest, BlankReaderPlacesRowsByIdAndStopsAtAnIdOutsideTheTable)
{
    struct Case { int badId; };
    for (Case c : {Case{0}, Case{12}}) {
        // fresh file and state for each case
        InitModuleDefaults();
        // A separate file per case, so the rows of one case cannot leak into the next.
        const QString f = folder->File(QStringLiteral("Sample/case%1.sam").arg(c.badId));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), f));
        AddRow("BlankData", BlankRow(2, "B2", 2, 10), f);
        AddRow("BlankData", BlankRow(11, "B11", 4, 20), f);
        AddRow("BlankData", BlankRow(c.badId, "bad", 9, 30), f);
        AddRow("BlankData", BlankRow(5, "B5", 6, 40), f);
        form->LoadBlankData(f);
        EXPECT_EQ(vm.BlankID[1], "B2") << c.badId;
        // BlankRow(2, …) stored BlankPl 40 + 2 = 42, and it lands at index 1.
        EXPECT_EQ(vm.BlankPl[1], 42);
        EXPECT_EQ(vm.BlankID[10], "B11");
        // dif of the ID 11 row is 20 + 3 = 23; it goes to channel index 3, slot 10.
        EXPECT_EQ(vm.BlankIF[3][10], 23.0f);
        EXPECT_EQ(vm.BlankID[4], "") << "rows after the bad ID are not read";
        // The bad row carried Repeat 9, so reading stops before its Repeat is taken.
        EXPECT_EQ(vm.BlankRepeat, 4) << "Repeat of the last row read";
    }
}

// Reading an empty BlankData table leaves the earlier values in place. With rows present,
// BlankRepeat comes from the row read last, not from the highest ID.
TEST_F(StorageTest, BlankRepeatIsTheLastRowsRepeatAndEmptyTableChangesNothing)
{
    vm.BlankID[0] = QStringLiteral("keep");
    vm.BlankRepeat = 7;
    // The fixture's file has no BlankData rows yet, so nothing may change here.
    form->LoadBlankData(file);
    EXPECT_EQ(vm.BlankID[0], "keep");
    EXPECT_EQ(vm.BlankRepeat, 7);
    AddRow("BlankData", BlankRow(3, "B3", 5, 1));
    AddRow("BlankData", BlankRow(1, "B1", 2, 1));
    form->LoadBlankData(file);
    // Rows are read in insertion order, ID 3 and then ID 1, so the Repeat of ID 1 (2) wins.
    EXPECT_EQ(vm.BlankRepeat, 2);
    EXPECT_EQ(vm.BlankID[0], "B1");
    EXPECT_EQ(vm.BlankID[2], "B3");
}

// ClearAllTables empties the eleven listed tables but leaves RepeatStd, BlankData and MonitorData
// with their rows.
TEST_F(StorageTest, ClearAllTablesKeepsStandardReplicatesBlanksAndTraces)
{
    AddRow("RepeatStd", {{"ID", 1}, {"RepeatNo", 0}});
    AddRow("BlankData", BlankRow(1, "B1", 1, 1));
    AddRow("MonitorData", {{"SamType", 0}, {"SamID", 1}, {"Channel", 0}, {"Repeat", 0}});
    const QStringList emptied = {"Curve", "DLResult", "FIACondition", "MeasureCondition", "Condition", "RSDResult",
                                 "SamplesMeasure", "SamplePara", "SampleCondition", "SampleTest", "RepeatSample"};
    // One row in each table, so finding it empty afterwards proves the clear reached that table.
    for (const QString& t : emptied) AddRow(t, {});
    form->ClearAllTables();
    for (const QString& t : emptied) EXPECT_TRUE(Rows(t).empty()) << t.toStdString();
    EXPECT_EQ(Rows("RepeatStd").size(), 1u);
    EXPECT_EQ(Rows("BlankData").size(), 1u);
    EXPECT_EQ(Rows("MonitorData").size(), 1u);
}

// Tables are emptied one by one in a fixed order. A missing table raises DbError with
// dbeTableNotFound, and tables after it in the order are not touched.
TEST_F(StorageTest, ClearAllTablesStopsAtAMissingTableWithTheTablesBeforeItEmptied)
{
    const QString odd = folder->File("Sample/odd.sam");
    // Curve and DLResult exist, FIACondition does not.
    Database::Create(odd, QStringLiteral("CREATE TABLE \"Curve\" (\"ID\" SMALLINT);"
                                         "CREATE TABLE \"DLResult\" (\"ID\" SMALLINT);"
                                         "CREATE TABLE \"MeasureCondition\" (\"ID\" SMALLINT);"))->Close();
    for (const char* t : {"Curve", "DLResult", "MeasureCondition"}) AddRow(t, {{"ID", 1}}, odd);
    // ClearAllTables works on vm.SampleFilePath, not on a path argument, so it is pointed at the
    // odd file.
    vm.SampleFilePath = odd;
    try {
        form->ClearAllTables();
        // Reached only if ClearAllTables returned without throwing.
        FAIL() << "missing table not reported";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number, dbeTableNotFound);
    }
    EXPECT_TRUE(Rows("Curve", odd).empty());
    EXPECT_TRUE(Rows("DLResult", odd).empty());
    // MeasureCondition comes after FIACondition in the clearing order, so it keeps its row.
    EXPECT_EQ(Rows("MeasureCondition", odd).size(), 1u);
    // An empty table is no failure.
    EXPECT_NO_THROW(form->Clear_DataBase(odd, "Curve"));
}

// A full save and load of one blank. Values such as 1/3 have no short decimal form, so any loss of
// single precision on the way through the file would show.
TEST_F(StorageTest, EveryBlankFieldReturnsExactlyToItsElement)
{
    const int row = 3;
    vm.BlankID[row] = QStringLiteral("平行空白4");
    vm.BlankPl[row] = 77;
    vm.BlankRepeat = 5;
    for (int ch = 0; ch < 4; ++ch) vm.BlankIF[ch][row] = 1.0f / 3.0f + 11.37f * float(ch);
    form->SaveBlankData(file, row);
    const Row r = Rows("BlankData").at(0);
    // Index 3 is stored as ID 4.
    EXPECT_EQ(r["ID"].toInt(), row + 1);
    EXPECT_EQ(r["BlankID"].toString(), QStringLiteral("平行空白4"));
    EXPECT_EQ(r["BlankPl"].toInt(), 77);
    EXPECT_EQ(r["Repeat"].toInt(), 5);
    for (int ch = 0; ch < 4; ++ch)
        EXPECT_EQ(r[kIFField[ch]].toDouble(), double(1.0f / 3.0f + 11.37f * float(ch))) << ch;

    // Resets the module state so every value checked below can only have come from the file.
    InitModuleDefaults();
    form->LoadBlankData(file);
    EXPECT_EQ(vm.BlankID[row], QStringLiteral("平行空白4"));
    EXPECT_EQ(vm.BlankPl[row], 77);
    EXPECT_EQ(vm.BlankRepeat, 5);
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(vm.BlankIF[ch][row], 1.0f / 3.0f + 11.37f * float(ch)) << ch;
}
