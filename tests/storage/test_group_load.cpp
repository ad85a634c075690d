// A group load: the sample grid sized once for the file, not a row per
// record, the rows read keeping their numbers and marks; and the one
// connection the tables of the file share while the group reads them.
#include "LegacyFixture.h"

#include "platform/Canvas.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

Row Sample(int id, double autoRate = 1.0, int shape = 0)
{
    return {{"ID", id}, {"SampleID", QStringLiteral("S-%1").arg(id)}, {"unit", 1}, {"Shape", shape},
            {"cofficient", 1.0}, {"SampleCy", 0.5}, {"volumes", 25.0}, {"SampleX", 2.0}, {"Repeat", 1},
            {"SamplePo", id}, {"AutoXSrate", autoRate}};
}

Row Result(int id)
{
    return {{"ID", id}, {"SampleID", QStringLiteral("S-%1").arg(id)}, {"ablank", 1.25}, {"aIF", 10.0 + id},
            {"aConc", 0.5}, {"bblank", 0.75}, {"bIF", 20.0}, {"bConc", 1.5}, {"cblank", 0.0}, {"cIF", 0.0},
            {"cConc", 0.0}, {"dblank", 0.0}, {"dif", 0.0}, {"dConc", 0.0}, {"Date", "2026-03-04"}};
}

void StandardPoint(int ch, int k, float conc, float intensity)
{
    vm.StdConc[ch][k] = conc;
    vm.StdIF[ch][k] = intensity;
    vm.StdUsed[ch][k] = 1;
    vm.StdMeasured[k] = 1;
}

// Rows inserted into a grid's table while it is watched, one entry a batch.
struct Inserts {
    explicit Inserts(FlexGrid* g) : spy(g->model(), &QAbstractItemModel::rowsInserted) {}
    QSignalSpy spy;
    int Count() const { return int(spy.count()); }
    int Last(int i) const { return spy.at(i).at(2).toInt(); }
};

using LoadSizing = StorageTest;
using LegacySizing = LegacyTest;

}  // namespace

TEST_F(LoadSizing, OpeningGrowsTheSampleGridOnceAndNumbersTheRowsRead)
{
    // Lamps A and B in use, the highest standards read 45.5 and 40.
    AddRow("Condition", {{"aElement", "As"}, {"bElement", "Hg"}, {"apmt", 280}, {"luwen", 205}});
    const float conc[3] = {1, 2, 4}, aIF[3] = {11.5f, 23.0f, 45.5f};
    for (int k = 0; k < 3; ++k) {
        StandardPoint(0, k, conc[k], aIF[k]);
        StandardPoint(1, k, conc[k], 10.0f * conc[k]);
        form->SaveCurve(file, 0, int16_t(k));
        form->SaveCurve(file, 1, int16_t(k));
    }
    // 40 rows, row 7 never written, row 12 diluted on line, row 20 put aside;
    // rows 36 to 40 read above the highest standard of channel A.
    {
        auto db = Database::Open(file);
        db->BeginTrans();
        auto para = db->OpenRecordset("SamplePara");
        auto results = db->OpenRecordset("SamplesMeasure");
        for (int id = 1; id <= 40; ++id) {
            if (id == 7) continue;
            const Row s = Sample(id, id == 12 ? 4.0 : 1.0, id == 20 ? 2 : 0), r = Result(id);
            para->AddNew();
            for (auto it = s.begin(); it != s.end(); ++it) para->SetField(it.key(), it.value());
            para->Update();
            results->AddNew();
            for (auto it = r.begin(); it != r.end(); ++it) results->SetField(it.key(), it.value());
            results->Update();
        }
        db->CommitTrans();
    }
    form->ResetWindowForFile(2, file);
    FlexGrid* g = form->MSFlexGrid1[0];
    ASSERT_EQ(g->Rows(), 2);

    Inserts inserts(g);
    EXPECT_TRUE(form->LoadSampleFileTables());
    ASSERT_EQ(inserts.Count(), 1) << "the grid grows once, not a row per record";
    EXPECT_EQ(inserts.Last(0), 39) << "to the highest row of the file (table row 39 is grid row 40)";
    EXPECT_EQ(g->Rows(), 41);
    EXPECT_EQ(vm.GridCount[0], 40);

    for (int id = 1; id <= 40; ++id) {
        SCOPED_TRACE(id);
        if (id == 7) {
            EXPECT_EQ(g->TextMatrix(7, 0), "");
            EXPECT_EQ(g->TextMatrix(7, 1), "");
            continue;
        }
        const QString mark = id == 12 ? QStringLiteral("*X ") : id > 35 ? QStringLiteral("* ") : QString();
        EXPECT_EQ(g->TextMatrix(id, 0), mark + QString::number(id));
        EXPECT_EQ(g->TextMatrix(id, 1), QStringLiteral("S-%1").arg(id));
        EXPECT_EQ(g->TextMatrix(id, 7), QStringLiteral("%1.000").arg(10 + id));
    }
    EXPECT_EQ(g->ForeColorAt(20, 1), RGB(128, 128, 128)) << "a row put aside is grey";
    EXPECT_EQ(g->ForeColorAt(19, 1), 0);
    EXPECT_EQ(g->Row(), 40) << "the last row read is current";
}

