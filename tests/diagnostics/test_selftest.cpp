// Self test of valves, pumps and autosampler against the simulated instrument.
#include "DiagFixture.h"
#include "diagnostics/frmSelfTest.h"
#include "state/Locks.h"

namespace {
// Turns a UTF-8 literal into a QString so the expected Chinese verdicts compare equal to the label
// texts.
QString T(const char* s) { return QString::fromUtf8(s); }
}

// Each test reaches the self-test window through Open; TearDown unloads it before the base
// fixture's own teardown, so no window outlives its test.
class SelfTest : public DiagTest {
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
    // Gathers the texts of the first n labels of a control array in index order, so a whole row of
    // verdicts is checked in one comparison; n must not exceed the array's length.
    static QStringList Texts(QLabel* const* labels, int n) {
        QStringList out;
        for (int i = 0; i < n; ++i) out << labels[i]->text();
        return out;
    }
};

// A full valve run on the three-byte type 1. Valve 2's third byte 255 is a fault, while valve 3's
// reply, which starts with 99 instead of its own code 13, gets no verdict at all; afterwards all
// six labels stay shown and the busy lock and window are released.
TEST_F(SelfTest, ThreeByteValvesFollowEachOtherAndJudgeTheEcho) {
    Online(1, 1.0);
    engine().OverrideReply(12, F({12, 0, 255}));   // valve 2 reports a fault
    engine().OverrideReply(13, F({99, 0, 0}));     // valve 3: wrong echo
    PromptScript script;
    frmSelfTest& f = Open();
    f.cmdGasTest->click();

    // Valve 3's wrong echo leaves its label empty rather than judging it; in the four-byte family
    // below the same case becomes a fault.
    EXPECT_EQ(Texts(f.Label2, 6), QStringList({T("正常"), T("不正常"), "", T("正常"), T("正常"), T("正常")}));
    EXPECT_EQ(script.Beeps(), 1);
    const auto log = engine().Log();
    ASSERT_EQ(log.size(), 6u);
    // Valve codes run 11 to 13 and then 15 to 17, so the fourth label belongs to code 15.
    const int codes[6] = {11, 12, 13, 15, 16, 17};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(log[i].bytes, F({codes[i], 255, 0})) << i;
        if (i > 0) {
            // Under 400 ms apart: this family sends the next valve straight after the reply,
            // without the pause of at least 600 ms that the four-byte family keeps.
            EXPECT_LT(log[i].atMs - log[i - 1].atMs, 400) << "no pause between valves " << i;
        }
    }
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(f.Label2[i]->isHidden());
    EXPECT_TRUE(f.Image1->isHidden());
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(f.isEnabled());
}

TEST_F(SelfTest, FourByteValvesPauseAndCallAWrongEchoAFault) {
    // On four-byte type 17 every valve frame is [8, 0, n, 8], with n the valve number from 1 to 6,
    // and a reply that carries another command byte is judged a fault.
    Online(17);
    engine().OverrideReply(8, F({9, 0, 1, 8, 0}));  // valve 1 answers with another command
    PromptScript script;
    frmSelfTest& f = Open();
    f.cmdGasTest->click();

    // Valve 1's reply began with 9, not 8, and reads "不正常" with a beep, where the three-byte
    // family left such a label empty.
    EXPECT_EQ(Texts(f.Label2, 6), QStringList({T("不正常"), T("正常"), T("正常"), T("正常"), T("正常"), T("正常")}));
    EXPECT_EQ(script.Beeps(), 1);
    const auto log = engine().Log();
    ASSERT_EQ(log.size(), 6u);
    for (int n = 1; n <= 6; ++n) {
        EXPECT_EQ(log[n - 1].bytes, F({8, 0, n, 8}));
        if (n > 1) {
            EXPECT_GE(log[n - 1].atMs - log[n - 2].atMs, 600) << "pause before valve " << n;
        }
    }
}

