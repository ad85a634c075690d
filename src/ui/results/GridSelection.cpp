// Selection in the result grids: the current row and its highlight, the
// editor opened over the clicked cell, the traces and replicates of the
// selected row, the marks of sample rows made with the mouse and the
// context menus of the grids.
#include "ui/main/frmMain.h"

#include <algorithm>
#include <cstdlib>

#include "measure/Readings.h"
#include "measure/Traces.h"
#include "measure/frmStdRepeat.h"
#include "platform/Application.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {

constexpr int32_t kMarked = 0xFFFF00;
// The width is in the same units MoveTw takes, and it is cut from the right of the cell.
constexpr int kButtonWidth = 280;   // the "…" button beside the sample editor

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

void PaintRow(FlexGrid& g, int r, int32_t colour)
{
    // Column 0 is skipped because it carries the mouse marks set by MarkSampleRow.
    for (int c = 1; c < g.Cols(); ++c) g.setBackColorAt(r, c, colour);
}

// Lowers a remembered row to the grid's last row, then paints it back.
void PaintBack(FlexGrid& g, int16_t& row)
{
    // The remembered row is lowered if the grid has shrunk. Row 0 is never painted.
    if (row > g.Rows() - 1) row = int16_t(g.Rows() - 1);
    if (row > 0) PaintRow(g, row, vbWindowBackground);
}

void PlaceOver(QWidget* editor, FlexGrid& g, int width)
{
    MoveTw(editor, LeftTw(&g) + g.CellLeft(), TopTw(&g) + g.CellTop(), width, g.CellHeight());
}

void ShowEditor(QWidget* editor)
{
    editor->raise();
    editor->setVisible(true);
    editor->setFocus();
}

} // namespace

bool frmMain::IsSampleRowMarked(int16_t Row) const
{
    const FlexGrid& g = *MSFlexGrid1[gkSamples];
    if (Row < 1 || Row >= g.Rows()) return false;
    // A row counts as marked either by its column-0 colour or by lying inside a remembered
    // selection range. The range only counts when SelFirstRow is positive.
    return g.BackColorAt(Row, 0) == kMarked || (Row >= SelFirstRow && Row <= SelLastRow && SelFirstRow > 0);
}

void frmMain::MarkSampleRow(int16_t Row, bool On)
{
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    if (Row < 1 || Row >= g.Rows()) return;
    g.setBackColorAt(Row, 0, On ? kMarked : vbWindowBackground);
}

void frmMain::UnmarkAllSampleRows()
{
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    // Hiding the grid while recolouring avoids a repaint per row.
    g.setVisible(false);
    for (int r = 1; r < g.Rows(); ++r) g.setBackColorAt(r, 0, vbWindowBackground);
    g.setVisible(true);
}

void frmMain::MarkSampleRows(int16_t First, int16_t Last)
{
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    // Swapping lets a range dragged upward mark the same rows. Rows are clipped to 1..Rows - 1.
    if (First > Last) std::swap(First, Last);
    g.setVisible(false);
    for (int r = std::max<int>(First, 1); r <= Last && r < g.Rows(); ++r) g.setBackColorAt(r, 0, kMarked);
    g.setVisible(true);
}

void frmMain::OpenGridPopup(QMenu* Menu) { PopupMenu(*Menu); }

void frmMain::MSFlexGrid1_Click(int16_t Index)
{
    if (Index >= 1 && Index <= 6) {
        SelectGridCell(Index);
        return;
    }
    // The sample grid reacts only to a plain single-row click, not during a Ctrl selection or a
    // multi-row range.
    if (Index != gkSamples || CtrlSelActive || SelRowCount > 1) return;
    FlexGrid& g = *MSFlexGrid1[gkSamples];
    const int row = g.RowSel();
    SelectGridCell(gkSamples);
    // The row under RowSel is made current again after the selection work.
    if (row >= 1 && row < g.Rows()) g.setRow(row);
}