TEST_F(LoadSizing, RowsBeforeARecordThatStopsTheReadingStayShown)
{
    for (int id = 1; id <= 5; ++id) AddRow("SamplePara", Sample(id));
    Row bad = Sample(6);
    bad["unit"] = 11;   // no such unit: the reading ends here
    AddRow("SamplePara", bad);
    for (int id = 7; id <= 9; ++id) AddRow("SamplePara", Sample(id));
    form->ResetWindowForFile(2, file);
    FlexGrid* g = form->MSFlexGrid1[0];

    vm.SampleUnit[5] = 3;
    // How the stop is reported is the caller's business; what was read shows.
    try {
        form->LoadSamplePara(file);
    } catch (const VbError&) {
    }
    ASSERT_GE(g->Rows(), 6);
    for (int id = 1; id <= 5; ++id) {
        EXPECT_EQ(g->TextMatrix(id, 0), QString::number(id)) << id;
        EXPECT_EQ(g->TextMatrix(id, 1), QStringLiteral("S-%1").arg(id)) << id;
    }
    for (int id = 6; id < g->Rows(); ++id) EXPECT_EQ(g->TextMatrix(id, 1), "") << id;
    EXPECT_EQ(vm.SampleUnit[5], 3) << "the record that stopped the reading is not taken";

    // A row number outside the grid stops the reading, and the sizing, there.
    const QString other = folder->File(QStringLiteral("Sample/outside.sam"));
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), other));
    for (int id : {1, 2, 3, 600, 40}) AddRow("SamplePara", Sample(id), other);
    form->ResetWindowForFile(2, other);
    try {
        form->LoadSamplePara(other);
    } catch (const VbError&) {
    }
    EXPECT_EQ(g->Rows(), 4);
    EXPECT_EQ(g->TextMatrix(3, 1), "S-3");
}

TEST_F(LegacySizing, AStoredMeasurementGrowsTheSampleGridOnce)
{
    Add("MeasureCondition", {{"FileNo", 3}, {"ReadTime", 10}, {"DelayTime", 1.0}, {"aunit", "mg/L"},
                             {"aRSDCon", 0.0}, {"bRSDCon", 0.0}});
    {
        auto db = Database::Open(older);
        db->BeginTrans();
        auto rs = db->OpenRecordset("SamplesMeasure");
        for (int id = 1; id <= 30; ++id) {
            rs->AddNew();
            const Row r{{"FileNo", 3}, {"ID", id}, {"measurekind", 16}, {"SampleID", QStringLiteral("W%1").arg(id)},
                        {"ablank", 1.0}, {"bblank", 2.0}, {"aIF", 50.0}, {"bIF", 60.0}, {"aConc", 6.0},
                        {"bConc", 9.0}, {"aunit", "μg/L"}, {"aCofficient", 1.0}, {"bCofficient", 0.0}};
            for (auto it = r.begin(); it != r.end(); ++it) rs->SetField(it.key(), it.value());
            rs->Update();
        }
        db->CommitTrans();
    }
    vm.LegacyFileNo = 3;
    vm.InstrID = 3;   // reads the older layout
    form->LoadMeasureCondition(older);
    FlexGrid* g = form->MSFlexGrid1[0];
    g->setRows(2);

    Inserts inserts(g);
    form->LoadSamplesMeasure(older);
    ASSERT_EQ(inserts.Count(), 1);
    EXPECT_EQ(g->Rows(), 31);
    EXPECT_EQ(vm.GridCount[0], 30);
    EXPECT_EQ(g->TextMatrix(1, 0), "1");
    EXPECT_EQ(g->TextMatrix(30, 0), "30");
    EXPECT_EQ(g->TextMatrix(30, 1), "W30");
}

