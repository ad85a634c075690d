// The commit of the in-place editors of the result grids: sample identity
// cells with their defaults and the recomputed concentrations, entered
// standard concentrations and sample-blank positions. Every committed
// sample row is written to the sample file at once.
#include "ui/main/frmMain.h"

#include "measure/Calibration.h"
#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/results/ResultGrids.h"

namespace {

// A channel counts only when it is below the channel count and switched on.
bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }

// Position of sample row r when none was given: the tray's positions from
// the first sample position on, wrapping round the tray.
int16_t DefaultPosition(int r)
{
    // Example: with SamplerPos[5] = 10, 40 positions and row 35, p is 44, which wraps to 4. A p of
    // 80 gives 0 and becomes 40. With no positions configured there is no wrap.
    int p = vm.SamplerPos[5] + r - 1;
    const int n = vm.TrayPositions;
    if (n > 0 && p > n) {
        p %= n;
        if (p == 0) p = n;
    }
    return int16_t(p);
}

// Concentration of row s in channel ch after a new m/V factor (ByCoefFirst)
// or a new unit; 0 where the coefficient or the rate leaves it undefined.
float RowConcentration(int ch, int s, bool ByCoefFirst)
{
    // Zero coefficient or rate yields 0 instead of a division by zero. Example: x = 2, coef = 0.5,
    // rate = 2 gives 2 / 0.25 = 8 on the first path and 2 / 0.5 * 2 = 8 on the second. The two
    // orders differ only in float rounding. The result is then scaled by the unit factor from the
    // standard unit to the row's unit.
    const float coef = vm.SampleCoef[s], rate = vm.AutoXSrate[s];
    if (coef == 0 || rate == 0) return 0;
    const float x = ConcFromIntensity(vm.SampleIF[ch][s], uint8_t(ch));
    const float f = UnitFactor(vm.StdUnit, vm.SampleUnit[s]);
    float c;
    if (ByCoefFirst) {
        c = x / (coef / rate);
    } else {
        c = x / coef;
        c = c * rate;
    }
    return c * f;
}

// Sample-blank position limited to the autosampler; 254 and 255 are the
// two blank positions of the samplers of type 5 and above.
int LimitedBlankPosition(int v)
{
    const int n = vm.TrayPositions;
    // For InstrCfg[2] below 5, only values above the tray count are lowered, to the count.
    if (vm.InstrCfg[2] < 5) return v > n ? n : v;
    // Otherwise, with 60 positions: 100 becomes 60, 254 and 255 stay, and 300 becomes 60. Values
    // below the count are not raised.
    if (v > 255 || (v > n && v < 254)) return n;
    return v;
}

} // namespace

