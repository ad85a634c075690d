// The run frame and the run dispatcher of the measure buttons.
#include "measure/RunFrame.h"

#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "link/MercuryTrap.h"
#include "ui/results/ResultGrids.h"
#include "ui/main/frmMain.h"

#include <QLabel>
#include <cmath>
#include <cstring>
#include <limits>

namespace runs {

namespace {
const char* const kAskTitle = "提示";
const char* const kFurnaceText = "石英炉尚未点火,要继续测量吗?";
const char* const kContinueText = "继续样品测量请按<确定>键，退出测量按<取消>键！";
const char* const kRangeText = "不同浓度值应该在100倍之内！";
} // namespace

// A lit furnace (FurnaceLit nonzero) passes without a question; only Cancel stops the run.
bool FurnaceAllows(bool SetCancelled)
{
    if (vm.FurnaceLit != 0) return true;
    if (MsgBox(QString::fromUtf8(kFurnaceText), vbOKCancel | vbCritical, QString::fromUtf8(kAskTitle)) == vbCancel) {
        if (SetCancelled) vm.RunCancelled = vbTrue;
        return false;
    }
    return true;
}

bool ContinueAfterBlank(bool SetCancelled)
{
    // A run that is already cancelled ends without asking.
    if (vm.RunCancelled == vbTrue) return false;
    if (vm.AbortFlag == vbTrue || vm.StopAfterPoint == vbTrue) {
        if (MsgBox(QString::fromUtf8(kContinueText), vbOKCancel | vbExclamation, QString::fromUtf8(kAskTitle)) == vbCancel) {
            if (SetCancelled) vm.RunCancelled = vbTrue;
            return false;
        }
        // After OK both stop flags are cleared, so the run's own stop checks do not end it at
        // once.
        vm.AbortFlag = 0;
        vm.StopAfterPoint = 0;
    }
    return true;
}

void RunLocked(const QString& StatusText, const std::function<void()>& Body)
{
    int16_t speeds[2][11];
    std::memcpy(speeds, vm.StepSpeed, sizeof speeds);
    // The destructor puts back StepSpeed and releases the link on every way out, including a
    // failure that passes through the catch below. The object is built before SetLinkState(1), so
    // the lock is released even if setting the status text fails.
    struct Release {
        int16_t (&saved)[2][11];
        ~Release()
        {
            std::memcpy(vm.StepSpeed, saved, sizeof saved);
            SetLinkState(0);
        }
    } release{speeds};
    SetLinkState(1);
    frmMain::Get().StatusBar1->setPanelText(8, StatusText);
    try {
        Body();
    } catch (const std::exception& e) {
        // AbortFlag is set, so callers that test it after the run treat the run as stopped.
        vm.AbortFlag = vbTrue;
        // A file that may no longer be written is told as such, with the way
        // on; any other failure with its own text.
        if (!frmMain::Get().RefuseProtectedFileWrite()) ReportFailure(e);
    }
}

// Starts at GridRow[Grid], so a stopped series resumes at its row. Row 1 is read four times, each
// take stored at index 0, so the last take overwrites the earlier ones. For example, with 7
// readings from row 1 there are four takes and then rows 2 to 7; with LastWithResult, row 7 is not
// stored here.
bool SeriesReadings(frmMain& f, uint8_t Grid, int Readings, int16_t Position,
                    const std::function<void(int16_t Index)>& Store, bool LastWithResult)
{
    constexpr int kFirstTakes = 4;
    FlexGrid* g = f.MSFlexGrid1[Grid];
    if (vm.GridRow[Grid] < 1) vm.GridRow[Grid] = 1;
    for (int r = vm.GridRow[Grid]; r <= Readings; ++r) {
        if (vm.AbortFlag == vbTrue) return false;
        f.Label8[0]->setText(g->TextMatrix(r, RsdCol::Label));
        if (r == 1) {
            for (int take = 1; take <= kFirstTakes; ++take) {
                f.Label8[0]->setText(g->TextMatrix(1, RsdCol::Label));
                f.MeasureRow(Grid, 1, Position);
                Store(0);
                if (vm.AbortFlag == vbTrue) return false;
                if (vm.HgTrapMode == 1) ShowCoolingCountdown();
                if (vm.StopAfterPoint == vbTrue) return false;
            }
        } else {
            f.MeasureRow(Grid, int16_t(r), Position);
            if (!(LastWithResult && r == Readings)) Store(int16_t(r - 1));
        }
        // The count is only raised, never lowered, so a resumed run keeps the rows already read.
        if (vm.GridCount[Grid] < r) vm.GridCount[Grid] = int16_t(r);
        if (vm.AbortFlag == vbTrue) return false;
        // Row 1 had its countdown after each take, so only later rows get one here.
        if (vm.HgTrapMode == 1 && r > 1) ShowCoolingCountdown();
        // "停止" during the last reading of a run whose last row goes with
        // its result still lets that row finish: its reading is kept only by
        // that store.
        if (vm.StopAfterPoint == vbTrue && !(LastWithResult && r == Readings)) return false;
    }
    return true;
}

float LabelNumber(const QString& Text)
{
    return static_cast<float>(Val(Text));
}

} // namespace runs

