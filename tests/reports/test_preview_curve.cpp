// The curve report preview: the plot in twips (axes, labels, crosses, the
// 5,121 curve points), the text that goes on fifteen lines below where the
// drawing ended, the curve rows by type and method, and the table.
#include "PreviewFixture.h"

#include "platform/FlexGrid.h"

#include <QLabel>

namespace {

class PreviewCurveTest : public PreviewTest {
protected:
    void SetUp() override
    {
        // Nothing else is seeded when the base setup has already skipped the test.
        PreviewTest::SetUp();
        if (IsSkipped())
            return;
        // Channel A alone in use (so both lists choose it): five standards 0, 2.5, 5, 7.5, 10 on If = 50*C.
        for (int k = 0; k < 5; ++k) {
            vm.StdConc[0][k] = 2.5f * k;
            vm.StdIF[0][k] = 125.0f * k;
            vm.StdUsed[0][k] = 1;
            // StdMeasured is indexed by standard only, while StdUsed is indexed by channel and
            // standard. The table tests depend on this difference.
            vm.StdMeasured[k] = 1;
        }
        vm.ChannelOn[1] = vbFalse;
        vm.CurveType[0] = 0;
        vm.CoefA[0] = 50.0f;
        vm.CoefB[0] = 0.0f;
        vm.StdUnit = 0;
        frmMain& f = frmMain::Get();
        // The fifth coefficient is the correlation, which the report shows rounded to four places
        // as 0.9999.
        const char* coef[5] = {"50", "0", "0", "0", "0.99987"};
        for (int j = 0; j < 5; ++j)
            f.Label20[j]->setText(QString::fromLatin1(coef[j]));
        // Label40[0] supplies the 标准空白 column, printed as 1.500 on each table row.
        f.Label40[0]->setText(QStringLiteral("1.5"));
        FlexGrid* g = f.MSFlexGrid1[1];
        // The grid is only grown, never shrunk, so that rows 1 to 10 and column 4 exist before
        // they are written.
        if (g->Rows() < 11)
            g->setRows(11);
        if (g->Cols() < 21)
            g->setCols(21);
        // Column 4 holds the back-calculated concentrations. Row 2 holds 2.5, which the table
        // prints as 2.500.
        for (int r = 1; r <= 10; ++r)
            g->setTextMatrix(r, 4, QString::number(r * 1.25));
        vm.GridCount[1] = 5;
    }

    // Report 1 is the curve report. Choose(0) in a later test switches to a different report in
    // the same window.
    void Curve()
    {
        Open();
        Choose(1);
    }

    std::vector<CanvasOp> Lines()
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : Box().Ops())
            if (op.kind == CanvasOp::Line)
                out.push_back(op);
        return out;
    }

    std::vector<CanvasOp> Points()
    {
        std::vector<CanvasOp> out;
        for (const CanvasOp& op : Box().Ops())
            if (op.kind == CanvasOp::Point)
                out.push_back(op);
        return out;
    }

    // Coordinates must match exactly, so each expected line in the tests below is given in whole
    // twips.
    bool HasLine(double x1, double y1, double x2, double y2)
    {
        for (const CanvasOp& op : Lines())
            if (op.x1 == x1 && op.y1 == y1 && op.x2 == x2 && op.y2 == y2)
                return true;
        return false;
    }

    // The first text after the plot (after its label "0").
    const CanvasOp* FirstTextAfterPlot()
    {
        // The search for "0" takes the first text that matches, which is the origin label drawn
        // with the axes.
        const CanvasOp* zero = In(QStringLiteral("0"));
        if (!zero)
            return nullptr;
        // This compares addresses of ops inside Box().Ops(). It therefore works only while In
        // returns a pointer into that same sequence, so that address order is drawing order.
        for (const CanvasOp& op : Box().Ops())
            if (&op > zero && op.kind == CanvasOp::Text)
                return &op;
        return nullptr;
    }

    void ExpectAt(const QString& text, double x, double y)
    {
        const CanvasOp* op = In(text);
        ASSERT_NE(op, nullptr) << text.toStdString();
        EXPECT_EQ(op->x1, x) << text.toStdString();
        EXPECT_EQ(op->y1, y) << text.toStdString();
    }
};