// Returns false only when a protected file refuses the write. Out-of-range edit rows raise
// VbError(9). The grid's Row and Col are moved to the edited cell first, so the writes below land
// on it.
bool frmMain::CommitGridEdit(int16_t Index)
{
    // The sample rows and the standards go to the file at once (a blank
    // position waits for its run): on a file the program may not write the
    // cell keeps what the file has and the editor closes on it.
    if ((Index == gkSamples || Index == gkStandards) && RefuseProtectedFileWrite()) {
        CloseGridEditor(Index);
        return false;
    }
    FlexGrid& g = *MSFlexGrid1[Index];
    g.setRow(EditRow[Index]);
    g.setCol(EditCol[Index]);

    if (Index == gkSamples) {
        const int r = EditRow[0], s = r - 1, c = EditCol[0];
        // Sample rows beyond 500 have no slot in the per-sample arrays.
        if (s < 0 || s >= 500) throw VbError(9);
        const QString file = vm.SampleFilePath;
        const bool named = !vm.SampleID[s].isEmpty();
        if (c == SampleCol::ID) {
            // An empty editor on a named row brings the stored ID back instead of erasing it. Any
            // other text, including empty on an unnamed row, becomes the ID.
            if (named && Text9->Text().isEmpty()) Text9->setText(vm.SampleID[s]);
            else vm.SampleID[s] = Text9->Text();
            g.setTextMatrix(r, 1, Text9->Text());
            // A newly named row gets defaults only in its empty cells, with the matching vm
            // values. An emptied ID empties columns 2 to 5.
            if (!g.TextMatrix(r, 1).isEmpty()) {
                if (g.TextMatrix(r, 2).isEmpty()) {
                    vm.SamplePo[s] = DefaultPosition(r);
                    g.setTextMatrix(r, 2, QString::number(vm.SamplePo[s]));
                }
                if (g.TextMatrix(r, 3).isEmpty()) {
                    g.setTextMatrix(r, 3, QStringLiteral("1.0000/1.000"));
                    vm.SampleCoef[s] = vm.SampleCy[s] = vm.SampleX[s] = vm.SampleVolume[s] = 1;
                }
                if (g.TextMatrix(r, 4).isEmpty()) {
                    g.setTextMatrix(r, 4, QStringLiteral("μg/L"));
                    Combo5->setListIndex(0);
                    vm.SampleUnit[s] = 0;
                }
                if (g.TextMatrix(r, 5).isEmpty()) {
                    g.setTextMatrix(r, 5, QStringLiteral("1"));
                    vm.RepeatCount[s] = 1;
                }
            } else {
                for (int k = 2; k <= 5; ++k) g.setTextMatrix(r, k, QString());
            }
        } else if (c == SampleCol::Position && named) {
            const int n = vm.TrayPositions;
            // A position above the tray count is lowered to the count. Text that formats to empty
            // gets the default position of the row.
            if (Val(Text9->Text()) > n) Text9->setText(QString::number(n));
            QString text = FormatText(Text9->Text(), QStringLiteral("0"));
            if (text.isEmpty()) text = QString::number(DefaultPosition(r));
            g.setTextMatrix(r, 2, text);
            vm.SamplePo[s] = CInt(Val(text));
            // With replicates, every replicate position follows the new sample position and each
            // one is saved.
            if (vm.RepeatCount[s] > 1) {
                for (int n2 = 1; n2 <= vm.RepeatCount[s]; ++n2) {
                    vm.RepeatPos[s][n2 - 1] = vm.SamplePo[s];
                    SaveRepeatSample(file, int16_t(s), int16_t(n2 - 1));
                }
            }
        } else if (c == SampleCol::Factor && named) {
            Text9->setText(g.TextMatrix(r, 3));
            QString text = Text9->Text();
            // A non-positive factor text is replaced with the default text.
            if (!(Val(text) > 0)) text = QStringLiteral("1.0000/1.000");
            g.setTextMatrix(r, 3, text);
            if (vm.SampleX[s] == 0) vm.SampleX[s] = 1;
            if (vm.SampleVolume[s] == 0) vm.SampleVolume[s] = 1;
            // Zero X or volume is taken as 1 first, so the division cannot be by zero. Example: Cy
            // = 0.5, X = 1, volume = 0.25 gives a coefficient of 2.
            vm.SampleCoef[s] = vm.SampleCy[s] / (vm.SampleX[s] * vm.SampleVolume[s]);
            for (int ch = 0; ch < 4; ++ch) {
                // Only channels whose concentration cell already holds a value are recomputed. A
                // row without positive intensity gets 0.
                if (!InUse(ch) || g.TextMatrix(r, SampleCol::Conc(ch)).isEmpty()) continue;
                const float conc = Val(g.TextMatrix(r, SampleCol::Intensity(ch))) > 0 ? RowConcentration(ch, s, true) : 0.0f;
                g.setTextMatrix(r, SampleCol::Conc(ch), Format(conc, QStringLiteral("0.000000")));
                g.setForeColorAt(r, SampleCol::Conc(ch), vm.ChannelColor[ch]);
                vm.SampleConc[ch][s] = conc;
                SaveSamplesMeasure(file, int16_t(s));
            }
        } else if (c == SampleCol::Unit && named) {
            // With no unit chosen in the list, the stored unit is selected again. A negative index
            // is stored as unit 0.
            if (Combo5->ListIndex() < 0) Combo5->setListIndex(vm.SampleUnit[s]);
            g.setTextMatrix(r, 4, Combo5->Text());
            vm.SampleUnit[s] = uint8_t(std::max(Combo5->ListIndex(), 0));
            for (int ch = 0; ch < 4; ++ch) {
                if (!InUse(ch) || g.TextMatrix(r, SampleCol::Conc(ch)).isEmpty()) continue;
                const float conc = RowConcentration(ch, s, false);
                g.setTextMatrix(r, SampleCol::Conc(ch), Format(conc, QStringLiteral("0.000000")));
                g.setForeColorAt(r, SampleCol::Conc(ch), vm.ChannelColor[ch]);
                vm.SampleConc[ch][s] = conc;
                SaveSamplesMeasure(file, int16_t(s));
            }
        } else if (c == SampleCol::Repeats && named) {
            // The repeat count is clamped to 1..50. Replicate positions are saved only when there
            // is more than one replicate.
            if (!(Val(Text9->Text()) > 0)) Text9->setText(QStringLiteral("1"));
            if (Val(Text9->Text()) > 50) Text9->setText(QStringLiteral("50"));
            g.setTextMatrix(r, 5, FormatText(Text9->Text(), QStringLiteral("0")));
            const int count = CInt(Val(g.TextMatrix(r, 5)));
            vm.RepeatCount[s] = uint8_t(count);
            for (int n = 1; n <= count; ++n) {
                vm.RepeatPos[s][n - 1] = vm.SamplePo[s];
                if (count > 1) SaveRepeatSample(file, int16_t(s), int16_t(n - 1));
            }
            // The repeat pane option is checked when there is at most one replicate, and its click
            // handler runs so the display follows.
            Show_Hide_Repeat->setChecked(count <= 1);
            Show_Hide_Repeat_Click();
        }
        CloseGridEditor(gkSamples);
        // Every named row has its parameters saved after any column edit, after the editor is
        // closed.
        if (!vm.SampleID[s].isEmpty()) SaveSamplePara(file, int16_t(s));
    } else if (Index == gkStandards) {
        // Point index is r - 1. Example: column 7 gives channel 1 and column 17 gives channel 3.
        const int r = EditRow[1], ch = (EditCol[1] - 2) / 5;
        if (r < 1 || r > 9 || ch < 0 || ch > 3) throw VbError(9);
        // An empty editor leaves the concentration cell and the standard's state unchanged.
        if (!Text7->Text().isEmpty()) {
            g.setTextMatrix(r, EditCol[1], FormatText(Text7->Text(), QStringLiteral("0.000")));
            vm.StdConc[ch][r - 1] = float(Val(g.TextMatrix(r, EditCol[1])));
            VbCheckBox* box = Check2[9 * ch + r - 1];
            const bool ticked = box->Value() == 1;
            if (!ticked) box->setValue(1);
            vm.StdUsed[ch][r - 1] = 1;
            // The measured flag follows whether the channel's intensity cell of that row holds
            // text.
            vm.StdMeasured[r - 1] = g.TextMatrix(r, StdCol::Intensity(ch)).isEmpty() ? 0 : 1;
            // A point already in the curve takes its new concentration as a
            // fresh tick would: refitted when measured, and stored.
            if (ticked) Check2_Click(int16_t(9 * ch + r - 1));
        }
        CloseGridEditor(gkStandards);
    } else if (Index == gkSampleBlanks) {
        const int r = EditRow[6];
        if (r < 1 || r > 500) throw VbError(9);
        if (!Text2->Text().isEmpty()) {
            const int v = LimitedBlankPosition(CInt(Val(Text2->Text())));
            Text2->setText(QString::number(v));
        }
        // The editor's text is written to the cell even when it is empty.
        g.setTextMatrix(r, EditCol[6], Text2->Text());
        vm.BlankPl[r - 1] = CInt(Val(Text2->Text()));
        CloseGridEditor(gkSampleBlanks);
    }
    return true;
}

