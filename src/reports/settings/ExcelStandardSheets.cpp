// The standard sheets of the spreadsheet export: every repeat of every
// measured standard point, and the curve parameters of each channel.
#include "reports/settings/ExcelSheets.h"

#include "measure/Calibration.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

namespace excel {

namespace {
constexpr int kStdPoints = 9;      // points 1 to 9 are exported
constexpr int kStdRepeats = 51;    // repeats held per point
}

// A channel is in use when its ChannelOn flag is -1; each one gets three adjacent columns, packed
// without gaps, so with A and C on, A fills columns 1 to 3 and C columns 4 to 6.
void FillStdStatistics(Cells& out)
{
    out.Text("A3", "标识");
    int g = 0;
    for (int ch = 0; ch < std::min<int>(vm.ChannelCount, 4); ++ch) {
        if (vm.ChannelOn[ch] != -1) continue;
        const QString letter(QChar(u'A' + ch));
        out.Text(Address(1 + 3 * g, 3), letter + "道强度");
        out.Text(Address(2 + 3 * g, 3), letter + "道浓度");
        out.Text(Address(3 + 3 * g, 3), letter + "道RSD");
        int n = 0;
        for (int k = 0; k < kStdPoints; ++k) {
            if (vm.StdMeasured[k] != 1) continue;
            // n restarts per channel and counts rows over measured points and repeats: with 3
            // repeats and points 1 and 3 measured, rows 4 to 9 read Std1-1 to Std1-3, then Std3-1
            // to Std3-3.
            for (int r = 0; r < vm.StdRepeatCount; ++r, ++n) {
                const int row = 4 + n;
                out.Text(Address(0, row), QStringLiteral("Std%1-%2").arg(k + 1).arg(r + 1));
                // Repeats past the 51 stored per point keep their label and concentration but get
                // no intensity or RSD cell.
                if (r < kStdRepeats) out.Formatted(Address(1 + 3 * g, row), double(vm.StdRepIF[ch][k][r]), "0.000");
                out.Formatted(Address(2 + 3 * g, row), double(vm.StdConc[ch][k]), "0.000");
                if (r < kStdRepeats) out.Formatted(Address(3 + 3 * g, row), double(vm.StdRepRSD[ch][k][r]), "0.00");
            }
        }
        ++g;
    }
}

void FillCurve(Cells& out)
{
    static const char* const fitText[3] = {"一次拟合", " 二次拟合", "三次拟合"};
    int b = 0;
    for (int ch = 0; ch < std::min<int>(vm.ChannelCount, 4); ++ch) {
        if (vm.ChannelOn[ch] != -1) continue;
        // Blocks of 16 rows are counted only over channels in use; at() joins a column letter and
        // R + offset, so the second block's at("B", 13) is "B29".
        const int R = 16 * b++;
        auto at = [R](const char* col, int offset) { return QString::fromLatin1(col) + QString::number(R + offset); };
        out.Text(at("B", 1), QString(QChar(u'A' + ch)) + "道：" + vm.ChannelElement[ch]);
        const char* heads[6] = {"标准系列", "参与拟合", "标准浓度", "荧光强度", "反算浓度", "误差"};
        for (int c = 0; c < 6; ++c) out.Text(Address(c, R + 3), QString::fromUtf8(heads[c]));
        for (int k = 0; k < kStdPoints; ++k) {
            const int row = R + 4 + k;
            out.Text(Address(0, row), QStringLiteral("STD.%1").arg(k + 1));
            // A point outside the fit is not back-calculated.
            const uint8_t used = vm.StdUsed[ch][k];
            if (used <= 1) out.Text(Address(1, row), vm.YesNoText[used]);
            // Only a flag of 0 or 1 whose text reads "No" keeps a point out; flags above 1 count
            // as taking part but get no text in the fitting column.
            const bool takesPart = !(used <= 1 && vm.YesNoText[used] == QLatin1String("No"));
            const float c = takesPart ? ConcFromIntensity(vm.StdIF[ch][k], uint8_t(ch)) : 0.0f;
            // An excluded point has c = 0, so its error is minus its nominal value: a 2.000
            // standard left out shows -2.000.
            const float deviation = c - vm.StdConc[ch][k];
            out.Formatted(Address(2, row), double(vm.StdConc[ch][k]), "0.000");
            out.Formatted(Address(3, row), double(vm.StdIF[ch][k]), "0.000");
            out.Formatted(Address(4, row), double(c), "0.000");
            out.Formatted(Address(5, row), double(deviation), "0.000");
        }
        out.Text(at("A", 13), "曲线参数");
        out.Text(at("B", 13), "A=" + Format(double(vm.CoefA[ch]), "0.000"));
        out.Text(at("C", 13), "B=" + Format(double(vm.CoefB[ch]), "0.000"));
        out.Text(at("D", 13), "C=" + Format(double(vm.CoefC[ch]), "0.000"));
        out.Text(at("E", 13), "R=" + Format(double(vm.CorrR[ch]), "0.0000"));
        out.Text(at("A", 14), "拟合方式");
        // A curve type above 2, like a unit index above 10 below, leaves its cell empty.
        if (vm.CurveType[ch] <= 2) out.Text(at("B", 14), QString::fromUtf8(fitText[vm.CurveType[ch]]));
        out.Text(at("D", 14), "单位");
        if (vm.StdUnit <= 10) out.Text(at("E", 14), vm.UnitText[vm.StdUnit]);
    }
}

} // namespace excel