TEST_F(SelfTest, SingleValveFaultWithoutBeepThenPumpOptionsAndStopEnabled) {
    // A single valve option on type 17 sends one frame, judges its third byte and never beeps;
    // that first valve test also enables both pump options, Command1 and the other valve options.
    Online(17);
    engine().OverrideReply(20, F({20, 7, 255, 20, 0}));
    PromptScript script;
    frmSelfTest& f = Open();
    // Command1 stays disabled until a valve test has run.
    ASSERT_FALSE(f.Command1->isEnabled());
    // Setting an option to true runs its test at once; no button press is needed.
    f.Option1[2]->setValue(true);

    // Option index 2 sends valve number 3, because options count from zero and valves from one.
    EXPECT_EQ(HeardCmd(20), QList<QByteArray>({F({20, 0, 3, 20})}));
    EXPECT_EQ(f.Label2[2]->text(), T("不正常"));
    EXPECT_EQ(script.Beeps(), 0);
    EXPECT_TRUE(f.Option3[0]->isEnabled());
    EXPECT_TRUE(f.Option3[1]->isEnabled());
    EXPECT_TRUE(f.Command1->isEnabled());
    for (int i : {0, 1, 3, 4, 5}) EXPECT_TRUE(f.Option1[i]->isEnabled()) << i;

    // A working valve answers [20, x, 0].
    f.Option1[4]->setValue(true);
    EXPECT_EQ(f.Label2[4]->text(), T("正常"));
}

TEST_F(SelfTest, FourByteAutosamplerGoesToAPositionHeldTo125AndHomeOnClosing) {
    // On type 18 the typed 300 is held to 125, sent as [27, 0, 125, 27] and written back into the
    // box; afterwards the button turns into "回位", and closing the window sends position 0.
    Online(18);
    engine().Diagnostics().SetMoveMs(20000);  // time to see the progress text
    PromptScript script;
    frmSelfTest& f = Open();
    ASSERT_TRUE(f.Text1->isEnabled());
    f.Text1->setText("300");
    QStringList seen;
    // seen collects the label whenever it shows the moving text, so a single entry proves the
    // progress text appeared during the slowed move.
    When([&] { return f.Label1->text() == T("走位中......"); }, [&] { seen << f.Label1->text(); });
    f.cmdAutoTest->click();

    EXPECT_EQ(HeardCmd(27), QList<QByteArray>({F({27, 0, 125, 27})}));
    EXPECT_EQ(f.Text1->Text(), "125");
    EXPECT_EQ(seen, QStringList({T("走位中......")}));
    // This verdict carries a leading space.
    EXPECT_EQ(f.Label1->text(), T(" 正常"));
    EXPECT_EQ(f.cmdAutoTest->text(), T("回位"));
    EXPECT_TRUE(f.cmdAutoTest->isEnabled());
    EXPECT_FALSE(f.Text1->isEnabled());

    // Clearing the log leaves only the frame sent by closing.
    engine().ClearLog();
    f.close();
    EXPECT_EQ(HeardCmd(27), QList<QByteArray>({F({27, 0, 0, 27})}));
    EXPECT_TRUE(f.isHidden());
}

TEST_F(SelfTest, AutosamplerWrongEchoLeavesTheButtonDisabled) {
    // On type 17 a reply with third byte 9 instead of the requested 12 reads "异常" with one beep,
    // and the button is left disabled with its "检测" caption.
    Online(17);
    engine().OverrideReply(27, F({27, 0, 9, 27, 0}));
    PromptScript script;
    frmSelfTest& f = Open();
    f.Text1->setText("12");
    f.cmdAutoTest->click();
    EXPECT_EQ(f.Label1->text(), T("异常"));
    EXPECT_EQ(script.Beeps(), 1);
    EXPECT_FALSE(f.cmdAutoTest->isEnabled());
    EXPECT_EQ(f.cmdAutoTest->text(), T("检测"));
}

