// A new sample blank for samples already measured: the blank chosen for
// one selected sample, or a sample blank measured again and, after the
// operator's word per channel, given to the samples that used the old one.
// The samples' intensities and concentrations are recomputed and stored.
#include "link/MercuryTrap.h"
#include "measure/Readings.h"
#include "measure/RunFrame.h"
#include "platform/Application.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"
#include "ui/results/UnBlankSelect.h"

#include <QLabel>
#include <algorithm>

namespace {

// Only sample rows whose first cell has this background color can take a chosen blank.
constexpr int32_t kMarked = 0xFFFF00;
const char* const kStatusText = "正在进行样品空白测量";
const char* const kUseText = "是否用重测后强度值作为样品空白值，且如果已有扣除该样品空白的样品，是否样品结果重新计算？";

bool InUse(int ch) { return ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue; }
// Either flag ends the repeated blank readings.
bool Stopped() { return vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue; }
float Shown(const QString& text) { return static_cast<float>(Val(text)); }
QString Three(float v) { return Format(v, QStringLiteral("0.000")); }
// Blanks whose ID starts with "平行" are averaged together into the sample blank.
bool Parallel(const QString& name) { return name.startsWith(QStringLiteral("平行")); }

// Channel ch of sample row r with the new blank B: the intensity shown
// keeps its raw reading (shown intensity plus the old blank), the
// concentration follows, and the row is stored.
void Recompute(frmMain& f, int r, int ch, float B)
{
    FlexGrid* g = f.MSFlexGrid1[0];
    // Grid row r holds data index r-1, because row 0 is the header.
    const int x = r - 1;
    auto write = [&](int col, const QString& text) {
        g->setTextMatrix(r, col, text);
        g->setForeColorAt(r, col, vm.ChannelColor[ch]);
    };
    // The old blank is read from the grid before it is overwritten, so the raw reading can be
    // rebuilt.
    const float b0 = Shown(g->TextMatrix(r, SampleCol::Blank(ch)));
    write(SampleCol::Blank(ch), Three(B));
    vm.SampleBlank[ch][x] = B;
    // Example: shown intensity 1.200, old blank 0.300 and new blank 0.500 give 1.000. The test
    // below also turns NaN into 0, because NaN fails every comparison.
    float I = Shown(g->TextMatrix(r, SampleCol::Intensity(ch))) + b0 - B;
    if (!(I >= 0)) I = 0;
    write(SampleCol::Intensity(ch), Three(I));
    vm.SampleIF[ch][x] = I;
    float C = 0;
    // The grid text tested here is the one just written, so an intensity that shows as "0.000"
    // (for example 0.0004) gives concentration 0.
    if (Shown(g->TextMatrix(r, SampleCol::Intensity(ch))) > 0 && I > 0) C = SampleConcentration(I, uint8_t(ch), x);
    write(SampleCol::Conc(ch), Format(C, QStringLiteral("0.000000")));
    vm.SampleConc[ch][x] = C;
    SaveSamplesMeasure(vm.SampleFilePath, int16_t(x));
}

} // namespace

void frmMain::unBlankOne_Click()
{
    if (RefuseProtectedFileWrite()) return;
    FlexGrid* g = MSFlexGrid1[0];
    const int r = g->Row();
    // Only data rows 1–500 that exist in the grid are accepted.
    if (r < 1 || r > 500 || r >= g->Rows()) return;
    if (g->BackColorAt(r, 0) != kMarked || vm.SampleID[r - 1].isEmpty()) return;
    UnBlankSelect::ShowModal();
    // A zero BlankChosen ends the command without changing anything.
    if (vm.BlankChosen == 0) return;
    try {
        for (int ch = 0; ch < 4; ++ch)
            if (InUse(ch)) Recompute(*this, r, ch, vm.SampleBlankIF[ch]);
    } catch (const std::exception& e) {
        // Rows recomputed before a failure have already been saved and stay changed.
        ReportFailure(e);
    }
}

