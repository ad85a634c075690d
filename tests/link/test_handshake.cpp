// Link opening: both handshakes, the failed-handshake dialog, online and offline.
#include <QPushButton>

#include "LinkFixture.h"
#include "link/Link.h"
#include "link/frmLoad.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
// The message boxes in this file are expected with this caption.
const QString kNoTitle = QStringLiteral("Vyrwork");

// Reads status bar panel 2, which shows YES-COM1 when online and NO-COM1 when offline.
QString LinkPanel() { return frmMain::Get().StatusBar1->PanelText(2); }
}  // namespace

// The confirmation reply is replaced with 70, 0, 0, yet the instrument still goes online. The
// reply buffer keeps that reply, the port stays open at 38400 baud, and only the handshake and the
// confirmation are heard.
TEST_F(LinkTest, ReadyInstrumentGoesOnlineWhateverTheConfirmationHolds) {
    engine().OverrideReply(70, vec::F({70, 0, 0}));
    PromptScript script;
    OpenInstrumentPort();
    EXPECT_EQ(vm.LinkState, LinkOnline);
    EXPECT_TRUE(frmMain::Get().MSComm1.PortOpen());
    EXPECT_EQ(frmMain::Get().MSComm1.Settings, "38400,n,8,1");
    EXPECT_EQ(vm.ReplyBuf, vec::F({70, 0, 0}));
    EXPECT_EQ(LinkPanel(), "YES-COM1");
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Handshake, vec::HandshakeConfirm}));
}

// Each reply keeps the program offline after the handshake alone: no confirmation is sent and the
// port is closed. In a reply starting 75, the second byte is an error code shown through the type
// 1 texts. Code 3 has a text, code 141 has none and shows no box, and a reply starting 76 shows
// nothing.
TEST_F(LinkTest, HandshakeRepliesThatKeepTheProgramOffline) {
    struct Case { QByteArray reply; QString message; };
    const Case cases[] = {
        {vec::F({75, 3, 0}), QString::fromUtf8("注射泵低端保护!")},
        {vec::F({76, 1, 0}), QString()},
        {vec::F({75, 141, 0}), QString()},  // an error code without a text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.toHex().toStdString());
        // UseType(1) runs on each pass, so every case starts from the same instrument type.
        UseType(1);
        engine().OverrideReply(75, c.reply);
        PromptScript script;
        if (!c.message.isEmpty()) script.ExpectMsgBox(c.message, kNoTitle, vbOKOnly, vbOK);
        OpenInstrumentPort();
        script.Verify();
        EXPECT_EQ(vm.LinkState, LinkFailed);
        EXPECT_FALSE(frmMain::Get().MSComm1.PortOpen());
        EXPECT_EQ(LinkPanel(), "NO-COM1");
        EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Handshake}));
    }
}

// With a silent instrument the handshake goes out twice, with a 3 s wait each, so opening takes at
// least 5.8 s and no more than Late(6000). Cancelling leaves the program offline without the
// communication message, so RunCancelled stays 0.
TEST_F(LinkTest, HandshakeTimeOutShowsTheDialogAndCancelWorksOffline) {
    engine().SetSilent(true);
    PromptScript script;
    script.ExpectForm("frmLoad", [](QDialog& d) { static_cast<frmLoad&>(d).cmdCancel->click(); });
    Stopwatch sw;
    OpenInstrumentPort();
    script.Verify();
    EXPECT_GE(sw.Ms(), 5800);  // two waits of 3 s
    EXPECT_LE(sw.Ms(), Late(6000));
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_FALSE(frmMain::Get().MSComm1.PortOpen());
    EXPECT_EQ(vm.RunCancelled, 0) << "the handshake shows no communication message";
    EXPECT_EQ(LinkPanel(), "NO-COM1");
    ASSERT_TRUE(Heard(2));
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Handshake, vec::Handshake}));
}

TEST_F(LinkTest, HandshakeRetryWithTheInstrumentSwitchedOnComesOnline) {
    engine().SetSilent(true);
    PromptScript script;
    // The dialog handler turns the simulated instrument on before pressing OK. The retried
    // handshake is then answered, and the confirmation is the last frame heard.
    script.ExpectForm("frmLoad", [this](QDialog& d) {
        engine().SetSilent(false);  // the operator switches the instrument on
        static_cast<frmLoad&>(d).cmdOK->click();
    });
    OpenInstrumentPort();
    script.Verify();
    EXPECT_EQ(vm.LinkState, LinkOnline);
    EXPECT_TRUE(frmMain::Get().MSComm1.PortOpen());
    EXPECT_EQ(LinkPanel(), "YES-COM1");
    EXPECT_EQ(Heard().last(), vec::HandshakeConfirm);
}

