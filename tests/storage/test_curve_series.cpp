// Calibration tables and the result series of the index tab.
#include "StorageFixture.h"
#include "storage/SampleTables.h"
#include "platform/Canvas.h"

#include <QDate>
#include <functional>

namespace {
// Sets point k of channel ch with its concentration and intensity and marks it used. StdMeasured
// has no channel index, so it marks point k for every channel.
void Point(int ch, int k, float conc, float intensity)
{
    vm.StdConc[ch][k] = conc;
    vm.StdIF[ch][k] = intensity;
    vm.StdUsed[ch][k] = 1;
    vm.StdMeasured[k] = 1;
}
}  // namespace

// Curve rows are keyed by point and channel. A second save of channel 0, point 2 edits its row,
// while the same point on channel 1 adds a second row. Each row gets today's date as an ISO
// string, and the blank comes from StdBlankIF.
TEST_F(StorageTest, CurveKeepsOneRowPerPointAndChannelWithTheBlankInForce)
{
    Point(0, 2, 5.0f, 50.0f);
    vm.StdBlankIF[0] = 12.3456f;
    form->Label40[0]->setText(QString());   // an empty caption is no blank of 0
    form->SaveCurve(file, 0, 2);
    vm.StdIF[0][2] = 51.0f;
    form->SaveCurve(file, 0, 2);
    // The same point on another channel is a separate row.
    form->SaveCurve(file, 1, 2);
    auto rows = Rows("Curve");
    ASSERT_EQ(rows.size(), 2u);
    // Point index 2 is stored as ID 3.
    EXPECT_EQ(rows[0]["ID"].toInt(), 3);
    EXPECT_EQ(rows[0]["Channel"].toInt(), 0);
    EXPECT_EQ(rows[0]["If"].toFloat(), 51.0f);
    EXPECT_EQ(rows[0]["Blank"].toFloat(), 12.3456f);
    EXPECT_EQ(rows[0]["Date"].toString(), QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(rows[1]["Channel"].toInt(), 1);
    // Saving also sets SaveDateText[1] to today's short date.
    EXPECT_EQ(vm.SaveDateText[1], ShortDate(QDate::currentDate()));
}

// SaveRepeatStd(file, point, replicate) writes nothing while StdRepeatCount is 1. With 3 it writes
// one row per point and replicate, and a repeated call edits that row. StdRepIF and StdRepRSD are
// indexed [channel][point][replicate].
TEST_F(StorageTest, RepeatStdWritesOnlyReplicatedStandards)
{
    vm.StdRepeatCount = 1;
    SaveRepeatStd(file, 2, 0);
    EXPECT_TRUE(Rows("RepeatStd").empty());
    vm.StdRepeatCount = 3;
    vm.StdRepIF[1][2][1] = 77.5f;
    vm.StdRepRSD[3][2][1] = 1.25f;
    SaveRepeatStd(file, 2, 0);
    // Calling twice for point 2, replicate 1 must still leave one row for that pair.
    SaveRepeatStd(file, 2, 1);
    SaveRepeatStd(file, 2, 1);
    auto rows = Rows("RepeatStd");
    ASSERT_EQ(rows.size(), 2u);
    // Point 2 is stored as ID 3.
    EXPECT_EQ(rows[1]["ID"].toInt(), 3);
    EXPECT_EQ(rows[1]["RepeatNo"].toInt(), 1);
    EXPECT_EQ(rows[1]["bIF"].toFloat(), 77.5f);

    // Replicate 1 of point 2 is zeroed on every channel, so LoadRepeatStd must refill it.
    for (int ch = 0; ch < 4; ++ch) vm.StdRepIF[ch][2][1] = 0;
    form->LoadRepeatStd(file);
    EXPECT_EQ(vm.StdRepIF[1][2][1], 77.5f);
    EXPECT_EQ(vm.StdRepRSD[3][2][1], 1.25f);
}

// Loading an empty Curve table clears the measured flags and the used flags of channels A and B.
// Channel C keeps its flags, and the load adds no rows.
TEST_F(StorageTest, EmptyCurveTableClearsTheFlagsOfTheChannelsInUse)
{
    for (int k = 0; k < 9; ++k) {
        vm.StdMeasured[k] = 1;
        for (int ch = 0; ch < 4; ++ch) vm.StdUsed[ch][k] = 1;
    }
    form->LoadCurve(file);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(vm.StdMeasured[k], 0);
        EXPECT_EQ(vm.StdUsed[0][k], 0);
        EXPECT_EQ(vm.StdUsed[1][k], 0);
        EXPECT_EQ(vm.StdUsed[2][k], 1) << "channel C is not in use";
    }
    EXPECT_TRUE(Rows("Curve").empty());
}

