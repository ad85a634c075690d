// The precision report: column positions by the channels in use, the values
// and captions it prints, and a unit outside its table.
#include "ReportFixture.h"

#include "reports/print/PrintReports.h"

#include <set>

namespace {

class RSDReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        frmMain& f = frmMain::Get();
        // Channel c's intensity in row r is 100*(c+1)+r, so channel C (c = 2) prints 300.000
        // onward. Label18 holds three statistics texts per channel, at 3c, 3c+1 and 3c+2.
        for (int c = 0; c < 4; ++c) {
            for (int r = 0; r < 12; ++r)
                vm.RsdIF[c][r] = 100.0f * (c + 1) + r;
            vm.RsdConc[c] = 2.0f;
            vm.RsdUnit[c] = 0;
            f.Label42[c]->setText(QStringLiteral("3.25"));
            f.Label18[3 * c]->setText(QStringLiteral("101.500"));
            f.Label18[3 * c + 1]->setText(QStringLiteral("0.750"));
            f.Label18[3 * c + 2]->setText(QStringLiteral("0.739"));
        }
    }

    // Every channel is switched off first, so only the channels listed print.
    void Use(std::initializer_list<int> channels)
    {
        for (int c = 0; c < 4; ++c)
            vm.ChannelOn[c] = vbFalse;
        for (int c : channels)
            vm.ChannelOn[c] = vbTrue;
    }

    // Only vertical lines running from y 55 to 235 are collected, which are the table's column
    // rules.
    std::set<double> Rules() const
    {
        std::set<double> xs;
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Line && op.x1 == op.x2 && op.y1 == 55 && op.y2 == 235)
                xs.insert(op.x1);
        return xs;
    }

    // Texts left of x 60 are skipped, so only channel columns count.
    std::vector<double> XsAt(double y) const
    {
        std::vector<double> xs;
        for (const CanvasOp& op : TextsOn(1))
            if (op.y1 == y && op.x1 >= 60)
                xs.push_back(op.x1);
        return xs;
    }
};

TEST_F(RSDReportTest, ColumnsPlacedBySlot)
{
    const struct {
        std::initializer_list<int> on;
        std::set<double> rules;
        std::vector<double> texts;
    } cases[] = {
        {{0, 1, 2, 3}, {60, 90, 120, 150, 180}, {80, 110, 140, 170}},
        {{0, 2}, {60, 120, 180}, {80, 140}},
        {{}, {60}, {}},
    };
    for (const auto& k : cases) {
        Use(k.on);
        // A fresh recorder per case keeps ops and the EndDoc count from piling up across runs.
        NewRecorder();
        PrintRSDReport();
        EXPECT_EQ(Rules(), k.rules);
        for (double y : {48.0, 58.0, 68.0, 128.0, 180.0, 192.0, 204.0, 216.0, 228.0})
            EXPECT_EQ(XsAt(y), k.texts) << y;
        EXPECT_EQ(rec->EndDocCount(), 1);
    }
    EXPECT_EQ(Find(QStringLiteral("精密度检测报告（RSD）"))->x1, 76);
}

TEST_F(RSDReportTest, ValuesAndCaptions)
{
    Use({0, 2});
    // 1234.5678 prints with three decimals as 1234.568. Unit 1 gives "mg/L", while unit 9 on
    // channel A gives an empty unit after "2.000".
    vm.RsdIF[2][6] = 1234.5678f;
    vm.RsdConc[2] = 0.5f;
    vm.RsdUnit[2] = 1;
    vm.RsdUnit[0] = 9;
    PrintRSDReport();
    EXPECT_EQ(Column(140, 1, 48),
              (QStringList{"C道：Se", "荧光强度", "300.000", "301.000", "302.000", "303.000",
                           "304.000", "305.000", "1234.568", "3.250", "0.500  mg/L", "101.500",
                           "0.750", "0.739 %"}));
    EXPECT_EQ(Column(80, 1, 192).first(), QStringLiteral("2.000  "));
    EXPECT_EQ(Column(30, 1, 48), (QStringList{"测量元素", "序  号", "RSD.1", "RSD.2", "RSD.3",
                                              "RSD.4", "RSD.5", "RSD.6", "RSD.7"}));
}

TEST_F(RSDReportTest, UnitAndEmptyStatistics)
{
    Use({1});
    frmMain& f = frmMain::Get();
    // Indices 3..5 are channel B's statistics, cleared to check that empty values still print
    // their labels.
    for (int i = 3; i < 6; ++i)
        f.Label18[i]->setText(QString());
    PrintRSDReport();
    // Nothing after the mean and deviation labels, " %" after the RSD label.
    EXPECT_EQ(Column(80, 1, 192), (QStringList{"2.000  μg/L", " %"}));
    EXPECT_EQ(ColumnY(80, 1, 192), (std::vector<double>{192, 228}));
    EXPECT_NE(Find(QStringLiteral("平均值 ＝")), nullptr);
}

TEST_F(RSDReportTest, UnruledTypesKeepTheTexts)
{
    Use({0, 1, 2, 3});
    // With InstrID 17, no lines are drawn, yet the texts keep their slot positions.
    vm.InstrID = 17;
    PrintRSDReport();
    EXPECT_EQ(Count(CanvasOp::Line), 0);
    EXPECT_EQ(XsAt(48), (std::vector<double>{80, 110, 140, 170}));
}

TEST_F(RSDReportTest, UnitOutsideItsTableEndsTheReport)
{
    Use({0, 1});
    // Unit 11 lies outside the unit table. The report shows the printer error, kills the job
    // instead of ending it, and leaves channel B with only its first value.
    vm.RsdUnit[1] = 11;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("打印机错误 ！"), QStringLiteral("Vyrwork"), vbInformation,
                        vbOK);
    PrintRSDReport();
    script.Verify();
    EXPECT_EQ(rec->EndDocCount(), 0);
    EXPECT_EQ(rec->KillDocCount(), 1);
    // Channel A complete, channel B stopped after its blank intensity.
    EXPECT_EQ(Column(80, 1, 180).size(), 5);
    EXPECT_EQ(Column(140, 1, 180), (QStringList{"3.250"}));
}

} // namespace
