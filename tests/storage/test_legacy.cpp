// Reading one stored measurement of an older multi-file database through the
// main window's loaders, and the refusal of every write to such a file.
#include "LegacyFixture.h"
#include "support/PromptScript.h"

#include <QDir>
#include "platform/Values.h"
#include "storage/LegacyFile.h"
#include "storage/SampleTables.h"

namespace {

using LegacyLoad = LegacyTest;

// Builds a row for a standard table: the file number comes first, then each extra pair is inserted
// in the order given.
Row Std(int fileNo, std::initializer_list<std::pair<const char*, QVariant>> more)
{
    Row r{{"FileNo", fileNo}};
    for (const auto& [k, v] : more) r.insert(QString::fromLatin1(k), v);
    return r;
}

}  // namespace

// Number 3 has two condition rows, and the second one (Pmt 280) is the one expected. The row of
// number 4 and the row with no number must leave no trace.
TEST_F(LegacyLoad, ConditionsTakeTheLastRowOfTheChosenNumberOnly)
{
    Add("MeterCondition", {{"FileNo", 3}, {"Pmt", 270}, {"Height", 7.5}, {"azCurrent", 60}, {"ACurrent", 30},
                           {"bzCurrent", 70}, {"BCurrent", 35}, {"CarryGas", 400}, {"ScreenedGas", 900}});
    Add("MeterCondition", {{"FileNo", 4}, {"Pmt", 390}, {"Height", 9.0}, {"azCurrent", 90}, {"ACurrent", 45},
                           {"bzCurrent", 90}, {"BCurrent", 45}, {"CarryGas", 500}, {"ScreenedGas", 1000}});
    Add("MeterCondition", {{"Pmt", 410}});   // no file number: belongs to nothing
    Add("MeterCondition", {{"FileNo", 3}, {"Pmt", 280}, {"Height", 8.5}, {"azCurrent", 65}, {"ACurrent", 32},
                           {"bzCurrent", 75}, {"BCurrent", 38}, {"CarryGas", 420}, {"ScreenedGas", 950}});
    // A single FIA row with Read1 "No" is expected to fill steps 0 to 4 with the same timer and
    // speeds, and to set their read flags to 0.
    Add("FIACondition", {{"FileNo", 3}, {"Timer1", 12}, {"ARMP1", 110}, {"BRMP1", 130}, {"Read1", "No"}});
    // Each text field maps to an index: mode "Statistic" to 0, read mode "HG." to 0, unit "mg/L"
    // to 1, and the two time texts to curve types 0 and 1.
    Add("MeasureCondition", {{"FileNo", 3}, {"ReadTime", 14}, {"DelayTime", 1.5}, {"MeasureMode", "Statistic"},
                             {"ReadMode", "HG."}, {"aunit", "mg/L"}, {"aTime", "一次"}, {"bTime", "二次"},
                             {"aRSDCon", 2.5}, {"bRSDCon", 4.0}});
    // The element names go on both the stored-measurement side and the live channels, so the
    // channel boxes can be checked against them.
    vm.LegacyFileNo = 3;
    vm.LegacyFileElement[0] = vm.ChannelElement[0] = QStringLiteral("Se");
    vm.LegacyFileElement[1] = vm.ChannelElement[1] = QStringLiteral("Hg");
    // The step count is taken before loading so the test can show the loader copies step values
    // without changing how many steps there are.
    const uint8_t steps = vm.StepCount;

    form->LoadAllConditions();

    EXPECT_EQ(vm.PmtVoltage[0], 280);
    EXPECT_FLOAT_EQ(vm.AtomizerHeight, 8.5f);
    EXPECT_EQ(vm.LampCurrent[0], 65);
    EXPECT_EQ(vm.AuxCurrent[0], 32);
    EXPECT_EQ(vm.LampCurrent[1], 75);
    EXPECT_EQ(vm.AuxCurrent[1], 38);
    EXPECT_EQ(vm.CarrierGas, 420);
    EXPECT_EQ(vm.ShieldGas, 950);
    // Text8 mirrors the loaded photomultiplier voltage and carrier gas as plain integer text.
    EXPECT_EQ(form->Text8[0]->Text(), QStringLiteral("280"));
    EXPECT_EQ(form->Text8[1]->Text(), QStringLiteral("420"));
    // Grid 2 puts channel A's element at row 1, column 1, and channel B's lamp current (75) at row
    // 2, column 2.
    EXPECT_EQ(form->MSFlexGrid2->TextMatrix(1, 1), QStringLiteral("Se"));
    EXPECT_EQ(form->MSFlexGrid2->TextMatrix(2, 2), QStringLiteral("75"));
    for (int k = 0; k <= 4; ++k) {
        EXPECT_EQ(vm.StepTime[k], 12) << k;
        EXPECT_EQ(vm.StepSpeed[0][k], 110) << k;
        EXPECT_EQ(vm.StepSpeed[1][k], 130) << k;
        EXPECT_EQ(vm.StepRead[k], 0) << k;
    }
    EXPECT_EQ(vm.StepCount, steps) << "the programme's length stays";
    EXPECT_EQ(vm.ReadSeconds, 14);
    EXPECT_FLOAT_EQ(vm.DelaySeconds, 1.5f);
    EXPECT_EQ(vm.MeasureModeIndex, 0);
    EXPECT_EQ(vm.PeakHeightMode, 0);
    EXPECT_EQ(vm.StdUnit, 1);
    EXPECT_EQ(vm.CurveType[0], 0);
    EXPECT_EQ(vm.CurveType[1], 1);
    EXPECT_FLOAT_EQ(vm.RsdConc[0], 2.5f);
    EXPECT_FLOAT_EQ(vm.RsdConc[1], 4.0f);
    // The channels the stored measurement names are in use.
    EXPECT_EQ(form->Check1[0]->Value(), 1);
    EXPECT_EQ(form->Check1[1]->Value(), 1);
    // ChannelOn uses -1 for a channel in use and 0 otherwise, paired with box values 1 and 0.
    EXPECT_EQ(vm.ChannelOn[0], -1);
    EXPECT_EQ(vm.ChannelOn[1], -1);
}