// Four points on IF = 10·c + 1 are saved with zero coefficients. LoadCurve refits them, redraws
// the chart and fills the grid, and the file's bytes must stay identical.
TEST_F(StorageTest, LoadingTheCurveRefitsAndShowsItAndWritesNothing)
{
    const float conc[4] = {1, 2, 4, 8};
    for (int k = 0; k < 4; ++k) Point(0, k, conc[k], 10.0f * conc[k] + 1.0f);
    vm.StdBlankIF[0] = 3.5f;
    vm.StdRepeatCount = 2;
    for (int k = 0; k < 4; ++k) form->SaveCurve(file, 0, int16_t(k));   // coefficients still 0
    // A snapshot of the whole file, compared after the load.
    const QByteArray before = FileBytes();

    // Resets everything, then turns on two channels so channel A's curve is loaded and drawn.
    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vbTrue;
    vm.ChannelOn[1] = vbTrue;
    vm.GridCount[1] = 0;
    // A cleared chart image serves as the baseline for the redraw check.
    form->Picture2[1]->Cls();
    const QImage blankChart = form->Picture2[1]->Image();
    form->LoadCurve(file);
    EXPECT_EQ(FileBytes(), before) << "loading writes nothing";
    EXPECT_NE(form->Picture2[1]->Image(), blankChart) << "the curve chart is redrawn";
    EXPECT_EQ(vm.GridCount[1], 4);
    // (1, 11), (2, 21), (4, 41) and (8, 81) lie exactly on 10·c + 1, so the refit gives CoefA 10
    // and CorrR 1.
    EXPECT_NEAR(vm.CoefA[0], 10.0f, 1e-3) << "the curve is refitted from the points read";
    EXPECT_NEAR(vm.CorrR[0], 1.0f, 1e-5);
    EXPECT_EQ(vm.StdRepeatCount, 2);
    EXPECT_EQ(vm.StdBlankIF[0], 3.5f);
    // The loaded blank 3.5 is shown with three decimals.
    EXPECT_EQ(form->Label40[0]->text(), "3.500");
    FlexGrid* g = form->MSFlexGrid1[1];
    // Grid row 3 is point index 2, with conc 4 and intensity 41.
    EXPECT_EQ(g->TextMatrix(3, 2), "4.000");
    EXPECT_EQ(g->TextMatrix(3, 3), "41.000");
    // The last column shows the stored repeat count, 2.
    EXPECT_EQ(g->TextMatrix(3, g->Cols() - 1), "2");
    EXPECT_EQ(g->ForeColorAt(3, 2), vm.ChannelColor[0]);
    EXPECT_TRUE(form->Check2[2]->isVisibleTo(form->Check2[2]->parentWidget()));
    EXPECT_EQ(form->Check2[2]->Value(), 1);
    EXPECT_EQ(vm.SaveDateText[1], ShortDate(QDate::currentDate()));
}

