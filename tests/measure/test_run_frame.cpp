// The measure buttons' dispatcher, the frame's questions and the standard
// blank, end to end against the simulated instrument.
#include <QTimer>
#include "platform/Clock.h"
#include "RunFixture.h"

namespace {

// Title of the furnace question that every started run in this file stops at, answered with Cancel
// so that nothing reaches the instrument.
const QString kAsk = QStringLiteral("提示");
const QString kFurnace = QStringLiteral("石英炉尚未点火,要继续测量吗?");

class FrameTest : public RunTest {
protected:
    // Selects tab 1 of both tab strips, clears the concentration cells (column 2, rows 1 to 9) and
    // the first nine tick boxes, then writes each pair into rows 1, 2 and so on. Entries past the
    // ninth are written but were not cleared first.
    void StandardsPage(const QList<std::pair<QString, bool>>& concA)
    {
        f().SSTab1->setTab(1);
        f().SSTab2->setTab(1);
        // Clears first so that a shorter case keeps no concentration or tick from the case before
        // it.
        for (int k = 0; k < 9; ++k) {
            f().MSFlexGrid1[1]->setTextMatrix(k + 1, 2, QString());
            f().Check2[k]->setValue(0);
        }
        int k = 0;
        for (const auto& [text, ticked] : concA) {
            f().MSFlexGrid1[1]->setTextMatrix(k + 1, 2, text);
            f().Check2[k]->setValue(ticked ? 1 : 0);
            ++k;
        }
    }
};

} // namespace

