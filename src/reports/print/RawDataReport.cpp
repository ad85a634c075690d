// The raw-data report of one channel: every column, every replicate.
#include "reports/print/ReportFrame.h"
#include "reports/print/RowWalk.h"
#include "reports/print/SampleReports.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {

// One job for one channel ch_. Frame draws each page's head, column titles and footer;
// WalkReportRows supplies the rows and calls back for every line and page break.
class RawDataReport {
public:
    RawDataReport(Canvas& p, int ch) : p_(p), ch_(ch) {}

    void Run()
    {
        Frame();
        // All measured rows in order. allRows = true numbers them serially, and line may reach 25.
        WalkReportRows(
            ReportRowSequence(true), true, 25,
            [](int row) {
                // A row takes one sample line, plus one line per replicate when it has more than
                // one: 3 repeats give 4 lines, 1 repeat gives 1.
                const int n = vm.RepeatCount[row - 1];
                return n > 1 ? 1 + n : 1;
            },
            [this](int row, int number, int k, int line) {
                // Line k = 0 of a row is the sample line; line k ≥ 1 is replicate k.
                if (k == 0)
                    SampleLine(row, number, line);
                else
                    ReplicateLine(row, k, line);
            },
            [this] {
                p_.NewPage();
                // page_ is raised before Frame so the new page's footer shows its own number.
                ++page_;
                Frame();
            });
        p_.EndDoc();
    }

private:
    void Frame()
    {
        ReportJobSetup(p_, 15);
        PrintChannelReportHead(p_, ch_, QStringLiteral("样品原始数据报告"));
        static const struct { double x; const char16_t* text; } kHeadings[13] = {
            {10, u"序号"},  {20, u"样品标识"}, {40, u"荧光强度"}, {60, u"浓度结果"},
            {80, u"单位"},  {95, u"重复"},     {105, u"RSD%"},    {116, u"空白"},
            {135, u"取样量"}, {152, u"倍数"},  {165, u"体积"},    {178, u"系数"},
            {195, u"样位"}};
        for (const auto& h : kHeadings)
            PrintAt(p_, h.x, 63, QString::fromUtf16(h.text));
        // The footer is drawn with the frame, so every page has it before any row is printed.
        PrintSampleFooter(p_, page_, false);
    }

    // The columns from "空白" on, alike on sample and replicate lines but for
    // the position.
    void FactorCells(int i, double y, int16_t position)
    {
        // The blank intensity is the channel's, the same on every line.
        PrintAt(p_, 116, y, Format(double(vm.SampleBlankIF[ch_]), QStringLiteral("0.000")));
        PrintAt(p_, 135, y, ReportFmt(vm.SampleCy[i], vm.ReportDecimals[4]));
        // Multiple is SampleX × AutoXSrate and coefficient is SampleCoef ÷ AutoXSrate, both in
        // single precision. The coefficient is rounded half-even to ReportDecimals[2]. A zero
        // AutoXSrate throws, ending the job.
        PrintAt(p_, 152, y, BareSingle(SingleProduct(vm.SampleX[i], vm.AutoXSrate[i])));
        PrintAt(p_, 165, y, BareSingle(vm.SampleVolume[i]));
        PrintAt(p_, 178, y,
                BareSingle(RoundHalfEven(SingleQuotient(vm.SampleCoef[i], vm.AutoXSrate[i]),
                                         vm.ReportDecimals[2])));
        PrintAt(p_, 195, y, BareInt(position));
    }

    void SampleLine(int row, int number, int line)
    {
        const int i = row - 1;
        const double y = 72 + 8 * line;
        const float intensity = vm.SampleIF[ch_][i];
        // The number gets a "* " prefix when the intensity exceeds the channel's StdMaxIF.
        PrintAt(p_, 8, y,
                intensity > vm.StdMaxIF[ch_] ? QStringLiteral("* ") + QString::number(number)
                                             : BareInt(number));
        const QString id = vm.SampleID[i];
        p_.FontSize = 8;
        // An ID longer than 14 characters is split over two 8 pt lines at x 17, 1 mm above and 2
        // mm below the line's y.
        if (id.size() <= 14) {
            PrintAt(p_, 18, y, id);
        } else {
            PrintAt(p_, 17, 71 + 8 * line, id.left(14));
            PrintAt(p_, 17, 74 + 8 * line, id.mid(14));
        }
        p_.FontSize = 10;
        PrintAt(p_, 40, y, ReportFmt(intensity, vm.ReportDecimals[0]));
        PrintAt(p_, 60, y, ReportFmt(vm.SampleConc[ch_][i], vm.ReportDecimals[1]));
        PrintAt(p_, 80, y, SampleUnitText(i));
        PrintAt(p_, 95, y, BareInt(vm.RepeatCount[i]));
        FactorCells(i, y, vm.SamplePo[i]);
    }

    void ReplicateLine(int row, int r, int line)
    {
        const int i = row - 1;
        const double y = 72 + 8 * line;
        // Replicate lines are labelled by row and replicate ("5-2"), not by the serial number of
        // the sample line.
        PrintAt(p_, 8, y, QStringLiteral("%1-%2").arg(row).arg(r));
        PrintAt(p_, 40, y, ReportFmt(vm.RepeatIF[ch_][i][r - 1], vm.ReportDecimals[0]));
        PrintAt(p_, 60, y, ReportFmt(vm.RepeatConc[ch_][i][r - 1], vm.ReportDecimals[1]));
        PrintAt(p_, 80, y, SampleUnitText(i));
        PrintAt(p_, 95, y, QStringLiteral("%1-%2").arg(vm.RepeatCount[i]).arg(r));
        // RSD is printed only on replicate lines.
        PrintAt(p_, 105, y, ReportFmt(vm.RepeatRSDRow[ch_][i][r - 1], vm.ReportDecimals[3]));
        FactorCells(i, y, vm.RepeatPos[i][r - 1]);
    }

    Canvas& p_;
    int ch_;
    int page_ = 1;
};

}  // namespace

void PrintRawDataReport(const int16_t& Channel)
{
    RunReport([&](Canvas& p) { RawDataReport(p, Channel).Run(); });
}