TEST_F(PreviewCurveTest, PlotOfALinearCurve)
{
    Curve();
    EXPECT_EQ(OnLine(1), QStringList{QStringLiteral("A道标准曲线测试报告")});
    EXPECT_EQ(Col(In(QStringLiteral("A道标准曲线测试报告"))), 25);
    // Cmax 10 over 5120 twips, Vmax 500 over 1900 twips.
    ExpectAt(QStringLiteral("IF"), 1992, 1182);
    ExpectAt(QStringLiteral("C (μg/L)"), 7112, 2880);
    ExpectAt(QStringLiteral("500.000"), 1085, 1477);
    ExpectAt(QStringLiteral("10.000"), 7505, 3180);
    ExpectAt(QStringLiteral("0"), 2000, 3188);
    std::vector<CanvasOp> lines = Lines();
    // The count is 2 axes plus 5 crosses of 2 strokes each, which gives 12.
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_TRUE(HasLine(2000, 1185, 2000, 3085));
    EXPECT_TRUE(HasLine(2000, 3085, 7120, 3085));
    // The standard (5, 250) at (4560, 2135); (10, 500) at the axes' far ends.
    EXPECT_TRUE(HasLine(4510, 2135, 4610, 2135));
    EXPECT_TRUE(HasLine(4560, 2085, 4560, 2185));
    EXPECT_TRUE(HasLine(7070, 1185, 7170, 1185));
    EXPECT_TRUE(HasLine(7120, 1135, 7120, 1235));
    // The cross for the standard (0, 0) falls on the origin.
    EXPECT_TRUE(HasLine(1950, 3085, 2050, 3085));

    std::vector<CanvasOp> points = Points();
    // One point is drawn per twip from x 2000 to 7120 inclusive, which is 5121 points. Point 2560
    // is therefore at x 4560, that is C = 5.
    ASSERT_EQ(points.size(), 5121u);
    EXPECT_EQ(points.front().x1, 2000);
    EXPECT_EQ(points.front().y1, 3085);
    EXPECT_EQ(points[2560].x1, 4560);
    EXPECT_EQ(points[2560].y1, 2135);
    EXPECT_EQ(points.back().x1, 7120);
    EXPECT_EQ(points.back().y1, 1185);

    // Fifteen lines below the last curve point.
    const CanvasOp* element = FirstTextAfterPlot();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text, QStringLiteral("A道测量元素： As"));
    // 1185 is the y of the last curve point, the top of the axis here. The element line sits 15
    // line heights below it.
    EXPECT_NEAR(element->y1, 1185 + 15 * LineHeight(), 1e-6);
    EXPECT_EQ(Col(element), 10);
    const CanvasOp* kind = In(QStringLiteral("工作曲线： 一次曲线"));
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(Col(kind), 40);
    EXPECT_EQ(kind->y1, element->y1);
    const CanvasOp* corr = In(QStringLiteral("相关系数： 0.9999"));
    ASSERT_NE(corr, nullptr);
    EXPECT_NEAR(corr->y1 - element->y1, 2 * LineHeight(), 1e-6);
    const CanvasOp* eq = In(QStringLiteral("线性方程： If = 50.000*C + 0.000"));
    ASSERT_NE(eq, nullptr);
    EXPECT_EQ(Col(eq), 40);
}

TEST_F(PreviewCurveTest, NoIntensityDrawsAxesAndLabelsOnly)
{
    // Nine standard intensities are cleared, not only the five seeded, so none is left nonzero.
    for (int k = 0; k < 9; ++k)
        vm.StdIF[0][k] = 0;
    // StdUnit 7 switches the axis unit label to ppm.
    vm.StdUnit = 7;
    Curve();
    ExpectAt(QStringLiteral("IF"), 1992, 1182);
    ExpectAt(QStringLiteral("C (ppm)"), 7112, 2880);
    ExpectAt(QStringLiteral("0.000"), 1085, 1477);
    ExpectAt(QStringLiteral("10.000"), 7505, 3180);
    ExpectAt(QStringLiteral("0"), 2000, 3188);
    // With no intensity there are no crosses and no points. The text is therefore measured from
    // the x axis at 3085.
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(HasLine(2000, 1185, 2000, 3085));
    EXPECT_TRUE(HasLine(2000, 3085, 7120, 3085));
    EXPECT_TRUE(Points().empty());
    const CanvasOp* element = FirstTextAfterPlot();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->text, QStringLiteral("A道测量元素： As"));
    EXPECT_NEAR(element->y1, 3085 + 15 * LineHeight(), 1e-6);
}

