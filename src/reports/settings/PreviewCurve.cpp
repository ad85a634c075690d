// The curve report preview: title, plot of the standards and the curve in
// twips of the box, the curve's rows and the table of standards. The text
// after the plot goes on from where the drawing left the cursor.
#include "reports/settings/PrintPreview.h"
#include "reports/settings/PreviewText.h"

#include "measure/Calibration.h"
#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QLabel>
#include <cmath>

namespace {

// The plot frame in twips: origin, axis lengths.
constexpr double kX0 = 2000, kY0 = 3085;
constexpr double kXLength = 5120, kYLength = 1900;
// Half the arm length of each standard's cross, so every cross is 100 twips wide and high.
constexpr double kCross = 50;

// Places text at a twip position by setting the box's cursor before printing.
void Label(Canvas& box, double x, double y, const QString& text)
{
    box.CurrentX = x;
    box.CurrentY = y;
    box.Print(text);
}

}  // namespace

// Draws one channel's curve report; a channel outside 0 to 3 draws nothing.
void PrintPreview::PreviewCurveReport(int16_t Channel)
{
    if (Channel < 0 || Channel > 3)
        return;
    const int ch = Channel;
    Canvas& box = *Picture1;
    PreviewText t(box);
    frmMain& f = frmMain::Get();
    const QString letter = ChannelLetter(ch);

    t.Empty();
    t.At(25, letter + QStringLiteral("道") +
                 (vm.CalibMethod != 0 ? QStringLiteral("标准加入法测试报告")
                                      : QStringLiteral("标准曲线测试报告")));
    t.End();
    t.Empty();

    // The axis scales are the largest concentration and intensity over all nine points, whether
    // used in the fit or not; starting from 0, they never drop below it.
    float cmax = 0, vmax = 0;
    for (int k = 0; k < 9; ++k) {
        cmax = std::max(cmax, vm.StdConc[ch][k]);
        vmax = std::max(vmax, vm.StdIF[ch][k]);
    }
    t.Empty();
    t.Empty();

    Label(box, 1992, 1182, QStringLiteral("IF"));
    Label(box, 7112, 2880, QStringLiteral("C ") + QStringLiteral("(") + UnitName(vm.StdUnit) + QStringLiteral(")"));
    Label(box, 1085, 1477, PreviewFormat(vmax, QStringLiteral("0.000")));
    Label(box, 7505, 3180, PreviewFormat(cmax, QStringLiteral("0.000")));
    Label(box, 2000, 3188, QStringLiteral("0"));
    // The vertical axis runs from 1185 to 3085 twips down the box, the horizontal one from 2000 to
    // 7120 across.
    box.Line(kX0, kY0 - kYLength, kX0, kY0);
    box.Line(kX0, kY0, kX0 + kXLength, kY0);

    // An intensity scale of 0 would divide by zero, so nothing is plotted then.
    if (vmax != 0) {
        // A concentration scale of 0 gives the standards no place on the
        // axis: they get no cross.
        if (cmax != 0) {
            for (int k = 0; k < 9; ++k) {
                if (vm.StdUsed[ch][k] != 1)
                    continue;
                // With cmax 10 and vmax 200, a standard of 5 at intensity 100 lands at x = 2000 +
                // 5 * 5120 / 10 = 4560 and y = 3085 - 100 * 1900 / 200 = 2135.
                const double x = kX0 + double(vm.StdConc[ch][k]) * kXLength / double(cmax);
                const double y = kY0 - double(vm.StdIF[ch][k]) * kYLength / double(vmax);
                box.Line(x - kCross, y, x + kCross, y);
                box.Line(x, y - kCross, x, y + kCross);
            }
        }
        // The curve is set one twip at a time, 5121 points with c from 0 to cmax; a concentration
        // with no intensity counts as 0, negative or non-finite intensities are skipped, and
        // values above vmax fall above the frame.
        for (int s = 0; s <= int(kXLength); ++s) {
            const float c = float(double(s) * double(cmax) / kXLength);
            const float v = IntensityFromConc(c, uint8_t(ch)).value_or(0.0f);
            if (v >= 0 && std::isfinite(v))
                box.PSet(kX0 + s, kY0 - kYLength * double(v) / double(vmax));
        }
    }

    // Fifteen empty lines move the text on below the plot before the equations.
    for (int i = 0; i < 15; ++i)
        t.Empty();

    const QString k000 = QStringLiteral("0.000");
    // The main window's Label20 holds five captions per channel, the coefficients at 5 ch to 5 ch
    // + 3 and r at 5 ch + 4: channel B reads 5 to 9.
    const QString r = PreviewField(f.Label20[5 * ch + 4]->text(), QStringLiteral("0.0000"));
    const QString ka = PreviewField(f.Label20[5 * ch]->text(), k000);
    const QString kb = PreviewField(f.Label20[5 * ch + 1]->text(), k000);
    const QString kc = PreviewField(f.Label20[5 * ch + 2]->text(), k000);
    const QString kd = PreviewField(f.Label20[5 * ch + 3]->text(), k000);
    const QString elementLine = letter + QStringLiteral("道测量元素： ") + vm.ChannelElement[ch];
    const QString corr = QStringLiteral("相关系数： ") + r;
    const QString linear = QStringLiteral("线性方程： If = ") + ka + QStringLiteral("*C + ") + kb;
    // Curve type 0 is linear, 2 cubic, and any other value shows the quadratic form.
    if (vm.CurveType[ch] != 0) {
        // A cubic fit names its order and shows its four terms.
        const bool cubic = vm.CurveType[ch] == 2;
        const QString equation =
            cubic ? ka + QStringLiteral("*C*C*C + ") + kb + QStringLiteral("*C*C + ") + kc + QStringLiteral("*C + ") + kd
                  : ka + QStringLiteral("*C*C + ") + kb + QStringLiteral("*C + ") + kc;
        t.At(10, elementLine);
        t.At(40, cubic ? QStringLiteral("工作曲线： 三次曲线") : QStringLiteral("工作曲线： 二次曲线"));
        t.End();
        t.Empty();
        t.At(10, corr);
        t.At(40, QStringLiteral("非线性方程：If = ") + equation);
        t.End();
    } else {
        // With the standard addition method (CalibMethod nonzero) a linear report states the
        // unknown's concentration in place of the element and curve lines.
        if (vm.CalibMethod != 0) {
            t.At(10, QStringLiteral("未知样品浓度C =  ") + PreviewFormat(vm.StdAddConc[ch], QStringLiteral("0.0000")) +
                         QStringLiteral("   ") + UnitName(vm.StdUnit));
        } else {
            t.At(10, elementLine);
            t.At(40, QStringLiteral("工作曲线： 一次曲线"));
        }
        t.End();
        t.Empty();
        t.At(10, corr);
        t.At(40, linear);
        t.End();
    }

    t.Empty();
    const struct {
        int col;
        const char* text;
    } heads[6] = {{10, "序号"},   {20, "标准空白"}, {35, "浓度值"},
                  {45, "荧光强度值"}, {60, "反算浓度"}, {70, "参与否"}};
    for (const auto& h : heads)
        t.At(h.col, QString::fromUtf8(h.text));
    t.End();
    // Back-calculated values come from the main window's second grid, row k + 1 and column 5 ch +
    // 4; a cell outside the grid stays blank.
    const FlexGrid* grid = f.MSFlexGrid1[1];
    const QString blank = PreviewField(f.Label40[ch]->text(), k000);
    for (int k = 0; k < 9; ++k) {
        // The table lists measured points, while the crosses above follow StdUsed.
        if (vm.StdMeasured[k] != 1)
            continue;
        const int col = 5 * ch + 4;
        const QString back = k + 1 < grid->Rows() && col < grid->Cols()
                                 ? PreviewField(grid->TextMatrix(k + 1, col), k000)
                                 : QString();
        t.At(10, PreviewNumber(qint64(k + 1)) + QStringLiteral(" Std"));
        t.At(20, blank);
        t.At(35, PreviewFormat(vm.StdConc[ch][k], k000));
        t.At(45, PreviewFormat(vm.StdIF[ch][k], k000));
        t.At(60, back);
        t.At(70, YesNo(vm.StdUsed[ch][k]));
        t.End();
    }
    t.Empty();
    t.At(10, QStringLiteral(" 重校参数"));
    t.End();
}