// LoadRSDResult fills the precision grid row by row. Only when seven readings are present does it
// recompute mean, SD and RSD into Label18; with six those labels are left alone.
TEST_F(StorageTest, PrecisionSeriesRecomputesItsStatisticsFromTheGridOnlyWithSevenReadings)
{
    const float readings[7] = {10, 11, 12, 13, 14, 15, 16};
    vm.RsdConc[0] = 2.5f;
    vm.RsdUnit[0] = vm.RsdUnit[1] = 1;
    for (int r = 0; r < 6; ++r) {
        vm.RsdIF[0][r] = readings[r];
        form->SaveRSDResult(file, int16_t(r));
    }
    form->Label18[0]->setText("keep");
    vm.GridCount[2] = 0;
    form->LoadRSDResult(file);
    EXPECT_EQ(vm.GridCount[2], 6);
    EXPECT_EQ(form->Label18[0]->text(), "keep") << "six readings: nothing recomputed";
    // Grid row 6 is reading index 5, which is 15.
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(6, 2), "15.000");

    vm.RsdIF[0][6] = readings[6];
    vm.RsdValue[0] = 16.617f;
    form->SaveRSDResult(file, 6);
    for (int r = 0; r < 7; ++r) vm.RsdIF[0][r] = 0;
    form->LoadRSDResult(file);
    EXPECT_EQ(vm.GridCount[2], 7);
    EXPECT_EQ(vm.RsdIF[0][6], 16.0f);
    EXPECT_EQ(vm.RsdUnit[3], 1);
    // Mean of 10 to 16 is 91 / 7 = 13.
    EXPECT_EQ(form->Label18[0]->text(), "13.000");
    // Squared deviations sum to 9 + 4 + 1 + 0 + 1 + 4 + 9 = 28, and sqrt(28 / 6) = 2.160.
    EXPECT_EQ(form->Label18[1]->text(), "2.160");
    // 2.160 / 13 × 100 = 16.617, the same value stored in RsdValue[0].
    EXPECT_EQ(form->Label18[2]->text(), "16.617");
    EXPECT_EQ(form->Text1[0]->Text(), "2.500");
    // The stored unit 1 selects entry 1 of Combo2.
    EXPECT_EQ(form->Combo2->ListIndex(), 1);
}

// With an empty DLResult table the load resets the grid count to 0, selects ng/mL (entry 0) and
// puts 0 in the volume box.
TEST_F(StorageTest, EmptyDetectionLimitTableChoosesNgPerMlAndShowsNoRows)
{
    vm.GridCount[3] = 5;
    form->Combo6->setListIndex(1);
    form->LoadDLResult(file);
    EXPECT_EQ(vm.GridCount[3], 0);
    EXPECT_EQ(form->Combo6->ListIndex(), 0);
    EXPECT_EQ(form->Combo6->Text(), "ng/mL");
    EXPECT_EQ(form->Text6->Text(), "0");
}

TEST_F(StorageTest, DetectionLimitSeriesComputesTheLimitInNanograms)
{
    // The unit entry and the volume are set before saving, so every row stores them and the load
    // can restore them.
    form->Combo6->setListIndex(1);
    form->Text6->setText("2");
    const float readings[11] = {5, 6, 5, 6, 5, 6, 5, 6, 5, 6, 5};
    for (int r = 0; r < 11; ++r) {
        vm.DlIF[0][r] = readings[r];
        form->SaveDLResult(file, int16_t(r));
    }
    // A curve of slope 2 for channel A.
    for (int k = 0; k < 3; ++k) Point(0, k, float(k + 1), 2.0f * (k + 1));
    for (int k = 0; k < 3; ++k) form->SaveCurve(file, 0, int16_t(k));
    form->LoadDLResult(file);
    EXPECT_EQ(vm.GridCount[3], 11);
    EXPECT_EQ(form->Combo6->ListIndex(), 1);
    EXPECT_EQ(form->Text6->Text(), "2");
    // Six 5s and five 6s: mean 60 / 11, squares 30 / 11, SD = sqrt(3 / 11)
    // = 0.522233; limit 3 x SD / slope 2 x 2 mL = 1.566699.
    EXPECT_EQ(form->Label19[0]->text(), "0.5222");
    // Label19[0] shows the SD and Label19[1] the limit, each to four decimals.
    EXPECT_EQ(form->Label19[1]->text(), "1.5667");
    EXPECT_NEAR(vm.DlValue[0], 1.566699, 1e-5);
}

