// Instrument conditions, measurement options and the pump programme.
#include "StorageFixture.h"
#include "storage/LampMode.h"
#include "storage/SampleTables.h"
#include "ui/conditions/frmCondition.h"

#include <QObject>

namespace {
// Sets the element names of channels A to D in that order.
void Elements(const QString& a, const QString& b, const QString& c, const QString& d)
{
    vm.ChannelElement[0] = a;
    vm.ChannelElement[1] = b;
    vm.ChannelElement[2] = c;
    vm.ChannelElement[3] = d;
}
}  // namespace

// On type 17 the state of the lamp box travels as a digit after the element name. Ticked "As" is
// stored as "As1", and loading strips the digit back off. In this case luwen stays at 200.
TEST_F(StorageTest, ConditionOnType17CarriesTheLampBoxInTheElementName)
{
    vm.InstrID = 17;
    vm.ChannelCount = 2;
    Elements("As", "", "None", "None");
    form->Check1[0]->setValue(1);
    form->Check1[1]->setValue(0);
    form->SaveCondition(file);
    // A second save must edit the single Condition record.
    form->SaveCondition(file);
    auto rows = Rows("Condition");
    ASSERT_EQ(rows.size(), 1u) << "the record is edited, not added again";
    EXPECT_EQ(rows[0]["aElement"].toString(), "As1");
    EXPECT_EQ(rows[0]["bElement"].toString(), "None") << "an empty name is stored as None";
    EXPECT_EQ(vm.ChannelElement[1], "None");
    EXPECT_EQ(rows[0]["luwen"].toInt(), 200);

    // Loaded back: ticked, in use.
    form->Check1[0]->setValue(0);
    // Cleared first, so only LoadCondition can set it back.
    vm.ChannelOn[0] = 0;
    form->LoadCondition(file);
    // The digit is removed on load, leaving the bare element.
    EXPECT_EQ(vm.ChannelElement[0], "As");
    EXPECT_EQ(form->Check1[0]->Value(), 1);
    EXPECT_EQ(vm.ChannelOn[0], vbTrue);
    // After loading on type 17 this option button is hidden.
    EXPECT_FALSE(form->Option4[0]->isVisibleTo(form));

    // "As0": unticked and out of use.
    {
        // Rewrites the stored element with digit 0 directly in the file, bypassing SaveCondition.
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset("Condition");
        rs->Edit();
        rs->SetField("aElement", "As0");
        rs->Update();
    }
    form->LoadCondition(file);
    EXPECT_EQ(vm.ChannelElement[0], "As");
    EXPECT_EQ(form->Check1[0]->Value(), 0);
    EXPECT_EQ(vm.ChannelOn[0], vbFalse);
    // Grid row 1 shows channel A's element and row 2 shows channel B's, in column 1.
    EXPECT_EQ(form->MSFlexGrid2->TextMatrix(1, 1), "As");
    EXPECT_EQ(form->MSFlexGrid2->TextMatrix(2, 1), "None");
}

// On type 1 the lamp mode read from the boxes goes into luwen. Here both boxes ticked give lampAB,
// stored as 205. Loading puts the whole value into FurnaceTemp and the mode back into the boxes
// and options.
TEST_F(StorageTest, ConditionStoresTheLampModeAndLoadsItBack)
{
    vm.InstrID = 1;
    vm.ChannelCount = 2;
    Elements("As", "Hg", "None", "None");
    form->Check1[0]->setValue(1);
    form->Check1[1]->setValue(1);
    // Both channels have an element and a ticked box, which reads as lampAB.
    ASSERT_EQ(GetLampMode(), lampAB);
    form->SaveCondition(file);
    EXPECT_EQ(Rows("Condition")[0]["luwen"].toInt(), 205);

    // Cleared so that LoadCondition alone must bring back both values.
    SetLampMode(lampNone);
    vm.FurnaceTemp = 0;
    form->LoadCondition(file);
    // The luwen value reaches FurnaceTemp unchanged.
    EXPECT_EQ(vm.FurnaceTemp, 205);
    EXPECT_EQ(GetLampMode(), lampAB);
    EXPECT_TRUE(form->Option4[0]->Value());
    EXPECT_EQ(vm.ChannelOn[0], vbTrue);
    EXPECT_EQ(vm.ChannelOn[1], vbTrue);

    // 200 loads as mode 0: every box unticked.
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset("Condition");
        rs->Edit();
        // A stored 200 must read back as no lamp mode.
        rs->SetField("luwen", 200);
        rs->Update();
    }
    form->LoadCondition(file);
    EXPECT_EQ(GetLampMode(), lampNone);
    EXPECT_EQ(vm.ChannelOn[0], vbFalse);
}

