// The detection-limit report: one page, a column block per channel in use.
#include "reports/print/ReportFrame.h"
#include "reports/print/PrintReports.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

namespace {

// F3 and F4 widen the stored single to double and format it with three or four decimals.
QString F3(float v) { return Format(double(v), QStringLiteral("0.000")); }
QString F4(float v) { return Format(double(v), QStringLiteral("0.0000")); }

void DrawDLReport(Canvas& p)
{
    ReportJobSetup(p, 15);
    const QString product = QStringLiteral("Vyrwork原子荧光光度计");
    // The title is centred by hand: 102 minus 2 mm per character. The 14-character product name
    // starts at x 74.
    PrintAt(p, 102 - 2 * product.size(), 13, product);
    p.FontSize = 13;
    PrintAt(p, 89, 25, QStringLiteral("检出限测试报告"));
    p.FontBold = false;
    p.FontSize = 10;
    PrintAt(p, 150, 30, QStringLiteral("日期：") + NowDateText());

    // c counts the channels in use among the first four. Each one gets a 120/c mm block to the
    // right of the label column at x 60.
    int c = 0;
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
        c += vm.ChannelOn[ch] == vbTrue;

    if (!UnruledReports()) {
        for (double y : {35.0, 45.0, 55.0})
            p.Line(20, y, 180, y);
        // 22 rules at 8 mm steps, y 63 to 231. The rows between them hold the column heads, the 20
        // readings and the first summary row.
        for (int r = 1; r <= 22; ++r)
            p.Line(20, 55 + 8 * r, 180, 55 + 8 * r);
        p.Line(20, 241, 180, 241);
        p.Line(20, 251, 180, 251);
        p.Line(20, 35, 20, 251);
        p.Line(180, 35, 180, 251);
        p.Line(60, 55, 60, 251);
        // With no channel in use there are no blocks and nothing to divide.
        if (c > 0) {
            // 2c half-column lines at 60/c mm steps, from the header row down to y 223. With c = 2
            // they fall at x 90, 120, 150 and 180.
            for (int i = 1; i <= 2 * c; ++i) {
                const double x = 60 + 60.0 * i / c;
                p.Line(x, 55, x, 223);
            }
            // Block boundaries only, across the element row (45–55) and the three summary rows
            // (223–251), where each channel has one cell.
            for (int k = 1; k <= c; ++k) {
                const double x = 60 + 120.0 * k / c;
                p.Line(x, 45, x, 55);
                p.Line(x, 223, x, 251);
            }
        }
    }

    PrintAt(p, 45, 38, InstrumentLineText(vm.InstrType));
    PrintAt(p, 30, 48, QStringLiteral("测量元素"));
    PrintAt(p, 30, 57, QStringLiteral("序  号"));
    // Rows 1–11 are labelled Blank1..Blank11 and rows 12–20 Std.1..Std.9, at y 65 + 8(r−1), that
    // is y 65 to 217.
    for (int r = 1; r <= 20; ++r)
        PrintAt(p, 30, 65 + 8 * (r - 1),
                r <= 11 ? QStringLiteral("Blank%1").arg(r) : QStringLiteral("Std.%1").arg(r - 11));
    PrintAt(p, 30, 225, QStringLiteral("空白荧光强度＝ "));
    PrintAt(p, 30, 234, QStringLiteral("相关系数 r = "));
    PrintAt(p, 30, 244, QStringLiteral("检出限 DL = "));

    frmMain& f = frmMain::Get();
    int j = 0;
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue)
            continue;
        // xi is 8 mm into block j and xc is 10 mm into its right half. With c = 2 and j = 1: xi =
        // 128, xc = 160. Only channels in use reach here, so c is at least 1.
        const double xi = 68 + 120.0 * j / c;
        const double xc = 70 + 60.0 * (2 * j + 1) / c;
        PrintAt(p, xi, 48, ChannelLetter(ch) + QStringLiteral("道：") + vm.ChannelElement[ch]);
        PrintAt(p, xi, 57, QStringLiteral("荧光强度"));
        PrintAt(p, xc, 57, QStringLiteral("浓度"));
        for (int r = 1; r <= 11; ++r)
            PrintAt(p, xi, 65 + 8 * (r - 1), F3(vm.DlIF[ch][r - 1]));
        for (int r = 12; r <= 20; ++r) {
            const int pt = r - 11;
            // Only the first GridCount[1] standards are printed, at most nine; the remaining
            // standard rows stay empty.
            if (pt > vm.GridCount[1])
                continue;
            PrintAt(p, xi, 65 + 8 * (r - 1), F3(vm.StdIF[ch][pt - 1]));
            PrintAt(p, xc, 65 + 8 * (r - 1), F3(vm.StdConc[ch][pt - 1]));
        }
        // The blank intensity is taken from the text of the main window's Label43 for this channel
        // and reformatted to three decimals.
        PrintAt(p, xi, 225, FormatText(f.Label43[ch]->text(), QStringLiteral("0.000")));
        PrintAt(p, xi, 234, F4(vm.CorrR[ch]));
        // The limit is followed by three blanks and the current text of Combo6.
        PrintAt(p, xi, 244, F4(vm.DlValue[ch]) + QStringLiteral("   ") + f.Combo6->Text());
        ++j;
    }
    p.EndDoc();
}

} // namespace

// Any exception from the drawing abandons the job and shows the printer message (RunReport).
void PrintDLReport() { RunReport(DrawDLReport); }