// Each series writer accepts its last index (11, 20 or 499) and throws VbError for the next one
// up. Only the accepted row may reach the table.
TEST_F(StorageTest, SeriesWritersReportRowsOutsideTheirArrays)
{
    using Save = std::function<void(frmMain&, const QString&, int16_t)>;
    struct Case { const char* table; int lastRow; Save save; };
    const Case cases[] = {
        {"RSDResult", 11, [](frmMain& f, const QString& p, int16_t r) { f.SaveRSDResult(p, r); }},
        {"DLResult", 20, [](frmMain& f, const QString& p, int16_t r) { f.SaveDLResult(p, r); }},
        {"SampleTest", 499, [](frmMain& f, const QString& p, int16_t r) { f.SaveSampleTest(p, r); }},
    };
    for (const Case& c : cases) {
        c.save(*form, file, int16_t(c.lastRow));
        // The failing call adds no row, as the count below shows.
        EXPECT_THROW(c.save(*form, file, int16_t(c.lastRow + 1)), VbError) << c.table;
        auto rows = Rows(c.table);
        ASSERT_EQ(rows.size(), 1u) << c.table;
        EXPECT_EQ(rows[0]["ID"].toInt(), c.lastRow + 1);
    }
}

// Rows saved at indices 0 and 11 appear in grid rows 1 and 12, labelled Test1 and Test12.
// Intensity shows with three decimals and RSD with two.
TEST_F(StorageTest, InstrumentTestRowsLoadLabelledTestAndTheirNumber)
{
    for (int r : {0, 11}) {
        vm.TestIF[0][r] = 100.0f + r;
        vm.TestRSD[0][r] = 1.5f;
        form->SaveSampleTest(file, int16_t(r));
    }
    form->LoadSampleTest(file);
    FlexGrid* g = form->MSFlexGrid1[4];
    EXPECT_EQ(g->TextMatrix(1, 1), "Test1");
    EXPECT_EQ(g->TextMatrix(12, 1), "Test12");
    EXPECT_EQ(g->TextMatrix(12, 3), "111.000");
    EXPECT_EQ(g->TextMatrix(12, 4), "1.50");
    // 12 with only two rows stored, so the count follows the row IDs, not the number of rows.
    EXPECT_EQ(vm.GridCount[4], 12);
}

// A row whose values are all Null ends the read quietly once a good row has been read. The grid
// count keeps its old value, and the unit and volume come from the last good row. If the Null row
// comes first, the error reaches the caller.
TEST_F(StorageTest, UnreadableDetectionLimitRowEndsTheReadingButNotTheClosingSteps)
{
    form->Text6->setText("3");
    form->Combo6->setListIndex(1);
    form->SaveDLResult(file, 0);
    AddRow("DLResult", {{"ID", 2}});   // every value Null
    // A value that a finished read would overwrite.
    vm.GridCount[3] = 9;
    vm.DlIF[0][0] = 0;
    EXPECT_NO_THROW(form->LoadDLResult(file));
    EXPECT_EQ(vm.GridCount[3], 9) << "keeps its former value";
    EXPECT_EQ(form->Combo6->ListIndex(), 1) << "the unit of the last row read";
    EXPECT_EQ(form->Text6->Text(), "3");

    // The same Null row first: the failure goes to the caller.
    const QString f = folder->File("Sample/first-bad.sam");
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), f));
    AddRow("DLResult", {{"ID", 1}}, f);
    EXPECT_THROW(form->LoadDLResult(f), VbError);
}

