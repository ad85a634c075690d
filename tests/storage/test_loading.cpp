// Loading a whole sample file, and the sample readers on records they
// cannot place.
#include "StorageFixture.h"

namespace {
// Writes one calibration standard into the shared vm state: concentration, intensity and the used
// flag for channel ch, and the measured flag of standard k, which is indexed by standard alone and
// so is shared by all channels. It must run before SaveCurve, so that the saved record carries
// these values.
void StandardPoint(int ch, int k, float conc, float intensity)
{
    vm.StdConc[ch][k] = conc;
    vm.StdIF[ch][k] = intensity;
    vm.StdUsed[ch][k] = 1;
    vm.StdMeasured[k] = 1;
}

// SamplePara record whose SamplePo is id + 5, so ID 2 stores position 7, the value the grid check
// on column 2 expects.
Row SampleRecord(int id, const char* name, int repeat)
{
    return {{"ID", id}, {"SampleID", name}, {"unit", 1}, {"Shape", 0}, {"cofficient", 1.0}, {"SampleCy", 0.5},
            {"volumes", 25.0}, {"SampleX", 2.0}, {"Repeat", repeat}, {"SamplePo", id + 5}, {"AutoXSrate", 1.0}};
}

// SamplesMeasure record with channel A's intensity and concentration as given and B's intensity
// defaulting to 10; its ablank of 1.25 reappears in grid column 6 as "1.250".
Row ResultRecord(int id, const char* name, double aIF, double aConc, double bIF = 10.0)
{
    return {{"ID", id}, {"SampleID", name}, {"ablank", 1.25}, {"aIF", aIF}, {"aConc", aConc},
            {"bblank", 0.75}, {"bIF", bIF}, {"bConc", 1.5}, {"cblank", 0.0}, {"cIF", 0.0}, {"cConc", 0.0},
            {"dblank", 0.0}, {"dif", 0.0}, {"dConc", 0.0}, {"Date", "2026-03-04"}};
}

// RepeatSample record for replicate number no of the sample with this ID and name; repeatpo 9 is
// read back into vm.RepeatPos[ID - 1][no].
Row ReplicateRecord(int id, const char* name, int no, double aIF)
{
    return {{"ID", id}, {"SampleID", name}, {"SampleRepeat", 2}, {"RepeatNo", no}, {"repeatpo", 9},
            {"aIF", aIF}, {"aConc", 4.5}, {"aRSD", 1.25}, {"bIF", 19.0}, {"bConc", 1.4}, {"bRSD", 2.5},
            {"cIF", 0.0}, {"cConc", 0.0}, {"cRSD", 0.0}, {"dif", 0.0}, {"dConc", 0.0}, {"dRSD", 0.0}};
}

// Record shaped for RSDResult; the detection-limit loop below reuses it by swapping the RSD fields
// for DL fields.
Row SeriesRecord(int id, double aIF)
{
    return {{"ID", id}, {"aIF", aIF}, {"ablank", 0.0}, {"aConc", 2.0}, {"aRSD", 0.0}, {"bIF", 0.0}, {"bblank", 0.0},
            {"bConc", 0.0}, {"bRSD", 0.0}, {"cIF", 0.0}, {"cblank", 0.0}, {"cConc", 0.0}, {"cRSD", 0.0},
            {"dif", 0.0}, {"dblank", 0.0}, {"dConc", 0.0}, {"dRSD", 0.0}, {"unit", 1}, {"Date", "2026-03-04"}};
}
}  // namespace