TEST_F(LegacyLoad, LampModeFollowsTheChannelsTheEntryNames)
{
    Add("MeterCondition", {{"FileNo", 2}, {"Pmt", 300}, {"Height", 8.0}, {"azCurrent", 60}, {"ACurrent", 30},
                           {"bzCurrent", 60}, {"BCurrent", 30}, {"CarryGas", 400}, {"ScreenedGas", 900}});
    vm.LegacyFileNo = 2;
    // Each case gives the two element names and the expected boxes and flags. An empty name turns
    // its channel off.
    struct Case { const char* a; const char* b; int boxA, boxB; int16_t onA, onB; } cases[] = {
        {"As", "Sb", 1, 1, -1, -1}, {"As", "", 1, 0, -1, 0}, {"", "Pb", 0, 1, 0, -1}, {"", "", 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        vm.ChannelElement[0] = vm.LegacyFileElement[0] = QString::fromUtf8(c.a);
        vm.ChannelElement[1] = vm.LegacyFileElement[1] = QString::fromUtf8(c.b);
        // The same file is loaded again for each case. The last case expects both boxes at 0 after
        // earlier cases set them, so each load must set the boxes afresh from the names.
        form->LoadCondition(older);
        // Labels a failure with both names, for example "As-" when channel B is empty.
        const std::string at = std::string(c.a) + "-" + c.b;
        EXPECT_EQ(form->Check1[0]->Value(), c.boxA) << at;
        EXPECT_EQ(form->Check1[1]->Value(), c.boxB) << at;
        EXPECT_EQ(vm.ChannelOn[0], c.onA) << at;
        EXPECT_EQ(vm.ChannelOn[1], c.onB) << at;
    }
}

TEST_F(LegacyLoad, StandardsTakeTheFirstRowAndAPointOfIntensityZeroIsNeitherMeasuredNorUsed)
{
    Add("aStandard", Std(3, {{"Not1", "No"}, {"Not2", "Yes"}, {"STD1", 1.0}, {"STD2", 2.0}, {"STD3", 4.0},
                             {"IF1", 100.0}, {"IF2", 0.0}, {"IF3", 400.0}, {"Ka", 100.0}, {"Kb", 0.0},
                             {"Kc", 0.0}, {"Kr", 0.999}}));
    // A second row of number 3 is ignored here, because standards take the first row, while
    // conditions take the last.
    Add("aStandard", Std(3, {{"STD1", 9.0}, {"IF1", 900.0}}));
    Add("aStandard", Std(4, {{"STD1", 7.0}, {"IF1", 700.0}}));
    {
        // Every further point of the first row holds 0 (the schema has no defaults).
        auto db = Database::Open(older);
        auto rs = db->OpenRecordset(QStringLiteral("aStandard"));
        rs->MoveFirst();
        rs->Edit();
        // Points 4 to 10 of the first row are zeroed in both concentration and intensity, so their
        // intensity of 0 makes them unmeasured and unused.
        for (int k = 4; k <= 10; ++k) {
            rs->SetField(QStringLiteral("STD%1").arg(k), 0.0);
            rs->SetField(QStringLiteral("IF%1").arg(k), 0.0);
        }
        // The edit is committed inside this block, so the recordset and database objects end
        // before the form reads the file.
        rs->Update();
    }
    vm.LegacyFileNo = 3;
    // The cell for point 2's intensity holds a marker. Point 2 has intensity 0, so the marker must
    // survive the load.
    form->MSFlexGrid1[1]->setTextMatrix(2, 3, QStringLiteral("kept"));

    form->LoadCurve(older);

    EXPECT_FLOAT_EQ(vm.StdConc[0][0], 1.0f) << "the first row of the number counts";
    EXPECT_FLOAT_EQ(vm.StdIF[0][2], 400.0f);
    EXPECT_FLOAT_EQ(vm.CoefA[0], 100.0f);
    // Point 1 is flagged "No", point 2 has intensity 0 despite "Yes", and point 3 has no flag, so
    // only point 3 counts as used.
    EXPECT_EQ(vm.StdUsed[0][0], 0) << "\"No\"";
    EXPECT_EQ(vm.StdUsed[0][1], 0) << "intensity 0 whatever its flag";
    EXPECT_EQ(vm.StdUsed[0][2], 1) << "an empty flag is no \"No\"";
    EXPECT_EQ(vm.StdMeasured[1], 0);
    EXPECT_EQ(vm.GridCount[1], 9) << "bStandard has no row of the number";
    FlexGrid* g = form->MSFlexGrid1[1];
    // Grid 1 of index 1 shows channel A's standards with three decimals: concentration in column
    // 2, intensity in column 3.
    EXPECT_EQ(g->TextMatrix(1, 2), QStringLiteral("1.000"));
    EXPECT_EQ(g->TextMatrix(1, 3), QStringLiteral("100.000"));
    EXPECT_EQ(g->TextMatrix(3, 3), QStringLiteral("400.000"));
    EXPECT_EQ(g->TextMatrix(2, 3), QStringLiteral("kept")) << "a point not measured is not written";
    // The use boxes follow StdUsed: point 1 is cleared and point 3 is set.
    EXPECT_EQ(form->Check2[0]->Value(), 0);
    EXPECT_EQ(form->Check2[2]->Value(), 1);
}

TEST_F(LegacyLoad, ANumberWithoutStandardsSetsNineRowsAndChangesNothingElse)
{
    Add("aStandard", Std(3, {{"STD1", 1.0}, {"IF1", 100.0}}));
    // Only number 3 has standards, so number 7 finds none. Every value and cell seeded below must
    // come through unchanged, except the row count.
    vm.LegacyFileNo = 7;
    vm.StdConc[0][0] = 5.5f;
    vm.StdIF[0][0] = 55.0f;
    vm.StdUsed[0][0] = 1;
    vm.StdMeasured[0] = 1;
    vm.CoefA[0] = 3.0f;
    vm.GridCount[1] = 2;
    form->MSFlexGrid1[1]->setTextMatrix(1, 2, QStringLiteral("kept"));

    // Reads channel index 0's standards directly for the current number.
    LoadStandardsByFileNo(0);

    EXPECT_EQ(vm.GridCount[1], 9);
    EXPECT_FLOAT_EQ(vm.StdConc[0][0], 5.5f);
    EXPECT_FLOAT_EQ(vm.StdIF[0][0], 55.0f);
    EXPECT_EQ(vm.StdUsed[0][0], 1);
    EXPECT_EQ(vm.StdMeasured[0], 1);
    EXPECT_FLOAT_EQ(vm.CoefA[0], 3.0f);
    EXPECT_EQ(form->MSFlexGrid1[1]->TextMatrix(1, 2), QStringLiteral("kept"));
}

TEST_F(LegacyLoad, SamplesAreConvertedByCoefficientAndUnit)
{
    Add("MeasureCondition", {{"FileNo", 3}, {"ReadTime", 10}, {"DelayTime", 1.0}, {"aunit", "mg/L"},
                             {"aRSDCon", 0.0}, {"bRSDCon", 0.0}});
    // Measure kind 1 with ID 0 carries the blank intensities, which go to StdBlankIF and the two
    // labels with three decimals.
    Add("SamplesMeasure", {{"FileNo", 3}, {"ID", 0}, {"measurekind", 1}, {"ablank", 12.5}, {"bblank", 7.25}});
    // Concentrations 6 and 9 are expected as 2000 and 3000, which fits 6 / 3 × 1000 and 9 / 3 ×
    // 1000: coefficient 3, with the sample in μg/L against the measurement's mg/L.
    Add("SamplesMeasure", {{"FileNo", 3}, {"ID", 2}, {"measurekind", 16}, {"SampleID", "水样2"}, {"ablank", 1.0},
                           {"bblank", 2.0}, {"aIF", 50.0}, {"bIF", 60.0}, {"aConc", 6.0}, {"bConc", 9.0},
                           {"aunit", "μg/L"}, {"aCofficient", 0.0}, {"bCofficient", 3.0}});
    Add("SamplesMeasure", {{"FileNo", 4}, {"ID", 5}, {"measurekind", 16}, {"SampleID", "other"}, {"ablank", 0.0},
                           {"bblank", 0.0}, {"aIF", 1.0}, {"bIF", 1.0}, {"aConc", 1.0}, {"bConc", 1.0},
                           {"aunit", "μg/L"}, {"aCofficient", 1.0}, {"bCofficient", 1.0}});
    vm.LegacyFileNo = 3;
    vm.InstrID = 3;   // any type code but 2 and 4 reads the older layout
    form->LoadMeasureCondition(older);
    form->LoadSamplesMeasure(older);

    // ID 2 lands at index 1 and grid row 2, and the count becomes 2 even though this is the only
    // sample row.
    EXPECT_EQ(vm.GridCount[0], 2);
    EXPECT_FLOAT_EQ(vm.SampleCoef[1], 3.0f);
    EXPECT_FLOAT_EQ(vm.SampleConc[0][1], 2000.0f);
    EXPECT_FLOAT_EQ(vm.SampleConc[1][1], 3000.0f);
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 12.5f);
    EXPECT_FLOAT_EQ(vm.StdBlankIF[1], 7.25f);
    EXPECT_EQ(form->Label40[0]->text(), QStringLiteral("12.500"));
    EXPECT_EQ(form->Label34[1]->text(), QStringLiteral("7.250"));
    FlexGrid* g = form->MSFlexGrid1[0];
    ASSERT_EQ(g->Rows(), 3);
    // The expected cells of grid row 2 from left to right. Blanks and intensities use three
    // decimals; the coefficient and concentrations use six.
    const QStringList row = {"2", "水样2", "", "3.000000", "μg/L", "1", "1.000", "50.000", "2000.000000",
                             "2.000", "60.000", "3000.000000"};
    for (int c = 0; c < row.size(); ++c) EXPECT_EQ(g->TextMatrix(2, c), row[c]) << "column " << c;
    // The row of number 4 with ID 5 would have filled index 4.
    EXPECT_EQ(vm.SampleID[4], QString()) << "another number's row is not read";
}

