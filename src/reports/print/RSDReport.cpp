// The precision report: one page, a column per channel in use.
#include "reports/print/ReportFrame.h"
#include "reports/print/PrintReports.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

// F3 widens the stored single to double and formats it with three decimals.
QString F3(float v) { return Format(double(v), QStringLiteral("0.000")); }

void DrawRSDReport(Canvas& p)
{
    ReportJobSetup(p, 15);
    const QString product = QStringLiteral("Vyrwork原子荧光光度计");
    PrintAt(p, 102 - 2 * product.size(), 13, product);
    p.FontSize = 13;
    PrintAt(p, 76, 25, QStringLiteral("精密度检测报告（RSD）"));
    p.FontBold = false;
    p.FontSize = 10;
    PrintAt(p, 150, 30, QStringLiteral("日期：") + NowDateText());

    // n counts the channels in use among the first four; each one gets a 120/n mm column right of
    // x 60.
    int n = 0;
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
        n += vm.ChannelOn[ch] == vbTrue;

    if (!UnruledReports()) {
        // 10 mm rules at y 35 to 175 frame the heading rows and the seven readings. Then 12 mm
        // rules at y 187 to 235 frame the five summary rows.
        for (int y = 35; y <= 175; y += 10)
            p.Line(20, y, 180, y);
        for (int y = 187; y <= 235; y += 12)
            p.Line(20, y, 180, y);
        p.Line(20, 35, 20, 235);
        p.Line(180, 35, 180, 235);
        p.Line(60, 55, 60, 235);
        // n column boundaries; the last one falls on the right border at x 180.
        for (int k = 1; k <= n; ++k) {
            const double x = 60 + 120.0 * k / n;
            p.Line(x, 55, x, 235);
        }
    }

    PrintAt(p, 45, 38, InstrumentLineText(vm.InstrType));
    PrintAt(p, 30, 48, QStringLiteral("测量元素"));
    PrintAt(p, 30, 58, QStringLiteral("序  号"));
    for (int r = 1; r <= 7; ++r)
        PrintAt(p, 30, 58 + 10 * r, QStringLiteral("RSD.%1").arg(r));
    PrintAt(p, 25, 180, QStringLiteral("空白荧光强度 = "));
    PrintAt(p, 25, 192, QStringLiteral("溶液浓度 = "));
    PrintAt(p, 25, 204, QStringLiteral("平均值 ＝"));
    PrintAt(p, 25, 216, QStringLiteral("标准偏差＝"));
    PrintAt(p, 25, 228, QStringLiteral("精密度（RSD） = "));

    frmMain& f = frmMain::Get();
    int j = 0;
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue)
            continue;
        // x is 20 mm into column j. With n = 3, j = 2: x = 160.
        const double x = 80 + 120.0 * j / n;
        PrintAt(p, x, 48, ChannelLetter(ch) + QStringLiteral("道：") + vm.ChannelElement[ch]);
        PrintAt(p, x, 58, QStringLiteral("荧光强度"));
        for (int r = 1; r <= 7; ++r)
            PrintAt(p, x, 58 + 10 * r, F3(vm.RsdIF[ch][r - 1]));
        PrintAt(p, x, 180, FormatText(f.Label42[ch]->text(), QStringLiteral("0.000")));
        // UnitText is read at indexes 0 to 10. A larger unit throws VbError 9, and RunReport
        // abandons the page.
        if (vm.RsdUnit[ch] > 10)
            throw VbError(9);
        PrintAt(p, x, 192, F3(vm.RsdConc[ch]) + QStringLiteral("  ") + vm.UnitText[vm.RsdUnit[ch]]);
        // Label18 holds three texts per channel, at 3ch, 3ch+1 and 3ch+2: mean, standard deviation
        // and RSD, printed as shown.
        PrintAt(p, x, 204, f.Label18[3 * ch]->text());
        PrintAt(p, x, 216, f.Label18[3 * ch + 1]->text());
        PrintAt(p, x, 228, f.Label18[3 * ch + 2]->text() + QStringLiteral(" %"));
        ++j;
    }
    p.EndDoc();
}

} // namespace

// Any exception from the drawing abandons the job and shows the printer message (RunReport).
void PrintRSDReport() { RunReport(DrawRSDReport); }
