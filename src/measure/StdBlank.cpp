// The standard blank: the blank solution read again and again until two
// consecutive readings agree within BlankLimit; their mean is the blank.
#include "link/MercuryTrap.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "measure/RunFrame.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QLabel>
#include <cmath>
#include <array>
#include <vector>

namespace {

constexpr int kMaxReadings = 500;
constexpr int32_t kWindowBack = static_cast<int32_t>(0x80000005u);
const char* const kStatusText = "正在进行标准空白测量";
const char* const kUnsettledText = "标准空白测量500次后仍未稳定，已停止测量！";

bool InUse(int ch) { return vm.ChannelOn[ch] == vbTrue; }

} // namespace

// Caller 0 reads into grid 6 and shows the blank on the sample page labels; other callers use grid
// 5 and their own labels. StopAfterPoint is reused to report a blank that never settled.
void frmMain::MeasureStdBlank(uint8_t Caller)
{
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    if (!runs::FurnaceAllows(true)) return;

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        // Caller 0 clears every cell of grid 6; other callers clear grid 5 and colour its current
        // row GridRow[5], capped at the last row.
        const uint8_t grid = Caller == 0 ? 6 : 5;
        FlexGrid* g = MSFlexGrid1[grid];
        if (Caller == 0) {
            SSTab1->setTab(1);
            SSTab2->setTab(0);
            for (int r = 1; r < g->Rows(); ++r)
                for (int c = 1; c < g->Cols(); ++c) g->setTextMatrix(r, c, QString());
        } else {
            SSTab1->setTab(2);
            SSTab4->setTab(3);
            ClearResults(5);
            int16_t row = vm.GridRow[5];
            if (row > g->Rows() - 1) row = int16_t(g->Rows() - 1);
            if (row > 0) {
                g->setRow(row);
                for (int c = 1; c < g->Cols(); ++c) {
                    g->setCol(c);
                    g->setCellBackColor(kWindowBack);
                }
            }
        }

        for (int ch = 0; ch < vm.ChannelCount; ++ch) vm.ReadingIF[ch] = vm.StdBlankIF[ch];
        std::vector<std::array<float, 4>> r;
        r.reserve(kMaxReadings);
        float d[4] = {0, 0, 0, 0};
        bool settled = false;
        while (true) {
            const int n = static_cast<int>(r.size());
            const QString name = QStringLiteral("StdBlk.%1").arg(n + 1);
            Label8[0]->setText(name);
            // One grid row per reading, named StdBlk.1, StdBlk.2 and so on.
            g->setTextMatrix(n + 1, 1, name);
            if (Caller == 0) g->setTextMatrix(n + 1, 2, QString::number(vm.SamplerPos[1]));
            // ShowReading writes grids 5 and 6 without subtracting a blank, so ReadingIF holds the
            // raw reading.
            MeasureRow(grid, int16_t(n + 1), vm.SamplerPos[1]);
            std::array<float, 4> reading{};
            for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) reading[ch] = vm.ReadingIF[ch];
            r.push_back(reading);
            const int m = static_cast<int>(r.size());
            if (m > 1)
                for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch)
                    d[ch] = InUse(ch) ? std::fabs(r[m - 1][ch] - r[m - 2][ch]) : vm.BlankLimit[ch];
            if (vm.AbortFlag == 0 && vm.HgTrapMode == 1) ShowCoolingCountdown();
            // A stop or abort ends the loop before the test, and the last reading becomes the
            // blank.
            if (vm.StopAfterPoint == vbTrue || vm.AbortFlag == vbTrue) break;
            // The first reading is never enough: with a limit of 0.01, readings of 0.52 and then
            // 0.515 differ by 0.005 and settle at 0.5175.
            bool wide = m <= 1;
            for (int ch = 0; ch < 4 && !wide; ++ch)
                if (d[ch] > vm.BlankLimit[ch]) wide = true;
            if (!wide) {
                settled = true;
                break;
            }
            if (m >= kMaxReadings) break;
        }

        const int m = static_cast<int>(r.size());
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            // A settled blank is the mean of the last two readings; a stop, an abort or 500
            // readings use the last one alone, and channels not in use keep their old blank.
            vm.StdBlankIF[ch] = settled ? (r[m - 1][ch] + r[m - 2][ch]) / 2 : r[m - 1][ch];
        }
        for (int ch = 0; ch < 4; ++ch) {
            const QString t = Format(vm.StdBlankIF[ch], QStringLiteral("0.000"));
            if (!InUse(ch)) continue;
            switch (Caller) {
            case 0:
                Label40[ch]->setText(t);
                Label34[ch]->setText(t);
                break;
            case 1:
                Label42[ch]->setText(t);
                Label43[ch]->setText(t);
                Label44[ch]->setText(t);
                Label40[ch]->setText(t);
                break;
            case 2:
                Label42[ch]->setText(t);
                break;
            case 3:
                Label43[ch]->setText(t);
                Label40[ch]->setText(t);
                break;
            case 4:
                Label44[ch]->setText(t);
                break;
            default:
                break;
            }
        }
        // Only a run that used up all 500 readings without a stop or abort gets the message.
        if (!settled && m >= kMaxReadings && vm.AbortFlag != vbTrue && vm.StopAfterPoint != vbTrue) {
            // Never settled: the run stops like a stop after the point, so a
            // caller asks before it goes on.
            vm.StopAfterPoint = vbTrue;
            MsgBox(QString::fromUtf8(kUnsettledText), vbOKOnly | vbExclamation, QStringLiteral("提示"));
        }
    });
}