TEST_F(StorageTest, AFileWithEveryTableFilledLoadsIntoEveryGrid)
{
    // Calibration: 1, 2, 4 ng/mL at 11, 21, 41 on channel A, at 6, 11, 21 on B.
    const float conc[3] = {1, 2, 4};
    // Three standards lie on lines with slopes 10 (channel A) and 5 (channel B). For example, 4
    // ng/mL gives 41 on A and 21 on B. Each channel's point is saved as its own curve record.
    for (int k = 0; k < 3; ++k) {
        StandardPoint(0, k, conc[k], 10.0f * conc[k] + 1.0f);
        StandardPoint(1, k, conc[k], 5.0f * conc[k] + 1.0f);
        form->SaveCurve(file, 0, int16_t(k));
        form->SaveCurve(file, 1, int16_t(k));
    }
    // Standard replicate stored under ID 2, so standard index 1, with RepeatNo 1; it is read back
    // as StdRepIF[0][1][1] and StdRepRSD[0][1][1].
    AddRow("RepeatStd", {{"ID", 2}, {"StdRepeat", 2}, {"RepeatNo", 1}, {"aIF", 20.5}, {"aConc", 2.0}, {"aRSD", 0.75},
                         {"bIF", 0.0}, {"bConc", 0.0}, {"bRSD", 0.0}, {"cIF", 0.0}, {"cConc", 0.0}, {"cRSD", 0.0},
                         {"dif", 0.0}, {"dConc", 0.0}, {"dRSD", 0.0}});
    AddRow("SamplePara", SampleRecord(1, "S1", 1));
    AddRow("SamplePara", SampleRecord(2, "S2", 2));
    AddRow("SamplesMeasure", ResultRecord(1, "S1", 30.0, 2.9));
    AddRow("SamplesMeasure", ResultRecord(2, "S2", 50.0, 4.9, 20.0));  // above the highest standard 41
    // Replicates 0 and 1 of the sample in row 2; they fill rows 1 and 2 of MSFlexGrid3, because
    // row 2 is made current below.
    AddRow("RepeatSample", ReplicateRecord(2, "S2", 0, 49.0));
    AddRow("RepeatSample", ReplicateRecord(2, "S2", 1, 51.0));
    AddRow("RepeatSample", ReplicateRecord(2, "other", 1, 99.0));  // another name: not this row's
    AddRow("BlankData", {{"ID", 1}, {"BlankID", "空白1"}, {"BlankPl", 3}, {"Repeat", 2},
                         {"aIF", 1.25}, {"bIF", 0.75}, {"cIF", 0.0}, {"dif", 0.0}});
    // Three precision records with aIF 101, 102 and 103; the third appears as "103.000" in row 3
    // of grid 2.
    for (int r = 1; r <= 3; ++r) AddRow("RSDResult", SeriesRecord(r, 100.0 + r));
    // Two detection-limit records with aIF 6 and 7; the check on DlIF[0][1] reads the second one.
    for (int r = 1; r <= 2; ++r) {
        Row dl = SeriesRecord(r, 5.0 + r);
        dl.remove("aRSD"); dl.remove("bRSD"); dl.remove("cRSD"); dl.remove("dRSD");
        dl.insert("aDL", 0.0); dl.insert("bDL", 0.0); dl.insert("cDL", 0.0); dl.insert("dDL", 0.0);
        dl.insert("unit", 0);
        dl.insert("ML", 1.0);
        AddRow("DLResult", dl);
    }
    // A single instrument-test record; its aIF of 77 appears in row 1 of grid 4, beside the
    // heading Test1.
    AddRow("SampleTest", {{"ID", 1}, {"ablank", 0.0}, {"aIF", 77.0}, {"aRSD", 0.5}, {"bblank", 0.0}, {"bIF", 0.0},
                          {"bRSD", 0.0}, {"cblank", 0.0}, {"cIF", 0.0}, {"cRSD", 0.0}, {"dblank", 0.0}, {"dif", 0.0},
                          {"dRSD", 0.0}, {"Date", "2026-03-04"}});
    // Byte snapshot taken before loading, so the comparison after LoadAllData can show that the
    // file was left unchanged.
    const QByteArray before = FileBytes();

    // Resets vm, so every value checked afterwards must come from the file. Only channels A and B
    // are switched on.
    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.SampleFilePath = file;
    // Makes sample row 2 current; only the current row's replicates are loaded into MSFlexGrid3.
    vm.GridRow[0] = 2;
    vm.GridCount[1] = 0;   // as the open leaves it after emptying the grids
    ASSERT_NO_THROW(form->LoadAllData());
    EXPECT_EQ(FileBytes(), before) << "loading writes nothing";

    // sample parameters and results
    FlexGrid* g = form->MSFlexGrid1[0];
    EXPECT_EQ(vm.GridCount[0], 2);
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    EXPECT_EQ(g->TextMatrix(2, 0), "* 2") << "the curve is read before the results";
    EXPECT_EQ(g->TextMatrix(2, 1), "S2");
    EXPECT_EQ(g->TextMatrix(2, 2), "7");
    EXPECT_EQ(g->TextMatrix(2, 3), "0.500/50.000");
    EXPECT_EQ(g->TextMatrix(2, 5), "2");
    EXPECT_EQ(g->TextMatrix(2, 6), "1.250");
    EXPECT_EQ(g->TextMatrix(2, 7), "50.000");
    // Concentrations are shown with six decimals, while intensities and blanks are shown with
    // three.
    EXPECT_EQ(g->TextMatrix(2, 8), "4.900000");
    EXPECT_EQ(g->TextMatrix(2, 10), "20.000");
    EXPECT_EQ(g->TextMatrix(1, 7), "30.000");
    // Channel A, zero-based row 1, which is the record with ID 2.
    EXPECT_EQ(vm.SampleConc[0][1], 4.9f);
    // sample blanks
    FlexGrid* b = form->MSFlexGrid1[6];
    EXPECT_EQ(b->TextMatrix(1, 1), "空白1");
    EXPECT_EQ(b->TextMatrix(1, 2), "3");
    EXPECT_EQ(b->TextMatrix(1, 3), "1.250");
    EXPECT_EQ(b->TextMatrix(1, 4), "0.750");
    // replicates of the current row 2, only those stored under its name
    FlexGrid* p = form->MSFlexGrid3;
    EXPECT_EQ(p->TextMatrix(1, 1), "S2.Re1");
    EXPECT_EQ(p->TextMatrix(1, 2), "49.000");
    EXPECT_EQ(p->TextMatrix(2, 2), "51.000");
    EXPECT_EQ(p->TextMatrix(2, 5), "19.000");
    // repeatpo of replicate 1 of zero-based row 1, which is stored under ID 2.
    EXPECT_EQ(vm.RepeatPos[1][1], 9);
    // calibration and standard replicates
    EXPECT_EQ(vm.GridCount[1], 3);
    // These coefficients match the slopes 10 and 5 of the standards written above.
    EXPECT_NEAR(vm.CoefA[0], 10.0f, 1e-3);
    EXPECT_NEAR(vm.CoefA[1], 5.0f, 1e-3);
    EXPECT_EQ(vm.StdRepIF[0][1][1], 20.5f);
    EXPECT_EQ(vm.StdRepRSD[0][1][1], 0.75f);
    // precision, detection limit, instrument test
    EXPECT_EQ(vm.GridCount[2], 3);
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(3, 2), "103.000");
    EXPECT_EQ(vm.GridCount[3], 2);
    // Second detection-limit record: aIF = 5 + 2 = 7.
    EXPECT_EQ(vm.DlIF[0][1], 7.0f);
    EXPECT_EQ(vm.GridCount[4], 1);
    EXPECT_EQ(form->MSFlexGrid1[4]->TextMatrix(1, 1), "Test1");
    EXPECT_EQ(form->MSFlexGrid1[4]->TextMatrix(1, 3), "77.000");
}

