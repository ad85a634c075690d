// The paged previews: instrument test, sample analysis, raw sample data.
// Page p lists the rows from 25 * p - 24 on, at most 25 of them, and ends
// with its page number.
#include "reports/print/ReportFrame.h"
#include "reports/settings/PrintPreview.h"
#include "reports/settings/PreviewText.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

#include <algorithm>
#include <functional>

namespace {

constexpr int kRowsPerPage = 25;
const QString kRule108 = QString(108, QLatin1Char('-'));

// Page 1 starts at row 1, page 2 at 26, page 3 at 51.
int FirstRow(int page) { return kRowsPerPage * page - 24; }

// Writes the sample rows of page `page`: from its first row to the last
// filled row of the sample table, temporarily deleted rows skipped, at most
// 25, each with its running number.
void SampleRowsOfPage(int page, const std::function<void(int row, int number)>& write)
{
    // The sample table's filled count, capped at 500.
    const int last = std::min<int>(vm.GridCount[0], 500);
    int written = 0;
    for (int r = FirstRow(page); r <= last && written < kRowsPerPage; ++r) {
        if (vm.SampleShape[r - 1] == 2)
            continue;
        ++written;
        // Numbers count the rows written, so skipped rows leave no gap: on page 2 with row 27
        // deleted, rows 26, 28, 29 are numbered 26, 27, 28, and the page reads on to row 51 to
        // fill 25 lines.
        write(r, kRowsPerPage * page - 25 + written);
    }
}

// Four empty lines, then the page number at column 90.
void PageEnd(PreviewText& t, int page)
{
    for (int i = 0; i < 4; ++i)
        t.Empty();
    t.At(90, PageNumberText(page));
    t.End();
}

}  // namespace

// Lists the test table (GridCount[4], capped at 500) for the current page, intensity and RSD per
// channel; unlike the sample pages it skips no rows and numbers each by its row.
void PrintPreview::PreviewTestReport()
{
    PreviewText t(*Picture1);
    // PreviewPage is the page the window's paging buttons have chosen.
    const int p = PreviewPage;
    t.Empty();
    PreviewSeriesHead(t, QStringLiteral("测试报告（Test）"));
    t.At(10, QStringLiteral("测量元素"));
    t.Channels(25, 20, ChannelElementItem);
    t.End();
    t.Empty();
    PreviewPairHeading(t, QStringLiteral("精密度"));
    const int last = std::min<int>(vm.GridCount[4], 500);
    // At most 25 rows: n runs from FirstRow(p) to FirstRow(p) + 24 or the last filled row.
    for (int n = FirstRow(p); n <= last && n < FirstRow(p) + kRowsPerPage; ++n) {
        t.At(10, QStringLiteral("Test") + QString::number(n));
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
            if (vm.ChannelOn[ch] != vbTrue)
                continue;
            t.At(20 + 20 * ch, PreviewFormat(vm.TestIF[ch][n - 1], QStringLiteral("0.000")));
            t.At(30 + 20 * ch, PreviewFormat(vm.TestRSD[ch][n - 1], QStringLiteral("0.00")));
        }
        t.End();
    }
    PageEnd(t, p);
}

