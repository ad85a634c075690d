// The full automatic run against the simulated instrument: its refusals, the
// order of its steps, the correlation check after the curve and the
// recalibration setting it holds off during the curve.
#include "SeriesFixture.h"
#include "ui/results/ResultGrids.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>

namespace {

// Samples S1 and S2 at positions 21 and 22 on the curve of the method.
void TwoSamples(frmMain& f)
{
    for (int i = 0; i < 500; ++i) {
        vm.SampleID[i].clear();
        vm.RepeatCount[i] = 1;
        vm.SampleCoef[i] = 1;
        vm.AutoXSrate[i] = 1;
        vm.SampleUnit[i] = 0;
        vm.SamplePo[i] = int16_t(21 + i);
        vm.SampleCy[i] = 0;
        vm.SampleX[i] = 1;
        vm.SampleVolume[i] = 0;
    }
    if (f.MSFlexGrid1[0]->Rows() < 3) f.MSFlexGrid1[0]->setRows(3);
    for (int i = 0; i < 2; ++i) {
        vm.SampleID[i] = QStringLiteral("S%1").arg(i + 1);
        f.MSFlexGrid1[0]->setTextMatrix(i + 1, SampleCol::Number, QString::number(i + 1));
        f.MSFlexGrid1[0]->setTextMatrix(i + 1, SampleCol::ID, vm.SampleID[i]);
    }
    for (uint8_t& on : vm.QcEnabled) on = 0;
}

const QString kAsk = QStringLiteral("提示");
const QString kConfirm = QStringLiteral("您确定进行全自动测量吗？");

class FullAutoTest : public SeriesTest {
protected:
    // Two channels with the standards 1, 2 and 4 at positions 10 to 12; the
    // blank solution at 7, the sample blank at 40, water at 0. Channel B's
    // standards hold `b` (a straight line unless told otherwise).
    void Method(std::array<double, 3> b = {1, 2, 4})
    {
        Online();
        vm.AutoBlankOn = 0;
        vm.AutoCurveOn = 0;
        vm.StdCheckOn = 0;
        vm.StdRepeatCount = 1;
        vm.ReCurveOn = 0;
        vm.QcEnabled[0] = 0;
        vm.BlankRepeat = 1;
        vm.GridCount[6] = 0;
        vm.GridRow[0] = 4;
        vm.GridRow[1] = 3;
        vm.GridCount[1] = 3;
        vm.SamplerPos[1] = 7;
        vm.SamplerPos[2] = 10;
        vm.SamplerPos[4] = 40;
        for (int ch = 0; ch < 2; ++ch) vm.BlankLimit[ch] = 1000;
        for (QString& id : vm.BlankID) id.clear();
        for (int k = 0; k < 10; ++k) vm.StdMeasured[k] = 0;
        for (int k = 0; k < 36; ++k) f().Check2[k]->setValue(0);
        const double a[3] = {1, 2, 4};
        stream().ClearConcentrations();
        for (int k = 0; k < 3; ++k) {
            for (int ch = 0; ch < 2; ++ch) {
                vm.StdConc[ch][k] = float(a[k]);
                f().MSFlexGrid1[1]->setTextMatrix(k + 1, StdCol::Conc(ch), SingleText(float(a[k])));
                f().Check2[9 * ch + k]->setValue(1);
                vm.StdUsed[ch][k] = 1;
            }
            stream().SetConcentration(10 + k, 0, a[k]);
            stream().SetConcentration(10 + k, 1, b[k]);
        }
        TwoSamples(f());
        f().SSTab1->setTab(0);
    }
    // The sequence's own steps in order; the sample run, when reached, adds
    // its readings (the samples at 21 and 22) after them.
    void ExpectThroughSamples(const QList<int>& steps, const QList<int>& samples = {21, 22})
    {
        QList<int> heard = Positions();
        if (heard.size() == steps.size() + samples.size() && heard.mid(steps.size()) == samples)
            heard = heard.mid(0, steps.size());
        EXPECT_EQ(heard, steps);
    }
    // Runs the sequence, answering the confirmation with OK.
    void Run(PromptScript& s)
    {
        s.ExpectMsgBox(kConfirm, kAsk, vbOKCancel | vbExclamation, vbOK);
        f().StartPrograme_Click();
        s.Verify();
    }
    static QString Qc(const char* tail) { return QStringLiteral("B") + QString::fromUtf8(tail); }
};

const QList<int> kBlank = {7, 7};
const QList<int> kCurve = {10, 11, 12};
const QList<int> kWash = {0, 0, 7, 7};   // two passes, then the blank check

QList<int> Seq(std::initializer_list<QList<int>> parts)
{
    QList<int> out;
    for (const QList<int>& p : parts) out += p;
    return out;
}

} // namespace

