// Report settings: the rows of table SampleCondition and the print range.
#include "ReportFixture.h"

#include "platform/Database.h"
#include "platform/Files.h"
#include "reports/settings/PrintRange.h"
#include "storage/ReportSettingsTable.h"
#include "storage/SampleFile.h"

#include <sqlite3.h>

namespace {

class SettingsStoreTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // When the base fixture has skipped the test, return before copying the template, so a
        // skipped test leaves no file behind.
        if (IsSkipped())
            return;
        file = folder->File(QStringLiteral("Sample/store.sam"));
        // A failed copy is fatal in SetUp, so the test body does not run against a missing or
        // stale file.
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
    }

    // Each call opens the file anew, so the count sees only what SaveReportSettings has already
    // written to disk.
    int Rows()
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("SampleCondition"));
        return rs->RecordCount();
    }

    // Field `name` of the last row.
    DbValue Last(const char* name)
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("SampleCondition"));
        // The checks below read whichever row the recordset puts last; after two stores, that is
        // the second stored row.
        rs->MoveLast();
        return rs->Fields(QString::fromLatin1(name));
    }

    QString file;
};

TEST_F(SettingsStoreTest, StoredRowCrossesTheNamedFieldsAndReadsBack)
{
    for (int i = 0; i < 12; ++i)
        vm.ReportInfo[i] = QStringLiteral("t%1").arg(i);
    vm.ReportInfo[8] = QStringLiteral("一室");
    vm.ReportInfo[9] = QStringLiteral("二厂");
    vm.ReportInfo[2].clear();
    // Indices 9 and 10 differ here (1 and 0), so a shifted field mapping would show in the Check11
    // and Check12 checks below.
    const uint8_t columns[15] = {1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 0, 1, 0, 1, 1};
    for (int i = 0; i < 15; ++i)
        vm.ReportColumns[i] = columns[i];
    // All five decimals differ, so each field shows which index it took: rsdpoint gets index 3
    // (3), SampleCy index 4 (4), and sampleropoint index 2 (7).
    const uint8_t places[5] = {1, 2, 7, 3, 4};
    for (int i = 0; i < 5; ++i)
        vm.ReportDecimals[i] = places[i];
    vm.ReportMultiElement = 0;
    SaveReportSettings(file);
    // Together with the one-store test below, which finds one row, the count of 2 shows that the
    // template copy starts without rows and that each store adds one.
    SaveReportSettings(file);
    EXPECT_EQ(Rows(), 2);

    // fsco holds ReportInfo[8] and sjco holds ReportInfo[9]; they were given texts unlike the t%1
    // pattern so that a swap between the two would show.
    EXPECT_EQ(Last("fsco").Text(), QStringLiteral("一室"));
    EXPECT_EQ(Last("sjco").Text(), QStringLiteral("二厂"));
    EXPECT_EQ(Last("rsdpoint").Byte(), 3);
    EXPECT_EQ(Last("SampleCy").Byte(), 4);
    EXPECT_EQ(Last("sampleropoint").Byte(), 7);
    EXPECT_EQ(Last("Check11").Byte(), 0);   // switch 10
    EXPECT_EQ(Last("Check12").Byte(), 1);   // switch 11
    EXPECT_EQ(Last("Check15").Byte(), 1);   // the marking switch
    // ReportType follows ReportMultiElement, which was set to 0 above.
    EXPECT_EQ(Last("ReportType").Byte(), 0);
    // An empty text is stored as "0"; the text held stays empty.
    EXPECT_EQ(Last("reportid").Text(), QStringLiteral("0"));
    EXPECT_EQ(vm.ReportInfo[2], QString());

    // A fresh start reads the stored row back; switch 10 is never stored.
    ResetModule();
    // Defaults are set first, so each value checked below comes from LoadReportSettings
    // overwriting a default.
    InitModuleDefaults();
    LoadReportSettings(file);
    EXPECT_EQ(vm.ReportInfo[8], QStringLiteral("一室"));
    EXPECT_EQ(vm.ReportInfo[9], QStringLiteral("二厂"));
    EXPECT_EQ(vm.ReportInfo[11], QStringLiteral("t11"));
    // The stored "0" comes back as the text itself, not as an empty text.
    EXPECT_EQ(vm.ReportInfo[2], QStringLiteral("0"));
    EXPECT_EQ(vm.ReportDecimals[3], 3);
    EXPECT_EQ(vm.ReportDecimals[4], 4);
    // Index 9 was 1 before the store and is 0 after the reload, while every other switch returns
    // to its value.
    EXPECT_EQ(vm.ReportColumns[9], 0);
    for (int i = 0; i < 15; ++i) {
        if (i != 9) {
            EXPECT_EQ(vm.ReportColumns[i], columns[i]) << "switch " << i;
        }
    }
    EXPECT_EQ(vm.ReportMultiElement, 0);
}

