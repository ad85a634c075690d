// The single-element sample analysis report.
#include "reports/print/ListingMode.h"
#include "reports/print/ReportFrame.h"
#include "reports/print/RowWalk.h"
#include "reports/print/SampleReports.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

#include <vector>

namespace {

// Optional columns: the switch of each and its heading, in printing order.
struct Optional {
    // The switch is an index both into vm.ReportColumns and into the vector OptionalX returns.
    int sw;
    const char16_t* heading;
};
// Array order sets the left-to-right placement. Switch 5 has no column here; it turns on the
// replicate lines in LinesOf.
const Optional kOptional[8] = {{4, u"重复"}, {6, u"RSD%"}, {7, u"空白"},  {8, u"取样量"},
                               {9, u"倍数"}, {10, u"体积"}, {11, u"系数"}, {12, u"样位"}};

// x of each optional column by switch number, 0 when not shown: the n-th
// shown column stands at 80 + 15 n.
std::vector<double> OptionalX()
{
    // Thirteen slots, so switch numbers up to 12 index the vector directly.
    std::vector<double> x(13, 0.0);
    int n = 0;
    for (const Optional& o : kOptional)
        if (vm.ReportColumns[o.sw] == 1)
            x[o.sw] = 80 + 15 * ++n;
    return x;
}


class SingleReport {
public:
    SingleReport(Canvas& p, int ch) : p_(p), ch_(ch) {}

    void Run()
    {
        const bool all = ReportListsAllRows();
        // allRows_ is stored before the walk because SampleLine and ReplicateLine choose some
        // cells by it.
        allRows_ = all;
        Frame();
        const std::vector<int> rows = ReportRowSequence(all);
        WalkReportRows(
            rows, all, 25, [this](int row) { return LinesOf(row); },
            [this](int row, int number, int k, int line) {
                // k 0 is the sample's own line, and k 1 onward are its replicates in order.
                if (k == 0)
                    SampleLine(row, number, line);
                else
                    ReplicateLine(row, k, line);
            },
            [this] {
                p_.NewPage();
                ++page_;
                Frame();
            });
        p_.EndDoc();
    }

private:
    void Frame()
    {
        ReportJobSetup(p_, 15);
        PrintChannelReportHead(p_, ch_, QStringLiteral("样品分析报告"));
        PrintAt(p_, 10, 63, QStringLiteral("序号"));
        PrintAt(p_, 20, 63, QStringLiteral("样品标识"));
        PrintAt(p_, 40, 63, QStringLiteral("荧光强度"));
        PrintAt(p_, 60, 63, QStringLiteral("浓度结果"));
        PrintAt(p_, 80, 63, QStringLiteral("单位"));
        const std::vector<double> x = OptionalX();
        for (const Optional& o : kOptional)
            if (x[o.sw] > 0)
                PrintAt(p_, x[o.sw], 63, QString::fromUtf16(o.heading));
        PrintSampleFooter(p_, page_, false);
    }

    int LinesOf(int row) const
    {
        const int n = vm.RepeatCount[row - 1];
        // With switch 5 on and n > 1, a row takes 1 + n lines, so 3 replicates take 4 lines. A
        // single replicate adds no line.
        return vm.ReportColumns[5] == 1 && n > 1 ? 1 + n : 1;
    }