// An empty first sample ID or Cancel at the confirmation measures nothing
// and sets RunCancelled, from each of the three places that start the run.
TEST_F(FullAutoTest, RefusedOrDeclinedFromEveryEntryPoint)
{
    for (int entry = 0; entry < 3; ++entry) {
        for (bool withId : {false, true}) {
            Method();
            if (!withId) f().MSFlexGrid1[0]->setTextMatrix(1, SampleCol::ID, QString());
            PromptScript s;
            if (withId)
                s.ExpectMsgBox(kConfirm, kAsk, vbOKCancel | vbExclamation, vbCancel);
            else
                s.ExpectMsgBox(QStringLiteral("请先输入“样品标识”等信息再进行测量！"), QStringLiteral("Vyrwork"), vbOKOnly,
                               vbOK);
            if (entry == 0) f().StartPrograme_Click();
            if (entry == 1) f().btTestAll_Click();
            if (entry == 2) f().tbToolBar->Click(10);
            s.Verify();
            EXPECT_EQ(vm.RunCancelled, vbTrue) << entry << withId;
            EXPECT_EQ(engine().LogSize(), 0u);
            EXPECT_EQ(vm.GridRow[0], 4);
        }
    }
}

// AutoBlankOn 0: the sequence measures the standard blank and the sample
// blank itself; -1: the curve run measures its own blank at its first
// point and no sample blank is measured by the sequence.
TEST_F(FullAutoTest, StepsInOrderWithAndWithoutAutomaticBlanks)
{
    struct Case {
        int16_t autoBlank;
        QList<int> positions;
        QList<int> sampleRun;
    };
    const Case cases[] = {
        {0, Seq({kBlank, kCurve, kWash, {40}}), {21, 22}},
        {vbTrue, Seq({kBlank, kCurve, kWash}), {40, 21, 22}},   // the sample run measures its blank
    };
    for (const Case& c : cases) {
        Method();
        vm.AutoBlankOn = c.autoBlank;
        vm.ReCurveOn = 1;
        PromptScript s;
        Run(s);
        ExpectThroughSamples(c.positions, c.sampleRun);
        // The curve's readings went into the grid, not into the recalibration
        // reference: ReCurveOn was 0 during the curve, and is 1 again.
        EXPECT_NE(Cell(1, 3, StdCol::Intensity(0)), "");
        EXPECT_EQ(vm.ReCurveOn, 1);
        EXPECT_EQ(vm.GridCount[1], 3);
        EXPECT_EQ(f().FullAutoPending, 0);
        EXPECT_EQ(vm.RunCancelled, 0);
        EXPECT_FALSE(IsMeasuring());
    }
    EXPECT_EQ(Cell(5, 1, 1), " Clear1");
}

