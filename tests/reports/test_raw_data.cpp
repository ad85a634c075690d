// The raw-data report: its fixed thirteen columns, replicate lines, IDs and
// the coefficient column.
#include "ReportFixture.h"

#include "reports/print/SampleReports.h"

namespace {

class RawDataTest : public ReportTest {};

TEST_F(RawDataTest, HeadingsStandAtTheirColumns)
{
    Samples(1);
    PrintRawDataReport(1);
    EXPECT_NE(Find(QStringLiteral("Vyrwork原子荧光光度计B道样品原始数据报告")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Vyrwork原子荧光光度计B道样品原始数据报告"))->x1, 50);
    QStringList headings;
    std::vector<double> xs;
    for (const CanvasOp& op : TextsOn(1))
        if (op.y1 == 63) {
            headings << op.text;
            xs.push_back(op.x1);
        }
    EXPECT_EQ(headings, (QStringList{"序号", "样品标识", "荧光强度", "浓度结果", "单位", "重复",
                                     "RSD%", "空白", "取样量", "倍数", "体积", "系数", "样位"}));
    EXPECT_EQ(xs, (std::vector<double>{10, 20, 40, 60, 80, 95, 105, 116, 135, 152, 165, 178, 195}));
}

TEST_F(RawDataTest, SampleAndReplicateLines)
{
    Samples(5);
    vm.SampleShape[1] = 2;   // row 2 deleted: row 5 prints as serial 4
    Replicates(5, 2);
    vm.SampleUnit[4] = 4;    // mg/kg
    vm.SampleX[4] = 2.0f;
    vm.AutoXSrate[4] = 2.0f;
    vm.SampleVolume[4] = 50.0f;
    vm.SamplePo[4] = 12;
    PrintRawDataReport(0);
    EXPECT_EQ(Column(8), (QStringList{" 1 ", " 2 ", " 3 ", " 4 ", "5-1", "5-2"}));
    EXPECT_EQ(Column(95), (QStringList{" 1 ", " 1 ", " 1 ", " 2 ", "2-1", "2-2"}));
    EXPECT_EQ(Column(80).mid(3), (QStringList{"mg/kg", "mg/kg", "mg/kg"}));
    // RSD only on replicate lines.
    EXPECT_EQ(Column(105), (QStringList{"1.25", "1.25"}));
    EXPECT_EQ(Column(116).size(), 6);
    EXPECT_EQ(Column(116).first(), QStringLiteral("1.500"));
    // Product of dilution and re-dilution on every line, as bare numbers.
    EXPECT_EQ(Column(152).mid(3), (QStringList{" 4 ", " 4 ", " 4 "}));
    EXPECT_EQ(Column(165).mid(3), (QStringList{" 50 ", " 50 ", " 50 "}));
    EXPECT_EQ(Column(195).mid(3), (QStringList{" 12 ", " 40 ", " 41 "}));
    EXPECT_EQ(Column(60).mid(3), (QStringList{"1.2500", "2.0000", "3.0000"}));
}

TEST_F(RawDataTest, LongIdsSplitAfterFourteenAtX17)
{
    Samples(2);
    vm.SampleID[0] = QStringLiteral("ABCDEFGHIJKLMN");    // 14
    vm.SampleID[1] = QStringLiteral("ABCDEFGHIJKLMNO");   // 15
    PrintRawDataReport(0);
    std::vector<CanvasOp> ids;
    for (const CanvasOp& op : TextsOn(1))
        if (op.fontSize == 8)
            ids.push_back(op);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0].text, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(ids[0].x1, 18);
    EXPECT_EQ(ids[0].y1, 72);
    EXPECT_EQ(ids[1].text, QStringLiteral("ABCDEFGHIJKLMN"));
    EXPECT_EQ(ids[1].x1, 17);
    EXPECT_EQ(ids[1].y1, 79);
    EXPECT_EQ(ids[2].text, QStringLiteral("O"));
    EXPECT_EQ(ids[2].x1, 17);
    EXPECT_EQ(ids[2].y1, 82);
}

TEST_F(RawDataTest, CoefficientHalfGoesToTheEvenNeighbour)
{
    Samples(1);
    vm.SampleCoef[0] = 1.0f;
    vm.AutoXSrate[0] = 16.0f;
    vm.ReportDecimals[2] = 3;
    PrintRawDataReport(0);
    EXPECT_EQ(Column(178), QStringList{" .062 "});

    // The single-element report prints the same value as a general number.
    NewRecorder();
    vm.ReportColumns[11] = 1;
    PrintSampleReportSingle(0);
    EXPECT_EQ(Column(95), QStringList{"0.062"});

    // 0 places: a whole number without a point.
    NewRecorder();
    vm.ReportDecimals[2] = 0;
    vm.SampleCoef[0] = 40.0f;
    PrintRawDataReport(0);
    EXPECT_EQ(Column(178), QStringList{" 2 "});
}

TEST_F(RawDataTest, FiveReplicatesNearThePageEndMoveToTheNextPage)
{
    // 22 single-line rows fill lines 0..21; row 23 with five replicates
    // needs six lines and begins page 2.
    Samples(23);
    Replicates(23, 5);
    PrintRawDataReport(0);
    EXPECT_EQ(Column(8, 1).size(), 22);
    EXPECT_EQ(Column(8, 2), (QStringList{" 23 ", "23-1", "23-2", "23-3", "23-4", "23-5"}));
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_EQ(Count(CanvasOp::NewPage), 1);
}

}  // namespace