TEST_F(LegacyLoad, SeriesReadingsEndAtARowOutsideTheirRange)
{
    // RSD rows come in ID order 1, 2, 13, 3, so the ID 3 row sits after the out-of-range one.
    for (int id : {1, 2, 13, 3})
        Add("RSDResult", {{"FileNo", 3}, {"ID", id}, {"aIF", 10.0 * id}, {"bIF", 20.0 * id}, {"aConc", 1.0},
                          {"bConc", 2.0}, {"aRSD", 1.5}, {"bRSD", 2.5}, {"aunit", "μg/L"}, {"bunit", "ppb"}});
    for (int id : {1, 2, 12})
        Add("DLResult", {{"FileNo", 3}, {"ID", id}, {"aIF", 5.0 * id}, {"bIF", 6.0 * id}, {"aConc", 0.5 * id},
                         {"bConc", 0.25 * id}, {"aDL", 0.01}, {"bDL", 0.02}});
    vm.LegacyFileNo = 3;
    // A seeded value at index 2 shows whether the ID 3 row was read.
    vm.RsdIF[0][2] = 7.5f;

    form->LoadRSDResult(older);
    EXPECT_EQ(vm.GridCount[2], 2) << "the reading ends at ID 13";
    EXPECT_FLOAT_EQ(vm.RsdIF[0][1], 20.0f);
    EXPECT_FLOAT_EQ(vm.RsdIF[0][2], 7.5f) << "the row after ID 13 is not read";
    // Unit "ppb" is stored as index 6.
    EXPECT_EQ(vm.RsdUnit[1], 6);
    // Grid row 2 shows ID 2's intensities, 20 and 40, in columns 2 and 3.
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(2, 2), QStringLiteral("20.000"));
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(2, 3), QStringLiteral("40.000"));

    form->LoadDLResult(older);
    // ID 12 is inside the detection-limit range. It fills slot 11 and standard point 1 but does
    // not raise the grid count above 2.
    EXPECT_EQ(vm.GridCount[3], 2);
    EXPECT_FLOAT_EQ(vm.DlValue[1], 0.02f);
    EXPECT_EQ(form->MSFlexGrid1[3]->TextMatrix(2, 2), QStringLiteral("10.000"));
    EXPECT_FLOAT_EQ(vm.DlIF[0][11], 60.0f);
    // For ID 12, aIF is 5 × 12 = 60 and bConc is 0.25 × 12 = 3, so both land in standard point 1.
    EXPECT_FLOAT_EQ(vm.StdIF[0][0], 60.0f) << "standard point 1 of the detection-limit series";
    EXPECT_FLOAT_EQ(vm.StdConc[1][0], 3.0f);
}

