// The detection-limit report: block positions by the channels in use, the
// standard rows up to the measured count, the limit with its unit, the
// unruled types.
#include "ReportFixture.h"

#include "reports/print/PrintReports.h"

#include <set>

namespace {

// Seeds all four channels. Blank r of channel c reads 10(c+1) + r, so channel B's eleven blanks
// run from 20 to 30. Standard s reads 100(s+1) with nominal 0.5(s+1). Label43 supplies the blank
// intensity printed as 12.500. Combo6 index 0 selects the ng/mL limit unit, while index 1 gives
// ng. GridCount[1] of 9 fills all nine standard rows.
class DLReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 11; ++r)
                vm.DlIF[c][r] = 10.0f * (c + 1) + r;
            for (int s = 0; s < 9; ++s) {
                vm.StdIF[c][s] = 100.0f * (s + 1);
                vm.StdConc[c][s] = 0.5f * (s + 1);
            }
            vm.CorrR[c] = 0.9876f;
            vm.DlValue[c] = 0.02f;
            frmMain::Get().Label43[c]->setText(QStringLiteral("12.5"));
        }
        frmMain::Get().Combo6->setListIndex(0);
        vm.GridCount[1] = 9;
    }

    // Turns every channel off, then turns on only the listed ones, so no channel carries over
    // between cases.
    void Use(std::initializer_list<int> channels)
    {
        for (int c = 0; c < 4; ++c)
            vm.ChannelOn[c] = vbFalse;
        for (int c : channels)
            vm.ChannelOn[c] = vbTrue;
    }

    // x of the vertical lines spanning [y1, y2] exactly.
    std::set<double> Verticals(double y1, double y2) const
    {
        std::set<double> xs;
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Line && op.x1 == op.x2 && op.y1 == y1 && op.y2 == y2)
                xs.insert(op.x1);
        return xs;
    }

    // Returns page-1 texts at height y that start at x 60 or later, which leaves out the row
    // labels, in drawing order.
    std::vector<double> XsAt(double y) const
    {
        std::vector<double> xs;
        for (const CanvasOp& op : TextsOn(1))
            if (op.y1 == y && op.x1 >= 60)
                xs.push_back(op.x1);
        return xs;
    }
};

TEST_F(DLReportTest, BlocksPlacedByTheChannelsInUse)
{
    // The span from x 60 to 180 is split evenly among the channels in use, and each block is
    // halved into intensity and concentration. Four channels give 30 mm blocks with a rule every
    // 15 mm, two give 60 mm blocks, and one gives a single 120 mm block.
    struct Case {
        std::initializer_list<int> on;
        std::set<double> columns, channels;
        std::vector<double> heads;   // at y 57: intensity, concentration per block
    };
    const Case cases[] = {
        {{0, 1, 2, 3},
         {75, 90, 105, 120, 135, 150, 165, 180},
         {90, 120, 150, 180},
         {68, 85, 98, 115, 128, 145, 158, 175}},
        {{0, 1}, {90, 120, 150, 180}, {120, 180}, {68, 100, 128, 160}},
        {{2}, {120, 180}, {180}, {68, 130}},
    };
    for (const Case& k : cases) {
        Use(k.on);
        NewRecorder();
        PrintDLReport();
        std::set<double> cols = Verticals(55, 223);
        // The left border at x 60 spans these rows in every case, so it is dropped before
        // comparing.
        cols.erase(60);
        EXPECT_EQ(cols, k.columns);
        // The same block separators appear in the header band from 45 to 55 and in the summary
        // band from 223 to 251.
        EXPECT_EQ(Verticals(45, 55), k.channels);
        EXPECT_EQ(Verticals(223, 251), k.channels);
        EXPECT_EQ(XsAt(57), k.heads);
        EXPECT_EQ(Count(CanvasOp::EndDoc), 1);
    }
    // Only channel C: its own letter in the first block.
    ASSERT_NE(Find(QStringLiteral("C道：Se")), nullptr);
    // Channel C, used alone, takes the first block with its own letter and element, not a place of
    // its own further right.
    EXPECT_EQ(Find(QStringLiteral("C道：Se"))->x1, 68);
    EXPECT_EQ(Find(QStringLiteral("C道：Se"))->y1, 48);
}