// Each reader throws VbError on a row it cannot place: Curve ID 10, RSDResult ID 13, SampleTest ID
// 0, FIACondition step 11 and a Condition luwen of 500. Each time FileFillScope must be closed
// afterwards.
TEST_F(StorageTest, ReadersReportRowsTheyCannotPlace)
{
    using Load = std::function<void(frmMain&, const QString&)>;
    struct Case { const char* table; Row row; Load load; };
    const Case cases[] = {
        {"Curve", {{"ID", 10}, {"Channel", 0}}, [](frmMain& m, const QString& p) { m.LoadCurve(p); }},
        {"RSDResult", {{"ID", 13}}, [](frmMain& m, const QString& p) { m.LoadRSDResult(p); }},
        {"SampleTest", {{"ID", 0}}, [](frmMain& m, const QString& p) { m.LoadSampleTest(p); }},
        {"FIACondition", {{"fiaAuto", 0}, {"StepID", 11}, {"Timer", 1}, {"aRMP", 1}, {"bRMP", 1}, {"Read", 0}},
         [](frmMain& m, const QString& p) { m.LoadFIACondition(p); }},
        {"Condition", {{"apmt", 300}, {"luwen", 500}}, [](frmMain& m, const QString& p) { m.LoadCondition(p); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString f = folder->File(QStringLiteral("Sample/bad%1.sam").arg(n++));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), f));
        AddRow(c.table, c.row, f);
        EXPECT_THROW(c.load(*form, f), VbError) << c.table;
        EXPECT_FALSE(FileFillScope::Active());
    }
}

namespace {
// A distinct single-precision value per field that no short decimal holds.
float Odd(int i) { return 1.0f / 3.0f + 7.123457f * float(i); }
}  // namespace

