// The precision run end to end against the simulated instrument.
#include <QDir>
#include "SeriesFixture.h"

namespace {

class PrecisionTest : public SeriesTest {
protected:
    void Page()
    {
        Online();
        vm.AutoBlankOn = 0;
        vm.GridRow[2] = 1;
        vm.GridCount[2] = 0;
        vm.SamplerPos[3] = 9;
        vm.StdBlankIF[0] = 10;
        vm.StdBlankIF[1] = 0;
        f().Text1[0]->setText(QStringLiteral("5"));
        f().Text1[1]->setText(QStringLiteral("2"));
        for (QLabel* l : f().Label18) l->setText(QStringLiteral("old"));
        for (int r = 1; r <= 7; ++r) f().MSFlexGrid1[2]->setTextMatrix(r, 1, QStringLiteral("RSD%1").arg(r));
        f().SSTab1->setTab(0);
    }
    // Channel A's readings (blank 10 added), channel B constant 100.
    void Readings(std::initializer_list<double> a)
    {
        for (double v : a) QueueAreas({{v + 10, 100}});
    }
    QString A(int row) { return Cell(2, row, 2); }
    QString Result(int k) { return f().Label18[k]->text(); }
};

} // namespace

TEST_F(PrecisionTest, AConcentrationOfZeroOrNoNumberRefusesTheRun)
{
    for (const char* text : {"0", "abc", ""}) {
        Page();
        f().Text1[1]->setText(QString::fromUtf8(text));
        PromptScript s;
        s.ExpectMsgBox(QStringLiteral("请输入精密度溶液浓度,再进行精密度测量！"), QStringLiteral("操作提示"),
                       vbOKOnly | vbExclamation, vbOK);
        f().MeasurePrecision();
        s.Verify();
        EXPECT_EQ(engine().LogSize(), 0u) << text;
        EXPECT_EQ(Panel8(), "") << text;
        EXPECT_FALSE(IsMeasuring());
    }
}

// 50, 52, 48, 51, 49, 50, 50: mean 50, SD sqrt(10 / 6) = 1.291, RSD 2.582 %.
TEST_F(PrecisionTest, SevenReadingsWithTheFirstTakenFourTimes)
{
    Page();
    f().Text1[1]->setText(QStringLiteral("-2"));   // a negative concentration is accepted
    Readings({20, 30, 40, 50, 52, 48, 51, 49, 50, 50});
    PromptScript s;
    f().RSD_Measure_Click();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>(10, 9));
    const char* grid[7] = {"50.000", "52.000", "48.000", "51.000", "49.000", "50.000", "50.000"};
    for (int r = 1; r <= 7; ++r) EXPECT_EQ(A(r), grid[r - 1]) << r;
    EXPECT_EQ(Result(0), "50.000");
    EXPECT_EQ(Result(1), "1.291");
    EXPECT_EQ(Result(2), "2.582");
    EXPECT_EQ(Result(3), "100.000");
    EXPECT_EQ(Result(4), "0.000");
    EXPECT_EQ(Result(5), "0.000");
    EXPECT_EQ(Result(6), "old");   // channel C is not in use
    EXPECT_EQ(vm.GridCount[2], 7);
    EXPECT_EQ(f().MSFlexGrid1[2]->Row(), 7);
    EXPECT_EQ(f().SSTab1->Tab(), 2);
    EXPECT_EQ(f().SSTab4->Tab(), 0);
    EXPECT_EQ(Panel8(), "正在进行精密度测量");
    EXPECT_FALSE(IsMeasuring());

    // One row per reading; the four takes leave one row 1, the last; only
    // row 7 carries this run's RSD.
    const auto rsd = Column(QStringLiteral("RSDResult"), QStringLiteral("aRSD"));
    const auto reading = Column(QStringLiteral("RSDResult"), QStringLiteral("aIF"));
    ASSERT_EQ(reading.size(), 7u);
    EXPECT_DOUBLE_EQ(reading.at(1), 50.0);
    EXPECT_DOUBLE_EQ(reading.at(7), 50.0);
    EXPECT_NEAR(rsd.at(7), 2.582, 0.001);
    EXPECT_DOUBLE_EQ(rsd.at(6), 0.0);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("RSDResult"), QStringLiteral("aConc")).at(1), 5.0);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("RSDResult"), QStringLiteral("ablank")).at(1), 10.0);
}