// Maps box patterns to modes. A single box gives 1 to 4, A+B gives 5 and C+D gives 6. A+B+C reads
// as 5, all four as 6, A+C as 0, and a box value of 2 counts as unticked.
TEST_F(StorageTest, LampModeReadsTheBoxes)
{
    struct Case { int a, b, c, d; uint8_t mode; };
    const Case cases[] = {
        {0, 0, 0, 0, 0}, {1, 0, 0, 0, 1}, {0, 1, 0, 0, 2}, {0, 0, 1, 0, 3}, {0, 0, 0, 1, 4},
        {1, 1, 0, 0, 5}, {1, 1, 1, 0, 5}, {0, 0, 1, 1, 6}, {1, 1, 1, 1, 6}, {1, 0, 1, 0, 0}, {2, 0, 0, 0, 0},
    };
    // A box stays ticked only on a channel with an element.
    for (int ch = 0; ch < 4; ++ch) vm.ChannelElement[ch] = "As";
    for (const Case& c : cases) {
        form->Check1[0]->setValue(c.a);
        form->Check1[1]->setValue(c.b);
        form->Check1[2]->setValue(c.c);
        form->Check1[3]->setValue(c.d);
        // The four box values are streamed so a failing case names its pattern.
        EXPECT_EQ(GetLampMode(), c.mode) << c.a << c.b << c.c << c.d;
    }
}

// LoadCondition fills seven Text8 boxes, the delay and total-time labels, the lamp currents and
// the grid from one Condition row. Each change handler those boxes fire must run inside
// FileFillScope.
TEST_F(StorageTest, ConditionLoadFillsThePanelAndTheTimeAxisWithoutTalkingToTheInstrument)
{
    vm.InstrID = 1;
    AddRow("Condition", {{"aElement", "Se"}, {"bElement", "None"}, {"cElement", "None"}, {"dElement", "None"},
                         {"apmt", 320}, {"bPmt", 300}, {"cPmt", 300}, {"dPmt", 300},
                         {"azCurrent", 60}, {"bzCurrent", 0}, {"czCurrent", 0}, {"dzCurrent", 0},
                         {"ACurrent", 30}, {"BCurrent", 0}, {"cCurrent", 0}, {"dCurrent", 0},
                         {"luwen", 201}, {"Height", 8.5}, {"CarryGas", 400}, {"ScreenedGas", 900},
                         {"ReadTime", 10}, {"DelayTime", 1.5}, {"ChannelHB", 0}});
    // Turns false if any change handler runs outside the fill scope.
    bool allDuringFill = true;
    int changes = 0;
    // The lambdas are connected with probe as their context, so they are disconnected when probe
    // is destroyed at the end of the test.
    QObject probe;
    for (int i = 0; i < 7; ++i)
        QObject::connect(form->Text8[i], &VbTextBox::Change, &probe, [&] {
            ++changes;
            allDuringFill = allDuringFill && FileFillScope::Active();
        });
    form->LoadCondition(file);
    // Text8 order: apmt, CarryGas, ScreenedGas, Height, luwen, ReadTime, DelayTime.
    const char* expected[7] = {"320", "400", "900", "8.5", "201", "10", "1.5"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(form->Text8[i]->Text(), expected[i]) << i;
    EXPECT_EQ(form->Label15[0]->text(), "1.5");
    // ReadTime 10 plus DelayTime 1.5 gives 11.5.
    EXPECT_EQ(form->Label9[0]->text(), "11.5");
    // LampCurrent[0] comes from azCurrent.
    EXPECT_EQ(vm.LampCurrent[0], 60);
    EXPECT_EQ(form->MSFlexGrid2->TextMatrix(1, 2), "60");
    // Column 2 of the grid holds azCurrent (60) and column 3 holds ACurrent (30).
    EXPECT_EQ(form->MSFlexGrid2->TextMatrix(1, 3), "30");
    EXPECT_GT(changes, 0);
    EXPECT_TRUE(allDuringFill) << "the panel's change handlers run marked as a fill from the file";
    // The scope must be closed again once the load returns.
    EXPECT_FALSE(FileFillScope::Active());
}

// SaveMeasureCondition and SaveMeasureConditionAll both edit the one MeasureCondition record.
// LoadMeasureCondition restores from it the peak-height mode, the three switches, the re-standard
// interval and a dilution factor rounded from QcLimit[6].
TEST_F(StorageTest, MeasureConditionIsOneRecordThatBothWritersEditAndTheLoaderReads)
{
    vm.QcLimit[6] = 4.5f;
    vm.PeakHeightMode = 1;
    vm.ReCurveOn = 1;
    vm.StdCheckOn = 1;
    vm.AutoCurveOn = 1;
    vm.BlankLimit[0] = 0;   // a zero tolerance no longer makes a second record
    form->SaveMeasureCondition(file);
    form->SaveMeasureCondition(file);
    ASSERT_EQ(Rows("MeasureCondition").size(), 1u);
    // ReStdInterval is a QVariant; its 37.5 is stored as ReStdNumber.
    vm.ReStdInterval = QVariant(37.5);
    SaveMeasureConditionAll(file);
    auto rows = Rows("MeasureCondition");
    ASSERT_EQ(rows.size(), 1u);
    // PeakHeightMode 1 is stored as ReadMode 1.
    EXPECT_EQ(rows[0]["ReadMode"].toInt(), 1);
    EXPECT_DOUBLE_EQ(rows[0]["ReStdNumber"].toDouble(), 37.5);

    // Resets the state and confirms peak height is off before loading.
    InitModuleDefaults();
    ASSERT_EQ(vm.PeakHeightMode, 0);
    form->LoadMeasureCondition(file);
    EXPECT_EQ(vm.DilutionFactor, 4) << "4.5 rounds to the even neighbour";
    EXPECT_EQ(vm.PeakHeightMode, 1) << "a file measured in peak height reopens in peak height";
    EXPECT_EQ(vm.ReCurveOn, 1);
    EXPECT_EQ(vm.StdCheckOn, 1);
    EXPECT_EQ(vm.AutoCurveOn, 1);
    // Loading also selects the first Option10 button on the condition form.
    EXPECT_TRUE(frmCondition::Get().Option10[0]->Value());
    EXPECT_DOUBLE_EQ(vm.ReStdInterval.toDouble(), 37.5);
}

// 2.5 rounds down to 2 and 3.5 up to 4, each to the even neighbour; 2.0 stays 2. Repeated saves
// still leave one record.
TEST_F(StorageTest, DilutionFactorRoundsHalvesToEven)
{
    struct Case { float para7; int16_t factor; };
    for (Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.0f, 2}}) {
        vm.QcLimit[6] = c.para7;
        SaveMeasureConditionAll(file);
        form->LoadMeasureCondition(file);
        EXPECT_EQ(vm.DilutionFactor, c.factor) << c.para7;
    }
    EXPECT_EQ(Rows("MeasureCondition").size(), 1u);
}