// ---------------------------------------------------------------- one connection for a group load

TEST_F(LoadSizing, TablesOfTheFileShareTheScopesConnectionAndCloseTheirOwnWork)
{
    const QString other = folder->File(QStringLiteral("Sample/other.sam"));
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), other));
    const auto matchFirst = [](Recordset& rs) { return FieldIsNumber(rs, QStringLiteral("ID"), 1); };
    {
        const SampleFileScope scope(file);
        Database* shared = SampleFileScope::ConnectionFor(file);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(SampleFileScope::ConnectionFor(other), nullptr);
        {
            SampleTable a(file, QStringLiteral("SamplePara"));
            SampleTable b(file, QStringLiteral("Curve"));
            SampleTable c(other, QStringLiteral("SamplePara"));
            EXPECT_EQ(&a.Db(), shared);
            EXPECT_EQ(&b.Db(), shared);
            EXPECT_NE(&c.Db(), shared) << "another file is opened on its own";
        }
        {
            const SampleFileScope inner(file);
            EXPECT_EQ(SampleFileScope::ConnectionFor(file), shared) << "a scope inside uses the outer connection";
        }
        EXPECT_EQ(SampleFileScope::ConnectionFor(file), shared) << "and leaves it open when it ends";
        // A writer that ends without storing its row leaves the table as it
        // was, and the scope's connection outside any transaction.
        {
            SampleTable t(file, QStringLiteral("SamplePara"));
            t.EditOnlyOrAddNew(matchFirst);
            t->SetField(QStringLiteral("ID"), 1);
            t->SetField(QStringLiteral("SampleID"), QStringLiteral("never stored"));
            EXPECT_TRUE(shared->InTransaction());
        }
        EXPECT_FALSE(shared->InTransaction());
        EXPECT_TRUE(Rows("SamplePara").empty());
        // One that fails on a value is undone the same way.
        try {
            SampleTable t(file, QStringLiteral("SamplePara"));
            t.EditOnlyOrAddNew(matchFirst);
            t->SetField(QStringLiteral("unit"), 300);   // no Byte
            t.CommitRow();
            ADD_FAILURE() << "a unit of 300 must be refused";
        } catch (const VbError&) {
        }
        EXPECT_FALSE(shared->InTransaction());
        // A stored row is in the file at once.
        {
            SampleTable t(file, QStringLiteral("SamplePara"));
            t.EditOnlyOrAddNew(matchFirst);
            t->SetField(QStringLiteral("ID"), 1);
            t->SetField(QStringLiteral("SampleID"), QStringLiteral("stored"));
            t.CommitRow();
        }
        ASSERT_EQ(Rows("SamplePara").size(), 1u);
        EXPECT_EQ(Rows("SamplePara")[0]["SampleID"].toString(), "stored");
        EXPECT_TRUE(shared->IsOpen());
    }
    EXPECT_EQ(SampleFileScope::ConnectionFor(file), nullptr) << "the file is closed with the scope";
    SampleTable after(file, QStringLiteral("SamplePara"));
    EXPECT_EQ(after->RecordCount(), 1);
}

TEST_F(LoadSizing, AFileProtectedOrMissingIsOpenedByEachTableAsWithoutTheScope)
{
    {
        const SampleFileScope scope(file);
        ASSERT_NE(SampleFileScope::ConnectionFor(file), nullptr);
        Database::SetWriteProtected(file, true);
        EXPECT_EQ(SampleFileScope::ConnectionFor(file), nullptr) << "protected since the scope opened it";
        const QByteArray before = FileBytes();
        try {
            SampleTable t(file, QStringLiteral("SamplePara"));
            t.EditOnlyOrAddNew([](Recordset&) { return false; });
            t->SetField(QStringLiteral("ID"), 1);
            t.CommitRow();
            ADD_FAILURE() << "a protected file must refuse the row";
        } catch (const VbError&) {
        }
        Database::SetWriteProtected(file, false);
        EXPECT_EQ(FileBytes(), before);
    }
    const QString missing = folder->File(QStringLiteral("Sample/missing.sam"));
    const SampleFileScope scope(missing);
    EXPECT_EQ(SampleFileScope::ConnectionFor(missing), nullptr);
    try {
        SampleTable t(missing, QStringLiteral("SamplePara"));
        ADD_FAILURE() << "a missing file cannot be opened";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number, dbeFileNotFound);
    }
}