TEST_F(LegacyLoad, TheLoadCommandNamesTheTablesItCouldReadOnlyInPart)
{
    // With only STD1 set, the row's other concentrations are absent, so this table can be read
    // only in part.
    Add("aStandard", {{"FileNo", 3}, {"STD1", 1.0}});   // no further concentrations
    for (int id : {1, 13, 3})
        Add("RSDResult", {{"FileNo", 3}, {"ID", id}, {"aIF", 10.0 * id}, {"bIF", 20.0 * id}, {"aConc", 1.0},
                          {"bConc", 2.0}, {"aRSD", 1.5}, {"bRSD", 2.5}, {"aunit", "μg/L"}, {"bunit", "ppb"}});
    vm.LegacyFileNo = 3;
    vm.LegacyFileElement[0] = vm.ChannelElement[0] = QStringLiteral("Se");
    vm.LegacyFileElement[1] = vm.ChannelElement[1] = QStringLiteral("Hg");
    vm.RsdIF[0][2] = 7.5f;
    // Row 3's intensity cell is cleared so the test can show the ID 3 row is never shown.
    form->MSFlexGrid1[2]->setTextMatrix(3, 2, QString());
    // The file's bytes are kept so the test can show that loading, including the failure path,
    // writes nothing.
    const QByteArray before = OlderBytes();

    PromptScript script;
    // The file is never written here: no word of saving it under another name.
    script.ExpectMsgBox(QStringLiteral("文件中的数据未能全部调入：\n") + QDir::toNativeSeparators(older) +
                            QStringLiteral("\n无法读取的数据表：aStandard、RSDResult"),
                        QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    form->LoadAll_Click();
    script.Verify();
    // ID 1 is read before ID 13 stops the series, so one reading remains.
    EXPECT_EQ(vm.GridCount[2], 1) << "the reading before the bad row is shown";
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(1, 2), QStringLiteral("10.000"));
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(3, 2), QString());
    EXPECT_FLOAT_EQ(vm.RsdIF[0][2], 7.5f) << "the row after the bad one is not read";
    EXPECT_EQ(OlderBytes(), before);
}