TEST_F(StorageTest, SampleReadersPassARecordTheyCannotPlaceToTheCaller)
{
    // One bad record per case: a label for the trace, the table it goes into, and the record
    // itself.
    struct Case { const char* what; const char* table; Row bad; };
    // IDs 0 and 501 and replicate number 500 lie just past each end of the sample table; index
    // 499, the last slot, is checked below to show it was not written.
    const Case cases[] = {
        {"result with ID 0", "SamplesMeasure", ResultRecord(0, "S1", 60.0, 6.0, 0.0)},
        {"result with ID 501", "SamplesMeasure", ResultRecord(501, "S1", 60.0, 6.0, 0.0)},
        {"replicate with ID 0", "RepeatSample", ReplicateRecord(0, "S1", 0, 60.0)},
        {"replicate with ID 501", "RepeatSample", ReplicateRecord(501, "S1", 0, 60.0)},
        {"replicate number 500", "RepeatSample", ReplicateRecord(1, "S1", 500, 60.0)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a fresh copy of the template, so bad records from earlier cases cannot
        // carry over.
        const QString f = folder->File(QStringLiteral("Sample/bad%1.sam").arg(n++));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), f));
        AddRow("SamplePara", SampleRecord(1, "S1", 1), f);
        // A good record placed before the bad one shows that what was read before the throw is
        // kept.
        AddRow(c.table, QString(c.table) == "SamplesMeasure" ? ResultRecord(1, "S1", 30.0, 2.9) : ReplicateRecord(1, "S1", 0, 31.0), f);
        AddRow(c.table, c.bad, f);
        // A blank record placed after the bad one; for SamplesMeasure the check shows the reader
        // stopped before reaching it.
        AddRow("BlankData", {{"ID", 1}, {"BlankID", "空白1"}, {"BlankPl", 3}, {"Repeat", 1},
                             {"aIF", 1.0}, {"bIF", 1.0}, {"cIF", 0.0}, {"dif", 0.0}}, f);

        InitModuleDefaults();
        vm.ChannelCount = 2;
        vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
        // A row count of 7 and an empty BlankID act as markers: if either changes, the loader got
        // past the bad record.
        vm.GridCount[0] = 7;
        vm.GridRow[0] = 1;
        vm.BlankID[0] = QString();
        // Clears the first and last slots, so the checks after the throw can show which ones the
        // reader wrote.
        for (int i : {0, 499}) vm.SampleIF[0][i] = 0, vm.RepeatIF[0][0][i] = 0;
        form->LoadSamplePara(f);
        if (QString(c.table) == "SamplesMeasure") {
            EXPECT_THROW(form->LoadSamplesMeasure(f), VbError);
            EXPECT_EQ(vm.SampleIF[0][0], 30.0f) << "the record before stays";
            EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(1, 7), "30.000");
            EXPECT_EQ(vm.GridCount[0], 7) << "the row count is set only at the end of the table";
            EXPECT_EQ(vm.BlankID[0], "") << "the blanks after it are not read";
        } else {
            EXPECT_THROW(form->LoadRepeatSample(f), VbError);
            EXPECT_EQ(vm.RepeatIF[0][0][0], 31.0f) << "the record before stays";
        }
        EXPECT_EQ(vm.SampleIF[0][499], 0.0f);
        EXPECT_EQ(vm.RepeatIF[0][0][499], 0.0f);
        // No fill scope is left open after the throw.
        EXPECT_FALSE(FileFillScope::Active());
    }
}