void frmMain::unblkReTest_Click()
{
    if (RefuseRunOnProtectedFile()) return;
    const int k = vm.GridRow[6];
    // Blank rows 1–10 only.
    if (k < 1 || k > 10) return;
    vm.AbortFlag = 0;
    vm.StopAfterPoint = 0;
    SSTab1->setTab(1);
    SSTab2->setTab(0);
    FlexGrid* g = MSFlexGrid1[6];
    const int channels = std::min<int>(vm.ChannelCount, 4);
    float sum[4] = {0, 0, 0, 0};
    float old[4] = {0, 0, 0, 0};
    for (int ch = 0; ch < channels; ++ch) {
        vm.ReadingIF[ch] = vm.SampleBlankIF[ch];
        // The grid values from before the measurement are kept, both to restore on refusal and to
        // find the samples that used this blank.
        old[ch] = Shown(g->TextMatrix(k, 3 + ch));
    }
    if (vm.BlankID[k - 1].isEmpty()) return;
    if (!runs::FurnaceAllows(true)) return;

    runs::RunLocked(QString::fromUtf8(kStatusText), [&] {
        g->setRow(k);
        g->setCol(1);
        const QString name = g->TextMatrix(k, 1);
        Label8[0]->setText(name);
        // An empty position cell is filled with SamplerPos[4] before it is read.
        if (g->TextMatrix(k, 2).isEmpty()) g->setTextMatrix(k, 2, QString::number(vm.SamplerPos[4]));
        vm.BlankPl[k - 1] = CInt(Val(g->TextMatrix(k, 2)));
        const int repeats = std::max<int>(1, vm.BlankRepeat);
        for (int n = 1; n <= repeats; ++n) {
            if (repeats > 1) Label8[0]->setText(name + QStringLiteral(".Re%1").arg(n));
            MeasureRow(6, int16_t(k), vm.BlankPl[k - 1]);
            for (int ch = 0; ch < channels; ++ch) sum[ch] += vm.ReadingIF[ch];
            // The check comes after the sum, so the interrupted reading is counted too.
            if (Stopped()) break;
        }
        // A snapshot of every channel's blank, restored for each channel the operator declines.
        float before[4], sampleBefore[4];
        for (int ch = 0; ch < 4; ++ch) {
            before[ch] = vm.BlankIF[ch][k - 1];
            sampleBefore[ch] = vm.SampleBlankIF[ch];
        }
        for (int ch = 0; ch < channels; ++ch) {
            // When stopped, the last reading is kept instead of the average. Otherwise, for
            // example, three repeats of 0.30, 0.33 and 0.36 give 0.33.
            if (Stopped()) {
                vm.BlankIF[ch][k - 1] = vm.ReadingIF[ch];
            } else {
                vm.BlankIF[ch][k - 1] = sum[ch] / repeats;
                if (repeats > 1) g->setTextMatrix(k, 3 + ch, Three(vm.BlankIF[ch][k - 1]));
            }
        }
        // An abort ends the command without asking. The cooling countdown runs before the
        // stop-after-point check, so it still shows after a stop that follows the current point.
        if (vm.AbortFlag == vbTrue) return;
        if (vm.HgTrapMode == 1) ShowCoolingCountdown();
        if (vm.StopAfterPoint == vbTrue) return;

        const bool parallel = Parallel(vm.BlankID[k - 1]);
        // Every parallel blank among the ten rows is averaged, including this one, so n is at
        // least 1. For example, 0.30 and 0.34 give 0.32.
        if (parallel)
            for (int ch = 0; ch < 4; ++ch) {
                if (!InUse(ch)) continue;
                float total = 0;
                int n = 0;
                for (int j = 1; j <= 10; ++j)
                    if (Parallel(vm.BlankID[j - 1])) {
                        total += vm.BlankIF[ch][j - 1];
                        ++n;
                    }
                vm.SampleBlankIF[ch] = total / float(n);
            }

        bool anyTaken = false;
        for (int ch = 0; ch < 4; ++ch) {
            if (!InUse(ch)) continue;
            // The question is asked once per channel in use, and each answer applies to that
            // channel only.
            if (MsgBox(QString::fromUtf8(kUseText), vbOKCancel | vbExclamation, QStringLiteral("提示")) == vbOK) {
                anyTaken = true;
                Label34[4 + ch]->setText(Three(vm.SampleBlankIF[ch]));
                const float B = parallel ? vm.SampleBlankIF[ch] : vm.BlankIF[ch][k - 1];
                FlexGrid* s = MSFlexGrid1[0];
                for (int r = 1; r <= vm.GridCount[0] && r < s->Rows(); ++r) {
                    // A row never measured has no result to recompute.
                    if (s->TextMatrix(r, SampleCol::Intensity(ch)).isEmpty()) continue;
                    // A non-parallel blank goes only to rows whose shown blank equals this blank's
                    // old grid value; rows that used another blank keep it.
                    if (parallel || Shown(s->TextMatrix(r, SampleCol::Blank(ch))) == old[ch]) Recompute(*this, r, ch, B);
                }
            } else {
                // Declining restores the grid text and both stored blanks for this channel.
                g->setTextMatrix(k, 3 + ch, Three(old[ch]));
                vm.BlankIF[ch][k - 1] = before[ch];
                vm.SampleBlankIF[ch] = sampleBefore[ch];
            }
        }
        // Stored once after every answer: new values for the channels
        // taken, the earlier ones for the others.
        if (anyTaken) SaveBlankData(vm.SampleFilePath, int16_t(k - 1));
    });
}