// Every Curve and RepeatStd field for channel B, point 5 must survive a save and load bit for bit.
// Each field is given its own distinct value, so a swapped column would show.
TEST_F(StorageTest, EveryCurveAndStandardReplicateFieldReturnsExactlyToItsElement)
{
    // Channel B, point 5: every field from its own variable.
    const int ch = 1, k = 4;
    vm.StdUsed[ch][k] = 1;
    vm.StdConc[ch][k] = Odd(1);
    vm.StdIF[ch][k] = Odd(2);
    vm.StdBlankIF[ch] = Odd(3);
    vm.StdUnit = 2;
    vm.StdRepeatCount = 3;
    vm.CoefA[ch] = Odd(4);
    vm.CoefB[ch] = Odd(5);
    vm.CoefC[ch] = Odd(6);
    vm.CorrR[ch] = -Odd(7);
    vm.StdAddConc[ch] = Odd(8);
    vm.CurveType[ch] = 2;
    vm.CalibMethod = 0;
    vm.StdMeasured[k] = 0;   // no refit on loading: the stored coefficients stay
    form->SaveCurve(file, ch, k);
    // Replicates 0 and 2 are filled on all channels, but only replicate 2 is saved.
    for (int c = 0; c < 4; ++c)
        for (int n : {0, 2}) {
            vm.StdRepIF[c][k][n] = Odd(10 + 3 * c + n);
            vm.StdRepRSD[c][k][n] = Odd(30 + 3 * c + n);
        }
    // Gives channel C's concentration at this point a known value for the RepeatStd check.
    vm.StdConc[2][k] = Odd(50);
    SaveRepeatStd(file, k, 2);

    const auto curve = Rows("Curve");
    ASSERT_EQ(curve.size(), 1u);
    const Row& c = curve[0];
    // Point index 4 is stored as ID 5.
    EXPECT_EQ(c["ID"].toInt(), 5);
    EXPECT_EQ(c["Channel"].toInt(), 1);
    EXPECT_EQ(c["YesNo"].toInt(), 1);
    const std::pair<const char*, float> singles[] = {{"STD", Odd(1)}, {"If", Odd(2)}, {"Blank", Odd(3)},
                                                     {"Ka", Odd(4)},  {"Kb", Odd(5)}, {"Kc", Odd(6)},
                                                     {"Kr", -Odd(7)}, {"AddConc", Odd(8)}};
    // The float widened to double must match the stored field exactly.
    for (const auto& [name, value] : singles) EXPECT_EQ(c[name].toDouble(), double(value)) << name;
    EXPECT_EQ(c["unit"].toInt(), 2);
    EXPECT_EQ(c["Repeat"].toInt(), 3);
    EXPECT_EQ(c["NHTime"].toInt(), 2);
    EXPECT_EQ(c["MeasureMode"].toInt(), 0);
    EXPECT_EQ(c["NullYN"].toInt(), 0);

    const auto reps = Rows("RepeatStd");
    ASSERT_EQ(reps.size(), 1u);
    EXPECT_EQ(reps[0]["ID"].toInt(), 5);
    EXPECT_EQ(reps[0]["RepeatNo"].toInt(), 2);
    EXPECT_EQ(reps[0]["StdRepeat"].toInt(), 3);
    for (int c2 = 0; c2 < 4; ++c2) {
        // Replicate 2 of channel c2 was set to Odd(12 + 3·c2); channel B, for example, is Odd(15).
        EXPECT_EQ(reps[0][kIFField[c2]].toDouble(), double(Odd(12 + 3 * c2))) << c2;
        EXPECT_EQ(reps[0][kRSDField[c2]].toDouble(), double(Odd(32 + 3 * c2))) << c2;
        // The RepeatStd row also carries each channel's concentration at this point.
        EXPECT_EQ(reps[0][kConcField[c2]].toDouble(), double(vm.StdConc[c2][k])) << c2;
    }

    // Resets the state and turns on channels A and B before loading.
    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    form->LoadCurve(file);
    form->LoadRepeatStd(file);
    EXPECT_EQ(vm.StdUsed[ch][k], 1);
    EXPECT_EQ(vm.StdConc[ch][k], Odd(1));
    EXPECT_EQ(vm.StdIF[ch][k], Odd(2));
    EXPECT_EQ(vm.StdBlankIF[ch], Odd(3));
    EXPECT_EQ(vm.CoefA[ch], Odd(4));
    EXPECT_EQ(vm.CoefB[ch], Odd(5));
    EXPECT_EQ(vm.CoefC[ch], Odd(6));
    EXPECT_EQ(vm.CorrR[ch], -Odd(7));
    EXPECT_EQ(vm.StdAddConc[ch], Odd(8));
    EXPECT_EQ(vm.StdUnit, 2);
    EXPECT_EQ(vm.StdRepeatCount, 3);
    EXPECT_EQ(vm.CurveType[ch], 2);
    EXPECT_EQ(vm.SaveDateText[1], ShortDate(QDate::currentDate()));
    for (int c2 = 0; c2 < 4; ++c2) {
        EXPECT_EQ(vm.StdRepIF[c2][k][2], Odd(12 + 3 * c2)) << c2;
        EXPECT_EQ(vm.StdRepRSD[c2][k][2], Odd(32 + 3 * c2)) << c2;
        EXPECT_EQ(vm.StdRepIF[c2][k][0], 0.0f) << "replicate 0 was not stored";
    }
}

