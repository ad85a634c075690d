// Lamp energy of the self test: averages, bars, pairs, the four-byte stop frame.
#include <QPointer>
#include <QThread>

#include "DiagFixture.h"
#include "diagnostics/frmSelfTest.h"
#include "platform/Canvas.h"

namespace {
QString T(const char* s) { return QString::fromUtf8(s); }

// The bars drawn last: left edge -> (top, bottom).
QMap<int, QPair<double, double>> Bars(const Canvas& c) {
    QMap<int, QPair<double, double>> out;
    for (const CanvasOp& op : c.Ops())
        if (op.kind == CanvasOp::FilledBox) out[int(op.x1)] = {op.y1, op.y2};
    return out;
}
}  // namespace

class LampEnergy : public DiagTest {
protected:
    void TearDown() override {
        frmSelfTest::Unload();
        DiagTest::TearDown();
    }
    frmSelfTest& Open() {
        frmSelfTest& f = frmSelfTest::Get();
        f.show();
        return f;
    }
};

// Fifty alternating readings average 2000.5, shown "2000", and 2001.5, shown "2002", so halves
// round to even. 4500 shows as "4000", and 3999/4001 average 4000.
TEST_F(LampEnergy, ThreeByteAveragesFiftyReadingsHalvesToEven) {
    struct Case { std::vector<uint16_t> a, b; const char* showA; const char* showB; };
    const Case cases[] = {
        {{2001, 2000}, {2003, 2000}, "2000", "2002"},
        {{4500}, {3999, 4001}, "4000", "4000"},
    };
    for (const Case& c : cases) {
        Online(2);
        engine().Diagnostics().SetLampSeries(0, c.a);
        engine().Diagnostics().SetLampSeries(1, c.b);
        PromptScript script;
        // Online starts a new link for each case, so the form is unloaded and opened again each
        // time.
        frmSelfTest::Unload();
        frmSelfTest& f = Open();
        When([&] { return f.Label6[1]->text() != "0.0"; }, [&] { f.Command1->click(); });
        f.cmdHCLtest->click();

        EXPECT_EQ(f.Label6[0]->text(), T(c.showA));
        EXPECT_EQ(f.Label6[1]->text(), T(c.showB));
        // At least 50 and fewer than 100 lamp reads (command 31) are allowed for one averaged
        // pass.
        EXPECT_GE(HeardCmd(31).size(), 50);
        EXPECT_LT(HeardCmd(31).size(), 100);
        EXPECT_EQ(HeardCmd(24), QList<QByteArray>({F({24, 0, 255})}));  // furnace off first
        EXPECT_TRUE(f.cmdHCLtest->isEnabled());
        EXPECT_FALSE(f.Command1->isEnabled());
    }
    // The last case: bar A at full scale, 3585 twips standing on the bottom.
    const auto bars = Bars(*frmSelfTest::Get().Plot);
    ASSERT_TRUE(bars.contains(480));
    EXPECT_EQ(bars[480], qMakePair(0.0, 3585.0));
}

// Option4 on the main window chooses the channel pair. Only channels 2 and 3 get a series, and
// bars A and B must stay "0.0".
TEST_F(LampEnergy, ChannelPairCDUpdatesBarsCAndDOnly) {
    Online(3);
    frmMain::Get().Option4[1]->setValue(true);
    engine().Diagnostics().SetLampSeries(2, {1000});
    engine().Diagnostics().SetLampSeries(3, {1500});
    PromptScript script;
    frmSelfTest& f = Open();
    When([&] { return f.Label6[3]->text() != "0.0"; }, [&] { f.Command1->click(); });
    f.cmdHCLtest->click();
    // Puts the main window back on its first pair, since frmMain::Get keeps the same window for
    // later tests.
    frmMain::Get().Option4[0]->setValue(true);

    EXPECT_EQ(f.Label6[2]->text(), "1000");
    EXPECT_EQ(f.Label6[3]->text(), "1500");
    EXPECT_EQ(f.Label6[0]->text(), "0.0");
    EXPECT_EQ(f.Label6[1]->text(), "0.0");
    EXPECT_EQ(HeardCmd(89).value(0), F({89, 255, 255}));
}

TEST_F(LampEnergy, FourByteDrawsAtOnceAndWritesOneStopFrame) {
    Online(17);
    // The reply names channel 2 with the value bytes 3 and 232, i.e. 3×256+232 = 1000. Label6[2]
    // shows it, and the bar height is 700.
    engine().OverrideReply(12, F({12, 2, 3, 232, 0}), -1);
    PromptScript script;
    frmSelfTest& f = Open();
    When([&] { return f.Label6[2]->text() == "1000"; }, [&] { f.Command1->click(); });
    f.cmdHCLtest->click();

    EXPECT_EQ(f.BarHeight[2], 700);
    EXPECT_EQ(Bars(*f.Plot).value(1920), qMakePair(3585.0 - 700.0, 3585.0));
    // The stop frame is written without waiting: give the line a moment.
    for (int i = 0; i < 200 && HeardCmd(24).isEmpty(); ++i) QThread::msleep(10);
    const auto heard = Heard();
    EXPECT_EQ(HeardCmd(24), QList<QByteArray>({F({24, 0, 0, 24})}));
    EXPECT_EQ(heard.last(), F({24, 0, 0, 24}));
    EXPECT_EQ(HeardCmd(13).value(0), F({13, 0, 0, 13}));  // furnace off first
}

// A reply with channel byte 5 matches no channel, so the loop returns without a stop frame. The
// form still counts as running: Command1 stays enabled and cmdHCLtest disabled.
TEST_F(LampEnergy, ReplyNamingNoChannelEndsTheLoopWithoutStopFrame) {
    Online(17);
    engine().OverrideReply(12, F({12, 5, 0, 1, 0}));
    PromptScript script;
    frmSelfTest& f = Open();
    f.cmdHCLtest->click();  // returns by itself
    EXPECT_TRUE(HeardCmd(24).isEmpty());
    EXPECT_TRUE(f.Command1->isEnabled());   // still running until "停止"
    EXPECT_FALSE(f.cmdHCLtest->isEnabled());
}

// The close only hides the form; QPointer shows it still exists after the loop. LampLoopStop is
// set, and a later DoEvents reads nothing more.
TEST_F(LampEnergy, ClosingDuringTheLoopTakesEffectAfterThePass) {
    Online(2);
    PromptScript script;
    frmSelfTest& f = Open();
    QPointer<frmSelfTest> alive(&f);
    When([&] { return HeardCmd(31).size() >= 3; }, [&] { f.close(); });
    f.cmdHCLtest->click();
    ASSERT_TRUE(alive);
    EXPECT_TRUE(f.isHidden());
    EXPECT_EQ(f.LampLoopStop, vbTrue);
    const size_t n = engine().LogSize();
    DoEvents();
    EXPECT_EQ(engine().LogSize(), n);  // nothing more is read
}