// The standard-curve run starts only when the ticked channel-A standards
// span at most a hundredfold; a started run first takes the blank shown on
// the standards page.
TEST_F(FrameTest, HundredfoldCheckOfTheTickedStandards)
{
    struct Case {
        QList<std::pair<QString, bool>> conc;
        bool runs;
    };
    // The span is the largest ticked value over the smallest after rounding: 200 / 2 = 100 passes,
    // but 201 / 2 = 100.5 is refused.
    const Case cases[] = {
        {{{"2", true}, {"200", true}}, true},
        {{{"2", true}, {"201", true}}, false},
        {{{"2.5", true}, {"240", true}}, false},   // 2.5 rounds to 2
        {{{"3.5", true}, {"400", true}}, true},    // 3.5 rounds to 4
        {{{"0.3", true}, {"150", true}}, true},    // 0.3 rounds to 0 and drops out
        {{{"1", true}, {"500", false}}, true},     // not ticked
        {{{"1", true}, {"40000", true}}, false},   // beyond a 16-bit integer
    };
    Online();
    CommitWorkingLamps(1);
    vm.AutoBlankOn = 0;
    vm.FurnaceLit = 0;   // a run that starts stops at the furnace question
    for (const Case& c : cases) {
        StandardsPage(c.conc);
        f().Label40[0]->setText(QStringLiteral("12.500"));
        // Reset before each case, so a refused case is seen to leave the blank at 0 and
        // RunCancelled clear.
        vm.StdBlankIF[0] = 0;
        vm.RunCancelled = 0;
        {
            PromptScript s;
            // A started run must reach the furnace question. A refused run must instead show the
            // hundredfold message with OK only.
            if (c.runs)
                s.ExpectMsgBox(kFurnace, kAsk, vbOKCancel | vbCritical, vbCancel);
            else
                s.ExpectMsgBox(QStringLiteral("不同浓度值应该在100倍之内！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
            f().btMeasure_Click(0);
            s.Verify();
        }
        EXPECT_FLOAT_EQ(vm.StdBlankIF[0], c.runs ? 12.5f : 0.0f) << c.conc.size();
        // Only answering Cancel to the furnace question sets RunCancelled, so a refused run leaves
        // it at 0.
        EXPECT_EQ(vm.RunCancelled, c.runs ? vbTrue : 0);
    }
    // No case sends anything to the instrument, because every run either is refused or is
    // cancelled at the furnace question.
    EXPECT_EQ(engine().LogSize(), 0u);
}

TEST_F(FrameTest, PagesWithoutARunStartNothingAndPerformancePagesTakeTheirBlank)
{
    Online();
    PromptScript s;
    // With page 1 and tab 0 of the second strip, measure button 0 has no run to start. The same
    // holds for page 0 below, and nothing is logged or announced.
    for (int tab2 : {0}) {
        f().SSTab1->setTab(1);
        f().SSTab2->setTab(tab2);
        f().btMeasure_Click(0);
    }
    f().SSTab1->setTab(0);
    f().btMeasure_Click(0);
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");

    // Each performance run stops at the furnace question.
    vm.FurnaceLit = 0;
    vm.AutoBlankOn = 0;
    // Gives channels A and B an entry of "1" and a concentration in row 1, column 2 for A and
    // column 7 for B.
    for (int ch = 0; ch < 2; ++ch) {
        f().Text1[ch]->setText(QStringLiteral("1"));
        f().MSFlexGrid1[1]->setTextMatrix(1, 2 + 5 * ch, QStringLiteral("1"));
    }
    // The blank labels of the three performance tabs, indexed like SSTab4's tabs 0 to 2.
    QLabel* const* labels[3] = {f().Label42, f().Label43, f().Label44};
    for (int tab = 0; tab < 3; ++tab) {
        f().SSTab1->setTab(2);
        f().SSTab4->setTab(tab);
        labels[tab][0]->setText(QStringLiteral("%1.250").arg(tab + 7));
        labels[tab][2]->setText(QStringLiteral("99.000"));   // channel C not in use
        vm.StdBlankIF[2] = 1;
        // One furnace question is queued per tab. The script is checked once, after all three
        // runs.
        s.ExpectMsgBox(kFurnace, kAsk, vbOKCancel | vbCritical, vbCancel);
        f().btMeasure_Click(1);
        EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 7.25f + tab) << tab;
        EXPECT_FLOAT_EQ(vm.StdBlankIF[2], 1.0f);
    }
    s.Verify();
    EXPECT_EQ(engine().LogSize(), 0u);
}

// BlankLimit 3: 300 / 306 differ by 6, 306 / 304 by 2 (B 82 / 81 by 1).
TEST_F(FrameTest, StandardBlankSettlesOnTwoReadingsWithinTheLimit)
{
    Online();
    vm.BlankLimit[0] = 3;
    vm.BlankLimit[1] = 3;
    vm.SamplerPos[1] = 7;
    // A's mean is (306 + 304) / 2 = 305 and B's is (82 + 81) / 2 = 81.5. The first reading is left
    // out of the mean.
    QueueAreas({{300, 80}, {306, 82}, {304, 81}});
    PromptScript s;
    f().MeasureStdBlank(0);
    s.Verify();
    EXPECT_EQ(vm.AbortFlag, 0);
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(Cell(6, n, 1), QStringLiteral("StdBlk.%1").arg(n));
        EXPECT_EQ(Cell(6, n, 2), "7");
    }
    // An empty row 4 shows that the run stopped after its third reading.
    EXPECT_EQ(Cell(6, 4, 1), "");
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 305.0f);
    EXPECT_FLOAT_EQ(vm.StdBlankIF[1], 81.5f);
    EXPECT_EQ(f().Label40[0]->text(), "305.000");
    EXPECT_EQ(f().Label40[1]->text(), "81.500");
    EXPECT_EQ(f().Label34[0]->text(), "305.000");
    EXPECT_EQ(f().Label34[1]->text(), "81.500");
    // The run leaves the frame on the standards page, tab 0.
    EXPECT_EQ(f().SSTab1->Tab(), 1);
    EXPECT_EQ(f().SSTab2->Tab(), 0);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "正在进行标准空白测量");
    EXPECT_FALSE(IsMeasuring());
}

TEST_F(FrameTest, StandardBlankForThePerformancePagesAndAChannelOutOfUse)
{
    Online();
    CommitWorkingLamps(1);   // B never holds the loop
    vm.StdBlankIF[1] = 9;
    vm.BlankLimit[0] = 5;
    vm.BlankLimit[1] = 0;
    // A settles on its first two readings: |105 - 100| = 5 equals limit 5, giving a mean of 102.5.
    QueueAreas({{100, 50}, {105, 90}});   // a difference equal to the limit is stable
    for (QLabel* const* l : {f().Label40, f().Label42, f().Label43, f().Label44}) l[0]->setText(QString());
    f().SSTab1->setTab(2);
    f().SSTab4->setTab(3);
    PromptScript s;
    f().btMeasure_Click(1);
    s.Verify();
    // Blanks started from the performance pages are listed in grid 5, and grid 6 stays empty.
    EXPECT_EQ(Cell(5, 1, 1), "StdBlk.1");
    EXPECT_EQ(Cell(5, 2, 1), "StdBlk.2");
    EXPECT_EQ(Cell(5, 3, 1), "");
    EXPECT_EQ(Cell(6, 1, 1), "");
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 102.5f);
    EXPECT_FLOAT_EQ(vm.StdBlankIF[1], 9.0f);
    for (QLabel* const* l : {f().Label40, f().Label42, f().Label43, f().Label44})
        EXPECT_EQ(l[0]->text(), "102.500");
    EXPECT_EQ(f().SSTab1->Tab(), 2);
    EXPECT_EQ(f().SSTab4->Tab(), 3);

    // Code 2 (the precision run's) shows it on the precision page only.
    f().Label43[0]->setText(QString());
    // Mean (40 + 41) / 2 = 40.5.
    QueueAreas({{40, 0}, {41, 0}});
    f().MeasureStdBlank(2);
    EXPECT_EQ(f().Label42[0]->text(), "40.500");
    EXPECT_EQ(f().Label43[0]->text(), "");
}

