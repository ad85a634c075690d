// The signal monitor against the simulated instrument.
#include "DiagFixture.h"
#include "diagnostics/frmMonitor.h"
#include "platform/Canvas.h"
#include "platform/Values.h"

namespace {
QString T(const char* s) { return QString::fromUtf8(s); }

// Only solid lines in the channel's colour count, so lines in another style are left out.
QVector<CanvasOp> TraceLines(const Canvas& c, int32_t color) {
    QVector<CanvasOp> out;
    for (const CanvasOp& op : c.Ops())
        if (op.kind == CanvasOp::Line && op.color == color && op.drawStyle == vbSolid) out.append(op);
    return out;
}
}  // namespace

class Monitor : public DiagTest {
protected:
    void TearDown() override {
        frmMonitor::Unload();
        DiagTest::TearDown();
    }
    frmMonitor& Open() {
        frmMonitor& f = frmMonitor::Get();
        f.show();
        return f;
    }
    // The stop click runs from inside the Start click's run, which ends it and lets the Start
    // click return.
    void StopWhen(frmMonitor& f, std::function<bool()> cond) {
        When(cond, [&f] { f.Toolbar1->Click(frmMonitor::btnStop); });
    }
};

// A zoom of 5 divides the 4000 top by five, giving 800.0. The minutes slider goes to 1 and both
// values are kept in vm.
TEST_F(Monitor, ZoomSetsTheTopOfTheScale) {
    UseType(1);
    frmMonitor& f = Open();
    EXPECT_EQ(f.Label2[0]->text(), "4000.0");
    EXPECT_EQ(f.Label2[2]->text(), "30");
    f.Slider1[0]->setValue(5);
    EXPECT_EQ(f.Label2[0]->text(), "800.0");
    EXPECT_EQ(vm.MonitorZoom, 5);
    f.Slider1[1]->setValue(1);
    EXPECT_EQ(f.Label2[2]->text(), "1");
    EXPECT_EQ(vm.MonitorMinutes, 1);
}