TEST_F(LinkTest, ConfirmationTimeOutAlsoShowsTheDialog) {
    // An empty handler for 70 receives the confirmation and never answers. The confirmation times
    // out and shows the same dialog as a handshake timeout.
    engine().SetHandler(70, [](vyrsim::Engine&, const QByteArray&) {});  // heard, never answered
    PromptScript script;
    script.ExpectForm("frmLoad", [](QDialog& d) { static_cast<frmLoad&>(d).cmdCancel->click(); });
    OpenInstrumentPort();
    script.Verify();
    EXPECT_EQ(vm.LinkState, LinkFailed);
}

// Types 17 and 18 use the four-byte handshake at 9600 baud with no confirmation frame. Only
// vec::SamplerFault4 gives the warning, and every case still goes online. Type 18 reveals the
// third sampling option and sets mode 2 with hardware 2; type 17 keeps it hidden and selects
// option 0 with mode 0.
TEST_F(LinkTest, FourByteHandshake) {
    struct Case { uint8_t type; QByteArray reply; bool warning; };
    const Case cases[] = {
        {17, vec::SamplerFault4, true},
        {17, vec::F({9, 9, 9, 9, 9}), false},
        {18, vec::F({6, 0, 0, 6, 0}), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.type) << " " << c.reply.toHex().toStdString());
        UseType(c.type);
        engine().OverrideReply(6, c.reply);
        PromptScript script;
        if (c.warning) script.ExpectMsgBox(QStringLiteral("自动进样器或断续流动系统未打开，或发生错误！"), kNoTitle, vbOKOnly, vbOK);
        OpenInstrumentPort();
        script.Verify();
        frmMain& f = frmMain::Get();
        EXPECT_EQ(vm.LinkState, LinkOnline);
        EXPECT_EQ(f.MSComm1.Settings, "9600,n,8,1");
        EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Handshake4}));
        if (c.type == 18) {
            EXPECT_FALSE(f.Option1[2]->isHidden());
            EXPECT_TRUE(f.Option1[2]->Value());
            EXPECT_EQ(vm.SamplingMode, 2);
            EXPECT_EQ(vm.SamplingHardware, 2);
        } else {
            EXPECT_TRUE(f.Option1[2]->isHidden());
            EXPECT_TRUE(f.Option1[0]->Value());
            EXPECT_EQ(vm.SamplingMode, 0);
        }
    }
}

// Unlike the three-byte handshake, a silent four-byte instrument gets the communication message
// instead of the retry dialog, and RunCancelled becomes vbTrue.
TEST_F(LinkTest, FourByteSilenceGivesTheCommunicationMessageThenOffline) {
    UseType(17, 0.005);
    engine().SetSilent(true);
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                        vbCritical | vbOKOnly, vbOK);
    OpenInstrumentPort();
    script.Verify();
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_FALSE(frmMain::Get().MSComm1.PortOpen());
}

TEST_F(LinkTest, MissingPortIsOfflineWithoutMessage) {
    // The first port points at a device that does not exist, so opening fails; the script expects
    // no prompt.
    setenv("VYRWORK_COM1", "/dev/nonexistent-vyr-port", 1);
    PromptScript script;
    OpenInstrumentPort();
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_FALSE(frmMain::Get().MSComm1.PortOpen());
}

// The first activation sends the handshake and the lamp queries, at least two frames, and leaves
// the program not busy. A second activation while online sends nothing more.
TEST_F(LinkTest, FirstActivationRunsTheHandshakeOnce) {
    vm.LinkState = LinkUnknown;
    PromptScript script;
    frmMain::Get().Form_Activate();
    EXPECT_EQ(vm.LinkState, LinkOnline);
    EXPECT_FALSE(IsBusy());
    WaitMs(50);
    const auto first = engine().LogSize();  // the handshake, then the lamps
    ASSERT_GE(first, 2u);
    frmMain::Get().Form_Activate();  // online and started: nothing more is sent
    WaitMs(50);
    EXPECT_EQ(engine().LogSize(), first);
}

