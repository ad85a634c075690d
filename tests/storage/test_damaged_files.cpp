// Sample files damaged or written by other versions: the readers take what
// they can and never leave a row half-read.
#include "StorageFixture.h"
#include "support/RawSql.h"

TEST_F(StorageTest, AFileWithoutBlankTableStillLoadsEveryOtherTable)
{
    // precision readings stored, then the blank table lost
    vm.RsdUnit[0] = vm.RsdUnit[1] = 1;
    // Channel A's readings go to RSD rows 0 to 2, each saved as its own row, and the grid check
    // below finds the third one (103) at grid row 3, column 2.
    const float readings[3] = {101, 102, 103};
    for (int r = 0; r < 3; ++r) {
        vm.RsdIF[0][r] = readings[r];
        form->SaveRSDResult(file, int16_t(r));
    }
    // The table is dropped only after the RSD rows are saved, so the file still holds readings for
    // the later readers to load.
    RawExec(file, "DROP TABLE \"BlankData\";");
    // With the readings zeroed in memory, a 103 at the end can only have come from the file.
    for (int r = 0; r < 3; ++r) vm.RsdIF[0][r] = 0;
    // A blank ID set before the load that a missing blank table must leave untouched.
    vm.BlankID[0] = QStringLiteral("kept");

    EXPECT_NO_THROW(form->LoadBlankData(file)) << "a missing blank table is read as no blanks, quietly";
    EXPECT_EQ(vm.BlankID[0], "kept");
    EXPECT_NO_THROW(form->LoadAllData());
    EXPECT_EQ(vm.GridCount[2], 3) << "the readers after the blank table still ran";
    EXPECT_EQ(vm.RsdIF[0][2], 103.0f);
    EXPECT_EQ(form->MSFlexGrid1[2]->TextMatrix(3, 2), "103.000");
}

TEST_F(StorageTest, MoreProgrammeRowsThanStepsGiveNoMoreStepsThanTheProgrammeHolds)
{
    // The programme table is emptied first so that only the 15 rows below count.
    RawExec(file, "DELETE FROM \"FIACondition\";");
    // i % 11 gives step IDs 0 to 10 and then 0 to 4 again: 15 rows but only 11 distinct steps, so
    // StepCount must stop at 11.
    for (int i = 0; i < 15; ++i)
        AddRow("FIACondition", {{"fiaAuto", 0}, {"StepID", i % 11}, {"Timer", 5}, {"aRMP", 100}, {"bRMP", 90}, {"Read", 0}});
    form->LoadFIACondition(file);
    EXPECT_EQ(vm.StepCount, 11);
}

TEST_F(StorageTest, ASampleRecordThatFailsMidwayLeavesItsRowAsItWas)
{
    AddRow("SamplePara", {{"ID", 1}, {"SampleID", "good"}, {"unit", 1}, {"Shape", 0}, {"cofficient", 1.0},
                          {"SampleCy", 0.5}, {"volumes", 25.0}, {"SampleX", 1.0}, {"Repeat", 2},
                          {"SamplePo", 4}, {"AutoXSrate", 1.0}});
    // row 2: every field readable up to the position, which is empty
    AddRow("SamplePara", {{"ID", 2}, {"SampleID", "broken"}, {"unit", 4}, {"Shape", 2}, {"cofficient", 7.0},
                          {"SampleCy", 3.0}, {"volumes", 50.0}, {"SampleX", 2.0}, {"Repeat", 5},
                          {"AutoXSrate", 1.0}});
    // Row 1 is preset to values unlike the broken record's (unit 4, shape 2, coefficient 7, repeat
    // 5), so any field copied before the failure would show.
    vm.SampleID[1] = QStringLiteral("before");
    vm.SampleUnit[1] = 0;
    vm.SampleShape[1] = 0;
    vm.SampleCoef[1] = 1.0f;
    vm.RepeatCount[1] = 1;
    form->LoadSamplePara(file);

    EXPECT_EQ(vm.SampleID[0], "good");
    EXPECT_EQ(vm.SamplePo[0], 4);
    EXPECT_EQ(vm.SampleID[1], "before");
    EXPECT_EQ(vm.SampleUnit[1], 0);
    EXPECT_EQ(vm.SampleShape[1], 0);
    EXPECT_EQ(vm.SampleCoef[1], 1.0f);
    EXPECT_EQ(vm.RepeatCount[1], 1);
    FlexGrid* g = form->MSFlexGrid1[0];
    EXPECT_EQ(g->TextMatrix(1, 1), "good");
    // The grid may stop after the good row; only if a third row exists is its ID cell checked.
    if (g->Rows() > 2) {
        EXPECT_NE(g->TextMatrix(2, 1), "broken") << "the failed row is not shown";
    }
}
