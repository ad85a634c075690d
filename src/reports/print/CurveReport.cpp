// The calibration curve report of one channel: plot with marks and curve,
// the two upper rows and the table of standards.
#include "reports/print/ReportFrame.h"
#include "reports/print/PrintReports.h"

#include "measure/Calibration.h"
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

// Formats a single-precision value through its double.
QString F(float v, const char* pattern) { return Format(double(v), QString::fromLatin1(pattern)); }

class CurveReport {
public:
    CurveReport(Canvas& p, int ch) : p_(p), ch_(ch) {}

    void Run()
    {
        // Channels outside 0..3 raise VbError(9) before any array is read.
        if (ch_ < 0 || ch_ > 3)
            throw VbError(9);
        // Both maxima start at 0, so negative values never set the scale, and all non-positive
        // standards leave a scale of 0.
        float cmax = 0, imax = 0;
        for (int k = 0; k < 9; ++k) {
            if (vm.StdConc[ch_][k] > cmax)
                cmax = vm.StdConc[ch_][k];
            if (vm.StdIF[ch_][k] > imax)
                imax = vm.StdIF[ch_][k];
        }

        ReportJobSetup(p_, 15);
        const QString product = QStringLiteral("Vyrwork原子荧光光度计");
        // Moves 2 units left per character: the 14-character name starts at x = 105 - 28 = 77.
        PrintAt(p_, 105 - 2 * product.size(), 13, product);
        p_.FontSize = 13;
        const QString letter = ChannelLetter(ch_);
        PrintAt(p_, 86, 25,
                letter + (vm.CalibMethod != 0 ? QStringLiteral("道标准加入法测试报告")
                                              : QStringLiteral("道标准曲线测试报告")));
        p_.FontSize = 10;
        p_.FontBold = false;

        // Plot origin: the IF axis runs from y0+15 to y0+85 (70 units) and the concentration axis
        // from x0 to x0+120, each with a small arrowhead.
        const double x0 = 40, y0 = 33;
        if (vm.StdUnit > 10)
            throw VbError(9);
        PrintAt(p_, x0 - 8, y0 + 18, QStringLiteral("IF"));
        PrintAt(p_, x0 + 112, y0 + 80,
                QStringLiteral("C ") + QStringLiteral("(") + vm.UnitText[vm.StdUnit] + QStringLiteral(")"));
        PrintAt(p_, x0 - 15, y0 + 23, F(imax, "0.000"));
        PrintAt(p_, x0 + 105, y0 + 88, F(cmax, "0.000"));
        PrintAt(p_, x0, y0 + 88, QStringLiteral("0"));
        p_.Line(x0, y0 + 15, x0, y0 + 85);
        p_.Line(x0, y0 + 15, x0 - 0.5, y0 + 18);
        p_.Line(x0, y0 + 15, x0 + 0.5, y0 + 18);
        p_.Line(x0 + 117, y0 + 84.5, x0 + 120, y0 + 85);
        p_.Line(x0 + 117, y0 + 85.5, x0 + 120, y0 + 85);
        p_.Line(x0, y0 + 85, x0 + 120, y0 + 85);

        // With an intensity scale of 0 neither marks nor curve are drawn, which avoids dividing by
        // it.
        if (imax != 0) {
            for (int k = 0; k < 9; ++k) {
                if (vm.StdUsed[ch_][k] != 1)
                    continue;
                // A ticked standard under a concentration scale of 0 has no
                // place on the axis: the report ends with the printer message.
                const double x = x0 + SingleQuotient(SingleProduct(vm.StdConc[ch_][k], 120), cmax);
                // Worked example: concentration 5 with cmax 10 gives x = 40 + 60 = 100; IF 2 with
                // imax 8 gives y = 118 - 17.5 = 100.5.
                const double y = (y0 + 85) - SingleQuotient(SingleProduct(vm.StdIF[ch_][k], 70), imax);
                // Each used standard becomes a plus mark two units across.
                p_.Line(x - 1, y, x + 1, y);
                p_.Line(x, y - 1, x, y + 1);
            }
            // Steps 0.01 plot units along the axis and maps each step back to a concentration, t *
            // cmax / 120.
            for (float t = 0; t <= 120.0f; t = float(t + 0.01f)) {
                const float c = float(double(t) * double(cmax) / 120.0);
                // A missing intensity counts as 0, and negative intensities are left unplotted.
                const float v = IntensityFromConc(c, uint8_t(ch_)).value_or(0.0f);
                if (v >= 0)
                    p_.PSet(x0 + t, (y0 + 85) - SingleQuotient(SingleProduct(v, 70), imax));
            }
        }

        // Upper rows lie between y 135 and 165, and the standards table has rule lines every 7
        // units from 172 to 235. Column separators at 50, 75, 100, 130 and 160 run only in the
        // table, while 75 also splits the upper rows.
        for (double y : {135.0, 145.0, 155.0, 165.0})
            p_.Line(20, y, 180, y);
        for (int y = 172; y <= 235; y += 7)
            p_.Line(20, y, 180, y);
        p_.Line(20, 135, 20, 235);
        p_.Line(180, 135, 180, 235);
        p_.Line(75, 135, 75, 155);
        for (double x : {50.0, 75.0, 100.0, 130.0, 160.0})
            p_.Line(x, 155, x, 235);

        UpperRows(letter);

        PrintAt(p_, 20, 130, QStringLiteral("曲线参数表"));
        static const struct { double x; const char16_t* text; } kHeadings[6] = {
            {22, u"     序号"}, {56, u"标准空白"}, {82, u"浓度值"},
            {105, u"荧光强度值"}, {135, u"反算浓度"}, {163, u"参与否"}};
        for (const auto& h : kHeadings)
            PrintAt(p_, h.x, 159, QString::fromUtf16(h.text));
        // Standards 1 to 9 sit at y 167 to 223, leaving y 230 for the recalibration row.
        for (int k = 0; k < 9; ++k)
            PrintAt(p_, 22, 167 + 7 * k, QStringLiteral("     Std%1").arg(k + 1));
        PrintAt(p_, 22, 230, QStringLiteral("   重校参数"));

        frmMain& f = frmMain::Get();
        // Rows stop at the smaller of 9 and the grid count.
        for (int k = 0; k < 9 && k < vm.GridCount[1]; ++k) {
            const double y = 167 + 7 * k;
            // The blank column repeats the channel's Label40 text on every row.
            PrintAt(p_, 56, y, FormatText(f.Label40[ch_]->text(), QStringLiteral("0.000")));
            PrintAt(p_, 82, y, F(vm.StdConc[ch_][k], "0.000"));
            PrintAt(p_, 105, y, F(vm.StdIF[ch_][k], "0.000"));
            PrintAt(p_, 135, y, GridCell(k + 1));
            PrintAt(p_, 165, y, vm.StdUsed[ch_][k] != 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
        }
        // Recalibration shows only when ReCurveOn is 1. A ReStdPoint above 9 raises VbError(9)
        // before the arrays and grid row r+1 are used.
        if (vm.ReCurveOn == 1) {
            const int r = vm.ReStdPoint;
            if (r > 9)
                throw VbError(9);
            PrintAt(p_, 56, 230, F(vm.StdBlankIF[ch_], "0.000"));
            PrintAt(p_, 82, 230, F(vm.StdConc[ch_][r], "0.000"));
            PrintAt(p_, 105, 230, F(vm.StdIF[ch_][r], "0.000"));
            PrintAt(p_, 135, 230, GridCell(r + 1));
            PrintAt(p_, 162, 230, QStringLiteral("重校开关:Yes"));
        }
        p_.EndDoc();
    }

private:
    void UpperRows(const QString& letter)
    {
        // Curve type chooses the text: linear, cubic, and any other value prints as quadratic.
        const int type = vm.CurveType[ch_];
        PrintAt(p_, 25, 139, letter + QStringLiteral("道测量元素： ") + vm.ChannelElement[ch_]);
        const QString a = F(vm.CoefA[ch_], "0.000"), b = F(vm.CoefB[ch_], "0.000"),
                      c = F(vm.CoefC[ch_], "0.000"), d = F(vm.CoefD[ch_], "0.000");
        const QString r = QStringLiteral("相关系数： ") + F(vm.CorrR[ch_], "0.0000");
        if (type == curveLinear) {
            // Standard addition replaces the curve name with the unknown sample's concentration
            // and unit.
            if (vm.CalibMethod == 0)
                PrintAt(p_, 82, 139, QStringLiteral("工作曲线： 一次曲线"));
            else
                PrintAt(p_, 82, 139,
                        QStringLiteral("未知样品浓度C =  ") + F(vm.StdAddConc[ch_], "0.0000") +
                            QStringLiteral("   ") + vm.UnitText[vm.StdUnit]);
            PrintAt(p_, 25, 149, r);
            PrintAt(p_, 82, 149, QStringLiteral("线性方程： If = ") + a + QStringLiteral("*C + ") + b);
        } else if (type == curveCubic) {
            // The cubic fit names its order and shows all four coefficients.
            PrintAt(p_, 82, 139, QStringLiteral("工作曲线：    三次曲线"));
            PrintAt(p_, 22, 149, r);
            PrintAt(p_, 82, 149,
                    QStringLiteral("非线性方程：If = ") + a + QStringLiteral("*C*C*C + ") + b +
                        QStringLiteral("*C*C + ") + c + QStringLiteral("*C + ") + d);
        } else {
            PrintAt(p_, 82, 139, QStringLiteral("工作曲线：    二次曲线"));
            PrintAt(p_, 22, 149, r);
            PrintAt(p_, 82, 149,
                    QStringLiteral("非线性方程：If = ") + a + QStringLiteral("*C*C + ") + b +
                        QStringLiteral("*C + ") + c);
        }
    }

    // Back-calculated concentration of a standard as the standards grid
    // shows it; the cell becomes the grid's current cell.
    QString GridCell(int row)
    {
        // Each channel has five grid columns with its value in the fifth: channel 2 reads column
        // 14 of grid 1, at row k+1 for standard k.
        FlexGrid* g = frmMain::Get().MSFlexGrid1[1];
        g->setRow(row);
        g->setCol(4 + 5 * ch_);
        return FormatText(g->Text(), QStringLiteral("0.000"));
    }

    Canvas& p_;
    int ch_;
};

} // namespace

void PrintCurveReport(const uint8_t& Channel)
{
    RunReport([&](Canvas& p) { CurveReport(p, Channel).Run(); });
}

void PrintCurveReports()
{
    // One PrintCommand spans the loop, while every enabled channel gets its own RunReport and
    // document.
    PrintCommand command;
    for (int c = 0; c < vm.ChannelCount && c < 4; ++c)
        if (vm.ChannelOn[c] == vbTrue)
            PrintCurveReport(uint8_t(c));
}