// One row each of RSDResult, DLResult and SampleTest at index 4 must round-trip exactly. Every row
// carries the four blanks, ID 5 and today's date. The DLResult row also keeps the unit entry and
// the volume text.
TEST_F(StorageTest, EverySeriesFieldReturnsExactlyToItsElement)
{
    const int r = 4;
    for (int ch = 0; ch < 4; ++ch) {
        vm.StdBlankIF[ch] = Odd(ch);
        vm.RsdIF[ch][r] = Odd(10 + ch);
        vm.RsdConc[ch] = Odd(20 + ch);
        vm.RsdValue[ch] = Odd(30 + ch);
        vm.RsdUnit[ch] = 1;
        vm.DlIF[ch][r] = Odd(40 + ch);
        vm.DlConc[ch][r] = Odd(50 + ch);
        vm.DlValue[ch] = Odd(60 + ch);
        vm.TestIF[ch][r] = Odd(70 + ch);
        vm.TestRSD[ch][r] = Odd(80 + ch);
    }
    form->Combo6->setListIndex(1);
    form->Text6->setText("2.5");
    form->SaveRSDResult(file, r);
    form->SaveDLResult(file, r);
    form->SaveSampleTest(file, r);

    const QString today = QDate::currentDate().toString(Qt::ISODate);
    // at(0) throws if a table holds no row.
    const Row rsd = Rows("RSDResult").at(0), dl = Rows("DLResult").at(0), test = Rows("SampleTest").at(0);
    for (const Row* row : {&rsd, &dl, &test}) {
        EXPECT_EQ((*row)["ID"].toInt(), r + 1);
        EXPECT_EQ((*row)["Date"].toString(), today);
    }
    for (int ch = 0; ch < 4; ++ch) {
        for (const Row* row : {&rsd, &dl, &test})
            EXPECT_EQ((*row)[kBlankField[ch]].toDouble(), double(Odd(ch))) << ch;
        EXPECT_EQ(rsd[kIFField[ch]].toDouble(), double(Odd(10 + ch))) << ch;
        EXPECT_EQ(rsd[kConcField[ch]].toDouble(), double(Odd(20 + ch))) << ch;
        EXPECT_EQ(rsd[kRSDField[ch]].toDouble(), double(Odd(30 + ch))) << ch;
        EXPECT_EQ(dl[kIFField[ch]].toDouble(), double(Odd(40 + ch))) << ch;
        EXPECT_EQ(dl[kConcField[ch]].toDouble(), double(Odd(50 + ch))) << ch;
        EXPECT_EQ(dl[kDLField[ch]].toDouble(), double(Odd(60 + ch))) << ch;
        EXPECT_EQ(test[kIFField[ch]].toDouble(), double(Odd(70 + ch))) << ch;
        EXPECT_EQ(test[kRSDField[ch]].toDouble(), double(Odd(80 + ch))) << ch;
    }
    EXPECT_EQ(rsd["unit"].toInt(), 1);
    EXPECT_EQ(dl["unit"].toInt(), 1);
    // ML holds the number typed in Text6.
    EXPECT_EQ(dl["ML"].toDouble(), 2.5);

    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    // Loading the RSD row also restores the four blanks into StdBlankIF.
    form->LoadRSDResult(file);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(vm.RsdIF[ch][r], Odd(10 + ch)) << ch;
        EXPECT_EQ(vm.RsdConc[ch], Odd(20 + ch)) << ch;
        EXPECT_EQ(vm.RsdValue[ch], Odd(30 + ch)) << ch;
        EXPECT_EQ(vm.RsdUnit[ch], 1) << ch;
        EXPECT_EQ(vm.StdBlankIF[ch], Odd(ch)) << ch;
    }
    form->LoadSampleTest(file);
    form->LoadDLResult(file);
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(vm.DlIF[ch][r], Odd(40 + ch)) << ch;
        EXPECT_EQ(vm.DlConc[ch][r], Odd(50 + ch)) << ch;
        EXPECT_EQ(vm.DlValue[ch], Odd(60 + ch)) << ch;
        EXPECT_EQ(vm.TestIF[ch][r], Odd(70 + ch)) << ch;
        EXPECT_EQ(vm.TestRSD[ch][r], Odd(80 + ch)) << ch;
    }
    // Loading the DLResult row restores unit entry 1 and the volume text "2.5".
    EXPECT_EQ(form->Combo6->ListIndex(), 1);
    EXPECT_EQ(form->Text6->Text(), "2.5");
}
