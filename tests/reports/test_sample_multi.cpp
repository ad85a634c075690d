// The multi-element sample analysis report: channel columns, ruling, the
// unruled four-channel models, marks, IDs and pages.
#include "ReportFixture.h"

#include "reports/print/SampleReports.h"

namespace {

// Fixture for the multi-element report tests. It adds nothing to ReportTest; each test sets `vm`,
// prints, and reads the recorded canvas operations back.
class MultiReportTest : public ReportTest {};

TEST_F(MultiReportTest, ChannelsInUseShareTheTableWidth)
{
    // Each case lists the channels in use and the expected x of their labels (y 63), intensity
    // headings and concentration headings (y 73). The 135-wide span from 55 to 190 is split evenly
    // among the channels. With two channels each is 67.5 wide, so the second starts at 122.5. Its
    // label stands at start+5 (127.5), its intensity heading at start+3 (125.5), and its
    // concentration heading half a column further on (122.5+33.75+3=159.25).
    struct Case { std::vector<int> on; std::vector<double> label, intensity, conc; };
    const Case cases[] = {
        {{0, 2}, {60, 127.5}, {58, 125.5}, {91.75, 159.25}},
        {{0, 1, 2, 3}, {60, 93.75, 127.5, 161.25}, {58, 91.75, 125.5, 159.25},
         {74.875, 108.625, 142.375, 176.125}},
        {{3}, {60}, {58}, {125.5}},
    };
    // Two samples give two value rows. The checks below read them back under the last channel's
    // columns.
    Samples(2);
    for (const Case& c : cases) {
        // Each case gets a fresh recorder, so one case's text can't match in the next.
        NewRecorder();
        for (int ch = 0; ch < 4; ++ch)
            vm.ChannelOn[ch] = vbFalse;
        for (int ch : c.on)
            vm.ChannelOn[ch] = vbTrue;
        PrintSampleReportMulti();
        std::vector<double> label, intensity, conc;
        QStringList labels;
        for (const CanvasOp& op : TextsOn(1)) {
            // Requiring x above 15 leaves out the serial-number column, so only channel labels are
            // collected from the heading line.
            if (op.y1 == 63 && op.x1 > 15) {
                label.push_back(op.x1);
                labels << op.text;
            }
            if (op.y1 == 73 && op.text == QStringLiteral("荧光强度"))
                intensity.push_back(op.x1);
            if (op.y1 == 73 && op.text == QStringLiteral("浓度(μg/L)"))
                conc.push_back(op.x1);
        }
        EXPECT_EQ(label, c.label);
        EXPECT_EQ(intensity, c.intensity);
        EXPECT_EQ(conc, c.conc);
        // Values stand under their headings.
        EXPECT_EQ(Column(c.intensity.back(), 1, 82), (QStringList{"101.000", "102.000"}));
        EXPECT_EQ(Column(c.conc.back(), 1, 82), (QStringList{"0.2500", "0.5000"}));
        // The letter is the channel's own, not its place.
        const char* elements[4] = {"As", "Hg", "Se", "Sb"};
        // For cases {0, 2} the last channel is index 2, so the label must be 'C' and "Se", not 'B'
        // for its second place.
        EXPECT_EQ(labels.back(), QString(QChar('A' + c.on.back())) + QStringLiteral("道：") +
                                     QString::fromLatin1(elements[c.on.back()]));
    }
}

TEST_F(MultiReportTest, RuledTableWithCellBoundaries)
{
    Samples(1);
    // All four channels on gives the widest ruling: each channel column is halved into intensity
    // and concentration cells.
    vm.ChannelOn[0] = vm.ChannelOn[1] = vm.ChannelOn[2] = vm.ChannelOn[3] = vbTrue;
    PrintSampleReportMulti();
    // Only verticals running exactly from y 70 to y 80 are collected, which is the heading band.
    std::vector<double> band;   // verticals of the heading band
    int rowLines = 0;
    for (const CanvasOp& op : rec->Ops()) {
        if (op.kind != CanvasOp::Line)
            continue;
        if (op.x1 == op.x2 && op.y1 == 70 && op.y2 == 80)
            band.push_back(op.x1);
        // Counts lines inside the first row band (y 80 to 88). The horizontal at y 80 is left out
        // because it closes the heading band.
        if (op.y1 >= 80 && op.y2 <= 88 && !(op.y1 == 80 && op.y2 == 80))
            ++rowLines;
    }
    // 30 and 55 bound the serial and ID columns. From 55 the eight half-cells of 16.875 (135/8)
    // step to 190.
    EXPECT_EQ(band, (std::vector<double>{30, 55, 71.875, 88.75, 105.625, 122.5, 139.375,
                                         156.25, 173.125, 190}));
    // One row: its bottom line, four outer verticals and eight cell boundaries.
    EXPECT_EQ(rowLines, 1 + 4 + 8);
    const CanvasOp* footer = Find(QStringLiteral("第 1页"));
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->x1, 160);
    EXPECT_EQ(footer->y1, 280);
    const CanvasOp* title = Find(QStringLiteral("Vyrwork原子荧光光度计样品分析报告"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x1, 45);
    EXPECT_EQ(title->y1, 13);
    // The date line is printed in regular weight while the column headings are bold.
    EXPECT_FALSE(Find(QStringLiteral("日期：2026-12-01"))->fontBold);
    EXPECT_TRUE(Find(QStringLiteral("序 号"))->fontBold);
}

TEST_F(MultiReportTest, FourChannelModelsPrintWithoutRulingAndATwoLineHeading)
{
    // Thirty samples overflow one page, so page 2 must exist for both model types.
    Samples(30);
    for (uint8_t type : {17, 18}) {
        NewRecorder();
        // InstrID 17 and 18 are the two models expected to print with no lines at all.
        vm.InstrID = type;
        PrintSampleReportMulti();
        EXPECT_EQ(Count(CanvasOp::Line), 0) << int(type);
        std::vector<double> y;
        for (const CanvasOp& op : TextsOn(1))
            if (op.x1 == 91.75)
                y.push_back(op.y1);
        // At least two texts at x 91.75 are required: the concentration heading and at least one
        // value under it.
        ASSERT_GE(y.size(), 2u);
        EXPECT_EQ(Find(QStringLiteral("浓度"))->y1, 72);
        // On these models the concentration heading is split across y 72 and 76 instead of
        // standing on one line at 73.
        EXPECT_EQ(Find(QStringLiteral("μg/L"))->y1, 76);
        EXPECT_EQ(Find(QStringLiteral("μg/L"))->x1, 91.75);
        EXPECT_NE(Find(QStringLiteral("第 2页"), 2), nullptr);
    }
}

TEST_F(MultiReportTest, RowsMarksAndIds)
{
    Samples(3);
    // Row 1 is deleted, so row 2 prints first as serial " 1 " on y 82.
    vm.SampleShape[0] = 2;
    vm.SampleIF[1][2] = 1200.0f;   // channel B over its maximum marks row 3
    // The 12-character ID fits on one 8-pt line. The 13-character one splits, with its last letter
    // alone on a second line.
    vm.SampleID[1] = QStringLiteral("ABCDEFGHIJKL");    // 12
    vm.SampleID[2] = QStringLiteral("ABCDEFGHIJKLM");   // 13
    vm.SampleUnit[0] = 1;
    PrintSampleReportMulti();
    // Row 3, printed second, carries the over-range mark "* 2" because channel B's intensity 1200
    // exceeds its maximum.
    EXPECT_EQ(Column(15, 1, 82), (QStringList{" 1 ", "* 2"}));
    EXPECT_EQ(Find(QStringLiteral("ABCDEFGHIJKL"))->y1, 82);
    std::vector<CanvasOp> ids;
    for (const CanvasOp& op : TextsOn(1))
        if (op.fontSize == 8)
            ids.push_back(op);
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[2].text, QStringLiteral("M"));
    // Rows are 8 apart: the second printed row lies at y 90, its split ID at 89 and 92.
    EXPECT_EQ(ids[1].y1, 89);
    EXPECT_EQ(ids[2].y1, 92);
    EXPECT_EQ(ids[2].x1, 33);
    // The first row's unit heads every concentration column.
    EXPECT_NE(Find(QStringLiteral("浓度(mg/L)")), nullptr);
}

