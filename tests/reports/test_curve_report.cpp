// The calibration curve report: marks and curve on the plot, the scales,
// the upper rows by curve type and method, the table from the standards grid
// and the failures of its data.
#include "ReportFixture.h"

#include "platform/FlexGrid.h"
#include "reports/print/PrintReports.h"

#include <cmath>

namespace {

// Seeds channel A with five ticked standards whose intensities fit If = 50*C exactly, so CoefA 50
// and CoefB 0 match every point, then fills standards grid 1 for the table. GridCount[1] of 5
// gives five table rows with values, and Label40[0] holds the text that each of those rows prints
// as 1.500.
class CurveReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A skipped test gets no seeded state.
        if (IsSkipped())
            return;
        // Channel A: five standards 0, 2.5, 5, 7.5, 10 on If = 50*C.
        for (int k = 0; k < 5; ++k) {
            vm.StdConc[0][k] = 2.5f * k;
            vm.StdIF[0][k] = 125.0f * k;
            vm.StdUsed[0][k] = 1;
        }
        vm.CurveType[0] = 0;
        vm.CoefA[0] = 50.0f;
        vm.CoefB[0] = 0.0f;
        vm.CorrR[0] = 0.99995f;
        vm.GridCount[1] = 5;
        vm.StdUnit = 0;
        frmMain& f = frmMain::Get();
        f.Label40[0]->setText(QStringLiteral("1.5"));
        FlexGrid* g = f.MSFlexGrid1[1];
        // The grid only grows here. It needs eleven rows and the four channel columns 4, 9, 14 and
        // 19 that are written below.
        if (g->Rows() < 11)
            g->setRows(11);
        if (g->Cols() < 20)
            g->setCols(20);
        // Cell (r, 4 + 5c) holds r*1.25 + c. Row 3 of channel A reads 3.75, and row 1 of channel D
        // (c 3) reads 1.25 + 3 = 4.25.
        for (int r = 1; r <= 10; ++r)
            for (int c = 0; c < 4; ++c)
                g->setTextMatrix(r, 4 + 5 * c, QString::number(r * 1.25 + c));
    }

    // Keeps only the strokes of the standard marks: lines exactly 2 long, either horizontal or
    // vertical, starting above y 120 and right of x 40.1. That leaves out anything starting on x
    // 40 or lower. The marks stay in drawing order.
    std::vector<CanvasOp> Marks() const
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Line && op.y1 < 120 && op.x1 > 40.1 &&
                ((op.y1 == op.y2 && std::abs(op.x2 - op.x1 - 2) < 1e-9) ||
                 (op.x1 == op.x2 && std::abs(op.y2 - op.y1 - 2) < 1e-9)))
                out.push_back(op);
        return out;
    }
};

