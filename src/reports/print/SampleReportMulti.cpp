// The multi-element sample analysis report: every channel in use side by side.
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


// Run draws the frame, then WalkReportRows places one line per sample row and redraws the frame on
// each new page; Frame fills channels_ and w_, which Row reads.
class MultiReport {
public:
    explicit MultiReport(Canvas& p) : p_(p) {}

    void Run()
    {
        const bool all = ReportListsAllRows();
        Frame();
        // Each row takes one line, and lastLine 23 keeps every row at or above y = 82 + 8 × 23 =
        // 266.
        WalkReportRows(
            ReportRowSequence(all), all, 23, [](int) { return 1; },
            [this](int row, int number, int, int line) { Row(row, number, line); },
            [this] {
                p_.NewPage();
                // page_ is raised before Frame so the new page's footer shows its own number.
                ++page_;
                Frame();
            });
        p_.EndDoc();
    }

private:
    bool Ruled() const { return !UnruledReports(); }

    void Frame()
    {
        ReportJobSetup(p_, 15);
        const QString title = QStringLiteral("Vyrwork原子荧光光度计样品分析报告");
        PrintAt(p_, 105 - 3 * title.size(), 13, title);
        p_.FontBold = false;
        p_.FontSize = 10;
        PrintAt(p_, 160, 25, QStringLiteral("日期：") + vm.SaveDateText[0]);

        // ChannelOn is indexed up to ChannelCount - 1, so a count above kChannels throws VbError 9
        // before any channel is read.
        if (vm.ChannelCount > kChannels)
            throw VbError(9);
        channels_.clear();
        for (int c = 0; c < vm.ChannelCount; ++c)
            if (vm.ChannelOn[c] == vbTrue)
                channels_.push_back(c);
        const int n = int(channels_.size());
        // The 135 units between x = 55 and the right rule at 190 hold two columns per channel,
        // intensity then concentration. With two channels w_ = 33.75, putting the rules at 88.75,
        // 122.5 and 156.25. With no channel in use, w_ is 0.
        w_ = n > 0 ? 135.0 / (2 * n) : 0.0;

        if (Ruled()) {
            for (int y = 30; y <= 80; y += 10)
                p_.Line(10, y, 190, y);
            p_.Line(10, 30, 10, 80);
            p_.Line(30, 70, 30, 80);
            p_.Line(55, 70, 55, 80);
            p_.Line(190, 30, 190, 80);
            for (int j = 1; j <= 2 * n; ++j)
                p_.Line(55 + j * w_, 70, 55 + j * w_, 80);
            // Only every second rule reaches the element band, so each channel name spans its
            // intensity and concentration pair.
            for (int j = 1; j <= n; ++j)
                p_.Line(55 + 2 * j * w_, 60, 55 + 2 * j * w_, 70);
        }

        p_.FontBold = true;
        PrintAt(p_, 15, 33, InstrumentLineText(vm.InstrType));
        PrintAt(p_, 15, 43, QStringLiteral("送检单位： ") + vm.ReportInfo[9]);
        PrintAt(p_, 15, 53, QStringLiteral("测试单位： ") + vm.ReportInfo[7]);
        PrintAt(p_, 100, 53, QStringLiteral("测试实验室：") + vm.ReportInfo[8]);
        PrintAt(p_, 15, 63, QStringLiteral("测量元素"));
        PrintAt(p_, 15, 73, QStringLiteral("序 号"));
        PrintAt(p_, 33, 73, QStringLiteral("样品标识"));
        for (int k = 0; k < n; ++k) {
            const int c = channels_[k];
            PrintAt(p_, 60 + 2 * k * w_, 63,
                    ChannelLetter(c) + QStringLiteral("道：") + vm.ChannelElement[c]);
            PrintAt(p_, 58 + 2 * k * w_, 73, QStringLiteral("荧光强度"));
            const double x = 58 + (2 * k + 1) * w_;
            // The unit of row 0 heads every concentration column.
            const QString unit = SampleUnitText(0);
            if (Ruled()) {
                PrintAt(p_, x, 73, QStringLiteral("浓度(") + unit + QStringLiteral(")"));
            } else {
                PrintAt(p_, x, 72, QStringLiteral("浓度"));
                PrintAt(p_, x, 76, unit);
            }
        }
        PrintSampleFooter(p_, page_, true);
    }

    void Row(int row, int number, int line)
    {
        // With no channel in use, a row prints nothing, not even its number.
        if (channels_.empty())
            return;
        const int i = row - 1;
        const double y = 82 + 8 * line;
        bool over = false;
        for (int c : channels_)
            over = over || vm.SampleIF[c][i] > vm.StdMaxIF[c];
        PrintAt(p_, 15, y, over ? QStringLiteral("* ") + QString::number(number) : BareInt(number));
        const QString id = vm.SampleID[i];
        p_.FontSize = 8;
        // An ID over 12 characters goes on two lines, at y − 1 and y + 2, in font size 8; size 10
        // is restored for the values.
        if (id.size() <= 12) {
            PrintAt(p_, 33, y, id);
        } else {
            PrintAt(p_, 33, 81 + 8 * line, id.left(12));
            PrintAt(p_, 33, 84 + 8 * line, id.mid(12));
        }
        p_.FontSize = 10;
        for (size_t k = 0; k < channels_.size(); ++k) {
            const int c = channels_[k];
            PrintAt(p_, 58 + 2 * k * w_, y, ReportFmt(vm.SampleIF[c][i], vm.ReportDecimals[0]));
            PrintAt(p_, 58 + (2 * k + 1) * w_, y, ReportFmt(vm.SampleConc[c][i], vm.ReportDecimals[1]));
        }
        if (Ruled()) {
            // The cell spans 80 + 8 × line to 88 + 8 × line, and the verticals repeat the header's
            // x positions so the columns run on unbroken.
            const double top = 80 + 8 * line, bottom = 88 + 8 * line;
            p_.Line(10, bottom, 190, bottom);
            for (double x : {10.0, 30.0, 55.0, 190.0})
                p_.Line(x, top, x, bottom);
            for (size_t j = 1; j <= 2 * channels_.size(); ++j)
                p_.Line(55 + j * w_, top, 55 + j * w_, bottom);
        }
    }

    Canvas& p_;
    int page_ = 1;
    std::vector<int> channels_;
    double w_ = 0;
};

}  // namespace

void PrintSampleReportMulti()
{
    // Each job builds a new MultiReport, so page_ starts at 1.
    RunReport([](Canvas& p) { MultiReport(p).Run(); });
}