TEST_F(PreviewCurveTest, ConcentrationsAllZeroDrawNoCross)
{
    for (int k = 0; k < 9; ++k)
        vm.StdConc[0][k] = 0;
    Curve();
    // Cmax 0 prints as the axis maximum 0.000.
    ExpectAt(QStringLiteral("0.000"), 7505, 3180);
    EXPECT_EQ(Lines().size(), 2u);
    // The curve at concentration 0 all along the axis.
    std::vector<CanvasOp> points = Points();
    // A zero Cmax does not stop the curve. All 5121 points are still drawn, and they run along the
    // x axis at y 3085.
    ASSERT_EQ(points.size(), 5121u);
    EXPECT_EQ(points.back().x1, 7120);
    EXPECT_EQ(points.back().y1, 3085);
    // The closing heading " 重校参数" is the last text, so finding it shows the report ran to its end.
    EXPECT_TRUE(Has(QStringLiteral(" 重校参数")));
    // The window stays usable: another report draws.
    Choose(0);
    EXPECT_TRUE(Has(QStringLiteral("Vyrwork 原子荧光光度计")));
}

TEST_F(PreviewCurveTest, NegativeInterceptStartsRightOfTheOrigin)
{
    vm.CoefB[0] = -100.0f;
    Curve();
    // If = 50*C - 100 reaches 0 at C 2, 1024 twips right of the origin.
    std::vector<CanvasOp> points = Points();
    // At 512 twips per unit, C = 2 falls at 2000 + 1024 = 3024. From there to 7120 inclusive is
    // 4097 points. At C = 10 the curve gives If = 400, which is y = 3085 - 400 * 3.8 = 1565.
    ASSERT_EQ(points.size(), 4097u);
    EXPECT_EQ(points.front().x1, 3024);
    EXPECT_EQ(points.front().y1, 3085);
    EXPECT_EQ(points.back().x1, 7120);
    EXPECT_EQ(points.back().y1, 1565);
}