TEST_F(SelfTest, ThreeByteAutosamplerVerdictsAndErrorFrame) {
    // These are the three-byte autosampler replies to command 19. [19, 15, 15] is normal, a third
    // byte of 255 is a fault with a beep, other bytes give no verdict, and a frame starting with
    // 75 shows the instrument's text in a box.
    struct Case { QByteArray reply; const char* label; int beeps; const char* message; };
    const Case cases[] = {
        {F({19, 15, 15}), "正常", 0, nullptr},
        {F({19, 0, 255}), "不正常", 1, nullptr},
        {F({19, 1, 2}), "", 0, nullptr},
        {F({75, 4, 0}), "", 0, "自动进样器电源未开启！"},
    };
    Online(1);
    for (const Case& c : cases) {
        engine().OverrideReply(19, c.reply);
        PromptScript script;
        if (c.message) script.ExpectMsgBox(T(c.message), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
        // The window is not unloaded between cases, so the empty-label cases also show that a run
        // clears the previous case's verdict.
        frmSelfTest& f = Open();
        f.cmdAutoTest->click();
        EXPECT_EQ(f.Label1->text(), T(c.label)) << c.reply.toHex().constData();
        EXPECT_EQ(script.Beeps(), c.beeps) << c.reply.toHex().constData();
        script.Verify();
    }
}

TEST_F(SelfTest, ThreeBytePumpTestVerdicts) {
    // In the pump test on type 1, both Label3 labels take the same verdict, by the same byte rules
    // as the autosampler test above.
    struct Case { QByteArray reply; const char* label; int beeps; };
    const Case cases[] = {
        {F({18, 15, 15}), "正常", 0},
        {F({18, 0, 255}), "不正常", 1},
        {F({18, 3, 3}), "", 0},
    };
    Online(1);
    for (const Case& c : cases) {
        engine().OverrideReply(18, c.reply);
        PromptScript script;
        frmSelfTest& f = Open();
        f.cmdPumpTest->click();
        EXPECT_EQ(f.Label3[0]->text(), T(c.label));
        EXPECT_EQ(f.Label3[1]->text(), T(c.label));
        EXPECT_EQ(script.Beeps(), c.beeps);
        if (*c.label) {
            EXPECT_FALSE(f.Label3[0]->isHidden());
        }
    }
    // value(0) gives an empty array if no frame with code 18 was heard.
    EXPECT_EQ(HeardCmd(18).value(0), F({18, 255, 0}));
}

// Types 15 and 16 test their pumps with [64, 2, 95]: the echo is a working
// pump, a third byte 255 or an error frame a fault, shown without a beep; an
// error frame also shows the instrument's text.
TEST_F(SelfTest, SequentialInjectionPumpTestVerdictsWithoutBeep) {
    struct Case { QByteArray reply; const char* label; const char* message; };
    const Case cases[] = {
        {F({64, 0, 0}), "正常", nullptr},
        {F({64, 0, 255}), "正常", nullptr},      // the echo decides first
        {F({33, 0, 255}), "不正常", nullptr},
        {F({75, 1, 0}), "不正常", "还原剂泵回零错误！"},
        {F({75, 240, 255}), "不正常", nullptr},  // a code without a text
        {F({33, 1, 2}), "", nullptr},
    };
    for (uint8_t id : {15, 16}) {
        Online(id);
        // Unloading after Online rebuilds the window for the new type.
        frmSelfTest::Unload();
        for (const Case& c : cases) {
            // The log is cleared for every case so Heard holds only the one frame of this press.
            engine().ClearLog();
            engine().OverrideReply(64, c.reply);
            PromptScript script;
            if (c.message) script.ExpectMsgBox(T(c.message), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
            frmSelfTest& f = Open();
            f.cmdPumpTest->click();
            const std::string why = std::to_string(id) + " " + c.reply.toHex().toStdString();
            EXPECT_EQ(Heard(), QList<QByteArray>({F({64, 2, 95})})) << why;
            EXPECT_EQ(Texts(f.Label3, 2), QStringList({T(c.label), T(c.label)})) << why;
            EXPECT_EQ(script.Beeps(), 0) << why;
            script.Verify();
            if (*c.label) {
                EXPECT_FALSE(f.Label3[0]->isHidden()) << why;
                EXPECT_FALSE(f.Label3[1]->isHidden()) << why;
            }
            // The busy lock and the window are released after every verdict, error frames
            // included.
            EXPECT_FALSE(IsBusy()) << why;
            EXPECT_TRUE(f.isEnabled()) << why;
        }
    }
}

// A pump option on types 15 and 16 tests that pump alone with [64, 2, 49 + n]
// and judges the third byte of the echo, without a beep.
TEST_F(SelfTest, SequentialInjectionPumpOptionTestsOnePump) {
    // The six cases share one window: pump 1 sends [64, 2, 49] and pump 2 [64, 2, 50]. A third
    // byte of 0 reads "正常", 255 reads "不正常", and any other value gives no verdict.
    struct Case { int pump; QByteArray reply; const char* label; };
    const Case cases[] = {
        {0, F({64, 7, 0}), "正常"},
        {0, F({64, 7, 255}), "不正常"},
        {1, F({64, 7, 0}), "正常"},
        {1, F({64, 0, 255}), "不正常"},
        {1, F({64, 0, 9}), ""},
        {0, F({75, 1, 0}), ""},  // the option's test decodes no error frame
    };
    for (uint8_t id : {15, 16}) {
        Online(id);
        frmSelfTest::Unload();
        PromptScript script;
        frmSelfTest& f = Open();
        f.Option1[0]->setValue(true);  // a valve test first enables pump 2
        ASSERT_TRUE(f.Option3[1]->isEnabled());
        for (const Case& c : cases) {
            f.Option3[c.pump]->setValue(false);  // a press again tests again
            engine().ClearLog();
            engine().OverrideReply(64, c.reply);
            f.Option3[c.pump]->setValue(true);
            const std::string why = std::to_string(id) + " pump " + std::to_string(c.pump + 1) + " " +
                                    c.reply.toHex().toStdString();
            EXPECT_EQ(Heard(), QList<QByteArray>({F({64, 2, 49 + c.pump})})) << why;
            EXPECT_EQ(f.Label3[c.pump]->text(), T(c.label)) << why;
            EXPECT_FALSE(f.Label3[c.pump]->isHidden()) << why;
        }
        // No case makes a beep, whether fault or error frame.
        EXPECT_EQ(script.Beeps(), 0);
        script.Verify();
    }
}

TEST_F(SelfTest, PumpOptionTakesTheBusyLockAndReadsByteTwo) {
    // The type 1 pump option sends [20, 0, 0] and holds the busy lock while it runs; the reply's
    // third byte 255 reads as a fault.
    Online(1);
    engine().OverrideReply(20, F({20, 0, 255}));
    PromptScript script;
    frmSelfTest& f = Open();
    bool busyDuring = false;
    When([&] { return IsBusy(); }, [&] { busyDuring = true; });
    f.Option3[0]->setValue(true);
    EXPECT_TRUE(busyDuring);
    EXPECT_EQ(HeardCmd(20).value(0), F({20, 0, 0}));
    EXPECT_EQ(f.Label3[0]->text(), T("不正常"));
    EXPECT_FALSE(IsBusy());
}

TEST_F(SelfTest, FourByteOnePumpRunsAtEightyAndStopsOnClosing) {
    // On type 17 with one pump the second pump option is hidden. The test sends AutoHeight 7 as
    // [25, 0, 7, 25], then runs the pump at 80 with [28, 80, 50, 28] and turns the button into a
    // stop; closing sends [28, 0, 0, 28].
    UseType(17);
    vm.InstrCfg[InstrCfgIndex::AutoHeight] = 7;
    vm.InstrCfg[InstrCfgIndex::pumpno] = 1;
    OpenInstrumentPort();
    ASSERT_EQ(vm.LinkState, LinkOnline);
    vm.SamplingHardware = 0;
    // Drops the frames of opening the port, so Heard shows only the pump test.
    engine().ClearLog();
    PromptScript script;
    frmSelfTest& f = Open();
    EXPECT_TRUE(f.Option3[1]->isHidden());
    f.cmdPumpTest->click();

    EXPECT_EQ(Heard(), QList<QByteArray>({F({25, 0, 7, 25}), F({28, 80, 50, 28})}));
    EXPECT_EQ(f.Label3[0]->text(), T("（80/rpm）"));
    EXPECT_FALSE(f.Label3[0]->isHidden());
    EXPECT_TRUE(f.Label3[1]->isHidden());
    EXPECT_EQ(f.cmdPumpTest->text(), T("泵停止"));

    engine().ClearLog();
    f.close();
    EXPECT_EQ(Heard(), QList<QByteArray>({F({28, 0, 0, 28})}));
}

TEST_F(SelfTest, SyringeDrawsThenOffersItsReset) {
    // SamplingHardware 2 on type 18 turns the first pump option into the syringe and renames the
    // test button. The test sends [29, 85, 0, 29], shows the drawing text once, then shows "  正常"
    // and offers the reset.
    Online(18);
    engine().Diagnostics().SetMoveMs(20000);
    vm.SamplingHardware = 2;
    PromptScript script;
    frmSelfTest& f = Open();
    EXPECT_EQ(f.Option3[0]->text(), T("注射泵"));
    f.Option3[0]->setValue(true);
    EXPECT_EQ(f.cmdPumpTest->text(), T("注射泵检测"));
    QStringList seen;
    When([&] { return f.Label3[0]->text() == T("吸液......  "); }, [&] { seen << f.Label3[0]->text(); });
    f.cmdPumpTest->click();

    EXPECT_EQ(HeardCmd(29), QList<QByteArray>({F({29, 85, 0, 29})}));
    EXPECT_EQ(seen.size(), 1);
    EXPECT_EQ(f.Label3[0]->text(), T("  正常"));
    EXPECT_EQ(f.cmdPumpTest->text(), T("注射泵复位"));
    EXPECT_TRUE(f.cmdPumpTest->isEnabled());
}

TEST_F(SelfTest, SilenceTakesTheLinkOfflineAndLeavesTheWindowUsable) {
    // With a silent instrument during the valve run there is one critical timeout box and the link
    // state is left at 1, while the busy lock is released and the window stays usable.
    Online(1);
    engine().SetSilent(true);
    PromptScript script;
    script.ExpectMsgBox(T("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), T("操作提示"),
                        vbOKOnly | vbCritical, vbOK);
    frmSelfTest& f = Open();
    f.cmdGasTest->click();
    script.Verify();
    EXPECT_EQ(vm.LinkState, 1);
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(f.isEnabled());
    EXPECT_TRUE(f.Image1->isVisibleTo(&f));  // the valve under test when the link failed
}

TEST_F(SelfTest, LayoutByTypeCode) {
    // For each type code the test checks whether the sampler frame and the second pump option
    // show, and checks the text in Label21[1]. On opening, the second pump option is disabled and
    // the position box is disabled and reads "13".
    struct Case { uint8_t id; bool sampler; bool pump2; const char* scale; };
    const Case cases[] = {
        {0, false, false, "3276"}, {1, true, true, "3276"}, {2, true, false, "3276"}, {3, true, true, "4000"},
        {12, true, true, "4000"}, {6, false, false, "3276"},
    };
    for (const Case& c : cases) {
        UseType(c.id);
        frmSelfTest::Unload();
        frmSelfTest& f = Open();
        EXPECT_EQ(!f.Frame4->isHidden(), c.sampler) << int(c.id);
        EXPECT_EQ(!f.Option3[1]->isHidden(), c.pump2) << int(c.id);
        EXPECT_FALSE(f.Option3[1]->isEnabled()) << int(c.id);
        EXPECT_EQ(f.Label21[1]->text(), c.scale) << int(c.id);
        EXPECT_FALSE(f.Text1->isEnabled());
        EXPECT_EQ(f.Text1->Text(), "13");
    }
}

TEST_F(SelfTest, PositionBoxTakesDigitsOnly) {
    // The key trace is: '1' is taken, 'x' beeps, '2' is taken, '.' beeps, and backspace (8)
    // removes the '2', leaving "1" after two beeps.
    UseType(17);
    PromptScript script;
    frmSelfTest& f = Open();
    f.Text1->setText("");
    for (int k : {int('1'), int('x'), int('2'), int('.'), 8}) f.Text1->TypeKey(k);
    EXPECT_EQ(f.Text1->Text(), "1");
    EXPECT_EQ(script.Beeps(), 2);
}
