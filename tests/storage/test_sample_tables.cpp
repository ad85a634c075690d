// Sample parameters, results and replicates in the sample file.
#include "StorageFixture.h"
#include "storage/SampleTables.h"

#include <QDate>

namespace {

// Fills every SamplePara field of one row with fixed values. Row index r is stored under ID r + 1;
// for example, row 2 has ID 3.
void NameRow(int row, const QString& name)
{
    vm.SampleID[row] = name;
    vm.SampleUnit[row] = 4;
    vm.SampleCy[row] = 0.25f;
    vm.SampleVolume[row] = 50.0f;
    vm.SampleX[row] = 2.0f;
    vm.SampleCoef[row] = 1.0f;
    vm.RepeatCount[row] = 1;
    vm.SamplePo[row] = 17;
    vm.AutoXSrate[row] = 1.0f;
}

}  // namespace

TEST_F(StorageTest, SampleParaKeepsOneRecordPerRowThroughRenames)
{
    NameRow(2, QStringLiteral("S1"));
    SaveSamplePara(file, 2);
    // A second save of the same row replaces its record instead of adding one.
    SaveSamplePara(file, 2);
    ASSERT_EQ(Rows("SamplePara").size(), 1u);

    // A new name and a new position, saved under the same row: the record is found by its ID, not
    // by its name.
    vm.SampleID[2] = QStringLiteral("S2");
    vm.SamplePo[2] = 23;
    SaveSamplePara(file, 2);
    auto rows = Rows("SamplePara");
    ASSERT_EQ(rows.size(), 1u);
    // Row 2 is stored under ID 3.
    EXPECT_EQ(rows[0]["ID"].toInt(), 3);
    EXPECT_EQ(rows[0]["SampleID"].toString(), "S2");
    EXPECT_EQ(rows[0]["SamplePo"].toInt(), 23);
    EXPECT_EQ(rows[0]["unit"].toInt(), 4);
    EXPECT_FLOAT_EQ(rows[0]["SampleCy"].toFloat(), 0.25f);
    EXPECT_FLOAT_EQ(rows[0]["volumes"].toFloat(), 50.0f);

    // A second row of another sample is its own record.
    NameRow(3, QStringLiteral("S3"));
    SaveSamplePara(file, 3);
    EXPECT_EQ(Rows("SamplePara").size(), 2u);
}

// Two records share ID 3 under different names; saving row 2 must leave exactly one record,
// holding the new name.
TEST_F(StorageTest, OlderFileWithTwoRecordsOfOneRowConvergesToOne)
{
    // A file written by the earlier program: the row saved under two names.
    AddRow("SamplePara", {{"ID", 3}, {"SampleID", "old"}, {"unit", 0}, {"Shape", 0}, {"cofficient", 1},
                          {"SampleCy", 1}, {"volumes", 1}, {"SampleX", 1}, {"Repeat", 1}, {"SamplePo", 1}, {"AutoXSrate", 1}});
    AddRow("SamplePara", {{"ID", 3}, {"SampleID", "older"}, {"unit", 0}, {"Shape", 0}, {"cofficient", 1},
                          {"SampleCy", 1}, {"volumes", 1}, {"SampleX", 1}, {"Repeat", 1}, {"SamplePo", 1}, {"AutoXSrate", 1}});
    NameRow(2, QStringLiteral("new"));
    SaveSamplePara(file, 2);
    auto rows = Rows("SamplePara");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["SampleID"].toString(), "new");
}

TEST_F(StorageTest, SampleNamesOfAnyCharacterAreStoredExactly)
{
    // Names containing quotes, commas, semicolons, text that reads like an SQL statement, CJK
    // characters, spaces at both ends, a bare "0", an empty QString, a tab and a newline; each
    // must come back character for character.
    const QStringList names = {
        QStringLiteral("O'Brien \"A\", 2"), QStringLiteral("x'); DROP TABLE SamplePara; --"),
        QStringLiteral("土壤 样品 #1"), QStringLiteral("  lead space "), QStringLiteral("0"), QString(),
        QStringLiteral("tab\tnew\nline"),
    };
    for (int i = 0; i < names.size(); ++i) {
        NameRow(i, names[i]);
        SaveSamplePara(file, int16_t(i));
        SaveSamplesMeasure(file, int16_t(i));
    }
    // Saved again: each is found by its row, no second record.
    for (int i = 0; i < names.size(); ++i) SaveSamplePara(file, int16_t(i));
    auto para = Rows("SamplePara");
    auto meas = Rows("SamplesMeasure");
    ASSERT_EQ(para.size(), size_t(names.size()));
    ASSERT_EQ(meas.size(), size_t(names.size()));
    // Compares by position, so it relies on Rows returning records in the order they were saved.
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(para[i]["SampleID"].toString(), names[i]) << i;
        EXPECT_EQ(meas[i]["SampleID"].toString(), names[i]) << i;
    }
}

