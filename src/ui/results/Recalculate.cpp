// "重新计算": the concentrations of the sample grid computed again from the
// stored blank-corrected intensities with the current curves, for every
// named row or the selected ones; the operator then keeps them (stored in
// the sample file) or gets the previous values back.
#include "ui/main/frmMain.h"

#include "measure/Readings.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/results/HiddenWhileWorking.h"
#include "ui/results/ResultGrids.h"

namespace {

constexpr int32_t kMarked = 0xFFFF00;

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

} // namespace

void frmMain::btRcAll_Click() { RecalcAllRows = vbTrue; }

void frmMain::btRcOne_Click() { RecalcAllRows = 0; }

void frmMain::btRC_Click()
{
    if (RefuseProtectedFileWrite()) return;
    // The chosen item sets the scope; dismissing the menu keeps the last one.
    PopupMenu(*buttonRc);
    const bool all = RecalcAllRows == vbTrue;
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    const int rows = std::min<int>(vm.GridCount[0], std::min(g.Rows() - 1, 500));

    // A row of the dragged range or with the mark is selected (and gets the
    // mark); a named row is recalculated when selected or when all are.
    auto processed = [&](int r) {
        const bool selected = (SelStartRow <= r && r <= SelEndRow) || g.BackColorAt(r, 0) == kMarked;
        if (selected) g.setBackColorAt(r, 0, kMarked);
        return (selected || all) && !g.TextMatrix(r, SampleCol::ID).isEmpty();
    };

    {
        HiddenWhileWorking hidden(&g);
        for (int r = 1; r <= rows; ++r) {
            if (!processed(r)) continue;
            for (int ch = 0; ch < 4; ++ch) {
                if (!InUse(ch)) continue;
                // The stored intensity is blank-corrected already; a
                // coefficient of 0 gives 0.
                const float c = SampleConcentration(vm.SampleIF[ch][r - 1], uint8_t(ch), r - 1);
                g.setTextMatrix(r, SampleCol::Conc(ch), Format(c, QStringLiteral("0.000000")));
            }
        }
    }

    const QString file = vm.SampleFilePath;
    if (MsgBox(QStringLiteral("是否覆盖重新计算前的数据结果？"), vbOKCancel | vbExclamation) == vbOK) {
        bool writeFailed = false;
        {
            HiddenWhileWorking hidden(&g);
            for (int r = 1; r <= rows; ++r) {
                if (!processed(r)) continue;
                bool handled = false;
                for (int ch = 0; ch < 4; ++ch) {
                    if (!InUse(ch)) continue;
                    vm.SampleConc[ch][r - 1] = float(Val(g.TextMatrix(r, SampleCol::Conc(ch))));
                    handled = true;
                }
                if (!handled || vm.SampleID[r - 1].isEmpty() || writeFailed) continue;
                try {
                    SaveSamplesMeasure(file, int16_t(r - 1));
                } catch (const std::exception&) {
                    // rows stored before stay; no further write is tried
                    writeFailed = true;
                }
            }
        }
        if (writeFailed) ReportUnsavedSampleFile(QStringLiteral("重新计算的结果没有全部保存到样品文件"));
    } else {
        HiddenWhileWorking hidden(&g);
        for (int r = 1; r <= rows; ++r) {
            if (!processed(r)) continue;
            for (int ch = 0; ch < 4; ++ch)
                if (InUse(ch))
                    g.setTextMatrix(r, SampleCol::Conc(ch), Format(vm.SampleConc[ch][r - 1], QStringLiteral("0.000000")));
        }
    }
}
