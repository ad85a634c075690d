// The instrument test: one test solution read row after row until "停止",
// "急停" or row 500, from one chosen position or alternately from position 1
// and the highest position of the tray. From row 11 on each row shows the
// RSD % of all readings so far.
#include "link/MercuryTrap.h"
#include "measure/RunFrame.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QLabel>

namespace {

constexpr int kLastRow = 500;
constexpr int kFirstWithRsd = 11;
const char* const kStatusText = "正在进行仪器测试";

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// The fixed position in the box, brought inside the tray: the trays of
// sampler types 5 and above also have their blank positions 254 and 255.
int16_t FixedPosition(VbTextBox& box)
{
    const double n = Val(box.Text());
    const uint8_t type = vm.InstrCfg[InstrCfgIndex::SamplerType];
    const bool outside = type < 5 ? n > vm.TrayPositions : (n > 255 || (n > vm.TrayPositions && n < 254));
    if (outside) box.setText(QString::number(vm.TrayPositions));
    return CInt(Val(box.Text()));
}

} // namespace

void frmMain::MeasureInstrumentTest()
{
    vm.RunCancelled = 0;
    if (RefuseRunOnProtectedFile()) return;
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    if (vm.GridRow[4] == 1 && vm.AutoBlankOn == vbTrue) MeasureStdBlank(4);
    if (!runs::ContinueAfterBlank(false)) return;
    if (!runs::FurnaceAllows(false)) return;
    const bool alternate = Option3[1]->Value();
    if (!alternate) TestPosition = FixedPosition(*Text4);
    SSTab1->setTab(2);
    SSTab4->setTab(2);

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        FlexGrid* g = MSFlexGrid1[4];
        if (vm.GridRow[4] < 1) vm.GridRow[4] = 1;
        for (int r = vm.GridRow[4]; r <= kLastRow; ++r) {
            g->setTextMatrix(r, TestCol::Label, QStringLiteral(" Test%1").arg(r));
            Label8[0]->setText(QStringLiteral("Test%1").arg(r));
            if (alternate) TestPosition = r % 2 == 1 ? int16_t(1) : vm.TrayPositions;
            g->setTextMatrix(r, TestCol::Position, QString::number(TestPosition));
            MeasureRow(4, int16_t(r), TestPosition);
            if (vm.AbortFlag == vbTrue) return;
            if (r >= kFirstWithRsd) {
                g->setEnabled(false);
                ComputeRepeatStatistics(4, int16_t(r));
                g->setEnabled(true);
                for (int ch = 0; ch < 4; ++ch) {
                    if (!InUse(ch)) continue;
                    g->setTextMatrix(r, TestCol::Rsd(ch), Format(vm.RepeatRSD[ch], QStringLiteral("0.00")));
                    vm.TestRSD[ch][r - 1] = vm.RepeatRSD[ch];
                }
            }
            SaveSampleTest(vm.SampleFilePath, int16_t(r - 1));
            if (vm.GridCount[4] < r) vm.GridCount[4] = int16_t(r);
            if (vm.HgTrapMode == 1) ShowCoolingCountdown();
            if (vm.StopAfterPoint == vbTrue) return;
        }
    });
}