void frmMain::SelectGridCell(int16_t Index)
{
    FlexGrid& g = *MSFlexGrid1[Index];
    const int r = g.Row(), c = g.Col();
    // Clicks on the header row are ignored.
    if (r == 0) return;
    vm.GridRow[Index] = int16_t(r);

    // Traces are loaded only for the sample and standards grids. Rows past the grid's count,
    // unnamed sample rows, and standards above row 10 or not measured are skipped. The traces are
    // redrawn for every grid up to the instrument test.
    if (Index <= gkInstrumentTest) {
        for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
            if (vm.ChannelOn[ch] != vbTrue || vm.GridCount[Index] < r) continue;
            if (Index == gkSamples && g.TextMatrix(r, SampleCol::ID).isEmpty()) continue;
            if (Index == gkStandards && (r > 10 || vm.StdMeasured[r - 1] != 1)) continue;
            if (Index > gkStandards) continue;
            LoadMonitorData(uint8_t(Index), int16_t(r), uint8_t(ch), 1);
        }
        DrawSignalTraces();
    }

    // The previous grid's highlighted row is painted back before the new highlight is drawn.
    PaintBack(*MSFlexGrid1[LastGrid], EditRow[LastGrid]);

    // From here on a failure ends the selection silently.
    try {
        if (Index >= 1 && Index <= 6) {
            // Grids 1 to 6 highlight the whole clicked row. The sample grid relies on its column-0
            // marks instead.
            PaintBack(g, EditRow[Index]);
            PaintRow(g, r, kMarked);
            g.setCol(0);
        }
        if (Index == gkStandards) {
            // An open standards editor is committed before another may open. Only the
            // concentration columns open Text7.
            if (EditOpen[1] == 1 && !Text7->isHidden()) CommitOpenEdit(1);
            EditOpen[1] = 0;
            if (c == 2 || c == 7 || c == 12 || c == 17) {
                EditOpen[1] = 1;
                g.setRow(r);
                g.setCol(c);
                PlaceOver(Text7, g, g.CellWidth());
                Text7->setText(g.Text());
                ShowEditor(Text7);
            }
            if (Show_Std_Repeat->isChecked()) {
                RefreshStdRepeatWindow(int16_t(r));
                frmStdRepeat::Get().show();
            }
        } else if (Index == gkSampleBlanks) {
            if (EditOpen[6] == 1 && !Text2->isHidden()) CommitOpenEdit(6);
            EditOpen[6] = 0;
            if (c == BlankCol::Position) {
                EditOpen[6] = 1;
                g.setRow(r);
                g.setCol(c);
                PlaceOver(Text2, g, g.CellWidth());
                Text2->setText(g.Text());
                ShowEditor(Text2);
            }
        } else if (Index == gkSamples) {
            // Sample columns 1, 2, 3 and 5 open Text9. Column 3 always gets the button. Column 2
            // gets it only when the row has more than one replicate. Column 4 opens Combo5 at its
            // own height.
            if (EditOpen[0] == 1 && (!Text9->isHidden() || !Combo5->isHidden())) CommitOpenEdit(0);
            EditOpen[0] = 0;
            g.setRow(r);
            if (c == 0) {
                g.setCol(0);
            } else if (c == 1 || c == 2 || c == 3 || c == 5) {
                EditOpen[0] = 1;
                g.setCol(c);
                const bool button = c == 3 || (c == 2 && r <= 500 && vm.RepeatCount[r - 1] > 1);
                PlaceOver(Text9, g, button ? g.CellWidth() - kButtonWidth : g.CellWidth());
                if (button) {
                    MoveTw(Command1, LeftTw(&g) + g.CellLeft() + g.CellWidth() - kButtonWidth,
                           TopTw(&g) + g.CellTop(), kButtonWidth, g.CellHeight());
                    Command1->raise();
                    Command1->setVisible(true);
                } else {
                    Command1->setVisible(false);
                }
                Text9->setText(g.Text());
                ShowEditor(Text9);
            } else if (c == 4) {
                EditOpen[0] = 1;
                g.setCol(4);
                MoveTw(Combo5, LeftTw(&g) + g.CellLeft(), TopTw(&g) + g.CellTop(), g.CellWidth(), HeightTw(Combo5));
                Combo5->setText(g.Text());
                ShowEditor(Combo5);
            }
        }

        FillRepeatPane();

        // This compares against the row selected before, since EditRow is only updated after this
        // step. A different row restarts the repeat pane at its first row. A failure above skips
        // all of this bookkeeping.
        if (r != EditRow[Index]) vm.RepeatPaneRow = 1;
        EditCol[Index] = int16_t(c);
        EditRow[Index] = int16_t(r);
        LastGrid = Index;
        MSFlexGrid3->setCol(0);
    } catch (const std::exception&) {
        // what was done stays
    }
}

bool frmMain::CommitOpenEdit(int16_t Index)
{
    try {
        return CommitGridEdit(Index);
    } catch (const std::exception& e) {
        // Failures are reported and turn into false instead of leaving the caller.
        ReportFailure(e);
        return false;
    }
}

void frmMain::RefreshStdRepeatWindow(int16_t Row)
{
    frmStdRepeat& w = frmStdRepeat::Get();
    w.ClearCells();
    // GridCount[8] is set even when the method returns early with empty cells.
    vm.GridCount[8] = 1;
    FlexGrid& std = *MSFlexGrid1[gkStandards];
    FlexGrid& g = *w.MSFlexGrid1;
    const int r = Row;
    if (r < 1 || r > 10) return;
    // The window is filled only when both the row's repeat cell and the global replicate count
    // exceed 1.
    if (Val(std.TextMatrix(r, StdCol::Repeats)) <= 1 || vm.StdRepeatCount <= 1) return;
    for (int ch = 0; ch < 4; ++ch) {
        if (!InUse(ch) || std.TextMatrix(r, StdCol::Intensity(ch)).isEmpty()) continue;
        // One window row per replicate, up to the smallest of the replicate count, the window rows
        // and 50. Row 3 replicate 2 is labelled "Std3.Re2". The concentration is the same for
        // every replicate.
        for (int n = 1; n <= vm.StdRepeatCount && n < g.Rows() && n <= 50; ++n) {
            g.setTextMatrix(n, RepeatCol::Label, QStringLiteral("Std%1.Re%2").arg(r).arg(n));
            const int cols[3] = {RepeatCol::Intensity(ch), RepeatCol::Conc(ch), RepeatCol::Rsd(ch)};
            const QString texts[3] = {Format(vm.StdRepIF[ch][r - 1][n - 1], QStringLiteral("0.000")),
                                      Format(vm.StdConc[ch][r - 1], QStringLiteral("0.000")),
                                      Format(vm.StdRepRSD[ch][r - 1][n - 1], QStringLiteral("0.00"))};
            for (int k = 0; k < 3; ++k) {
                g.setTextMatrix(n, cols[k], texts[k]);
                g.setForeColorAt(n, cols[k], vm.ChannelColor[ch]);
            }
        }
    }
}