TEST_F(LegacyLoad, TypeCodesTwoAndFourReadTheCurrentLayout)
{
    // Type codes 2 and 4 never take the older layout.
    for (uint8_t type : {uint8_t(2), uint8_t(4)}) {
        vm.InstrID = type;
        EXPECT_FALSE(OlderLayoutSide()) << int(type);
    }
    // The fixture leaves LegacyFileOpen set, so type 3 reads the older layout until the flag is
    // cleared.
    vm.InstrID = 3;
    EXPECT_TRUE(OlderLayoutSide());
    vm.LegacyFileOpen = 0;
    EXPECT_FALSE(OlderLayoutSide());
}

TEST_F(LegacyLoad, EveryWriterRefusesTheOlderFileAndLeavesItAsItWas)
{
    Add("SamplesMeasure", {{"FileNo", 3}, {"ID", 1}, {"measurekind", 16}});
    const QByteArray before = OlderBytes();
    vm.SampleID[0] = QStringLiteral("S1");
    // Writers of tables the older layout shares are refused as read-only
    // (3027); a table it lacks fails at its opening (3078).
    const struct { const char* name; int error; std::function<void()> write; } writers[] = {
        {"SaveSamplesMeasure", 3027, [&] { SaveSamplesMeasure(older, 0); }},
        {"SaveRSDResult", 3027, [&] { form->SaveRSDResult(older, 0); }},
        {"SaveDLResult", 3027, [&] { form->SaveDLResult(older, 0); }},
        {"SaveSampleTest", 3027, [&] { form->SaveSampleTest(older, 0); }},
        {"SaveMeasureCondition", 3027, [&] { form->SaveMeasureCondition(older); }},
        {"SaveMeasureConditionAll", 3027, [&] { SaveMeasureConditionAll(older); }},
        {"DeleteCurvePoint", 3027, [&] { form->DeleteCurvePoint(older, 0, 0); }},
        {"Clear_DataBase", 3027, [&] { form->Clear_DataBase(older, QStringLiteral("SamplesMeasure")); }},
        {"SaveSamplePara", 3078, [&] { SaveSamplePara(older, 0); }},
        {"SaveCurve", 3078, [&] { form->SaveCurve(older, 0, 0); }},
    };
    // Each writer must throw a VbError with its number rather than return. The bytes are compared
    // after every writer, so any change is pinned to the writer that made it.
    for (const auto& w : writers) {
        try {
            w.write();
            ADD_FAILURE() << w.name << " reported success";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number, w.error) << w.name;
        }
        EXPECT_EQ(OlderBytes(), before) << w.name;
    }
    // Another file (the untitled working file at shutdown) is still written.
    EXPECT_NO_THROW(WriteCleanMark(file));
    // The clean mark written to the working file reads back as 1.
    EXPECT_EQ(ReadCleanMark(file), 1);
    // The saves that leave an older file alone do so without a word.
    EXPECT_NO_THROW(form->SaveAllConditions(older));
    // Both saves must return without an error and leave the older file byte for byte the same.
    EXPECT_NO_THROW(SaveFIACondition(older));
    EXPECT_EQ(OlderBytes(), before);
}

TEST_F(LegacyLoad, FindUnitIndexLooksAtTheFirstEightUnitTexts)
{
    // Matching is exact and case-sensitive. "MG/L", "%" and the empty text all give 0, the same
    // index as "μg/L", and "ppm" at 7 is the last one matched.
    const std::pair<const char*, int> cases[] = {
        {"μg/L", 0}, {"mg/L", 1}, {"g/kg", 5}, {"ppm", 7}, {"%", 0}, {"MG/L", 0}, {"", 0},
    };
    for (const auto& [text, index] : cases)
        EXPECT_EQ(form->FindUnitIndex(QString::fromUtf8(text)), index) << text;
}
