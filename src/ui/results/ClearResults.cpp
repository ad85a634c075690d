// Clearing one result grid and the shared state behind it.
#include "ui/main/frmMain.h"

#include <algorithm>

#include "platform/Canvas.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"

namespace {

constexpr int32_t kGreyText = 0x808080;
constexpr int32_t kButtonText = int32_t(0x80000012u);

// Shows the grid again when the clearing ends, however it ends.
struct ShowAgain {
    // The destructor runs even when an exception leaves the block, so the grid never stays hidden
    // after a failed repaint.
    QWidget* w;
    ~ShowAgain() { w->setVisible(true); }
};

// Rows firstRow..lastRow are clipped to the grid's row count. Row 0 and the columns before
// firstCol keep their text.
void EmptyCells(FlexGrid& g, int firstRow, int lastRow, int firstCol)
{
    for (int r = firstRow; r <= lastRow && r < g.Rows(); ++r)
        for (int c = firstCol; c < g.Cols(); ++c) g.setTextMatrix(r, c, QString());
}

// There is one concentration column per channel, five columns apart. This matches ch = (col - 2) /
// 5 in CommitGridEdit, so column 12 belongs to channel 2.
bool IsConcentrationColumn(int c) { return c == 2 || c == 7 || c == 12 || c == 17; }

} // namespace

void frmMain::ClearResults(uint8_t Grid)
{
    // Grids above 6 are ignored.
    if (Grid > 6) return;
    FlexGrid& g = *MSFlexGrid1[Grid];
    // Channel loops are capped at kChannels even if vm.ChannelCount is larger.
    const int channels = std::min<int>(vm.ChannelCount, kChannels);
    // Grids 1 to 3 keep columns 0 and 1. All other grids keep only column 0.
    const int firstCol = (Grid >= 1 && Grid <= 3) ? 2 : 1;
    vm.GridRow[Grid] = 1;

    // Standards already measured keep their names and entered concentrations.
    const int measuredStd = vm.GridCount[1];
    // On the standards grid with measured standards, rows 1..measuredStd lose only their
    // non-concentration columns from 3 on. Every other case empties all data rows from firstCol.
    if (Grid == 1 && measuredStd >= 1) {
        for (int r = 1; r <= measuredStd && r < g.Rows(); ++r)
            for (int c = 3; c < g.Cols(); ++c)
                if (!IsConcentrationColumn(c)) g.setTextMatrix(r, c, QString());
    } else {
        EmptyCells(g, 1, g.Rows() - 1, firstCol);
    }

    switch (Grid) {
    case 0: {
        for (int r = 1; r < g.Rows(); ++r)
            if (g.TextMatrix(r, 0).startsWith('*')) g.setTextMatrix(r, 0, QString::number(r));
        // Per-sample state index i = r - 1 is reset for at most kMaxSamples rows, whatever the
        // grid's row count.
        for (int r = 1; r < g.Rows() && r <= kMaxSamples; ++r) {
            const int i = r - 1;
            vm.SampleID[i].clear();
            vm.RepeatCount[i] = 1;
            vm.SampleCoef[i] = 1.0f;
            vm.SampleX[i] = 1.0f;
            vm.AutoXSrate[i] = 1.0f;
            vm.SampleVolume[i] = 1.0f;
            vm.SampleCy[i] = 1.0f;
            vm.SampleShape[i] = 0;
            for (int ch = 0; ch < channels; ++ch) vm.SampleBlank[ch][i] = 0.0f;
        }
        Text9->setText(QString());
        {
            ShowAgain show{&g};
            g.setVisible(false);
            for (int r = 1; r < g.Rows(); ++r) {
                // Only rows whose column-0 text has kGreyText get all their columns recoloured to
                // kButtonText.
                if (g.ForeColorAt(r, 0) != kGreyText) continue;
                for (int c = 0; c < g.Cols(); ++c) g.setForeColorAt(r, c, kButtonText);
            }
        }
        break;
    }
    case 1: {
        for (int ch = 0; ch < channels; ++ch) {
            for (int k = 0; k <= 8; ++k) {
                // Ticks, use flags and entered concentrations are dropped only when nothing asked
                // to keep standards and none was measured. Measured flags and intensities are
                // zeroed in every case.
                if (vm.KeepStandards == 0 && measuredStd == 0) {
                    Check2[9 * ch + k]->setValue(0);
                    vm.StdUsed[ch][k] = 0;
                    // Only a concentration whose cell was emptied is forgotten.
                    vm.StdConc[ch][k] = 0.0f;
                }
                vm.StdMeasured[k] = 0;
                vm.StdIF[ch][k] = 0.0f;
            }
        }
        // KeepStandards lasts for one call only. ClearCurrentTable sets it to -1 just before
        // clearing the standards.
        vm.KeepStandards = 0;
        for (int ch = 0; ch < channels; ++ch) {
            for (int i = 0; i < 5; ++i) Label20[5 * ch + i]->setText(QString());
            Label41[ch]->setText(QString());
            Label11[ch]->setText(QString());
            Label8[0]->setText(QString());
            Label28[ch]->setText(QString());
            vm.CoefA[ch] = vm.CoefB[ch] = vm.CoefC[ch] = vm.CoefD[ch] = 0.0f;
            vm.CorrR[ch] = 0.0f;
            vm.ReStdRefIF[ch] = 0.0f;
            vm.StdMaxIF[ch] = vm.StdMinIF[ch] = 0.0f;
            vm.ReStdChannelOn[ch] = 0;
        }
        Picture2[1]->Cls();
        // The standards chart labels get these fixed texts back.
        Label25[2]->setText("8000.000");
        Label9[2]->setText("10");
        // The replicate arrays are zeroed over four channels, nine points and 51 replicates,
        // whatever the channel count.
        for (int ch = 0; ch < 4; ++ch)
            for (int k = 0; k <= 8; ++k)
                for (int rep = 0; rep <= 50; ++rep) vm.StdRepIF[ch][k][rep] = vm.StdRepRSD[ch][k][rep] = 0.0f;
        break;
    }
    case 2:
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 3; ++i) Label18[3 * ch + i]->setText(QString());
        break;
    case 3:
        for (int ch = 0; ch < channels; ++ch)
            for (int i = 0; i < 3; ++i) Label19[3 * ch + i]->setText(QString());
        break;
    case 6:
        for (int b = 0; b < 10; ++b) {
            vm.BlankID[b].clear();
            for (int ch = 0; ch < channels; ++ch) vm.BlankIF[ch][b] = 0.0f;
        }
        break;
    default:
        break;
    }

    // Clearing the sample grid also empties MSFlexGrid3 from column 1 and resets its count in
    // GridCount[7].
    vm.GridCount[Grid] = 0;
    if (Grid == 0) {
        EmptyCells(*MSFlexGrid3, 1, MSFlexGrid3->Rows() - 1, 1);
        vm.GridCount[7] = 0;
    }
}