// SaveFIACondition writes one row per step, with StepID 0 to StepCount − 1, and LoadFIACondition
// reads them back. Types 15 and 16 force eight steps, and a StepCount above the 11 slots is capped
// at 11 rows.
TEST_F(StorageTest, PumpProgrammeStoresItsStepsAndLoadsThemBack)
{
    vm.InstrID = 1;
    vm.AutoSampling = vbTrue;
    vm.StepCount = 4;
    // All 11 slots are filled, so every row count up to 11 has distinct data.
    for (int i = 0; i < 11; ++i) {
        vm.StepTime[i] = uint8_t(5 + i);
        vm.StepSpeed[0][i] = int16_t(100 + i);
        vm.StepSpeed[1][i] = int16_t(50 + i);
        vm.StepRead[i] = i == 2 ? 1 : 0;
    }
    SaveFIACondition(file);
    auto rows = Rows("FIACondition");
    ASSERT_EQ(rows.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]["StepID"].toInt(), i);
        // On type 1 with AutoSampling on, each row is stored with fiaAuto 0.
        EXPECT_EQ(rows[i]["fiaAuto"].toInt(), 0);
        EXPECT_EQ(rows[i]["aRMP"].toInt(), 100 + i);
    }
    // Cleared so that LoadFIACondition alone must restore them.
    for (int i = 0; i < 11; ++i) vm.StepTime[i] = 0;
    vm.StepCount = 0;
    form->LoadFIACondition(file);
    EXPECT_EQ(vm.StepCount, 4);
    // Step 3 was saved with a time of 5 + 3 = 8.
    EXPECT_EQ(vm.StepTime[3], 8);
    EXPECT_EQ(vm.StepRead[2], 1);

    // Types 15 and 16 always store eight steps.
    for (uint8_t type : {uint8_t(15), uint8_t(16)}) {
        vm.InstrID = type;
        vm.StepCount = 3;
        SaveFIACondition(file);
        // Each save rewrites the table, so the three earlier rows do not remain beside the eight
        // new ones.
        EXPECT_EQ(Rows("FIACondition").size(), 8u) << int(type);
        EXPECT_EQ(vm.StepCount, 8);
    }
    // Never more steps than the programme holds.
    vm.InstrID = 1;
    vm.StepCount = 14;
    SaveFIACondition(file);
    // StepCount 14 still yields only 11 rows.
    EXPECT_EQ(Rows("FIACondition").size(), 11u);
}