// The first store leaves one row with fxname "甲". With column ReportType dropped, the second store
// throws, and the table still holds only that row, so no part of the failed store remains.
TEST_F(SettingsStoreTest, FailedStoreLeavesTheTableAsItWas)
{
    vm.ReportInfo[10] = QStringLiteral("甲");
    SaveReportSettings(file);
    {
        // The braces end db's lifetime before the next store opens the same file.
        auto db = Database::Open(file);
        ASSERT_EQ(sqlite3_exec(db->handle(), "ALTER TABLE SampleCondition DROP COLUMN ReportType",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    vm.ReportInfo[10] = QStringLiteral("乙");
    EXPECT_ANY_THROW(SaveReportSettings(file));
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Last("fxname").Text(), QStringLiteral("甲"));
}

// One print range text and the entries it gives: singles (k, value) and
// ranges (k, start, end).
struct RangeCase {
    const char* text;
    std::vector<std::pair<int, int>> singles;
    std::vector<std::tuple<int, int, int>> ranges;
};

// ResetModule zeroes the print lists before each case, so every index a case does not list must
// read 0.
class PrintRangeTest : public ::testing::TestWithParam<RangeCase> {
protected:
    void SetUp() override
    {
        ResetModule();
    }
};

TEST_P(PrintRangeTest, GivesExactlyTheListedEntries)
{
    const RangeCase& c = GetParam();
    ASSERT_TRUE(ParsePrintRange(QString::fromUtf8(c.text)));
    // The 51-slot arrays start zeroed and each index 0..50 is compared, so any extra entry the
    // parser writes fails the case.
    int16_t singles[51]{}, starts[51]{}, ends[51]{};
    for (auto [k, v] : c.singles)
        singles[k] = int16_t(v);
    for (auto [k, s, e] : c.ranges) {
        starts[k] = int16_t(s);
        ends[k] = int16_t(e);
    }
    for (int k = 0; k <= 50; ++k) {
        EXPECT_EQ(vm.PrintSingles[k], singles[k]) << "single " << k;
        EXPECT_EQ(vm.PrintRangeStart[k], starts[k]) << "start " << k;
        EXPECT_EQ(vm.PrintRangeEnd[k], ends[k]) << "end " << k;
    }
}

// One running index k is shared by both lists: "1,3-5,8" gives single 0 = 1, range 1 = 3..5 and
// single 2 = 8. Full-width commas and dashes count as their ASCII forms. A missing start becomes
// 1, and a missing or 0 end becomes the start. "5-10-15" chains ranges, and a blank inside a
// number is dropped ("1 2" gives 12). A lone number with no separator gives no entry, and "10-5"
// is kept reversed.
INSTANTIATE_TEST_SUITE_P(
    Texts, PrintRangeTest,
    ::testing::Values(RangeCase{"5-10", {}, {{0, 5, 10}}},
                      RangeCase{"2,5,7", {{0, 2}, {1, 5}, {2, 7}}, {}},
                      RangeCase{"1,3-5,8", {{0, 1}, {2, 8}}, {{1, 3, 5}}},
                      RangeCase{"2，5，7", {{0, 2}, {1, 5}, {2, 7}}, {}},
                      RangeCase{"5－10", {}, {{0, 5, 10}}},
                      RangeCase{"-10", {}, {{0, 1, 10}}},
                      RangeCase{"5-", {}, {{0, 5, 5}}},
                      RangeCase{"-", {}, {{0, 1, 1}}},
                      RangeCase{"3-0", {}, {{0, 3, 3}}},
                      RangeCase{"5-10-15", {}, {{0, 5, 10}, {1, 10, 15}}},
                      RangeCase{"5", {}, {}},
                      RangeCase{"5,", {{0, 5}}, {}},
                      RangeCase{"0,3", {{0, 3}}, {}},
                      RangeCase{"2,5,", {{0, 2}, {1, 5}}, {}},
                      RangeCase{"1 2,3", {{0, 12}, {1, 3}}, {}},
                      RangeCase{"10-5", {}, {{0, 10, 5}}},
                      RangeCase{"", {}, {}},
                      // A blank after the last number does not lose it.
                      RangeCase{"4,9 ", {{0, 4}, {1, 9}}, {}},
                      // 24 separators are the most the lists take.
                      RangeCase{"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25",
                                {{0, 1},   {1, 2},   {2, 3},   {3, 4},   {4, 5},
                                 {5, 6},   {6, 7},   {7, 8},   {8, 9},   {9, 10},
                                 {10, 11}, {11, 12}, {12, 13}, {13, 14}, {14, 15},
                                 {15, 16}, {16, 17}, {17, 18}, {18, 19}, {19, 20},
                                 {20, 21}, {21, 22}, {22, 23}, {23, 24}, {24, 25}},
                                {}}));

// Each text is refused without touching the lists: earlier values 9 and 8 survive, and slot 1
// stays 0.
TEST(PrintRangeRefusal, TooManySeparatorsOrTooLargeANumberChangesNothing)
{
    ResetModule();
    vm.PrintSingles[0] = 9;
    vm.PrintRangeStart[1] = 8;
    // The first text has 25 commas, one more than the 24 accepted. 32768 is one past int16_t's
    // largest value, and the last text has a number far beyond it.
    for (const char* text : {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26",
                             ",,,,,,,,,,,,,,,,,,,,,,,,,", "1-32768", "99999999999,2"}) {
        EXPECT_FALSE(ParsePrintRange(QString::fromLatin1(text))) << text;
        EXPECT_EQ(vm.PrintSingles[0], 9) << text;
        EXPECT_EQ(vm.PrintRangeStart[1], 8) << text;
        EXPECT_EQ(vm.PrintSingles[1], 0) << text;
    }
    // 32767, the largest int16_t, is still accepted.
    ASSERT_TRUE(ParsePrintRange(QStringLiteral("32767-")));
    EXPECT_EQ(vm.PrintRangeStart[0], 32767);
}

}  // namespace
