// The toolbar's own commands against the simulated instrument: the stops,
// the furnace and gas toggles, and the activity panel.
#include "RunFixture.h"

namespace {

// Each int is cast to char, so only its low byte goes into the frame; the expected frames below
// use values from 0 to 255.
QByteArray Frame(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int x : bytes) b.append(char(x));
    return b;
}

class ToolbarTest : public RunTest {
protected:
    // Shorthand for the form's toolbar and status-bar panels, so the tests can click buttons by
    // index and read panel text directly.
    VbToolBar& tb() { return *f().tbToolBar; }
    QString Panel(int i) { return f().StatusBar1->PanelText(i); }
};

} // namespace

// Button 14 only sets StopAfterPoint and sends nothing, so the log stays empty. Button 13 sets
// AbortFlag and EStopPending and sends one frame. Each button disables itself after acting, which
// is what makes it act once per run.
TEST_F(ToolbarTest, StopsActOncePerRunAndSendOnlyTheStopFrame)
{
    Online();
    SetLinkState(1);
    tb().Click(14);
    EXPECT_EQ(vm.StopAfterPoint, vbTrue);
    EXPECT_FALSE(tb().ButtonEnabled(14));
    EXPECT_EQ(Panel(8), "停止并显示当前测量值");
    EXPECT_EQ(engine().LogSize(), 0u);

    tb().Click(13);
    EXPECT_EQ(vm.AbortFlag, vbTrue);
    EXPECT_EQ(vm.EStopPending, 1);
    EXPECT_FALSE(tb().ButtonEnabled(13));
    EXPECT_EQ(Panel(8), "急停但不计本次测量值");
    ASSERT_TRUE(Heard(1));
    // This click is on a disabled button, so it must add nothing; the final comparison then finds
    // exactly one stop frame.
    tb().Click(13);   // disabled: no second stop frame
    SetLinkState(0);
    QTest::qWait(100);
    EXPECT_EQ(Heard(), QList<QByteArray>({Frame({72, 255, 0})}));
}

// The gas frames carry each flow as a low byte then a high byte. With CarrierGas 500 that is 244 +
// 1*256, and with ShieldGas 900 it is 132 + 3*256; closing the valve sends zeros. The caption,
// image, tooltip and panel change only after the exchange has been answered.
TEST_F(ToolbarTest, GasAndIgnitionToggleTheirStateAfterAnAnsweredExchange)
{
    Online();
    SetLinkState(0);
    vm.CarrierGas = 500;
    vm.ShieldGas = 900;
    ASSERT_EQ(tb().Caption(19), "关气");
    tb().Click(19);
    EXPECT_EQ(Heard(), QList<QByteArray>({Frame({29, 0, 0}), Frame({30, 0, 0})}));
    EXPECT_EQ(tb().Caption(19), "开气");
    EXPECT_EQ(tb().Image(19), 6);
    EXPECT_EQ(tb().ToolTipText(19), "打开气阀");
    EXPECT_EQ(Panel(6), "关");
    EXPECT_EQ(Panel(8), "打开/关闭气阀");
    engine().ClearLog();
    tb().Click(19);
    EXPECT_EQ(Heard(), QList<QByteArray>({Frame({29, 244, 1}), Frame({30, 132, 3})}));
    EXPECT_EQ(tb().Caption(19), "关气");
    EXPECT_EQ(tb().Image(19), 8);
    EXPECT_EQ(tb().ToolTipText(19), "关闭气阀");
    EXPECT_EQ(Panel(6), "开");
    EXPECT_EQ(Panel(8), "打开气阀");

    engine().ClearLog();
    // The caption and tooltip are preset so the test starts from the unlit state. The ignition
    // frame 24 carries 255,0 to light and 0,255 to put out, and FurnaceLit flips with it.
    tb().setCaption(18, QStringLiteral("点火"));
    tb().setToolTipText(18, QStringLiteral("控制点火/熄火状态"));
    vm.FurnaceLit = 0;
    tb().Click(18);
    EXPECT_EQ(Heard(), QList<QByteArray>({Frame({24, 255, 0})}));
    EXPECT_EQ(vm.FurnaceLit, vbTrue);
    EXPECT_EQ(tb().Caption(18), "熄火");
    EXPECT_EQ(tb().ToolTipText(18), "熄火");
    EXPECT_EQ(tb().Image(18), 53);
    EXPECT_EQ(Panel(4), "YES");
    EXPECT_EQ(Panel(8), "控制点火/熄火状态");
    engine().ClearLog();
    tb().Click(18);
    EXPECT_EQ(Heard(), QList<QByteArray>({Frame({24, 0, 255})}));
    EXPECT_EQ(vm.FurnaceLit, 0);
    EXPECT_EQ(tb().Caption(18), "点火");
    EXPECT_EQ(tb().Image(18), 14);
    EXPECT_EQ(Panel(4), "NO");
    EXPECT_EQ(Panel(8), "熄火");
}

// The clock scale shortens the wait, so the silent instrument reaches its timeout quickly. The
// timeout message is shown, and the caption, image, panel 4 and FurnaceLit are all left as the
// test set them.
TEST_F(ToolbarTest, ASilentInstrumentChangesNoToggle)
{
    Online();
    SetLinkState(0);
    VyrClock::SetScale(0.005);
    engine().SetSilent(true);
    tb().setCaption(18, QStringLiteral("点火"));
    tb().setImage(18, 14);
    f().StatusBar1->setPanelText(4, QStringLiteral("NO"));
    vm.FurnaceLit = 0;
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                   vbCritical | vbOKOnly, vbOK);
    tb().Click(18);
    s.Verify();
    EXPECT_EQ(tb().Caption(18), "点火");
    EXPECT_EQ(tb().Image(18), 14);
    EXPECT_EQ(Panel(4), "NO");
    EXPECT_EQ(vm.FurnaceLit, 0);
}

// Button 9 picks its run from the tab pages. With SSTab1 at 1 and SSTab2 at 0 nothing is sent.
// With SSTab1 at 2 and SSTab4 at 3 a standard blank runs, filling row 2 as StdBlk.2 and setting
// StdBlankIF[0] to 21, the mean of the queued areas 20 and 22.
TEST_F(ToolbarTest, MeasureButtonRunsWhatTheTabsGive)
{
    Online();
    SetLinkState(0);
    vm.BlankLimit[0] = 10;
    vm.BlankLimit[1] = 10;
    QueueAreas({{20, 5}, {22, 6}});
    f().SSTab1->setTab(1);
    f().SSTab2->setTab(0);
    tb().Click(9);   // blank page: nothing
    EXPECT_EQ(engine().LogSize(), 0u);
    EXPECT_EQ(Panel(8), "测量样品");
    f().SSTab1->setTab(2);
    f().SSTab4->setTab(3);
    tb().Click(9);
    EXPECT_EQ(Cell(5, 2, 1), "StdBlk.2");
    EXPECT_FLOAT_EQ(vm.StdBlankIF[0], 21.0f);
    EXPECT_EQ(Panel(8), "正在进行标准空白测量");
}
