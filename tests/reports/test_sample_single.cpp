// The single-element sample analysis report: rows, numbering and pages,
// optional columns, replicate lines, marks, IDs and the print list.
#include "ReportFixture.h"

#include "reports/print/SampleReports.h"

namespace {

class SingleReportTest : public ReportTest {};

std::vector<double> Lines(int from, int to)
{
    std::vector<double> y;
    for (int l = from; l <= to; ++l)
        y.push_back(72 + 8 * l);
    return y;
}

TEST_F(SingleReportTest, AllSamplesNumberOnOverPagesSkippingDeletedRows)
{
    Samples(30);
    vm.SampleShape[2] = 2;   // row 3 temporarily deleted
    PrintSampleReportSingle(0);

    QStringList numbers, ids;
    for (int n = 1; n <= 24; ++n)
        numbers << QStringLiteral(" %1 ").arg(n);
    for (int row : {1, 2})
        ids << QStringLiteral("S%1").arg(row);
    for (int row = 4; row <= 25; ++row)
        ids << QStringLiteral("S%1").arg(row);
    EXPECT_EQ(Column(10, 1), numbers);
    EXPECT_EQ(Column(20, 1), ids);
    EXPECT_EQ(ColumnY(10, 1), Lines(0, 23));

    // Page 2 goes on with row 26 numbered 25, under a frame of its own.
    EXPECT_EQ(Column(10, 2).first(), QStringLiteral(" 25 "));
    EXPECT_EQ(Column(20, 2).first(), QStringLiteral("S26"));
    EXPECT_EQ(Column(10, 2).size(), 5);
    const CanvasOp* page2 = Find(QStringLiteral("第2页"), 2);
    ASSERT_NE(page2, nullptr);
    EXPECT_EQ(page2->x1, 160);
    EXPECT_EQ(page2->y1, 280);
    EXPECT_NE(Find(QStringLiteral("Vyrwork原子荧光光度计A道样品分析报告"), 2), nullptr);
    EXPECT_EQ(Count(CanvasOp::NewPage), 1);
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(SingleReportTest, TwentyFourSamplesFillExactlyOnePage)
{
    Samples(24);
    PrintSampleReportSingle(0);
    EXPECT_EQ(Count(CanvasOp::NewPage), 0);
    EXPECT_EQ(Column(10, 1).size(), 24);
    EXPECT_EQ(Find(QStringLiteral("第2页")), nullptr);
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(SingleReportTest, OptionalColumnsCloseUpFromX95)
{
    struct Case { std::vector<int> on; std::vector<std::pair<const char16_t*, double>> at; };
    const Case cases[] = {
        {{6, 12}, {{u"RSD%", 95}, {u"样位", 110}}},
        {{4, 6, 7, 8, 9, 10, 11, 12},
         {{u"重复", 95}, {u"RSD%", 110}, {u"空白", 125}, {u"取样量", 140}, {u"倍数", 155},
          {u"体积", 170}, {u"系数", 185}, {u"样位", 200}}},
    };
    Samples(1);
    vm.SamplePo[0] = 17;
    for (const Case& c : cases) {
        NewRecorder();
        for (int i = 0; i < 18; ++i)
            vm.ReportColumns[i] = 0;
        for (int sw : c.on)
            vm.ReportColumns[sw] = 1;
        PrintSampleReportSingle(0);
        for (const auto& [heading, x] : c.at) {
            const CanvasOp* op = Find(QString::fromUtf16(heading));
            ASSERT_NE(op, nullptr) << QString::fromUtf16(heading).toStdString();
            EXPECT_EQ(op->x1, x);
            EXPECT_EQ(op->y1, 63);
        }
        EXPECT_EQ(Column(c.at.back().second), QStringList{"17"});
    }
}

TEST_F(SingleReportTest, ReplicateSwitchAddsLinesButNoColumn)
{
    Samples(2);
    Replicates(1, 3);
    vm.ReportColumns[5] = 1;
    PrintSampleReportSingle(0);
    // Only the five fixed headings stand on the heading line.
    QStringList headings;
    for (const CanvasOp& op : TextsOn(1))
        if (op.y1 == 63)
            headings << op.text;
    EXPECT_EQ(headings, (QStringList{"序号", "样品标识", "荧光强度", "浓度结果", "单位"}));
    // Three replicates take four lines: the next sample stands on line 4.
    EXPECT_EQ(Column(10), (QStringList{" 1 ", "1-1", "1-2", "1-3", " 2 "}));
    EXPECT_EQ(ColumnY(10), Lines(0, 4));
    EXPECT_EQ(Column(40), (QStringList{"101.000", "200.000", "201.000", "202.000", "102.000"}));

    // Without the switch the same sample takes one line.
    NewRecorder();
    vm.ReportColumns[5] = 0;
    PrintSampleReportSingle(0);
    EXPECT_EQ(Column(10), (QStringList{" 1 ", " 2 "}));
}

TEST_F(SingleReportTest, ReplicateLineCellsInBothModes)
{
    Samples(7);
    Replicates(7, 3);
    vm.SampleShape[1] = 2;
    for (int sw : {4, 5, 6, 7, 8, 9, 10, 11, 12})
        vm.ReportColumns[sw] = 1;
    vm.SampleX[6] = 2.0f;
    vm.AutoXSrate[6] = 4.0f;
    vm.SampleVolume[6] = 25.0f;
    vm.SampleCoef[6] = 0.5f;
    vm.SampleCy[6] = 0.25f;
    vm.SamplePo[6] = 9;
    PrintSampleReportSingle(0);
    // Row 7 is printed as serial 6; its replicates carry the row number.
    EXPECT_EQ(Column(10), (QStringList{" 1 ", " 2 ", " 3 ", " 4 ", " 5 ", " 6 ", "7-1", "7-2", "7-3"}));
    QStringList repeat = Column(95);
    EXPECT_EQ(repeat.mid(5), (QStringList{"3", "3-1", "3-2", "3-3"}));
    // RSD: empty on a sample line of the all-samples mode, the replicate's own
    // on replicate lines with ReportDecimals(3) = 2 places.
    EXPECT_EQ(Column(110), (QStringList{"1.25", "1.25", "1.25"}));
    EXPECT_EQ(Column(125).last(), QStringLiteral("1.500"));
    EXPECT_EQ(Column(140).mid(5), (QStringList{"0.25000", "0.25000", "0.25000", "0.25000"}));
    // Dilution: product on the sample line, SampleX alone on replicates.
    EXPECT_EQ(Column(155).mid(5), (QStringList{"8", "2", "2", "2"}));
    EXPECT_EQ(Column(170).mid(5), (QStringList{"25", "25", "25", "25"}));
    // Coefficient: quotient on the sample line, SampleCoef alone on replicates.
    EXPECT_EQ(Column(185).mid(5), (QStringList{"0.125", "0.5", "0.5", "0.5"}));
    EXPECT_EQ(Column(200).mid(5), (QStringList{"9", "40", "41", "42"}));

    // Print list: the replicate's "重复" is its number alone; the sample
    // line's RSD shows SampleRSD with two places.
    NewRecorder();
    PrintList();
    vm.PrintSingles[0] = 7;
    vm.SampleRSD[0][6] = 3.456f;
    PrintSampleReportSingle(0);
    EXPECT_EQ(Column(10), (QStringList{" 7 ", "7-1", "7-2", "7-3"}));
    EXPECT_EQ(Column(95), (QStringList{"3", "1", "2", "3"}));
    EXPECT_EQ(Column(110).first(), QStringLiteral("3.46"));
}

TEST_F(SingleReportTest, OverRangeMarkOnSampleLinesOnly)
{
    Samples(3);
    vm.SampleIF[0][0] = 1000.5f;   // above StdMaxIF 1000
    vm.SampleIF[0][1] = 1000.0f;   // equal
    Replicates(1, 2);
    vm.RepeatIF[0][0][0] = 5000.0f;
    vm.ReportColumns[5] = 1;
    PrintSampleReportSingle(0);
    EXPECT_EQ(Column(10), (QStringList{"* 1", "1-1", "1-2", " 2 ", " 3 "}));
}

TEST_F(SingleReportTest, LongIdsSplitAfterTenCharacters)
{
    Samples(3);
    vm.SampleID[1] = QStringLiteral("ABCDEFGHIJ");
    vm.SampleID[2] = QStringLiteral("水样ABCDEFGHIJ");
    PrintSampleReportSingle(0);
    const CanvasOp* ten = Find(QStringLiteral("ABCDEFGHIJ"));
    ASSERT_NE(ten, nullptr);
    EXPECT_EQ(ten->x1, 20);
    EXPECT_EQ(ten->y1, 72 + 8);
    EXPECT_EQ(ten->fontSize, 8);
    const CanvasOp* head = Find(QStringLiteral("水样ABCDEFGH"));
    const CanvasOp* tail = Find(QStringLiteral("IJ"));
    ASSERT_NE(head, nullptr);
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(head->y1, 71 + 16);
    EXPECT_EQ(tail->y1, 74 + 16);
    EXPECT_EQ(tail->x1, 20);
    // The size goes back to 10 pt for the values.
    EXPECT_EQ(Find(QStringLiteral("103.000"))->fontSize, 10);
}

TEST_F(SingleReportTest, PrintListNamesRowsInTypedOrder)
{
    struct Entry { int16_t single, start, end; };
    struct Case { std::vector<Entry> list; int deleted; QStringList numbers; };
    const Case cases[] = {
        {{{3, 0, 0}, {0, 7, 9}}, 0, {" 3 ", " 7 ", " 8 ", " 9 "}},
        {{{3, 0, 0}, {0, 7, 9}}, 8, {" 3 ", " 7 ", " 9 "}},
        {{{0, 9, 7}}, 0, {}},
        {{{5, 0, 0}, {0, 3, 6}}, 0, {" 5 ", " 3 ", " 4 ", " 5 ", " 6 "}},
    };
    Samples(12);
    PrintList();
    for (const Case& c : cases) {
        NewRecorder();
        for (int k = 0; k <= 50; ++k)
            vm.PrintSingles[k] = vm.PrintRangeStart[k] = vm.PrintRangeEnd[k] = 0;
        for (size_t k = 0; k < c.list.size(); ++k) {
            vm.PrintSingles[k] = c.list[k].single;
            vm.PrintRangeStart[k] = c.list[k].start;
            vm.PrintRangeEnd[k] = c.list[k].end;
        }
        for (int i = 0; i < 12; ++i)
            vm.SampleShape[i] = i + 1 == c.deleted ? 2 : 0;
        PrintSampleReportSingle(0);
        EXPECT_EQ(Column(10), c.numbers);
        EXPECT_EQ(rec->EndDocCount(), 1);
    }

    // 1-10 then 5-12: eighteen lines, rows 1..10 then 5..12.
    NewRecorder();
    for (int k = 0; k <= 50; ++k)
        vm.PrintSingles[k] = vm.PrintRangeStart[k] = vm.PrintRangeEnd[k] = 0;
    vm.PrintRangeStart[0] = 1;
    vm.PrintRangeEnd[0] = 10;
    vm.PrintRangeStart[1] = 5;
    vm.PrintRangeEnd[1] = 12;
    PrintSampleReportSingle(0);
    QStringList want;
    for (int i = 1; i <= 10; ++i)
        want << QStringLiteral(" %1 ").arg(i);
    for (int i = 5; i <= 12; ++i)
        want << QStringLiteral(" %1 ").arg(i);
    EXPECT_EQ(Column(10), want);
}

TEST_F(SingleReportTest, SampleThatWouldReachTheFooterStartsANewPage)
{
    // Rows 1..22 fill lines 0..21; row 23 with 4 replicates needs lines 22..26,
    // and line 26 stands at y 280: it begins page 2 instead.
    Samples(24);
    Replicates(23, 4);
    vm.ReportColumns[5] = 1;
    PrintSampleReportSingle(0);
    EXPECT_EQ(Column(10, 1).size(), 22);
    EXPECT_EQ(Column(10, 2), (QStringList{" 23 ", "23-1", "23-2", "23-3", "23-4", " 24 "}));
    EXPECT_EQ(ColumnY(10, 2), Lines(0, 5));

    // Three replicates on line 22 end on line 25 (y 272) and stay: the page
    // then holds 26 lines, the next sample goes to page 2.
    NewRecorder();
    Replicates(23, 3);
    PrintSampleReportSingle(0);
    EXPECT_EQ(ColumnY(10, 1), Lines(0, 25));
    EXPECT_EQ(Column(10, 2), QStringList{" 24 "});
}

TEST_F(SingleReportTest, SampleLongerThanAPageGoesOnUnderANewFrame)
{
    Samples(2);
    Replicates(1, 30);   // 31 lines
    vm.ReportColumns[5] = 1;
    PrintSampleReportSingle(0);
    EXPECT_EQ(ColumnY(10, 1), Lines(0, 25));
    EXPECT_EQ(Column(10, 2).first(), QStringLiteral("1-26"));
    EXPECT_EQ(Column(10, 2).last(), QStringLiteral(" 2 "));
    EXPECT_NE(Find(QStringLiteral("第2页"), 2), nullptr);
    // Nothing is drawn into the footer band or off the sheet.
    for (const CanvasOp& op : TextsOn())
        if (op.y1 > 272) {
            EXPECT_EQ(op.y1, 280) << op.text.toStdString();
        }
}

TEST_F(SingleReportTest, NoRowsGivesTheFrameAlone)
{
    vm.GridCount[0] = 0;
    PrintSampleReportSingle(2);
    EXPECT_NE(Find(QStringLiteral("Vyrwork原子荧光光度计C道样品分析报告")), nullptr);
    EXPECT_TRUE(Column(10).isEmpty());
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_EQ(Count(CanvasOp::NewPage), 0);
}

}  // namespace