// Hides the editor widgets and clears the open flag without committing their text.
void frmMain::CloseGridEditor(int16_t Index)
{
    if (Index == gkSamples) {
        Text9->setVisible(false);
        Combo5->setVisible(false);
        Command1->setVisible(false);
    } else if (Index == gkStandards) {
        Text7->setVisible(false);
    } else if (Index == gkSampleBlanks) {
        Text2->setVisible(false);
    }
    EditOpen[Index] = 0;
}

void frmMain::DropGridEdits()
{
    // Drops every open editor of these grids, discarding uncommitted text, then hides the lamp
    // grid editors.
    for (int16_t k : {gkSamples, gkStandards, gkSampleBlanks}) CloseGridEditor(k);
    HideLampGridEditors();
}

void frmMain::Text2_Change()
{
    // An empty editor is left alone while typing.
    if (Text2->Text().isEmpty()) return;
    const int v = CInt(Val(Text2->Text()));
    const int limited = LimitedBlankPosition(v);
    // The text is rewritten only when the limit changed the value, so an in-range number keeps
    // what was typed.
    if (limited != v) Text2->setText(QString::number(limited));
}

void frmMain::Text2_KeyPress(int16_t& KeyAscii)
{
    // Enter commits and is swallowed. Digits and backspace (8) pass through. Any other key is
    // swallowed with a beep.
    if (KeyAscii == 13) {
        CommitGridEdit(gkSampleBlanks);
        KeyAscii = 0;
        return;
    }
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}