// With no FIACondition rows, loading keeps the step cells and sets StepCount by case. Type 1 with
// AutoSampling gives 2, type 17 gives 3, and AutoSampling off with FiaAutoMode 1 gives 4.
TEST_F(StorageTest, EmptyPumpProgrammeKeepsTheCellsAndSetsTheStepCount)
{
    struct Case { uint8_t type; int16_t sampling; uint8_t fia; uint8_t steps; };
    const Case cases[] = {{1, vbTrue, 0, 2}, {17, vbTrue, 0, 3}, {1, vbFalse, 1, 4}};
    for (const Case& c : cases) {
        vm.InstrID = c.type;
        vm.AutoSampling = c.sampling;
        vm.FiaAutoMode = c.fia;
        // A value to show that the step cells are left alone.
        vm.StepTime[0] = 42;
        // Overwritten in every case, since 9 matches none of the expected counts.
        vm.StepCount = 9;
        form->LoadFIACondition(file);
        EXPECT_EQ(vm.StepCount, c.steps) << int(c.type);
        EXPECT_EQ(vm.StepTime[0], 42);
    }
}

// The CHECK constraint accepts StepID 0 to 2 only, so a two-step save passes and a four-step save
// fails on its fourth row. After the failure the earlier rows, with Timer 11, must still be there.
TEST_F(StorageTest, PumpProgrammeRewriteIsAllOrNothing)
{
    // A file whose step column refuses step 3: the rewrite fails as a whole.
    const QString odd = folder->File("Sample/odd.sam");
    Database::Create(odd, QStringLiteral(
        "CREATE TABLE \"FIACondition\" (\"fiaAuto\" TINYINT, \"StepID\" TINYINT CHECK (\"StepID\" < 3),"
        " \"Timer\" TINYINT, \"aRMP\" SMALLINT, \"bRMP\" SMALLINT, \"Read\" TINYINT);"))->Close();
    vm.InstrID = 1;
    vm.StepCount = 2;
    vm.StepTime[0] = 11;
    SaveFIACondition(odd);
    ASSERT_EQ(Rows("FIACondition", odd).size(), 2u);
    vm.StepCount = 4;
    vm.StepTime[0] = 99;
    // The rejected fourth row makes the whole save throw.
    EXPECT_ANY_THROW(SaveFIACondition(odd));
    auto rows = Rows("FIACondition", odd);
    ASSERT_EQ(rows.size(), 2u) << "the programme stored before stays whole";
    // Still the first save's Timer, not the 99 of the failed rewrite.
    EXPECT_EQ(rows[0]["Timer"].toInt(), 11);

    // An older multi-file database is left alone.
    vm.LegacyFileOpen = 1;
    vm.StepCount = 1;
    SaveFIACondition(odd);
    EXPECT_EQ(Rows("FIACondition", odd).size(), 2u);
}

// Shows the clean mark through the Condition table's life. An empty table reads 1, a record added
// by SaveCondition reads 0, and WriteCleanMark turns that same record to 1. Later condition saves
// keep the 1.
TEST_F(StorageTest, CleanMarkOfTheUntitledFile)
{
    EXPECT_EQ(ReadCleanMark(file), 1) << "an empty table counts as clean";
    vm.ChannelElement[0] = QStringLiteral("Hg");
    form->SaveCondition(file);
    EXPECT_EQ(ReadCleanMark(file), 0) << "a record added by the condition writer is not clean";
    // Marks the existing record; the row count below shows no second record is added.
    WriteCleanMark(file);
    EXPECT_EQ(Rows("Condition").size(), 1u);
    EXPECT_EQ(ReadCleanMark(file), 1);
    form->SaveCondition(file);
    EXPECT_EQ(ReadCleanMark(file), 1) << "the condition writer leaves the mark alone";
}