TEST_F(DLReportTest, RowsValuesAndSummary)
{
    // With GridCount 3, the label column still lists eleven blanks, nine standards and three
    // summary labels (23 in all). The channel blocks, however, fill only three standard rows.
    Use({0, 1});
    vm.GridCount[1] = 3;
    vm.CorrR[1] = -1.0f;
    frmMain::Get().Combo6->setListIndex(1);
    PrintDLReport();
    QStringList labels = Column(30, 1, 65);
    EXPECT_EQ(labels.size(), 23);
    EXPECT_EQ(labels.first(), QStringLiteral("Blank1"));
    EXPECT_EQ(labels[10], QStringLiteral("Blank11"));
    EXPECT_EQ(labels[11], QStringLiteral("Std.1"));
    EXPECT_EQ(labels[19], QStringLiteral("Std.9"));
    EXPECT_EQ(labels[20], QStringLiteral("空白荧光强度＝ "));
    // Channel B block: eleven blanks, three standards, then the summary.
    QStringList b = Column(128, 1, 65);
    EXPECT_EQ(b.mid(0, 2), (QStringList{"20.000", "21.000"}));
    EXPECT_EQ(b[10], QStringLiteral("30.000"));
    // Channel B's summary is the blank intensity from Label43, its own correlation of -1 printed
    // with four decimals, and the limit with the ng unit of Combo6 index 1.
    EXPECT_EQ(b.mid(11), (QStringList{"100.000", "200.000", "300.000", "12.500", "-1.0000",
                                      "0.0200   ng"}));
    EXPECT_EQ(Column(160, 1, 65), (QStringList{"0.500", "1.000", "1.500"}));
    // Standard rows are 8 mm apart.
    EXPECT_EQ(ColumnY(160, 1, 65), (std::vector<double>{153, 161, 169}));
    ASSERT_NE(Find(QStringLiteral("0.0200   ng")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("0.0200   ng"))->y1, 244);
    // Channel A's summary from y 225 down carries its own correlation, 0.9876.
    EXPECT_EQ(Column(68, 1, 225), (QStringList{"12.500", "0.9876", "0.0200   ng"}));
}

TEST_F(DLReportTest, LimitUnitAndInstrumentLine)
{
    // InstrType is printed inside the instrument line. Combo6 index 0 from the fixture gives the
    // ng/mL unit.
    Use({0});
    vm.InstrType = QStringLiteral("M418");
    PrintDLReport();
    EXPECT_NE(Find(QStringLiteral("0.0200   ng/mL")), nullptr);
    ASSERT_NE(Find(QStringLiteral("仪器：Vyr-M418/M417型原子荧光光度计 ")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("检出限测试报告"))->x1, 89);
    EXPECT_EQ(Find(QStringLiteral("Vyrwork原子荧光光度计"))->x1, 74);
}

TEST_F(DLReportTest, NoChannelAndUnruledTypes)
{
    // With no channel in use, only the left border remains, now spanning 55 to 251, and no block
    // heads print; the document still ends once.
    Use({});
    PrintDLReport();
    EXPECT_TRUE(Verticals(45, 55).empty());
    EXPECT_EQ(Verticals(55, 251), (std::set<double>{60}));
    EXPECT_TRUE(XsAt(57).empty());
    EXPECT_EQ(Count(CanvasOp::EndDoc), 1);

    // Instrument IDs 17 and 18 print no rules at all, yet place the heads exactly as for four
    // channels.
    for (int type : {17, 18}) {
        Use({0, 1, 2, 3});
        vm.InstrID = uint8_t(type);
        NewRecorder();
        PrintDLReport();
        EXPECT_EQ(Count(CanvasOp::Line), 0);
        EXPECT_EQ(XsAt(57), (std::vector<double>{68, 85, 98, 115, 128, 145, 158, 175}));
    }
}

TEST_F(DLReportTest, NoPrinterShowsItsMessage)
{
    // With no printer, the report shows its message and never ends a document.
    Use({0});
    rec->SimulateNoPrinter();
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("未安装打印机 ！"), QStringLiteral("Vyrwork"), vbInformation,
                        vbOK);
    PrintDLReport();
    script.Verify();
    EXPECT_EQ(rec->EndDocCount(), 0);
}

} // namespace