TEST_F(PreviewCurveTest, CrossesFollowUseAndTheTableFollowsMeasurement)
{
    // A cross is drawn only where StdUsed is exactly 1. A table row is printed only where
    // StdMeasured is set.
    vm.StdMeasured[4] = 0;   // used, not measured
    vm.StdUsed[0][1] = 0;    // measured, not used
    vm.StdUsed[0][2] = 2;    // a flag other than 1: not used
    Curve();
    EXPECT_TRUE(HasLine(7070, 1185, 7170, 1185));
    // (2.5, 125) would sit at (3280, 2610), (5, 250) at (4560, 2135).
    EXPECT_FALSE(HasLine(3230, 2610, 3330, 2610));
    EXPECT_FALSE(HasLine(4510, 2135, 4610, 2135));
    // The crossed standards are 0, 3 and 4; standard 4 is crossed even though it was not measured.
    // That gives 2 axes plus 3 crosses of 2 strokes, 8 lines in all.
    EXPECT_EQ(Lines().size(), 8u);

    QStringList header;
    const CanvasOp* first = In(QStringLiteral("序号"));
    ASSERT_NE(first, nullptr);
    for (const CanvasOp& op : BoxTexts())
        if (op.y1 == first->y1)
            header << op.text;
    EXPECT_EQ(header, (QStringList{"序号", "标准空白", "浓度值", "荧光强度值", "反算浓度", "参与否"}));
    EXPECT_EQ(Col(In(QStringLiteral("荧光强度值"))), 45);
    EXPECT_EQ(Col(In(QStringLiteral("参与否"))), 70);
    EXPECT_EQ(AtCol(10, QStringLiteral(" ")).mid(0, 4),
              (QStringList{" 1  Std", " 2  Std", " 3  Std", " 4  Std"}));
    EXPECT_FALSE(Has(QStringLiteral(" 5  Std")));
    // 参与否 shows Yes only where StdUsed is 1. The rows come out as Yes for standard 0, No for 1 and
    // 2, and Yes for 3. Row 5 is missing because standard 4 was not measured.
    EXPECT_EQ(AtCol(70), (QStringList{"参与否", "Yes", "No", "No", "Yes"}));
    const int line = LineOf(In(QStringLiteral(" 2  Std")));
    // Row 2 combines Label40's blank 1.500, the concentration 2.5, the intensity 125, and grid row
    // 2's value 2.500.
    EXPECT_EQ(OnLine(line), (QStringList{" 2  Std", "1.500", "2.500", "125.000", "2.500", "No"}));
    const std::vector<int> cols = [&] {
        std::vector<int> c;
        for (const CanvasOp& op : BoxTexts())
            if (LineOf(&op) == line)
                c.push_back(Col(&op));
        return c;
    }();
    EXPECT_EQ(cols, (std::vector<int>{10, 20, 35, 45, 60, 70}));
    // An empty line, then the heading with nothing under it.
    const CanvasOp* last = In(QStringLiteral(" 重校参数"));
    ASSERT_NE(last, nullptr);
    // One empty line separates the last table row from the heading.
    EXPECT_EQ(LineOf(last), LineOf(In(QStringLiteral(" 4  Std"))) + 2);
    EXPECT_EQ(Col(last), 10);
}

TEST_F(PreviewCurveTest, CurveRowsByTypeAndMethod)
{
    frmMain& f = frmMain::Get();
    // Only the first four coefficients are replaced. Label20[4] keeps 0.99987, so every case still
    // shows the correlation as 0.9999.
    const char* coef[4] = {"1", "2", "3", "4"};
    for (int j = 0; j < 4; ++j)
        f.Label20[j]->setText(QString::fromLatin1(coef[j]));
    // StdAddConc appears only in the standard-addition case with a linear curve. There it takes
    // the place of the element line and prints as 0.1250.
    vm.StdAddConc[0] = 0.125f;
    const struct {
        int type, method;
        QString title, first, kind, equation;
    } cases[] = {
        {0, 1, "A道标准加入法测试报告", "未知样品浓度C =  0.1250   μg/L", "",
         "线性方程： If = 1.000*C + 2.000"},
        {1, 1, "A道标准加入法测试报告", "A道测量元素： As", "工作曲线： 二次曲线",
         "非线性方程：If = 1.000*C*C + 2.000*C + 3.000"},
        {1, 0, "A道标准曲线测试报告", "A道测量元素： As", "工作曲线： 二次曲线",
         "非线性方程：If = 1.000*C*C + 2.000*C + 3.000"},
        {2, 0, "A道标准曲线测试报告", "A道测量元素： As", "工作曲线： 三次曲线",
         "非线性方程：If = 1.000*C*C*C + 2.000*C*C + 3.000*C + 4.000"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.equation.toStdString());
        vm.CurveType[0] = uint8_t(k.type);
        vm.CalibMethod = uint8_t(k.method);
        Curve();
        EXPECT_TRUE(Has(k.title));
        const CanvasOp* first = FirstTextAfterPlot();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->text, k.first);
        EXPECT_EQ(Col(first), 10);
        const int line = LineOf(first);
        QStringList expected{k.first};
        if (!k.kind.isEmpty())
            expected << k.kind;
        EXPECT_EQ(OnLine(line), expected);
        EXPECT_EQ(OnLine(line + 2), (QStringList{"相关系数： 0.9999", k.equation}));
        EXPECT_EQ(Col(In(k.equation)), 40);
        // None of these cases may print the linear-curve label. In the standard-addition case with
        // a linear curve, no curve-kind line is printed at all.
        EXPECT_FALSE(Has(QStringLiteral("工作曲线： 一次曲线")));
    }
}

}  // namespace