// Channel B alone below QcLimit(0): what each QcAction(0) does. A retry
// measures every standard again (asking before each filled intensity).
TEST_F(FullAutoTest, TheCorrelationCheckOfChannelB)
{
    const QString stop = Qc("道相关系数结果不合格，仪器将停止测量！");
    const QString go = Qc("道相关系数结果不合格，仪器将继续下面的测量！");
    const QString retryStop = Qc("道相关系数结果不合格，仪器将重试一次标准曲线的测量，如果仍不合格就停止测量！");
    const QString retryGo = Qc("道相关系数结果不合格，仪器将重试一次标准曲线的测量，如果仍不合格就继续下面的测量！");
    struct Case {
        uint8_t action;
        QString message;
        bool retry;
        QList<int> positions;
    };
    const Case cases[] = {
        {0, stop, false, Seq({kBlank, kCurve})},
        {1, go, false, Seq({kBlank, kCurve, kWash, {40}})},
        {2, retryStop, true, Seq({kBlank, kCurve, kCurve})},
        {3, retryGo, true, Seq({kBlank, kCurve, kCurve, kWash, {40}})},
        {4, QString(), false, Seq({kBlank, kCurve, kWash, {40}})},
    };
    for (const Case& c : cases) {
        Method({4, 1, 2});
        vm.QcEnabled[0] = 1;
        vm.QcLimit[0] = 0.99f;
        vm.QcAction[0] = c.action;
        vm.ReCurveOn = 1;
        PromptScript s;
        s.ExpectMsgBox(kConfirm, kAsk, vbOKCancel | vbExclamation, vbOK);
        if (!c.message.isEmpty()) s.ExpectMsgBox(c.message, kAsk, vbOKOnly | vbExclamation, vbOK);
        if (c.retry)
            for (int k = 0; k < 3; ++k)
                for (const char* ch : {"A", "B"})
                    s.ExpectMsgBoxStartingWith(QString::fromUtf8(ch) + QStringLiteral("道强度="), kAsk, vbOKCancel, vbOK);
        f().StartPrograme_Click();
        s.Verify();
        ExpectThroughSamples(c.positions);
        EXPECT_GE(vm.CorrR[0], 0.99f);
        EXPECT_LT(vm.CorrR[1], 0.99f);
        EXPECT_EQ(vm.ReCurveOn, 1) << int(c.action);
        EXPECT_EQ(f().FullAutoPending, 0);
        EXPECT_FALSE(IsMeasuring());
    }
}

// Both channels failing: one message, for A, and the check ends there.
// A channel out of use is never tested.
TEST_F(FullAutoTest, TheFirstFailingChannelInUseDecides)
{
    Method({4, 1, 2});
    stream().SetConcentration(10, 0, 4);
    vm.QcEnabled[0] = 1;
    vm.QcLimit[0] = 0.99f;
    vm.QcAction[0] = 1;
    PromptScript s;
    s.ExpectMsgBox(kConfirm, kAsk, vbOKCancel | vbExclamation, vbOK);
    s.ExpectMsgBox(QStringLiteral("A道相关系数结果不合格，仪器将继续下面的测量！"), kAsk, vbOKOnly | vbExclamation, vbOK);
    f().StartPrograme_Click();
    s.Verify();
    ExpectThroughSamples(Seq({kBlank, kCurve, kWash, {40}}));

    Method({4, 1, 2});
    CommitWorkingLamps(1);
    vm.QcEnabled[0] = 1;
    vm.QcLimit[0] = 0.99f;
    vm.QcAction[0] = 0;
    PromptScript quiet;
    Run(quiet);
    ExpectThroughSamples(Seq({kBlank, kCurve, kWash, {40}}));
}

// "停止" during the curve ends the sequence after that point: no washing,
// and the recalibration setting is back.
TEST_F(FullAutoTest, AStopDuringTheCurveEndsTheSequence)
{
    Method();
    vm.ReCurveOn = 1;
    StopWhen([this] { return Panel8() == "正在进行标准曲线测量"; });
    PromptScript s;
    Run(s);
    EXPECT_EQ(Positions(), Seq({kBlank, {10}}));
    EXPECT_EQ(vm.ReCurveOn, 1);
    EXPECT_EQ(f().FullAutoPending, 0);
    EXPECT_FALSE(IsMeasuring());
}