TEST_F(StorageTest, SamplesMeasureWritesAllTwelveChannelFieldsAndTheDateAlone)
{
    // Only two channels are on, yet all four channels' blank, intensity and concentration fields
    // (twelve in all) must be written.
    ASSERT_EQ(vm.ChannelCount, 2);
    NameRow(0, QStringLiteral("A1"));
    for (int ch = 0; ch < 4; ++ch) {
        // Each channel gets different values, so a field written from the wrong channel fails the
        // comparison.
        vm.SampleBlank[ch][0] = 10.125f + ch;
        vm.SampleIF[ch][0] = 200.5f + ch;
        vm.SampleConc[ch][0] = 1.234567f + ch;
    }
    SaveSamplesMeasure(file, 0);
    auto rows = Rows("SamplesMeasure");
    ASSERT_EQ(rows.size(), 1u);
    const char* blank[4] = {"ablank", "bblank", "cblank", "dblank"};
    const char* inten[4] = {"aIF", "bIF", "cIF", "dif"};
    const char* conc[4] = {"aConc", "bConc", "cConc", "dConc"};
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(rows[0][blank[ch]].toFloat(), vm.SampleBlank[ch][0]) << ch;
        EXPECT_EQ(rows[0][inten[ch]].toFloat(), vm.SampleIF[ch][0]) << ch;
        EXPECT_EQ(rows[0][conc[ch]].toFloat(), vm.SampleConc[ch][0]) << ch;
    }
    // The record's Date is stored as ISO text, while SaveDateText[0] receives the short date form.
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    EXPECT_EQ(rows[0]["Date"].toString(), today);
    EXPECT_EQ(vm.SaveDateText[0], ShortDate(QDate::currentDate()));

    // The result saved again after a rename stays one record.
    vm.SampleID[0] = QStringLiteral("A1-renamed");
    vm.SampleConc[0][0] = 9.5f;
    SaveSamplesMeasure(file, 0);
    rows = Rows("SamplesMeasure");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["SampleID"].toString(), "A1-renamed");
    EXPECT_EQ(rows[0]["aConc"].toFloat(), 9.5f);
}

TEST_F(StorageTest, RepeatSampleWritesOnlyReplicatedSamplesOneRecordPerReplicate)
{
    NameRow(4, QStringLiteral("R"));
    // A sample with a single measurement has no replicates, so nothing is written.
    vm.RepeatCount[4] = 1;
    SaveRepeatSample(file, 4, 0);
    EXPECT_TRUE(Rows("RepeatSample").empty());

    vm.RepeatCount[4] = 3;
    // Three replicates, each setting a field on a different channel (A intensity, B concentration,
    // D RSD), so each one's values can be told apart.
    for (int n = 0; n < 3; ++n) {
        vm.RepeatPos[4][n] = int16_t(30 + n);
        vm.RepeatIF[0][4][n] = 100.0f + n;
        vm.RepeatConc[1][4][n] = 2.0f + n;
        vm.RepeatRSDRow[3][4][n] = 0.5f * n;
        SaveRepeatSample(file, 4, int16_t(n));
    }
    auto rows = Rows("RepeatSample");
    ASSERT_EQ(rows.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        // Row 4 is stored under ID 5; RepeatNo keeps each replicate's number from 0 upwards.
        EXPECT_EQ(rows[n]["ID"].toInt(), 5);
        EXPECT_EQ(rows[n]["RepeatNo"].toInt(), n);
        EXPECT_EQ(rows[n]["SampleRepeat"].toInt(), 3);
        EXPECT_EQ(rows[n]["repeatpo"].toInt(), 30 + n);
        EXPECT_EQ(rows[n]["aIF"].toFloat(), 100.0f + n);
        EXPECT_EQ(rows[n]["bConc"].toFloat(), 2.0f + n);
        EXPECT_EQ(rows[n]["dRSD"].toFloat(), 0.5f * n);
    }
    // Saving replicate 1 again replaces only its own record; replicate 0 keeps aIF 100.
    vm.RepeatIF[0][4][1] = 555.0f;
    SaveRepeatSample(file, 4, 1);
    rows = Rows("RepeatSample");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1]["aIF"].toFloat(), 555.0f);
    EXPECT_EQ(rows[0]["aIF"].toFloat(), 100.0f);
}

