// Saving all conditions and loading a whole file.
#include "StorageFixture.h"
#include "storage/SampleTables.h"

TEST_F(StorageTest, AllConditionsRoundTripThroughTheFile)
{
    // InitModuleDefaults below resets memory before the load, so each assert checks a value that
    // came back from the file.
    vm.ChannelElement[0] = QStringLiteral("Hg");
    vm.ChannelElement[1] = QStringLiteral("As");
    // Lamp A's box is ticked and lamp B's is not; after the load these come back as ChannelOn
    // vbTrue and vbFalse.
    form->Check1[0]->setValue(1);
    form->Check1[1]->setValue(0);
    vm.PmtVoltage[0] = 280;
    vm.CarrierGas = 450;
    vm.ReadSeconds = 12;
    vm.DelaySeconds = 2.5f;
    vm.BlankLimit[1] = 7.5f;
    vm.AutoSampling = vbTrue;
    // StepCount 3 makes the save write three FIACondition rows, as the count below checks;
    // StepTime[2] is the third step's time.
    vm.StepCount = 3;
    vm.StepTime[2] = 33;
    form->SaveAllConditions(file);
    EXPECT_EQ(Rows("Condition").size(), 1u);
    EXPECT_EQ(Rows("FIACondition").size(), 3u);
    EXPECT_EQ(Rows("MeasureCondition").size(), 1u);

    InitModuleDefaults();
    // ChannelCount and SampleFilePath are set again after the reset because LoadAllConditions
    // takes no file and loads from vm.SampleFilePath.
    vm.ChannelCount = 2;
    vm.SampleFilePath = file;
    form->LoadAllConditions();
    EXPECT_EQ(vm.ChannelElement[0], "Hg");
    EXPECT_EQ(vm.ChannelOn[0], vbTrue);
    EXPECT_EQ(vm.ChannelOn[1], vbFalse) << "lamp B was not ticked";
    EXPECT_EQ(vm.PmtVoltage[0], 280);
    EXPECT_EQ(vm.CarrierGas, 450);
    EXPECT_EQ(vm.ReadSeconds, 12);
    EXPECT_EQ(vm.DelaySeconds, 2.5f);
    EXPECT_EQ(vm.BlankLimit[1], 7.5f);
    EXPECT_EQ(vm.StepCount, 3);
    EXPECT_EQ(vm.StepTime[2], 33);
    // The label shows 14.5, which equals ReadSeconds 12 plus DelaySeconds 2.5.
    EXPECT_EQ(form->Label9[0]->text(), "14.5");
}

TEST_F(StorageTest, SavingAllConditionsWritesTheOtherTablesWhenOneFails)
{
    // A file without table Condition: the failure is reported after the
    // pump programme and the measurement options are written.
    const QString odd = folder->File("Sample/odd.sam");
    // The odd file has FIACondition and MeasureCondition but no Condition table.
    Database::Create(odd, QStringLiteral(
        "CREATE TABLE \"FIACondition\" (\"fiaAuto\" TINYINT, \"StepID\" TINYINT, \"Timer\" TINYINT,"
        " \"aRMP\" SMALLINT, \"bRMP\" SMALLINT, \"Read\" TINYINT);"
        "CREATE TABLE \"MeasureCondition\" (\"ablankj\" REAL, \"bblankj\" REAL, \"cblankj\" REAL, \"dblankj\" REAL,"
        " \"ClearTime\" SMALLINT, \"ClearNo\" SMALLINT, \"ClearType\" SMALLINT, \"sampo1\" SMALLINT, \"sampo2\" SMALLINT,"
        " \"sampo3\" SMALLINT, \"sampo4\" SMALLINT, \"sampo5\" SMALLINT, \"sampo6\" SMALLINT, \"para1\" REAL, \"para2\" REAL,"
        " \"para3\" REAL, \"para4\" REAL, \"para5\" REAL, \"para6\" REAL, \"para7\" REAL, \"yesno1\" TINYINT, \"yesno2\" TINYINT,"
        " \"YesNo3\" TINYINT, \"YesNo4\" TINYINT, \"YesNo5\" TINYINT, \"answer1\" TINYINT, \"Answer2\" TINYINT,"
        " \"Answer3\" TINYINT, \"Answer4\" TINYINT, \"Answer5\" TINYINT, \"STDPoint\" TINYINT, \"STDup\" REAL,"
        " \"STDdown\" REAL, \"ReStd\" TINYINT, \"reup\" REAL, \"redown\" REAL, \"ReStdNumber\" NUMERIC,"
        " \"ReadMode\" TINYINT, \"AutoCurve\" TINYINT, \"ReCurve\" TINYINT, \"STDYesNo\" TINYINT, \"autoblank\" SMALLINT);"))
        ->Close();
    vm.StepCount = 2;
    // The save must throw DbError with dbeTableNotFound, and the row counts below show the other
    // two tables were still written.
    try {
        form->SaveAllConditions(odd);
        FAIL() << "the missing table is not reported";
    } catch (const DbError& e) {
        EXPECT_EQ(e.Number, dbeTableNotFound);
    }
    // Two FIACondition rows, following from StepCount 2.
    EXPECT_EQ(Rows("FIACondition", odd).size(), 2u);
    EXPECT_EQ(Rows("MeasureCondition", odd).size(), 1u);
}

TEST_F(StorageTest, LoadingAWholeEmptyFileCompletes)
{
    // The fixture's file holds no rows; both loads must complete and leave grid counts 0, 2, 3 and
    // 4 at zero.
    vm.SampleFilePath = file;
    EXPECT_NO_THROW(form->LoadAllConditions());
    EXPECT_NO_THROW(form->LoadAllData());
    EXPECT_EQ(vm.GridCount[0], 0);
    EXPECT_EQ(vm.GridCount[2], 0);
    EXPECT_EQ(vm.GridCount[3], 0);
    EXPECT_EQ(vm.GridCount[4], 0);
}
