// The detection-limit and precision sheets of the spreadsheet export: the
// grid as shown, then the per-channel summary from the last run's results.
#include "reports/settings/ExcelSheets.h"

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

namespace excel {

void FillDetectionLimit(Cells& out, const FlexGrid& dlGrid)
{
    out.CopyGrid(dlGrid, false);
    // One line per channel below two empty rows; column C stays empty.
    const int first = dlGrid.Rows() + 5;
    const int channels = vm.ChannelCount > 2 ? 4 : 2;
    for (int ch = 0; ch < channels; ++ch) {
        const QString row = QString::number(first + ch);
        out.Text("A" + row, QString(QChar(u'A' + ch)) + "道测量结果：");
        out.Text("B" + row, "DL=" + Format(double(vm.DlValue[ch]), "0.0000"));
        out.Text("D" + row, "Kr=" + Format(double(vm.CorrR[ch]), "0.0000"));
    }
}

void FillPrecision(Cells& out, const FlexGrid& precisionGrid)
{
    out.CopyGrid(precisionGrid, false);
    // Fixed rows whatever the grid's size; channel A's labels have the
    // full-width colon.
    struct Line { const char* rsdCell; const char* rsdLabel; const char* concCell; const char* concLabel; };
    static const Line lines[4] = {
        {"B15", "A：RSD=", "D15", "A：浓度="},
        {"B16", "B:RSD=", "D16", "B:浓度="},
        {"B17", "C:RSD=", "D17", "C:浓度="},
        {"B18", "D:RSD=", "D18", "D:浓度="},
    };
    const int channels = vm.ChannelCount > 2 ? 4 : 2;
    for (int ch = 0; ch < channels; ++ch) {
        out.Text(lines[ch].rsdCell, QString::fromUtf8(lines[ch].rsdLabel) + Format(double(vm.RsdValue[ch]), "0.00"));
        out.Text(lines[ch].concCell, QString::fromUtf8(lines[ch].concLabel) + Format(double(vm.RsdConc[ch]), "0.000"));
    }
}

} // namespace excel