TEST_F(FrameTest, StandardBlankStoppedInItsFirstReading)
{
    Online(1, 2);
    vm.BlankLimit[0] = 3;
    vm.BlankLimit[1] = 3;
    vm.StdBlankIF[0] = 11;
    vm.StdBlankIF[1] = 12;
    PromptScript s;

    // "停止": the reading completes and is the blank.
    QueueAreas({{300, 80}, {500, 90}});
    // The stop flag is raised while the first reading is under way. That reading still completes,
    // and the queued 500 / 90 is never taken, so row 2 stays empty.
    During(30, [] { vm.StopAfterPoint = vbTrue; });
    f().MeasureStdBlank(0);
    EXPECT_EQ(vm.StopAfterPoint, vbTrue);
    EXPECT_EQ(Cell(6, 2, 1), "");
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 300.0f);
    EXPECT_EQ(f().Label40[1]->text(), "80.000");
    EXPECT_FALSE(IsMeasuring());

    // "急停": nothing complete, the blank as it was.
    vm.StdBlankIF[0] = 11;
    vm.StdBlankIF[1] = 12;
    During(30, [] { EmergencyStopPressed(); });
    f().MeasureStdBlank(0);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 11.0f);
    EXPECT_EQ(f().Label40[0]->text(), "11.000");
    EXPECT_EQ(f().Label34[1]->text(), "12.000");
    EXPECT_FALSE(IsMeasuring());
    s.Verify();
}

TEST_F(FrameTest, FurnaceOutAsksAndCancelTakesNoLock)
{
    Online();
    vm.FurnaceLit = 0;
    // Preset to 4 to show that a cancelled run leaves the blank alone.
    vm.StdBlankIF[0] = 4;
    {
        PromptScript s;
        s.ExpectMsgBox(kFurnace, kAsk, vbOKCancel | vbCritical, vbCancel);
        f().MeasureStdBlank(0);
        s.Verify();
    }
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    // Nothing is logged or announced, so the run ended before it started measuring.
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(f().StatusBar1->PanelText(8), "");
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 4.0f);

    // OK measures.
    vm.BlankLimit[0] = 10;
    vm.BlankLimit[1] = 10;
    QueueAreas({{20, 5}, {22, 6}});
    {
        PromptScript s;
        s.ExpectMsgBox(kFurnace, kAsk, vbOKCancel | vbCritical, vbOK);
        f().MeasureStdBlank(0);
        s.Verify();
    }
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 21.0f);
}

TEST_F(FrameTest, TwoSecondPauseEndsOnItsTimerOrOnTheStop)
{
    // A pause left to run its course ends with the fired mark cleared and Timer3 stopped.
    frmMain::Get().WaitTwoSeconds();
    EXPECT_EQ(vm.Timer3Fired, 0) << "the mark is cleared after the pause";
    EXPECT_FALSE(frmMain::Get().Timer3.isActive());

    // the emergency stop cuts it short: no tick has come
    QTimer press;
    press.setSingleShot(true);
    // A zero-delay single shot fires inside the pause's wait. It sets AbortFlag and wakes the
    // waiter before any Timer3 tick can arrive.
    QObject::connect(&press, &QTimer::timeout, [] { vm.AbortFlag = vbTrue; WakeWaiters(); });
    press.start(0);
    bool ticked = false;
    const auto c = QObject::connect(&frmMain::Get().Timer3, &VbTimer::Timer, [&] { ticked = true; });
    frmMain::Get().WaitTwoSeconds();
    // Disconnected because the lambda refers to the local `ticked`.
    QObject::disconnect(c);
    EXPECT_FALSE(ticked);
    EXPECT_FALSE(frmMain::Get().Timer3.isActive());
    // AbortFlag is cleared so that it does not end later waits.
    vm.AbortFlag = 0;
}
