// Replicate readings of samples (the replicate pane under the sample grid)
// and of standards (the standards replicate window), their running RSD, the
// two show/hide commands and the traces of a clicked replicate.
#include "measure/Readings.h"
#include "measure/Statistics.h"
#include "measure/Traces.h"
#include "measure/frmStdRepeat.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QAction>

namespace {

// Background of the clicked replicate row in the replicate pane; the previously highlighted row
// goes back to vbWindowBackground.
constexpr int32_t kSelectedColor = 0xFFFF00;

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Each channel's cells take that channel's colour, so the columns of different channels can be
// told apart.
void Write(FlexGrid& g, int r, int c, const QString& text, int ch)
{
    g.setTextMatrix(r, c, text);
    g.setForeColorAt(r, c, vm.ChannelColor[ch]);
}

// Row 0 and column 0 are kept, so the headers and the leftmost column survive a refill.
void ClearRowsAndCols(FlexGrid& g)
{
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(r, c, QString());
}

// For example, name "S1" with n 3 gives "S1.Re3".
QString RepeatLabel(const QString& name, int n) { return name + QStringLiteral(".Re") + QString::number(n); }

} // namespace

void FillRepeatPane()
{
    frmMain& f = frmMain::Get();
    FlexGrid& pane = *f.MSFlexGrid3;
    ClearRowsAndCols(pane);
    // The replicate count (GridCount[7]) restarts at 0 whenever the pane is refilled.
    vm.GridCount[7] = 0;
    if (vm.GridRow[0] < 1) vm.GridRow[0] = 1;
    const int r = vm.GridRow[0];
    const int i = r - 1;
    // The pane stays empty past row 500, for a row without an ID and for a sample with at most one
    // replicate.
    if (i >= 500 || vm.SampleID[i].isEmpty() || vm.RepeatCount[i] <= 1) return;
    FlexGrid& samples = *f.MSFlexGrid1[0];
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        // A channel with no intensity in the sample row has no replicates to show, so its columns
        // stay blank.
        if (samples.TextMatrix(r, SampleCol::Intensity(ch)).isEmpty()) continue;
        for (int n = 1; n <= vm.RepeatCount[i]; ++n) {
            pane.setTextMatrix(n, RepeatCol::Label, RepeatLabel(vm.SampleID[i], n));
            Write(pane, n, RepeatCol::Intensity(ch), Format(vm.RepeatIF[ch][i][n - 1], QStringLiteral("0.000")), ch);
            Write(pane, n, RepeatCol::Conc(ch), Format(vm.RepeatConc[ch][i][n - 1], QStringLiteral("0.000000")), ch);
            Write(pane, n, RepeatCol::Rsd(ch), Format(vm.RepeatRSDRow[ch][i][n - 1], QStringLiteral("0.00")), ch);
        }
    }
}

// Subtracts the sample blank from the shared vm.ReadingIF in place, so later readers of ReadingIF
// see the corrected value. A result below 0 becomes 0 (for example 1.2 − 1.5 = −0.3 → 0), and the
// negated test also turns NaN into 0. If the intensity cell already holds text, the overwrite
// question decides. On Cancel the arrays keep their old intensity and concentration, but the RSD
// is still recomputed and written. Returns whether the reading was written.
bool frmMain::ShowSampleRepeat(int16_t Row, int16_t RepeatNo, uint8_t Channel)
{
    const int ch = Channel, i = Row - 1, n = RepeatNo;
    // Rows run from 1 to 500 and replicates from 1 to 50; anything else raises VbError(9).
    if (i < 0 || i >= 500 || n < 1 || n > 50) throw VbError(9);
    FlexGrid& pane = *MSFlexGrid3;
    SSTab2->setTab(2);
    pane.setTextMatrix(n, RepeatCol::Label, RepeatLabel(vm.SampleID[i], n));

    float& R = vm.ReadingIF[ch];
    R = R - vm.SampleBlankIF[ch];
    if (!(R >= 0)) R = 0;
    const float c = SampleConcentration(R, Channel, i);

    bool write = true;
    if (!pane.TextMatrix(n, RepeatCol::Intensity(ch)).isEmpty())
        write = ConfirmOverwrite(OverwriteQuestion(Channel, R, c));
    if (write) {
        Write(pane, n, RepeatCol::Intensity(ch), Format(R, QStringLiteral("0.000")), ch);
        vm.RepeatIF[ch][i][n - 1] = R;
        Write(pane, n, RepeatCol::Conc(ch), Format(c, QStringLiteral("0.000000")), ch);
        vm.RepeatConc[ch][i][n - 1] = c;
    }
    // The RSD is recomputed over n readings and kept for each replicate, so the pane shows how it
    // develops from one replicate to the next.
    ComputeRepeatStatistics(0, int16_t(n));
    Write(pane, n, RepeatCol::Rsd(ch), Format(vm.RepeatRSD[ch], QStringLiteral("0.00")), ch);
    vm.RepeatRSDRow[ch][i][n - 1] = vm.RepeatRSD[ch];
    return write;
}

