// The instrument test report: 25 test rows a page, ruled or unruled by type,
// drift and noise of every channel in use on the last page.
#include "reports/print/ReportFrame.h"
#include "reports/print/PrintReports.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

#include <algorithm>
#include <vector>

namespace {

// One use per print job: Run collects the channels in use once, then draws pages of up to 25 test
// rows, page numbers, and the drift and noise lines after the last row.
class TestReport {
public:
    explicit TestReport(Canvas& p) : p_(p) {}

    void Run()
    {
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
            if (vm.ChannelOn[ch] == vbTrue)
                inUse_.push_back(ch);
        // With no test rows the loop still draws one page, with its headings and page number,
        // before it stops.
        const int rows = vm.GridCount[4];
        int printed = 0;
        for (;;) {
            Page();
            for (int slot = 0; slot < 25 && printed < rows; ++slot) {
                Row(printed + 1, 65 + 8 * slot);
                ++printed;
            }
            // The page number is printed after the rows of that page, before the next page is
            // started.
            PrintAt(p_, 160, 270, QStringLiteral("第 %1页").arg(page_));
            if (printed >= rows)
                break;
            ++page_;
            p_.NewPage();
        }
        DriftAndNoise();
        p_.EndDoc();
    }

private:
    bool Ruled() const { return !UnruledReports(); }
    // XH..XR give the x of channel k's heading, precision heading, intensity and RSD, with m = 2n
    // half-columns. The unruled form uses other offsets. Ruled, n = 2, k = 1: XH = 128, XP = 160.
    double XH(int k, int m) const { return Ruled() ? 68 + 240.0 * k / m : 48 + 260.0 * k / m; }
    double XP(int k, int m) const
    {
        return Ruled() ? 70 + 120.0 * (2 * k + 1) / m : 50 + 130.0 * (2 * k + 1) / m;
    }
    double XI(int k, int m) const { return Ruled() ? 68 + 240.0 * k / m : 52 + 240.0 * k / m; }
    double XR(int k, int m) const
    {
        return Ruled() ? 70 + 120.0 * (2 * k + 1) / m : 55 + 120.0 * (2 * k + 1) / m;
    }

    void Page()
    {
        ReportJobSetup(p_, 15);
        const QString title = QStringLiteral("Vyrwork原子荧光光度计测试报告");
        // The title is centred at 3 mm per character.
        PrintAt(p_, 105 - 3 * title.size(), 14, title);
        // Only the title uses the set-up font; the rest of each page is in Times New Roman.
        p_.FontName = QStringLiteral("Times New Roman");
        p_.FontBold = false;
        p_.FontSize = 10;
        PrintAt(p_, 140, 30, QStringLiteral("日期：") + NowDateText());
        for (double y : {35.0, 45.0, 55.0})
            p_.Line(20, y, 180, y);
        const int n = int(inUse_.size());
        const int m = 2 * n;
        if (Ruled()) {
            // 26 rules at y 63 to 263: the heading row and 25 data rows.
            for (int r = 1; r <= 26; ++r)
                p_.Line(20, 55 + 8 * r, 180, 55 + 8 * r);
            p_.Line(20, 35, 20, 263);
            p_.Line(180, 35, 180, 263);
            p_.Line(60, 55, 60, 263);
            // The loops draw m half-column lines through the data, and n channel boundaries in the
            // element row only. With no channel in use, both are skipped.
            for (int c = 1; c <= m; ++c)
                p_.Line(60 + 120.0 * c / m, 55, 60 + 120.0 * c / m, 263);
            for (int j = 1; j <= n; ++j)
                p_.Line(60 + 120.0 * j / n, 45, 60 + 120.0 * j / n, 55);
        }
        PrintAt(p_, 45, 38, InstrumentLineText(vm.InstrType));
        PrintAt(p_, 30, 48, QStringLiteral("元 素"));
        PrintAt(p_, 30, 57, QStringLiteral("序 号"));
        for (int k = 0; k < n; ++k) {
            const int ch = inUse_[k];
            PrintAt(p_, XH(k, m), 48, ChannelLetter(ch) + QStringLiteral("道：") + vm.ChannelElement[ch]);
            PrintAt(p_, XH(k, m), 57, QStringLiteral("荧光强度"));
            PrintAt(p_, XP(k, m), 57, QStringLiteral("精密度"));
        }
    }

    void Row(int t, double y)
    {
        // t is the 1-based test number; it also picks entry t−1 of TestIF and TestRSD.
        PrintAt(p_, 30, y, QStringLiteral("Test%1").arg(t));
        const int m = 2 * int(inUse_.size());
        for (int k = 0; k < int(inUse_.size()); ++k) {
            const int ch = inUse_[k];
            PrintAt(p_, XI(k, m), y, Format(double(vm.TestIF[ch][t - 1]), QStringLiteral("0.000")));
            // Intensity is printed with three decimals, RSD with two.
            PrintAt(p_, XR(k, m), y, Format(double(vm.TestRSD[ch][t - 1]), QStringLiteral("0.00")));
        }
    }

    // Ruled form: drift on y 270, noise on y 278, the first channel's pair
    // at x 40 and each further pair 4 mm right of the wider text of the pair
    // before, measured in the report's font: with drift and noise of a few
    // percent the four pairs end well before the page number at x 160.
    void DriftAndNoise()
    {
        // x moves only in the ruled form; the unruled form places each pair at a fixed 40 mm step.
        double x = 40;
        for (int k = 0; k < int(inUse_.size()); ++k) {
            const int ch = inUse_[k];
            const QString letter = ChannelLetter(ch);
            const QString drift =
                letter + QStringLiteral("道漂移：") + Format(double(vm.DriftPct[ch]), QStringLiteral("0.000"));
            const QString noise =
                letter + QStringLiteral("道噪声：") + Format(double(vm.NoisePct[ch]), QStringLiteral("0.000"));
            if (!Ruled()) {
                // Unruled: drift at y 260 and noise at y 265, 40 mm apart per channel.
                PrintAt(p_, 40 + 40 * k, 260, drift);
                PrintAt(p_, 40 + 40 * k, 265, noise);
                continue;
            }
            PrintAt(p_, x, 270, drift);
            PrintAt(p_, x, 278, noise);
            // TextWidth is in the millimetre scale set by ReportJobSetup, so the step is in the
            // same units as x.
            x += std::max(p_.TextWidth(drift), p_.TextWidth(noise)) + 4;
        }
    }

    Canvas& p_;
    std::vector<int> inUse_;
    // Starts at 1 and is raised just before NewPage, so each page prints its own number.
    int page_ = 1;
};

} // namespace

void PrintTestReport()
{
    // A new TestReport is built for each job, so inUse_ and page_ start afresh.
    RunReport([](Canvas& p) { TestReport(p).Run(); });
}