// On type 1, 3300 on channel B is an overflow: the message comes after the first lamp read, and
// Start stays disabled until Stop.
TEST_F(Monitor, OverflowOfChannelBEndsTheRunOnTypeOne) {
    Online(1);
    engine().Diagnostics().SetLampSeries(0, {1000});
    engine().Diagnostics().SetLampSeries(1, {3300});
    PromptScript script;
    script.ExpectMsgBox(T("B道信号溢出！"), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
    frmMonitor& f = Open();
    f.Toolbar1->Click(frmMonitor::btnStart);  // returns by itself
    script.Verify();
    EXPECT_EQ(HeardCmd(31).size(), 1);
    EXPECT_FALSE(f.Toolbar1->ButtonEnabled(frmMonitor::btnStart));  // until "停止"
    f.Toolbar1->Click(frmMonitor::btnStop);
    EXPECT_TRUE(f.Toolbar1->ButtonEnabled(frmMonitor::btnStart));
}

// On type 12, 4500 is stored and shown as 4000 with no message, while channel B keeps 1234.
TEST_F(Monitor, AboveFourThousandIsDrawnAtFourThousandSilentlyOnTypeTwelve) {
    Online(12);
    engine().Diagnostics().SetLampSeries(0, {4500});
    engine().Diagnostics().SetLampSeries(1, {1234});
    PromptScript script;
    frmMonitor& f = Open();
    StopWhen(f, [&] { return f.MonitorPointCount >= 1; });
    f.Toolbar1->Click(frmMonitor::btnStart);
    EXPECT_EQ(f.MonitorPoints[0][0], 4000.0f);
    EXPECT_EQ(f.Label3[0]->text(), "4000");
    EXPECT_EQ(f.Label3[1]->text(), "1234");
    EXPECT_TRUE(f.Toolbar1->ButtonEnabled(frmMonitor::btnStart));
}

TEST_F(Monitor, FourByteValueShowsSevenTenthsAndStoresTheRawValue) {
    Online(17);
    // Channel byte 1 is channel B. The value 3×256+232 = 1000 is shown as 700, seven tenths, while
    // MonitorPoints keeps 1000.
    engine().OverrideReply(12, F({12, 1, 3, 232, 0}), -1);
    PromptScript script;
    frmMonitor& f = Open();
    StopWhen(f, [&] { return f.Label3[1]->text() == "700"; });
    f.Toolbar1->Click(frmMonitor::btnStart);
    EXPECT_EQ(f.Label3[1]->text(), "700");
    EXPECT_EQ(f.MonitorPoints[1][0], 1000.0f);
}

// Only channel A is on, and the one-minute span draws 60 points. Painting 60 points gives 59
// segments from point 0, with y = 4000 − value.
TEST_F(Monitor, OneMinuteSpanScrollsAtTheSixtyFirstPoint) {
    Online(17);
    for (int ch = 1; ch < 4; ++ch) vm.ChannelOn[ch] = vbFalse;
    std::vector<uint16_t> ramp;
    for (int i = 1; i <= 100; ++i) ramp.push_back(static_cast<uint16_t>(10 * i));
    engine().Diagnostics().SetLampSeries(0, ramp);
    vm.MonitorMinutes = 1;
    PromptScript script;
    frmMonitor& f = Open();
    StopWhen(f, [&] { return f.MonitorPointCount >= 61; });
    f.Toolbar1->Click(frmMonitor::btnStart);
    ASSERT_EQ(f.MonitorPointCount, 61);

    f.Monitor_Paint(60);
    auto lines = TraceLines(*f.Picture2, vm.ChannelColor[0]);
    ASSERT_EQ(lines.size(), 59);
    EXPECT_EQ(lines[0].y1, 4000 - f.MonitorPoints[0][0]);

    // At 61 points the window moves by one: the first segment starts at point index 1 at x 0, and
    // the last ends at x 59 on index 60.
    f.Monitor_Paint(61);  // the 61st point: the trace shows points 1 to 60
    lines = TraceLines(*f.Picture2, vm.ChannelColor[0]);
    ASSERT_EQ(lines.size(), 59);
    EXPECT_EQ(lines[0].x1, 0);
    EXPECT_EQ(lines[0].y1, 4000 - f.MonitorPoints[0][1]);
    EXPECT_EQ(lines.last().x2, 59);
    EXPECT_EQ(lines.last().y2, 4000 - f.MonitorPoints[0][60]);
    EXPECT_NE(f.MonitorPoints[0][0], f.MonitorPoints[0][1]);
}

TEST_F(Monitor, AFrameThatIsNoLampFrameIsNotCounted) {
    Online(2);
    int calls = 0;
    // The first reply carries command byte 30 and must be dropped, and the second Reply adds
    // another frame with 1000 (0xE8, 3). Taking one point therefore needs at least 51 reads.
    engine().SetHandler(31, [&calls](vyrsim::Engine& e, const QByteArray&) {
        e.Reply(++calls == 1 ? vyrsim::Engine::Bytes({30, 0, 0}) : vyrsim::Engine::Bytes({31, 0xE8, 3}));
        e.Reply(vyrsim::Engine::Bytes({31, 0xE8, 3}), 1);
    });
    PromptScript script;
    frmMonitor& f = Open();
    StopWhen(f, [&] { return f.MonitorPointCount >= 1; });
    f.Toolbar1->Click(frmMonitor::btnStart);
    EXPECT_GE(HeardCmd(31).size(), 51);
    EXPECT_EQ(f.Label3[0]->text(), "1000");  // a 0 in the average would give 980
    EXPECT_EQ(f.MonitorPoints[0][0], 1000.0f);
}

TEST_F(Monitor, IgnitionMovesTheMainWindowAlongAndAFailureChangesNothing) {
    Online(1);
    PromptScript script;
    frmMain& m = frmMain::Get();
    frmMonitor& f = Open();
    ASSERT_EQ(f.Toolbar1->Caption(frmMonitor::btnIgnition), T("点火"));
    // Ignition sends {24,255,0} and updates vm.FurnaceLit, status panel 4 and main-toolbar button
    // 18 (caption, tooltip and image 53), along with this form's button.
    f.Toolbar1->Click(frmMonitor::btnIgnition);
    EXPECT_EQ(HeardCmd(24), QList<QByteArray>({F({24, 255, 0})}));
    EXPECT_EQ(vm.FurnaceLit, vbTrue);
    EXPECT_EQ(m.StatusBar1->PanelText(4), "YES");
    EXPECT_EQ(m.tbToolBar->Caption(18), T("熄火"));
    EXPECT_EQ(m.tbToolBar->ToolTipText(18), T("熄火"));
    EXPECT_EQ(m.tbToolBar->Image(18), 53);
    EXPECT_EQ(f.Toolbar1->Caption(frmMonitor::btnIgnition), T("熄火"));

    // With the simulator silent, the second ignition click fails with the link message and leaves
    // the lit state, status panel and both captions as they were.
    engine().SetSilent(true);
    script.ExpectMsgBox(T("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), T("操作提示"),
                        vbOKOnly | vbCritical, vbOK);
    f.Toolbar1->Click(frmMonitor::btnIgnition);
    script.Verify();
    EXPECT_EQ(vm.FurnaceLit, vbTrue);
    EXPECT_EQ(m.StatusBar1->PanelText(4), "YES");
    EXPECT_EQ(m.tbToolBar->Caption(18), T("熄火"));
    EXPECT_EQ(f.Toolbar1->Caption(frmMonitor::btnIgnition), T("熄火"));

    // A new opening reads the main toolbar's state.
    frmMonitor::Unload();
    EXPECT_EQ(Open().Toolbar1->Caption(frmMonitor::btnIgnition), T("熄火"));
    // Puts the main toolbar caption back, since the main window outlives this test.
    m.tbToolBar->setCaption(18, T("点火"));
}

TEST_F(Monitor, ClosingDuringARunIsRefusedAndAFailedExchangeEndsTheRun) {
    Online(2);
    PromptScript script;
    script.ExpectMsgBox(T("请先停止测量，再退出本窗口！"), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
    script.ExpectMsgBox(T("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), T("操作提示"),
                        vbOKOnly | vbCritical, vbOK);
    frmMonitor& f = Open();
    // The first close, during a run, is refused with a message. Silencing the simulator then makes
    // the next exchange fail, which ends the run the way Stop does.
    When([&] { return HeardCmd(31).size() >= 3; }, [&] {
        f.close();
        engine().SetSilent(true);
    });
    f.Toolbar1->Click(frmMonitor::btnStart);
    script.Verify();
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Toolbar1->ButtonEnabled(frmMonitor::btnStart));  // ended as "停止" does
    f.close();
    EXPECT_TRUE(f.isHidden());
}

TEST_F(Monitor, BeyondTheLastPointTheOldestGivesWay) {
    Online(2);
    engine().Diagnostics().SetLampSeries(0, {1000});
    PromptScript script;
    frmMonitor& f = Open();
    // Starting at kMaxPoint (30000), each new point shifts the buffer down by one. Point 1's
    // marker 7 moves to index 0, the new 1000 lands at 29999, and the count stays 30000.
    f.MonitorPointCount = frmMonitor::kMaxPoint;
    f.MonitorPoints[0][1] = 7;
    StopWhen(f, [&] { return f.MonitorPoints[0][0] == 7; });
    f.Toolbar1->Click(frmMonitor::btnStart);
    EXPECT_EQ(f.MonitorPointCount, 30000);
    EXPECT_EQ(f.MonitorPoints[0][0], 7.0f);
    EXPECT_EQ(f.MonitorPoints[0][29999], 1000.0f);
}

TEST_F(Monitor, ColourDialogSetsTheChannelColourAndCancelKeepsIt) {
    UseType(1);
    PromptScript script;
    frmMonitor& f = Open();
    script.ExpectFileDialog(CommonDialogKind::Color, [](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, T("通道颜色设置"));
        d.Color = RGB(1, 2, 3);
        return true;
    });
    // The chosen colour is stored in vm.ChannelColor and shown on Picture3. Cancelling the dialog
    // keeps the colour that was set before.
    f.Picture3_Click(1);
    EXPECT_EQ(vm.ChannelColor[1], RGB(1, 2, 3));
    EXPECT_EQ(f.Picture3[1]->BackColor(), RGB(1, 2, 3));
    script.ExpectFileDialogCancel(CommonDialogKind::Color);
    f.Picture3_Click(1);
    EXPECT_EQ(vm.ChannelColor[1], RGB(1, 2, 3));
    script.Verify();
}