TEST_F(MultiReportTest, TwentyFiveRowsBreakAfterTwentyFour)
{
    Samples(25);
    PrintSampleReportMulti();
    // 24 rows fill page 1: 82 + 23×8 = 266 is the last row line.
    EXPECT_EQ(Column(15, 1, 82).size(), 24);
    EXPECT_EQ(ColumnY(15, 1, 82).back(), 266);
    EXPECT_EQ(Column(15, 2, 82), QStringList{" 25 "});
    EXPECT_NE(Find(QStringLiteral("第 2页"), 2), nullptr);
    // Both pages belong to one print job, ended once.
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(MultiReportTest, PrintListAndNoChannelInUse)
{
    Samples(8);
    // Print-list mode: only rows named in PrintSingles are printed, numbered by their own row
    // number.
    PrintList();
    vm.PrintSingles[0] = 2;
    vm.PrintSingles[1] = 5;
    vm.PrintSingles[2] = 7;
    // Row 5 is listed but deleted, so only rows 2 and 7 appear.
    vm.SampleShape[4] = 2;
    PrintSampleReportMulti();
    EXPECT_EQ(Column(15, 1, 82), (QStringList{" 2 ", " 7 "}));

    // No channel in use: the header without channel columns, rows left empty.
    NewRecorder();
    for (int ch = 0; ch < 4; ++ch)
        vm.ChannelOn[ch] = vbFalse;
    PrintSampleReportMulti();
    EXPECT_TRUE(Column(15, 1, 82).isEmpty());
    EXPECT_NE(Find(QStringLiteral("测量元素")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("荧光强度")), nullptr);
    std::vector<double> band;
    for (const CanvasOp& op : rec->Ops())
        if (op.kind == CanvasOp::Line && op.x1 == op.x2 && op.y1 == 70)
            band.push_back(op.x1);
    // With no channel in use, only the serial and ID column boundaries remain in the heading band.
    EXPECT_EQ(band, (std::vector<double>{30, 55}));
}

}  // namespace