// Sample analysis: a header with the measurement date and report info entries, then per sample one
// row of intensity and concentration for each channel in use.
void PrintPreview::PreviewSampleReport()
{
    PreviewText t(*Picture1);
    const int p = PreviewPage;
    t.Empty();
    t.Empty();
    t.At(25, QStringLiteral("样品分析报告"));
    t.End();
    t.Empty();
    t.At(84, QStringLiteral("测量日期:") + vm.SaveDateText[0]);
    t.End();
    t.At(5, kRule108);
    t.End();
    t.At(6, PreviewInstrumentLine());
    t.End();
    t.Empty();
    // ReportInfo entries 9, 7 and 8 fill the submitting unit, testing unit and laboratory.
    t.At(6, QStringLiteral("送检单位： ") + vm.ReportInfo[9]);
    t.End();
    t.At(6, QStringLiteral("测试单位： ") + vm.ReportInfo[7]);
    t.At(50, QStringLiteral("测试实验室：") + vm.ReportInfo[8]);
    t.End();
    t.Empty();
    t.At(6, QStringLiteral("测量元素"));
    t.Channels(30, 23, ChannelElementItem);
    t.End();
    t.Empty();
    t.At(6, QStringLiteral("序号"));
    t.At(12, QStringLiteral("样品标识"));
    // The unit of the first sample row heads every channel.
    const QString concHead = QStringLiteral("浓度(") + UnitName(vm.SampleUnit[0]) + QStringLiteral(")");
    // Channel columns step by 23: intensity at 25 + 23 ch and concentration ten further, so D's
    // concentration is at 104.
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue)
            continue;
        t.At(25 + 23 * ch, QStringLiteral("荧光强度"));
        t.At(35 + 23 * ch, concHead);
    }
    t.End();
    t.At(5, kRule108);
    t.End();
    t.Empty();
    // ReportDecimals[0] sets the intensity pattern and [1] the concentration pattern.
    const QString ifPattern = DecimalFormat(vm.ReportDecimals[0]);
    const QString concPattern = DecimalFormat(vm.ReportDecimals[1]);
    SampleRowsOfPage(p, [&](int r, int number) {
        t.At(6, PreviewNumber(qint64(number)));
        t.At(12, vm.SampleID[r - 1]);
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
            if (vm.ChannelOn[ch] != vbTrue)
                continue;
            t.At(25 + 23 * ch, PreviewFormat(vm.SampleIF[ch][r - 1], ifPattern));
            t.At(35 + 23 * ch, PreviewFormat(vm.SampleConc[ch][r - 1], concPattern));
        }
        t.End();
    });
    PageEnd(t, p);
}

// One channel's raw sample data; a channel outside 0 to 3 draws nothing.
void PrintPreview::PreviewRawDataReport(int16_t Channel)
{
    if (Channel < 0 || Channel > 3)
        return;
    const int ch = Channel;
    PreviewText t(*Picture1);
    const int p = PreviewPage;
    t.Empty();
    t.Empty();
    t.At(25, ChannelLetter(ch) + QStringLiteral("道") + QStringLiteral("样品原始数据报告"));
    t.End();
    t.Empty();
    t.At(10, QStringLiteral("元素:") + vm.ChannelElement[ch]);
    t.At(84, QStringLiteral("测量日期:") + vm.SaveDateText[0]);
    t.End();
    t.At(4, kRule108);
    t.End();
    t.At(4, PreviewInstrumentLine());
    t.End();
    t.Empty();
    const struct {
        int col;
        const char* text;
    } heads[10] = {{4, "序号"},      {10, "样品标识"}, {25, "空白"}, {35, "荧光强度"},
                   {50, "浓度结果"}, {65, "单位"},     {75, "取样量"}, {85, "倍数"},
                   {95, "体积"},     {105, "重复"}};
    for (const auto& h : heads)
        t.At(h.col, QString::fromUtf8(h.text));
    t.End();
    t.At(4, kRule108);
    t.End();
    t.Empty();
    const QString k5 = QStringLiteral("0.00000");
    SampleRowsOfPage(p, [&](int r, int number) {
        // Rows are counted from 1, the arrays from 0.
        const int i = r - 1;
        t.At(4, PreviewNumber(qint64(number)));
        t.At(10, vm.SampleID[i]);
        t.At(25, PreviewFormat(vm.SampleBlank[ch][i], QStringLiteral("0.000")));
        t.At(35, PreviewFormat(vm.SampleIF[ch][i], QStringLiteral("0.000")));
        // Concentration keeps six decimals here, and the three values under 取样量, 倍数 and 体积 five
        // each.
        t.At(50, PreviewFormat(vm.SampleConc[ch][i], QStringLiteral("0.000000")));
        // The unit is per sample row, not per channel.
        t.At(65, UnitName(vm.SampleUnit[i]));
        t.At(75, PreviewFormat(vm.SampleCy[i], k5));
        t.At(85, PreviewFormat(vm.SampleX[i], k5));
        t.At(95, PreviewFormat(vm.SampleVolume[i], k5));
        t.At(105, PreviewNumber(qint64(vm.RepeatCount[i])));
        t.End();
    });
    PageEnd(t, p);
}