void frmMain::MSFlexGrid1_MouseDown(int16_t Index, int Button, int Shift, float, float)
{
    try {
        const bool samples = Index == gkSamples, standards = Index == gkStandards;
        // On the sample grid every sample-only menu item is shown. The other grids up to the
        // instrument test hide them and AutoID. Copy is always offered.
        if (Index <= gkInstrumentTest) {
            if (!samples) {
                for (QAction* a : {menuAutoID, spacebar30}) a->setVisible(false);
            }
            for (QAction* a : {menuInsert, spacebar31, menuDelete, spacebar32, menuDeleteC, spacebar35, btXiShi,
                               spacebar20, unBlankOne, spacebar34, Show_Hide_Repeat})
                a->setVisible(samples);
            Show_Std_Repeat->setVisible(standards);
        }
        menuCopy->setVisible(true);

        FlexGrid& g = *MSFlexGrid1[Index];
        // A right-click on the sample grid selects the row under the mouse and commits any open
        // editor before the menu opens.
        if (samples && Button == 2) {
            const int r = g.MouseRow();
            if (r < 1 || r >= g.Rows()) return;
            g.setRow(r);
            g.setCol(0);
            MSFlexGrid1_Click(gkSamples);
            if (EditOpen[0] == 1 && (!Text9->isHidden() || !Combo5->isHidden())) CommitOpenEdit(0);
            OpenGridPopup(VKBlank);
        } else if (samples && Button == 1) {
            const int clicked = g.Row();
            // SelFirstRow keeps the lowest row clicked since the last reset. The clicked row is
            // marked unless Shift is 2.
            if (SelFirstRow == 0 || SelFirstRow > clicked) SelFirstRow = int16_t(clicked);
            UnmarkAllSampleRows();
            if (Shift != 2) MarkSampleRow(int16_t(clicked), true);
        } else if (Index >= gkStandards && Index <= gkInstrumentTest && Button == 2) {
            OpenGridPopup(VKBlank);
        } else if (Index == gkSampleBlanks) {
            vm.GridRow[6] = int16_t(g.Row());
            if (Button == 2) {
                const QString label = g.TextMatrix(1, BlankCol::Name);
                // The blank menu opens only when row 1 has a name that does not start with
                // "StdBlk".
                if (!label.isEmpty() && !label.startsWith(QStringLiteral("StdBlk"))) OpenGridPopup(UnBlk);
            }
        }
    } catch (const std::exception&) {
        // every failure is ignored here
    }
}

void frmMain::MSFlexGrid1_MouseUp(int16_t Index, int Button, int Shift, float, float)
{
    FlexGrid& s = *MSFlexGrid1[gkSamples];
    // Left release with Shift 2 marks the current cell and the ranges, and starts a Ctrl
    // selection. A plain left release afterwards removes every mark and ends it.
    if (Button == 1 && Shift == 2) {
        if (s.Row() >= 1 && s.Row() < s.Rows()) s.setBackColorAt(s.Row(), s.Col(), kMarked);
        if (SelRowCount > 0) MarkSampleRows(int16_t(s.Row()), int16_t(s.RowSel()));
        CtrlSelActive = vbTrue;
        if (SelRowCount > 0) MarkSampleRows(SelFirstRow, SelLastRow);
    } else if (Button == 1 && CtrlSelActive) {
        UnmarkAllSampleRows();
        CtrlSelActive = 0;
    }
    // Without a Ctrl selection, the remembered range is forgotten before a new one is taken.
    if (!CtrlSelActive) {
        SelRowCount = 0;
        SelFirstRow = 0;
        SelLastRow = 0;
    }
    if (Button == 1 && Index == gkSamples) {
        // Example: Row 7 and RowSel 3 give a count of 5, first row 3 and last row 7.
        const int a = s.Row(), b = s.RowSel();
        SelRowCount = int16_t(std::abs(b - a) + 1);
        SelFirstRow = int16_t(std::min(a, b));
        SelLastRow = int16_t(std::max(a, b));
        MarkSampleRows(SelFirstRow, SelLastRow);
    }
}