TEST_F(CurveReportTest, MarkOfATickedStandardAndTheCurve)
{
    // Cmax 10, Imax 500: the standard (5, 250) lies at (100, 83).
    for (int k = 0; k < 9; ++k)
        vm.StdUsed[0][k] = 0;
    // Standard 2 is the only ticked point. Standard 4 is unticked but still sets the scales: its
    // concentration 10 gives Cmax and its intensity of 500 gives Imax.
    vm.StdUsed[0][2] = 1;
    vm.StdIF[0][4] = 500.0f;
    vm.StdIF[0][2] = 250.0f;
    PrintCurveReport(0);
    std::vector<CanvasOp> marks = Marks();
    // Each ticked standard gets one cross centred on it. The horizontal stroke runs from x 99 to
    // 101 at y 83, and the vertical one runs from y 82 to 84 at x 100.
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_EQ(marks[0].x1, 99);
    EXPECT_EQ(marks[0].y1, 83);
    EXPECT_EQ(marks[0].x2, 101);
    EXPECT_EQ(marks[0].y2, 83);
    EXPECT_EQ(marks[1].x1, 100);
    EXPECT_EQ(marks[1].y1, 82);
    EXPECT_EQ(marks[1].y2, 84);
    // 12,000 points of If = 50*C; at x 100 (C 5, If 250) the curve is at y 83.
    EXPECT_EQ(Count(CanvasOp::Point), 12000);
    // The points lie on the line from (40, 118) through (100, 83): 35 mm up
    // for every 60 mm across.
    double first = 1e9, last = -1e9;
    // C 0 to 10 spans 120 mm across and If 0 to 500 spans 70 mm up, so If = 50*C climbs 35 mm for
    // every 60 mm. Every curve point must lie on that line within 0.001.
    for (const CanvasOp& op : rec->Ops())
        if (op.kind == CanvasOp::Point) {
            EXPECT_NEAR(op.y1, 118 - (op.x1 - 40) * 35 / 60, 1e-3);
            first = std::min(first, op.x1);
            last = std::max(last, op.x1);
        }
    // The curve starts on the left axis at x 40, and its last point falls just short of x 160.
    EXPECT_EQ(first, 40);
    EXPECT_NEAR(last, 159.997, 0.003);
    EXPECT_NE(Find(QStringLiteral("10.000")), nullptr);
    // The intensity maximum is labelled at x 25, and the concentration axis title stands at x 152.
    EXPECT_EQ(Find(QStringLiteral("500.000"))->x1, 25);
    EXPECT_EQ(Find(QStringLiteral("C (μg/L)"))->x1, 152);
    // Each completed report ends exactly one document.
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(CurveReportTest, NoIntensityMeansNoMarksAndNoCurve)
{
    for (int k = 0; k < 9; ++k)
        vm.StdIF[0][k] = 0;
    // With every intensity at 0, the report still completes.
    PrintCurveReport(0);
    EXPECT_TRUE(Marks().empty());
    EXPECT_EQ(Count(CanvasOp::Point), 0);
    // The intensity scale prints 0.000 at (25, 56) here.
    const CanvasOp* scale = Find(QStringLiteral("0.000"));
    ASSERT_NE(scale, nullptr);
    EXPECT_EQ(scale->x1, 25);
    EXPECT_EQ(scale->y1, 56);
    // The x 82 column still holds five values, because GridCount[1] is still 5.
    EXPECT_EQ(Column(82, 1, 167).size(), 5);
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(CurveReportTest, UpperRowsByTypeAndMethod)
{
    // Each case sets the curve type, the method and the channel. The title follows the method and
    // the channel letter. The row at y 139 names the fit order, except for a linear fit under
    // method 1, where it shows the unknown concentration from StdAddConc instead. Coefficients
    // print with three decimals and keep "+ -" before a negative one. The correlation row moves
    // from x 25 to x 22 for the quadratic and cubic fits.
    const struct {
        int type, method, channel;
        QString title, kind, corr, equation;
        double corrX;
    } cases[] = {
        {0, 0, 0, "A道标准曲线测试报告", "工作曲线： 一次曲线", "相关系数： -1.0000",
         "线性方程： If = 1.500*C + -0.250", 25},
        {0, 1, 1, "B道标准加入法测试报告", "未知样品浓度C =  0.1250   μg/L", "相关系数： -1.0000",
         "线性方程： If = 1.500*C + -0.250", 25},
        {1, 1, 0, "A道标准加入法测试报告", "工作曲线：    二次曲线", "相关系数： -1.0000",
         "非线性方程：If = 1.500*C*C + -0.250*C + 3.000", 22},
        {2, 0, 0, "A道标准曲线测试报告", "工作曲线：    三次曲线", "相关系数： -1.0000",
         "非线性方程：If = 1.500*C*C*C + -0.250*C*C + 3.000*C + 0.125", 22},
    };
    for (const auto& k : cases) {
        vm.CurveType[k.channel] = uint8_t(k.type);
        vm.CalibMethod = uint8_t(k.method);
        vm.CoefA[k.channel] = 1.5f;
        vm.CoefB[k.channel] = -0.25f;
        vm.CoefC[k.channel] = 3.0f;
        vm.CoefD[k.channel] = 0.125f;
        vm.CorrR[k.channel] = -1.0f;
        vm.StdAddConc[k.channel] = 0.125f;
        // A fresh recorder per case means Find sees only this case's page. The vm settings,
        // however, carry over from one case to the next.
        NewRecorder();
        PrintCurveReport(uint8_t(k.channel));
        const CanvasOp* t = Find(k.title);
        ASSERT_NE(t, nullptr) << k.title.toStdString();
        EXPECT_EQ(t->x1, 86);
        EXPECT_EQ(t->y1, 25);
        const CanvasOp* kind = Find(k.kind);
        ASSERT_NE(kind, nullptr) << k.kind.toStdString();
        EXPECT_EQ(kind->x1, 82);
        EXPECT_EQ(kind->y1, 139);
        const CanvasOp* r = Find(k.corr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->x1, k.corrX);
        EXPECT_EQ(r->y1, 149);
        const CanvasOp* e = Find(k.equation);
        ASSERT_NE(e, nullptr) << k.equation.toStdString();
        EXPECT_EQ(e->x1, 82);
        EXPECT_EQ(e->y1, 149);
    }
}

TEST_F(CurveReportTest, TableFromTheGridAndTheRecalibrationRow)
{
    // Standard 2 is unticked. Recalibration at point index 2 with a blank intensity of 2.25 adds a
    // sixth table row: 2.250 from StdBlankIF and 3.750 from grid row 3 (3 × 1.25).
    vm.StdUsed[0][1] = 0;
    vm.ReCurveOn = 1;
    vm.ReStdPoint = 2;
    vm.StdBlankIF[0] = 2.25f;
    PrintCurveReport(0);
    // The x 56 column repeats Label40[0]'s 1.5 on the five measured rows.
    EXPECT_EQ(Column(56, 1, 167), (QStringList{"1.500", "1.500", "1.500", "1.500", "1.500", "2.250"}));
    EXPECT_EQ(Column(135, 1, 167),
              (QStringList{"1.250", "2.500", "3.750", "5.000", "6.250", "3.750"}));
    // Yes and No follow StdUsed for the five measured rows only; the recalibration row prints
    // none.
    EXPECT_EQ(Column(165, 1, 167), (QStringList{"Yes", "No", "Yes", "Yes", "Yes"}));
    EXPECT_EQ(Column(162, 1, 167), (QStringList{"重校开关:Yes"}));
    // All ten row labels print regardless of GridCount.
    EXPECT_EQ(Column(22, 1, 167).size(), 10);
    // The grid's current cell is the last one read.
    EXPECT_EQ(frmMain::Get().MSFlexGrid1[1]->Row(), 3);
    EXPECT_EQ(frmMain::Get().MSFlexGrid1[1]->Col(), 4);

    // No standards measured: labels without values; channel D reads column 19.
    vm.GridCount[1] = 0;
    vm.ReCurveOn = 0;
    NewRecorder();
    PrintCurveReport(0);
    EXPECT_TRUE(Column(82, 1, 167).empty());
    EXPECT_EQ(Column(22, 1, 167).size(), 10);
    EXPECT_EQ(Find(QStringLiteral("     Std9"))->y1, 223);

    // For channel D the table reads grid column 4 + 5*3 = 19, where row 1 holds 1.25 + 3 = 4.25.
    vm.GridCount[1] = 1;
    vm.ChannelOn[3] = vbTrue;
    NewRecorder();
    PrintCurveReport(3);
    EXPECT_EQ(Column(135, 1, 167), (QStringList{"4.250"}));
    EXPECT_EQ(frmMain::Get().MSFlexGrid1[1]->Col(), 19);
}

TEST_F(CurveReportTest, DataFailuresEndTheReport)
{
    // Each case breaks one input the report depends on. The report must then show the
    // printer-error box, kill the document instead of ending it, and print no text containing
    // "inf".
    const struct {
        const char* what;
        std::function<void()> set;
    } cases[] = {
        {"Cmax 0 under a ticked standard",
         [] {
             // All nine concentrations become 0 while the fixture's five standards stay ticked, so
             // Cmax is 0.
             for (int k = 0; k < 9; ++k)
                 vm.StdConc[0][k] = 0;
         }},
        {"ReStdPoint 10", [] { vm.ReCurveOn = 1; vm.ReStdPoint = 10; }},
        {"StdUnit 11", [] { vm.StdUnit = 11; }},
    };
    for (const auto& k : cases) {
        // The seeded concentrations, recalibration switch and unit are restored before each case,
        // so only that case's broken input applies.
        for (int i = 0; i < 5; ++i)
            vm.StdConc[0][i] = 2.5f * i;
        vm.ReCurveOn = 0;
        vm.StdUnit = 0;
        // A fresh recorder per case keeps the EndDoc and KillDoc counts per case.
        NewRecorder();
        k.set();
        // The expected box is scripted before the report runs and checked by Verify afterwards.
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("打印机错误 ！"), QStringLiteral("Vyrwork"), vbInformation,
                            vbOK);
        PrintCurveReport(0);
        script.Verify();
        EXPECT_EQ(rec->EndDocCount(), 0) << k.what;
        EXPECT_EQ(rec->KillDocCount(), 1) << k.what;
        for (const CanvasOp& op : rec->Ops())
            EXPECT_FALSE(op.kind == CanvasOp::Text && op.text.contains(QStringLiteral("inf")));
    }
}

} // namespace