    void SampleLine(int row, int number, int line)
    {
        const int i = row - 1;
        const double y = 72 + 8 * line;
        const float intensity = vm.SampleIF[ch_][i];
        // "* " marks the number when this channel's intensity is above its StdMaxIF.
        PrintAt(p_, 10, y,
                intensity > vm.StdMaxIF[ch_] ? QStringLiteral("* ") + QString::number(number)
                                             : BareInt(number));
        const QString id = vm.SampleID[i];
        p_.FontSize = 8;
        // An ID over 10 characters is split onto y − 1 and y + 2 in font size 8.
        if (id.size() <= 10) {
            PrintAt(p_, 20, y, id);
        } else {
            PrintAt(p_, 20, 71 + 8 * line, id.left(10));
            PrintAt(p_, 20, 74 + 8 * line, id.mid(10));
        }
        p_.FontSize = 10;
        PrintAt(p_, 40, y, ReportFmt(intensity, vm.ReportDecimals[0]));
        PrintAt(p_, 60, y, ReportFmt(vm.SampleConc[ch_][i], vm.ReportDecimals[1]));
        // Each row prints its own unit, unlike the multi-element heading, which uses row 0's unit.
        PrintAt(p_, 80, y, SampleUnitText(row - 1));
        // x is recomputed for each line from the current switches, and a 0 entry leaves its cell
        // unprinted.
        const std::vector<double> x = OptionalX();
        auto cell = [&](int sw, const QString& text) {
            if (x[sw] > 0)
                PrintAt(p_, x[sw], y, text);
        };
        cell(4, QString::number(vm.RepeatCount[i]));
        // RSD is printed only for the print list; with all rows the cell stays empty.
        if (x[6] > 0)
            cell(6, allRows_ ? QString() : Format(double(vm.SampleRSD[ch_][i]), QStringLiteral("0.00")));
        // This is the channel's blank intensity, the same on every row.
        cell(7, Format(double(vm.SampleBlankIF[ch_]), QStringLiteral("0.000")));
        cell(8, ReportFmt(vm.SampleCy[i], vm.ReportDecimals[4]));
        // The multiple shown is SampleX times AutoXSrate. The coefficient is divided by AutoXSrate
        // before half-even rounding to ReportDecimals[2]. Replicate lines print both values
        // without AutoXSrate.
        if (x[9] > 0)
            cell(9, SingleText(SingleProduct(vm.SampleX[i], vm.AutoXSrate[i])));
        cell(10, SingleText(vm.SampleVolume[i]));
        if (x[11] > 0)
            cell(11, SingleText(RoundHalfEven(SingleQuotient(vm.SampleCoef[i], vm.AutoXSrate[i]),
                                              vm.ReportDecimals[2])));
        cell(12, QString::number(vm.SamplePo[i]));
    }

    // r is the 1-based replicate, read from index r - 1 of the Repeat arrays.
    void ReplicateLine(int row, int r, int line)
    {
        const int i = row - 1;
        const int n = vm.RepeatCount[i];
        const double y = 72 + 8 * line;
        // The label uses the row, not the serial number, so the third replicate of row 5 is "5-3".
        PrintAt(p_, 10, y, QStringLiteral("%1-%2").arg(row).arg(r));
        PrintAt(p_, 40, y, ReportFmt(vm.RepeatIF[ch_][i][r - 1], vm.ReportDecimals[0]));
        PrintAt(p_, 60, y, ReportFmt(vm.RepeatConc[ch_][i][r - 1], vm.ReportDecimals[1]));
        PrintAt(p_, 80, y, SampleUnitText(row - 1));
        const std::vector<double> x = OptionalX();
        auto cell = [&](int sw, const QString& text) {
            if (x[sw] > 0)
                PrintAt(p_, x[sw], y, text);
        };
        // With all rows, the column shows count and replicate as "n-r", such as "3-2"; otherwise
        // it shows only r.
        cell(4, allRows_ ? QStringLiteral("%1-%2").arg(n).arg(r) : QString::number(r));
        // Replicate lines take their RSD per replicate, with ReportDecimals[3].
        cell(6, ReportFmt(vm.RepeatRSDRow[ch_][i][r - 1], vm.ReportDecimals[3]));
        cell(7, Format(double(vm.SampleBlankIF[ch_]), QStringLiteral("0.000")));
        cell(8, ReportFmt(vm.SampleCy[i], vm.ReportDecimals[4]));
        cell(9, SingleText(vm.SampleX[i]));
        cell(10, SingleText(vm.SampleVolume[i]));
        cell(11, SingleText(RoundHalfEven(vm.SampleCoef[i], vm.ReportDecimals[2])));
        cell(12, QString::number(vm.RepeatPos[i][r - 1]));
    }

    Canvas& p_;
    int ch_;
    int page_ = 1;
    // Run overwrites allRows_ before any line is drawn.
    bool allRows_ = true;
};

}  // namespace

void PrintSampleReportSingle(const int16_t& Channel)
{
    // Each job builds a new SingleReport, so page_ starts at 1.
    RunReport([&](Canvas& p) { SingleReport(p, Channel).Run(); });
}