// A run from row 1 with automatic blanks measures the standard blank first;
// stopped after row 4 it computes nothing; resumed at row 5 it measures no
// blank and its statistics cover rows 1 to 7.
TEST_F(PrecisionTest, StoppedAfterRowFourAndResumedAtRowFive)
{
    Page();
    vm.AutoBlankOn = vbTrue;
    vm.SamplerPos[1] = 7;
    vm.BlankLimit[0] = 1000;
    vm.BlankLimit[1] = 1000;
    QueueAreas({{10, 0}, {10, 0}});   // the standard blank: 10 and 0
    Readings({0, 0, 0, 50, 52, 48, 51});
    StopWhen([this] { return Strip().endsWith(QStringLiteral("RSD4")); });
    PromptScript s;
    f().MeasurePrecision();
    EXPECT_EQ(Positions(), (QList<int>{7, 7, 9, 9, 9, 9, 9, 9, 9}));
    EXPECT_EQ(f().Label42[0]->text(), "10.000");
    EXPECT_EQ(A(4), "51.000");
    EXPECT_EQ(A(5), "");
    EXPECT_EQ(Result(1), "old");
    EXPECT_EQ(vm.GridCount[2], 4);
    EXPECT_EQ(Column(QStringLiteral("RSDResult"), QStringLiteral("aIF")).size(), 4u);
    EXPECT_FALSE(IsMeasuring());

    engine().ClearLog();
    vm.GridRow[2] = 5;
    Readings({49, 50, 50});
    f().MeasurePrecision();
    s.Verify();
    EXPECT_EQ(Positions(), (QList<int>{9, 9, 9}));
    EXPECT_EQ(Result(0), "50.000");
    EXPECT_EQ(Result(1), "1.291");
    EXPECT_EQ(Result(2), "2.582");
    EXPECT_EQ(Column(QStringLiteral("RSDResult"), QStringLiteral("aIF")).size(), 7u);
}

// "停止" during the last reading: the row still finishes, so its reading is
// stored together with the result.
TEST_F(PrecisionTest, AStopDuringTheLastReadingKeepsItAndTheResult)
{
    Page();
    const char* before[6] = {"50.000", "52.000", "48.000", "51.000", "49.000", "50.000"};
    for (int r = 1; r <= 6; ++r) f().MSFlexGrid1[2]->setTextMatrix(r, 2, QString::fromUtf8(before[r - 1]));
    vm.GridRow[2] = 7;
    Readings({50});
    StopWhen([this] { return Strip().endsWith(QStringLiteral("RSD7")); });
    PromptScript s;
    f().MeasurePrecision();
    s.Verify();
    EXPECT_EQ(vm.StopAfterPoint, vbTrue);
    EXPECT_EQ(Result(2), "2.582");
    const auto rsd = Column(QStringLiteral("RSDResult"), QStringLiteral("aRSD"));
    ASSERT_EQ(rsd.count(7), 1u);
    EXPECT_NEAR(rsd.at(7), 2.582, 0.001);
}

// A current file that is gone: the run is refused with one message before
// the first reading, so nothing is read that could not be stored.
TEST_F(PrecisionTest, AFileThatIsGoneRefusesTheRunBeforeTheFirstReading)
{
    Page();
    // The operator is on the precision page when the file goes.
    f().SSTab1->setTab(2);
    f().SSTab4->setTab(0);
    vm.SampleFilePath = folder->File(QStringLiteral("Sample/gone/none.sam"));
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("当前文件已不存在（被删除或移走），这次操作没有执行：\n") +
                       QDir::toNativeSeparators(vm.SampleFilePath) +
                       QStringLiteral("\n要继续工作，请用“文件”菜单中的“打开”或“新建”选定一个样品文件。"),
                   QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    f().MeasurePrecision();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_TRUE(Positions().isEmpty()) << "refused before the first reading";
    EXPECT_FALSE(IsMeasuring());
    EXPECT_EQ(Result(0), "old");
}

// Furnace out: Cancel ends the run before the lock and leaves RunCancelled 0.
TEST_F(PrecisionTest, FurnaceCancelledLeavesRunCancelledClear)
{
    Page();
    vm.FurnaceLit = 0;
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("石英炉尚未点火,要继续测量吗?"), QStringLiteral("提示"), vbOKCancel | vbCritical, vbCancel);
    f().MeasurePrecision();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, 0);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(f().SSTab1->Tab(), 0);
}
