// The sample sheets of the spreadsheet export: the sample grid as shown, and
// every replicate of every measured sample, channel by channel.
#include "reports/settings/ExcelSheets.h"

#include <vector>

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

namespace excel {

namespace {
constexpr int32_t kDeletedRowColour = 0x808080;   // text colour of a temporarily deleted row
}

void FillSamples(Cells& out, const FlexGrid& sampleGrid)
{
    // Grid row r lands on sheet row r + 3; a row passed over stays empty.
    for (int r = 0; r < sampleGrid.Rows(); ++r) {
        if (GridCell(sampleGrid, r, 1).isEmpty()) continue;
        if (sampleGrid.Cols() > 1 && sampleGrid.ForeColorAt(r, 1) == kDeletedRowColour) continue;
        for (int c = 0; c < sampleGrid.Cols(); ++c)
            out.GridText(Address(c, r + 3), GridCell(sampleGrid, r, c), c);
    }
}

void FillSampleStatistics(Cells& out, const FlexGrid& sampleGrid)
{
    // One block of three columns per channel in use: B-D, E-G, H-J, K-M.
    std::vector<int> channels;
    for (int ch = 0; ch < std::min<int>(vm.ChannelCount, 4); ++ch)
        if (vm.ChannelOn[ch] == -1) channels.push_back(ch);
    for (size_t g = 0; g < channels.size(); ++g) {
        const QString letter(QChar(u'A' + channels[g]));
        out.Text(Address(1 + 3 * int(g), 3), letter + "道强度");
        out.Text(Address(2 + 3 * int(g), 3), letter + "道浓度");
        out.Text(Address(3 + 3 * int(g), 3), letter + "道RSD");
    }

    // A sample is listed in a channel's block when it has an ID, is not
    // temporarily deleted and shows an intensity in that channel. Each
    // replicate of a sample listed in any channel gets one line; a channel
    // that does not list the sample leaves its cells of those lines empty,
    // so no value ever stands beside another sample's label.
    const int samples = std::clamp<int>(vm.GridCount[0], 0, kMaxSamples);
    int n = 0;
    for (int i = 0; i < samples; ++i) {
        if (vm.SampleID[i].isEmpty() || vm.SampleShape[i] == 2) continue;
        std::vector<bool> listed(channels.size());
        bool any = false;
        for (size_t g = 0; g < channels.size(); ++g) {
            listed[g] = !GridCell(sampleGrid, i + 1, 7 + 3 * channels[g]).isEmpty();
            any = any || listed[g];
        }
        if (!any) continue;
        for (int k = 1; k <= vm.RepeatCount[i]; ++k, ++n) {
            const int row = n + 4;
            out.Text(Address(0, row), vm.SampleID[i] + "-" + QString::number(k));
            for (size_t g = 0; g < channels.size(); ++g) {
                if (!listed[g]) continue;
                const int ch = channels[g];
                out.Formatted(Address(1 + 3 * int(g), row), double(vm.RepeatIF[ch][i][k - 1]), "0.000");
                out.Formatted(Address(2 + 3 * int(g), row), double(vm.RepeatConc[ch][i][k - 1]), "0.000000");
                out.Formatted(Address(3 + 3 * int(g), row), double(vm.RepeatRSDRow[ch][i][k - 1]), "0.00");
            }
        }
    }
}

} // namespace excel
