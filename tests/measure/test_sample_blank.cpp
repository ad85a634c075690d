// The sample-blank run against the simulated instrument: means of the
// repeats, the sample blank from the parallel blanks or the first blank,
// the stored rows, resuming and the blank that never completed a reading.
#include "RunFixture.h"
#include "platform/Database.h"

namespace {

const QString kAsk = QStringLiteral("提示");

// Fixture that prepares named blank rows and reads back what the run stored and which positions it
// sent.
class SampleBlankTest : public RunTest {
protected:
    void Blanks(std::initializer_list<const char*> names, int repeats)
    {
        Online();
        vm.AutoSampling = vbTrue;
        vm.BlankRepeat = int16_t(repeats);
        vm.GridCount[6] = 0;
        vm.SamplerPos[4] = 40;
        for (QString& id : vm.BlankID) id.clear();
        // Clears the stored per-blank intensities so that values from an earlier run cannot show
        // up in this run's results.
        for (auto& ch : vm.BlankIF)
            for (float& v : ch) v = 0;
        int i = 0;
        for (const char* n : names) {
            // As the blank dialog leaves them: names in the grid too.
            vm.BlankID[i] = QString::fromUtf8(n);
            f().MSFlexGrid1[6]->setTextMatrix(i + 1, 1, vm.BlankID[i]);
            ++i;
        }
        for (int ch = 0; ch < 4; ++ch) vm.SampleBlankIF[ch] = 0;
    }
    int BlankRows()
    {
        // Opens the fixture's data file afresh, so the count reflects what the run wrote to the
        // BlankData table.
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("BlankData"));
        int n = 0;
        // MoveFirst is only called when there are records, so an empty table counts as 0.
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            ++n;
            rs->MoveNext();
        }
        return n;
    }
    QList<int> Positions()
    {
        QList<int> out;
        // Keeps the second byte of each heard frame whose first byte is 60, in the order the
        // frames were sent.
        for (const QByteArray& fr : Heard())
            if (uint8_t(fr[0]) == 60) out.append(uint8_t(fr[1]));
        return out;
    }
};

} // namespace

TEST_F(SampleBlankTest, RepeatsAreAveragedAndTheParallelBlanksMakeTheSampleBlank)
{
    Blanks({"平行1", "X", "平行2"}, 2);
    // The blanks read 105/15 (平行1), 300/300 (X) and 205/35 (平行2). The sample blank is the mean of
    // the two parallel blanks only: (105 + 205) / 2 = 155 and (15 + 35) / 2 = 25.
    QueueAreas({{100, 10}, {110, 20}, {300, 300}, {300, 300}, {200, 30}, {210, 40}});
    PromptScript s;
    f().MeasureSampleBlank();
    s.Verify();
    EXPECT_EQ(Cell(6, 1, 1), "平行1");
    EXPECT_EQ(Cell(6, 1, 2), "40");
    EXPECT_EQ(Cell(6, 1, 3), "105.000");
    EXPECT_EQ(Cell(6, 1, 4), "15.000");
    EXPECT_EQ(Cell(6, 3, 3), "205.000");
    EXPECT_EQ(Positions(), QList<int>({40, 40, 40, 40, 40, 40}));
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 155.0f);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[1], 25.0f);
    EXPECT_EQ(f().Label34[4]->text(), "155.000");
    EXPECT_EQ(f().Label34[5]->text(), "25.000");
    // GridCount[6] is the next free row: three blanks measured gives 4.
    EXPECT_EQ(vm.GridCount[6], 4);
    EXPECT_EQ(BlankRows(), 3);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "正在进行样品空白测量");
    EXPECT_FALSE(IsMeasuring());

    // All ten rows done: a further start does nothing.
    engine().ClearLog();
    vm.GridCount[6] = 11;
    f().MeasureSampleBlank();
    EXPECT_EQ(engine().LogSize(), 0u);
}

TEST_F(SampleBlankTest, WithoutParallelNamesTheFirstBlankCountsAndAnEmptyFirstNameIsNamed)
{
    // With no parallel names, the first blank's 50 / 5 becomes the sample blank.
    Blanks({"", "B2"}, 1);
    QueueAreas({{50, 5}, {70, 7}});
    PromptScript s;
    f().MeasureSampleBlank();
    s.Verify();
    EXPECT_EQ(Cell(6, 1, 1), "样品空白1");
    EXPECT_EQ(Cell(6, 2, 1), "B2");
    EXPECT_EQ(Positions(), QList<int>({40, 40}));
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[0], 50.0f);
    EXPECT_FLOAT_EQ(vm.SampleBlankIF[1], 5.0f);
}

TEST_F(SampleBlankTest, AStoppedRunResumesAfterTheQuestion)
{
    Blanks({"S1", "S2"}, 1);
    QueueAreas({{50, 5}, {70, 7}});
    // Stopping in the first blank leaves count 2 and one stored row. The next start asks whether
    // to continue, and OK measures S2 (70) into row 2.
    During(30, [] { vm.StopAfterPoint = vbTrue; });
    PromptScript s;
    f().MeasureSampleBlank();
    EXPECT_EQ(vm.GridCount[6], 2);
    EXPECT_EQ(BlankRows(), 1);
    s.ExpectMsgBox(QStringLiteral("继续测量吗？"), kAsk, vbOKCancel | vbExclamation, vbOK);
    f().MeasureSampleBlank();
    s.Verify();
    EXPECT_EQ(vm.GridCount[6], 3);
    EXPECT_EQ(BlankRows(), 2);
    EXPECT_FLOAT_EQ(vm.BlankIF[0][1], 70.0f);
}

// An emergency stop in the first reading of a blank leaves no result: no
// stored row, the count unchanged, the row measured at the next start.
TEST_F(SampleBlankTest, ABlankWithoutACompletedReadingIsNeitherStoredNorCounted)
{
    Blanks({"S1"}, 2);
    vm.SampleBlankIF[0] = 9;
    During(30, [] { EmergencyStopPressed(); });
    PromptScript s;
    f().MeasureSampleBlank();
    s.Verify();
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(BlankRows(), 0);
    // The count stays at 1, so the next start measures the same row again.
    EXPECT_EQ(vm.GridCount[6], 1);
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(SampleBlankTest, FurnaceRefusedMeasuresNothing)
{
    Blanks({"S1"}, 1);
    vm.FurnaceLit = 0;
    f().SSTab1->setTab(2);
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("石英炉尚未点火,要继续测量吗?"), kAsk, vbOKCancel | vbCritical, vbCancel);
    f().StartSampleBlankOnTab();
    EXPECT_EQ(f().SSTab1->Tab(), 1);
    EXPECT_EQ(f().SSTab2->Tab(), 0);
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");
}