TEST_F(StorageTest, FailedSampleWritesAreReportedAndStoreNothing)
{
    NameRow(0, QStringLiteral("S"));
    // No such file.
    try {
        // A missing file is reported as a DbError carrying dbeFileNotFound.
        SaveSamplePara(folder->File("Sample/missing.sam"), 0);
        FAIL() << "no failure reported";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number, dbeFileNotFound);
    }
    // A row outside the sample table.
    EXPECT_THROW(SaveSamplePara(file, 500), VbError);
    EXPECT_THROW(SaveSamplesMeasure(file, -1), VbError);

    // A file whose table lacks a field: the row being written is not stored.
    const QString odd = folder->File("Sample/odd.sam");
    // This table lacks the AutoXSrate column, so saving the row fails with dbeItemNotFound and
    // none of its other fields are stored.
    Database::Create(odd, QStringLiteral(
        "CREATE TABLE \"SamplePara\" (\"ID\" SMALLINT, \"SampleID\" TEXT, \"unit\" TINYINT, \"Shape\" SMALLINT,"
        " \"cofficient\" REAL, \"SampleCy\" REAL, \"volumes\" REAL, \"SampleX\" REAL, \"Repeat\" TINYINT,"
        " \"SamplePo\" SMALLINT);"))->Close();
    try {
        SaveSamplePara(odd, 0);
        FAIL() << "no failure reported";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number, dbeItemNotFound);
    }
    EXPECT_TRUE(Rows("SamplePara", odd).empty());
}

TEST_F(StorageTest, ReopenedFileShowsTheRenamedSampleAndItsResults)
{
    NameRow(2, QStringLiteral("S1"));
    SaveSamplePara(file, 2);
    vm.SampleID[2] = QStringLiteral("S2");
    vm.AutoXSrate[2] = 1.5f;
    vm.RepeatCount[2] = 2;
    SaveSamplePara(file, 2);
    vm.SampleIF[0][2] = 123.4567f;
    vm.SampleConc[0][2] = 0.0123456f;
    SaveSamplesMeasure(file, 2);
    // Row 5 is given Shape 2; the grey check on grid row 6 below expects it to appear as
    // temporarily deleted.
    NameRow(5, QStringLiteral("gone"));
    vm.SampleShape[5] = 2;
    SaveSamplePara(file, 5);
    vm.RepeatIF[1][2][1] = 50.25f;
    SaveRepeatSample(file, 2, 0);
    SaveRepeatSample(file, 2, 1);

    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.StdMaxIF[0] = 1000.0f;
    // Makes the third row, zero-based row 2 holding S2, current, so its replicates fill
    // MSFlexGrid3.
    vm.GridRow[0] = 3;
    form->LoadSamplePara(file);
    form->LoadSamplesMeasure(file);
    form->LoadRepeatSample(file);
    FlexGrid* g = form->MSFlexGrid1[0];
    EXPECT_EQ(vm.SampleID[2], "S2");
    EXPECT_EQ(g->TextMatrix(3, 1), "S2");
    EXPECT_EQ(g->TextMatrix(3, 0), "*X 3");
    // The expected text pairs SampleCy 0.25 with 150, which equals volume 50 × SampleX 2 ×
    // AutoXSrate 1.5.
    EXPECT_EQ(g->TextMatrix(3, 3), "0.250/150.000");
    EXPECT_EQ(g->TextMatrix(3, 4), vm.UnitText[4]);
    // 123.4567 is shown rounded to three decimals and 0.0123456 to six, giving "123.457" and
    // "0.012346".
    EXPECT_EQ(g->TextMatrix(3, 7), "123.457");
    EXPECT_EQ(g->TextMatrix(3, 8), "0.012346");
    EXPECT_EQ(g->ForeColorAt(6, 1), RGB(128, 128, 128)) << "a temporarily deleted row is grey";
    EXPECT_EQ(vm.GridCount[0], 3);
    // Replicate number 1 is shown as Re2, so replicate numbers are displayed from 1. Column 5
    // holds channel B's intensity of 50.25.
    EXPECT_EQ(form->MSFlexGrid3->TextMatrix(2, 1), "S2.Re2");
    EXPECT_EQ(form->MSFlexGrid3->TextMatrix(2, 5), "50.250");
}