// ---------------------------------------------------------------- the curve, refitted once for a run of points

TEST_F(LoadSizing, ARunOfMeasuredPointsIsRefittedOnceAfterItsLastPoint)
{
    // Nine measured points on each of channels A and B.
    for (int ch = 0; ch < 2; ++ch)
        for (int k = 1; k <= 9; ++k)
            AddRow("Curve", {{"ID", k}, {"Channel", ch}, {"YesNo", 1}, {"STD", double(k)},
                             {"If", (ch == 0 ? 10.0 : 5.0) * k + 1.0 + ch}, {"Blank", 0.5}, {"unit", 0},
                             {"Repeat", 1}, {"Ka", 0.0}, {"Kb", 0.0}, {"Kc", 0.0}, {"Kr", 0.0}, {"AddConc", 0.0},
                             {"NHTime", 0}, {"MeasureMode", 0}, {"NullYN", 1}, {"Date", "2026-03-04"}});
    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.GridCount[1] = 0;
    form->Picture2[1]->Cls();
    const QImage blankChart = form->Picture2[1]->Image();
    FlexGrid* g = form->MSFlexGrid1[1];
    // Each refit shows every point's back-calculated value, moving the
    // standards grid's current cell over them: a refit per point would move
    // it over the points again and again.
    QSignalSpy moves(g, &FlexGrid::EnterCell);
    form->LoadCurve(file);

    // A point shown moves it at most three times (row, value column, deviation column).
    EXPECT_LE(moves.count(), 3 * (18 + 18)) << "each point shown once as read and once by the one refit";
    EXPECT_NEAR(vm.CoefA[0], 10.0f, 1e-3);
    EXPECT_NEAR(vm.CoefB[0], 1.0f, 1e-3);
    EXPECT_NEAR(vm.CoefA[1], 5.0f, 1e-3);
    EXPECT_NEAR(vm.CoefB[1], 2.0f, 1e-3);
    EXPECT_EQ(form->Label20[0]->text(), "10.000");
    EXPECT_EQ(form->Label20[5]->text(), "5.000");
    EXPECT_EQ(g->TextMatrix(9, 3), "91.000");
    EXPECT_EQ(g->TextMatrix(9, 4), "9.0000") << "back-calculated on the refitted curve";
    EXPECT_EQ(g->TextMatrix(3, 8), "17.000") << "channel B's third point";
    EXPECT_EQ(g->TextMatrix(3, 9), "3.0000");
    EXPECT_NE(form->Picture2[1]->Image(), blankChart) << "the chart is drawn";
    EXPECT_EQ(vm.GridCount[1], 9);
}

TEST_F(LoadSizing, ACurveEndingWithAnUnmeasuredPointKeepsThatPointsStoredCoefficients)
{
    auto point = [&](int id, double conc, double intensity, int measured, double ka, double kb) {
        AddRow("Curve", {{"ID", id}, {"Channel", 0}, {"YesNo", 1}, {"STD", conc}, {"If", intensity},
                         {"Blank", 0.5}, {"unit", 0}, {"Repeat", 1}, {"Ka", ka}, {"Kb", kb}, {"Kc", 0.0},
                         {"Kr", 0.0}, {"AddConc", 0.0}, {"NHTime", 0}, {"MeasureMode", 0}, {"NullYN", measured},
                         {"Date", "2026-03-04"}});
    };
    for (int k = 1; k <= 3; ++k) point(k, k, 10.0 * k + 1.0, 1, 0.0, 0.0);
    point(4, 20.0, 0.0, 0, 99.0, 7.0);   // entered, not measured, stored last

    InitModuleDefaults();
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.GridCount[1] = 0;
    form->LoadCurve(file);
    // The three measured points were refitted and shown before the fourth
    // record was read; the fourth then set the coefficients it stores.
    EXPECT_EQ(form->Label20[0]->text(), "10.000") << "the fit of the measured points is shown";
    EXPECT_FLOAT_EQ(vm.CoefA[0], 99.0f);
    EXPECT_FLOAT_EQ(vm.CoefB[0], 7.0f);
    EXPECT_EQ(form->MSFlexGrid1[1]->TextMatrix(3, 4), "3.0000") << "point 3 back-calculated on the fit";
}