// Unlike the sample form, the blank-corrected value is not clamped, no overwrite question is
// asked, and the cells are not coloured. The concentration column repeats the standard's own
// concentration, and the method always returns true. Standards run from 1 to 10, replicates from 1
// to 20.
bool frmMain::ShowStdRepeat(int16_t StdNo, int16_t RepeatNo, uint8_t Channel)
{
    const int ch = Channel, k = StdNo, n = RepeatNo;
    if (k < 1 || k > 10 || n < 1 || n > 20) throw VbError(9);
    FlexGrid& g = *frmStdRepeat::Get().MSFlexGrid1;
    g.setTextMatrix(n, RepeatCol::Label, QStringLiteral("Std") + QString::number(k) + QStringLiteral(".Re") + QString::number(n));
    float& R = vm.ReadingIF[ch];
    R = R - vm.StdBlankIF[ch];
    g.setTextMatrix(n, RepeatCol::Intensity(ch), Format(R, QStringLiteral("0.000")));
    vm.StdRepIF[ch][k - 1][n - 1] = R;
    g.setTextMatrix(n, RepeatCol::Conc(ch), Format(vm.StdConc[ch][k - 1], QStringLiteral("0.000")));
    ComputeRepeatStatistics(1, int16_t(n));
    g.setTextMatrix(n, RepeatCol::Rsd(ch), Format(vm.RepeatRSD[ch], QStringLiteral("0.00")));
    vm.StdRepRSD[ch][k - 1][n - 1] = vm.RepeatRSD[ch];
    return true;
}

void frmMain::Show_Hide_Repeat_Click()
{
    if (Show_Hide_Repeat->isChecked()) {
        Show_Hide_Repeat->setChecked(false);
        vm.GridSplitPct = 100.0f;
    } else {
        Show_Hide_Repeat->setChecked(true);
        // Showing the pane brings back the 77% split only when the pane was fully hidden; any
        // other split the user left is kept.
        if (vm.GridSplitPct == 100.0f) vm.GridSplitPct = 77.0f;
        FillRepeatPane();
    }
    Form_Resize();
}

void frmMain::Show_Std_Repeat_Click()
{
    if (Show_Std_Repeat->isChecked()) {
        Show_Std_Repeat->setChecked(false);
        if (frmStdRepeat::Loaded()) frmStdRepeat::Get().hide();
        return;
    }
    Show_Std_Repeat->setChecked(true);
    frmStdRepeat& w = frmStdRepeat::Get();
    w.show();
    w.ClearCells();
    FlexGrid& std = *MSFlexGrid1[1];
    const int highlighted = EditRow[1] < 1 ? 1 : EditRow[1];
    // Only channel 0's intensity of the highlighted standard is checked. Without it, or with at
    // most one replicate, the window stays open but empty.
    if (std.TextMatrix(highlighted, StdCol::Intensity(0)).isEmpty() || vm.StdRepeatCount <= 1) return;
    if (EditRow[1] < 1) EditRow[1] = 1;
    const int k = EditRow[1];
    if (k > 11) throw VbError(9);
    FlexGrid& g = *w.MSFlexGrid1;
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch)) continue;
        // The n < Rows() bound keeps the writes inside the window's grid even when StdRepeatCount
        // is larger.
        for (int n = 1; n <= vm.StdRepeatCount && n < g.Rows(); ++n) {
            g.setTextMatrix(n, RepeatCol::Label, QStringLiteral("Std") + QString::number(k) + QStringLiteral(".Re") + QString::number(n));
            Write(g, n, RepeatCol::Intensity(ch), Format(vm.StdRepIF[ch][k - 1][n - 1], QStringLiteral("0.000")), ch);
            Write(g, n, RepeatCol::Conc(ch), Format(vm.StdConc[ch][k - 1], QStringLiteral("0.0000")), ch);
            Write(g, n, RepeatCol::Rsd(ch), Format(vm.StdRepRSD[ch][k - 1][n - 1], QStringLiteral("0.00")), ch);
        }
    }
}

void frmMain::MSFlexGrid3_Click()
{
    FlexGrid& pane = *MSFlexGrid3;
    const int n = pane.Row();
    // Row 0 is the header and selects nothing.
    if (n == 0) return;
    const int r = vm.GridRow[0];
    // Traces are loaded only for a sample row that has been measured (not past GridCount[0]), lies
    // within 1 to 500 and has an ID. The traces are redrawn either way.
    if (!(r > vm.GridCount[0]) && r >= 1 && r <= 500 && !vm.SampleID[r - 1].isEmpty()) {
        for (int ch = 0; ch < vm.ChannelCount; ++ch)
            if (vm.ChannelOn[ch] == vbTrue) LoadMonitorData(samSample, int16_t(r), uint8_t(ch), int16_t(n));
    }
    DrawSignalTraces();
    const int last = pane.Rows() - 1;
    // The pane may have fewer rows than when the highlight was set, so the old row is clamped
    // before its colour is reset.
    if (RepeatPaneHighlightRow > last) RepeatPaneHighlightRow = int16_t(last);
    if (RepeatPaneHighlightRow > 0)
        for (int c = 1; c < pane.Cols(); ++c) pane.setBackColorAt(RepeatPaneHighlightRow, c, vbWindowBackground);
    for (int c = 1; c < pane.Cols(); ++c) pane.setBackColorAt(n, c, kSelectedColor);
    RepeatPaneHighlightRow = int16_t(n);
    pane.setCol(0);
}