// A failed handshake leaves the port closed, and the next command reopens it with the settings of
// the instrument type. SendPmtVoltage with 300 sends 22, 44, 1 on type 1 and 23, 0, 10, 23 on type
// 17, and ReplyBuf stores the echo. The link state stays LinkFailed, because a plain exchange does
// not go online.
TEST_F(LinkTest, APortClosedByAFailedHandshakeReopensAtTheNextExchange)
{
    struct Case { uint8_t type; bool silent; QByteArray sent; QByteArray echo; const char* settings; };
    const Case cases[] = {
        // the instrument answers the handshake with a step frame: offline, port closed
        {1, false, vec::F({22, 44, 1}), vec::F({22, 44, 1}), "38400,n,8,1"},
        // four-byte instrument silent at the handshake
        {17, true, vec::F({23, 0, 10, 23}), vec::F({23, 0, 10, 23, 0}), "9600,n,8,1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.type));
        UseType(c.type);
        PromptScript script;
        if (c.silent) {
            engine().SetSilent(true);
            script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"),
                                QStringLiteral("操作提示"), vbCritical | vbOKOnly, vbOK);
        } else {
            // A reply starting 76 keeps the program offline without a message, as in the
            // handshake-reply cases above.
            engine().OverrideReply(75, vec::F({76, 1, 0}));
        }
        OpenInstrumentPort();
        script.Verify();
        ASSERT_EQ(vm.LinkState, LinkFailed);
        ASSERT_FALSE(frmMain::Get().MSComm1.PortOpen());

        // The instrument is switched on; the next command opens the port itself.
        engine().SetSilent(false);
        engine().ClearLog();
        vm.PmtVoltage[0] = 300;
        SendPmtVoltage();
        EXPECT_TRUE(frmMain::Get().MSComm1.PortOpen());
        EXPECT_EQ(frmMain::Get().MSComm1.Settings, c.settings);
        EXPECT_EQ(vm.AbortFlag, 0);
        EXPECT_EQ(vm.ReplyBuf, c.echo);
        EXPECT_EQ(Heard(), (QList<QByteArray>{c.sent}));
        EXPECT_EQ(vm.LinkState, LinkFailed) << "an exchange does not put the window online";
    }
}

// The communication check runs a fresh handshake from either state. When it comes online, it shows
// the success notice and enables the run menu and the first measure button. When it stays offline,
// it shows no success notice, shows NO-COM1, disables both and clears ChannelOn. Type 4 has no
// link and stays offline without any prompt.
TEST_F(LinkTest, CommunicationCheck)
{
    const QString success = QStringLiteral("仪器通讯检测成功，软件自动进入联机画面！");
    frmMain& f = frmMain::Get();
    struct Case { const char* what; uint8_t type; bool silent; bool startOnline; bool online; };
    const Case cases[] = {
        {"offline, instrument switched on", 1, false, false, true},
        {"repeated while online", 1, false, true, true},
        {"four-byte instrument", 18, false, false, true},
        {"instrument switched off", 1, true, true, false},
        {"type without a link", 4, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseType(c.type);
        {
            // The start states are prepared under their own script, so their prompts are not
            // counted against the check.
            PromptScript quiet;
            if (c.startOnline) {
                OpenInstrumentPort();
                ASSERT_EQ(vm.LinkState, LinkOnline);
            } else {
                vm.LinkState = LinkFailed;
                SetLinkState(2);
            }
        }
        engine().ClearLog();
        engine().SetSilent(c.silent);
        // Every channel is switched on first, so the offline cases can show that the check clears
        // them.
        for (int ch = 0; ch < vm.ChannelCount; ++ch) vm.ChannelOn[ch] = vbTrue;

        PromptScript script;
        if (c.silent)
            script.ExpectForm("frmLoad", [](QDialog& d) { static_cast<frmLoad&>(d).cmdCancel->click(); });
        if (c.online) script.ExpectMsgBox(success, kNoTitle, vbOKOnly, vbOK);
        f.menuRs232Test_Click();
        script.Verify();
        // Only the retry dialog for a silent instrument or the success notice may appear.
        EXPECT_EQ(script.Seen().size(), (c.silent || c.online) ? 1 : 0) << "no other message";
        EXPECT_FALSE(IsBusy());
        if (c.online) {
            EXPECT_EQ(vm.LinkState, LinkOnline);
            EXPECT_EQ(LinkPanel(), "YES-COM1");
            EXPECT_TRUE(f.munExec->isEnabled());
            EXPECT_TRUE(f.btMeasure[0]->isEnabled());
            ASSERT_GE(Heard().size(), 1);
            EXPECT_EQ(Heard().front(), c.type == 18 ? vec::Handshake4 : vec::Handshake) << "a new handshake";
        } else {
            EXPECT_NE(vm.LinkState, LinkOnline);
            EXPECT_EQ(LinkPanel(), "NO-COM1");
            EXPECT_FALSE(f.munExec->isEnabled());
            EXPECT_FALSE(f.btMeasure[0]->isEnabled());
            EXPECT_EQ(vm.ChannelOn[0], 0) << "the offline switch clears the channels in use";
            EXPECT_EQ(vm.ChannelOn[1], 0);
        }
    }
}