namespace {

// Half to even in a wide integer: every concentration takes part.
int64_t RoundHalfEven(double v)
{
    // A value that is not finite becomes 0 and is then skipped by the v <= 0 test.
    if (!std::isfinite(v)) return 0;
    // Values this large saturate, because converting an out-of-range double to int64_t is
    // undefined.
    if (std::fabs(v) >= 9.0e18) return v > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::nearbyint(v));   // the default rounding mode is to nearest, ties to even
}

// The ticked channel-A standards span at most a hundredfold.
bool StandardsWithinHundredfold(frmMain& f)
{
    FlexGrid* g = f.MSFlexGrid1[1];
    int64_t lo = 0, hi = 0;
    for (int i = 1; i < g->Rows() && i <= 36; ++i) {
        if (!f.Check2[i - 1] || f.Check2[i - 1]->Value() != 1) continue;
        const int64_t v = RoundHalfEven(Val(g->TextMatrix(i, 2)));
        if (v <= 0) continue;
        if (lo == 0 || v < lo) lo = v;
        if (v > hi) hi = v;
    }
    if (lo > 0 && static_cast<double>(hi) / static_cast<double>(lo) > 100.0) {
        MsgBox(QString::fromUtf8(runs::kRangeText));
        return false;
    }
    return true;
}

void BlankFromLabels(QLabel* const* labels)
{
    // The channel count is not checked here; every switched-on channel 0 to 3 takes its label's
    // number.
    for (int ch = 0; ch < 4; ++ch)
        if (vm.ChannelOn[ch] == vbTrue) vm.StdBlankIF[ch] = runs::LabelNumber(labels[ch]->text());
}

} // namespace

void frmMain::btMeasure_Click(int16_t)
{
    MeasureByTab();
}

void frmMain::MeasureByTab()
{
    // The two tab tests are independent, but only one can match, so each click starts at most one
    // run.
    if (SSTab1->Tab() == 1) {
        switch (SSTab2->Tab()) {
        case 1: {
            if (!StandardsWithinHundredfold(*this)) return;
            BlankFromLabels(Label40);
            // Recalculation is switched off for the curve run, and the Back destructor puts the
            // old value back even when the run throws.
            const uint8_t recurve = vm.ReCurveOn;
            if (recurve == 1) vm.ReCurveOn = 0;
            struct Back {
                uint8_t v;
                ~Back() { vm.ReCurveOn = v; }
            } back{recurve};
            MeasureStdCurve();
            break;
        }
        case 2:
            MeasureSamples();
            break;
        default:
            break;
        }
    }
    if (SSTab1->Tab() == 2) {
        switch (SSTab4->Tab()) {
        case 0:
            BlankFromLabels(Label42);
            MeasurePrecision();
            break;
        case 1:
            BlankFromLabels(Label43);
            MeasureDetectLimit();
            break;
        case 2:
            BlankFromLabels(Label44);
            MeasureInstrumentTest();
            break;
        case 3:
            // The standard-blank run takes no blank from labels.
            MeasureStdBlank(1);
            break;
        default:
            break;
        }
    }
}

// A pause of two seconds on Timer3 that the emergency stop cuts short.
void frmMain::WaitTwoSeconds()
{
    // The fired flag is cleared before the timer starts, so an old tick cannot end the pause
    // early. It is cleared again afterwards for the next waiter.
    vm.Timer3Fired = 0;
    Timer3.setInterval(2000);
    Timer3.setEnabled(true);
    WaitUntil([] { return vm.Timer3Fired == vbTrue; }, -1, [] { return vm.AbortFlag == vbTrue; });
    Timer3.setEnabled(false);
    vm.Timer3Fired = 0;
}