// The menu's "标准曲线测量" runs the curve without the measure button's
// hundredfold check and leaves the recalibration setting on.
TEST_F(FullAutoTest, TheCurveMenuItemSkipsTheDispatcherChecks)
{
    Method();
    vm.StdConc[0][2] = 500;
    f().MSFlexGrid1[1]->setTextMatrix(3, StdCol::Conc(0), QStringLiteral("500"));
    vm.GridRow[1] = 1;
    vm.GridCount[1] = 0;
    vm.FurnaceLit = 0;
    vm.ReCurveOn = 1;
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("石英炉尚未点火,要继续测量吗?"), kAsk, vbOKCancel | vbCritical, vbOK);
    f().standard_Click();
    s.Verify();
    EXPECT_EQ(Positions(), kCurve);
    EXPECT_EQ(Cell(1, 1, StdCol::Intensity(0)), "");   // readings went to the recalibration reference
    EXPECT_EQ(vm.ReCurveOn, 1);
}


// After the sample blank the samples follow from row 1, without the
// question how to measure; the recalibration setting is back for them.
TEST_F(FullAutoTest, TheSamplesFollowFromRowOneWithoutAQuestion)
{
    Method();
    stream().SetConcentration(21, 0, 2);
    stream().SetConcentration(22, 0, 3);
    PromptScript s;
    Run(s);
    EXPECT_EQ(Positions(), Seq({kBlank, kCurve, kWash, {40, 21, 22}}));
    EXPECT_NE(Cell(0, 1, SampleCol::Conc(0)), "");
    EXPECT_NE(Cell(0, 2, SampleCol::Conc(0)), "");
    EXPECT_EQ(Panel8(), "正在进行未知样品测量");
    EXPECT_EQ(f().FullAutoPending, 0);
    EXPECT_FALSE(IsMeasuring());
    // For a look by eye: VYR_SHOT_DIR=<folder> writes the sample page.
    const QString shots = qEnvironmentVariable("VYR_SHOT_DIR");
    if (!shots.isEmpty()) {
        f().Init_Grid(2);   // the channel columns of a two-channel instrument
        f().resize(1280, 900);
        f().show();
        for (int k = 0; k < 20; ++k) QCoreApplication::processEvents();
        f().grab().save(shots + QStringLiteral("/full_auto_samples.png"));
        FlexGrid* g = f().MSFlexGrid1[0];
        const QSize was = g->size();
        g->resize(1500, 160);
        g->grab().save(shots + QStringLiteral("/full_auto_sample_grid.png"));
        g->resize(was);
    }
}

// A sequence whose sample run ends at its furnace question leaves no mark:
// the next sample run asks how to measure.
TEST_F(FullAutoTest, ASampleRunEndedAtTheFurnaceLeavesNoMark)
{
    Method();
    vm.FurnaceLit = 0;
    const QString furnace = QStringLiteral("石英炉尚未点火,要继续测量吗?");
    PromptScript s;
    s.ExpectMsgBox(kConfirm, kAsk, vbOKCancel | vbExclamation, vbOK);
    // standard blank, curve, the washing's blank check, sample blank: OK;
    // the sample run: Cancel
    for (int k = 0; k < 4; ++k) s.ExpectMsgBox(furnace, kAsk, vbOKCancel | vbCritical, vbOK);
    s.ExpectMsgBox(furnace, kAsk, vbOKCancel | vbCritical, vbCancel);
    f().StartPrograme_Click();
    EXPECT_EQ(f().FullAutoPending, 0);
    EXPECT_EQ(Positions(), Seq({kBlank, kCurve, kWash, {40}}));

    s.ExpectMsgBox(furnace, kAsk, vbOKCancel | vbCritical, vbOK);
    s.ExpectForm(QStringLiteral("TestSample"), [](QDialog& d) {
        for (QPushButton* b : d.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("取消")) b->click();
    });
    f().MeasureSamples();
    s.Verify();
    EXPECT_EQ(Positions(), Seq({kBlank, kCurve, kWash, {40}}));
}