TEST_F(StorageTest, EverySampleFieldReturnsExactlyToItsElement)
{
    // Each field gets a different value with many significant digits, so a swapped field or a
    // value rounded through a narrower type fails exact equality.
    auto odd = [](int i) { return 1.0f / 3.0f + 7.123457f * float(i); };
    const int row = 6, rep = 2;
    vm.SampleID[row] = QStringLiteral("水样-7");
    vm.SampleUnit[row] = 8;
    vm.SampleShape[row] = 0;
    vm.SampleCoef[row] = odd(1);
    vm.SampleCy[row] = odd(2);
    vm.SampleVolume[row] = odd(3);
    vm.SampleX[row] = odd(4);
    vm.RepeatCount[row] = 3;
    vm.SamplePo[row] = 321;
    vm.AutoXSrate[row] = odd(5);
    vm.RepeatPos[row][rep] = 123;
    for (int ch = 0; ch < 4; ++ch) {
        vm.SampleBlank[ch][row] = odd(10 + ch);
        vm.SampleIF[ch][row] = odd(20 + ch);
        vm.SampleConc[ch][row] = odd(30 + ch);
        vm.RepeatIF[ch][row][rep] = odd(40 + ch);
        vm.RepeatConc[ch][row][rep] = odd(50 + ch);
        vm.RepeatRSDRow[ch][row][rep] = odd(60 + ch);
    }
    SaveSamplePara(file, row);
    SaveSamplesMeasure(file, row);
    SaveRepeatSample(file, row, rep);

    const Row para = Rows("SamplePara").at(0), res = Rows("SamplesMeasure").at(0), repl = Rows("RepeatSample").at(0);
    for (const Row* r : {&para, &res, &repl}) {
        // Row 6 is stored under ID 7 in all three tables.
        EXPECT_EQ((*r)["ID"].toInt(), row + 1);
        EXPECT_EQ((*r)["SampleID"].toString(), QStringLiteral("水样-7"));
    }
    EXPECT_EQ(para["unit"].toInt(), 8);
    EXPECT_EQ(para["Shape"].toInt(), 0);
    // The stored double must equal the float exactly, so no precision is lost on the way into the
    // file.
    EXPECT_EQ(para["cofficient"].toDouble(), double(odd(1)));
    EXPECT_EQ(para["SampleCy"].toDouble(), double(odd(2)));
    EXPECT_EQ(para["volumes"].toDouble(), double(odd(3)));
    EXPECT_EQ(para["SampleX"].toDouble(), double(odd(4)));
    EXPECT_EQ(para["Repeat"].toInt(), 3);
    EXPECT_EQ(para["SamplePo"].toInt(), 321);
    EXPECT_EQ(para["AutoXSrate"].toDouble(), double(odd(5)));
    EXPECT_EQ(res["Date"].toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(repl["SampleRepeat"].toInt(), 3);
    EXPECT_EQ(repl["RepeatNo"].toInt(), rep);
    EXPECT_EQ(repl["repeatpo"].toInt(), 123);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(res[kBlankField[ch]].toDouble(), double(odd(10 + ch))) << ch;
        EXPECT_EQ(res[kIFField[ch]].toDouble(), double(odd(20 + ch))) << ch;
        EXPECT_EQ(res[kConcField[ch]].toDouble(), double(odd(30 + ch))) << ch;
        EXPECT_EQ(repl[kIFField[ch]].toDouble(), double(odd(40 + ch))) << ch;
        EXPECT_EQ(repl[kConcField[ch]].toDouble(), double(odd(50 + ch))) << ch;
        EXPECT_EQ(repl[kRSDField[ch]].toDouble(), double(odd(60 + ch))) << ch;
    }

    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    // GridRow counts from 1, so this makes zero-based row 6 current and lets its replicate record
    // be read back.
    vm.GridRow[0] = row + 1;
    form->LoadSamplePara(file);
    form->LoadSamplesMeasure(file);
    form->LoadRepeatSample(file);
    EXPECT_EQ(vm.SampleID[row], QStringLiteral("水样-7"));
    EXPECT_EQ(vm.SampleUnit[row], 8);
    EXPECT_EQ(vm.SampleCoef[row], odd(1));
    EXPECT_EQ(vm.SampleCy[row], odd(2));
    EXPECT_EQ(vm.SampleVolume[row], odd(3));
    EXPECT_EQ(vm.SampleX[row], odd(4));
    EXPECT_EQ(vm.RepeatCount[row], 3);
    EXPECT_EQ(vm.SamplePo[row], 321);
    EXPECT_EQ(vm.AutoXSrate[row], odd(5));
    EXPECT_EQ(vm.RepeatPos[row][rep], 123);
    EXPECT_EQ(vm.SaveDateText[0], ShortDate(QDate::currentDate()));
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(vm.SampleBlank[ch][row], odd(10 + ch)) << ch;
        EXPECT_EQ(vm.SampleIF[ch][row], odd(20 + ch)) << ch;
        EXPECT_EQ(vm.SampleConc[ch][row], odd(30 + ch)) << ch;
        EXPECT_EQ(vm.RepeatIF[ch][row][rep], odd(40 + ch)) << ch;
        EXPECT_EQ(vm.RepeatConc[ch][row][rep], odd(50 + ch)) << ch;
        EXPECT_EQ(vm.RepeatRSDRow[ch][row][rep], odd(60 + ch)) << ch;
    }
}
