// Instrument error messages and the serial command console.
#include <QPushButton>

#include "LinkFixture.h"
#include "link/Link.h"
#include "link/Rs_Command.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

// Each case pairs an error code and an instrument type with the text InstrumentErrorText must
// return; one code can read differently by type, as code 1 does on types 15 and 3.
TEST(InstrumentErrors, TextsByCodeAndType) {
    struct Case { int code; int type; const char* text; };
    const Case cases[] = {
        {1, 15, "还原剂泵回零错误！"},
        {1, 3, "中断器回零错误!"},
        {3, 1, "注射泵低端保护!"},
        {4, 1, "自动进样器电源未开启！"},
        {4, 16, "自动进样器电源未开启！"},
        {5, 1, "注射泵回零错误！"},
        {5, 15, "进样泵回零错误！\""},
        {7, 16, "进样泵低端保护！"},
        {12, 1, "功能设定拨位开关位置错误！"},
        {25, 9, "自动进样器Z向/Arm升 高端光藕错误，无法回零！"},
        {151, 1, "注射泵A命令溢出错误！"},
        {171, 1, "注射泵命令溢出错误！"},
        {224, 1, "注射泵高端保护！"},
        {238, 1, "主机内泵板通迅失败！"},
        {255, 1, "进样器通讯失败！"},
    };
    // The code is narrowed to uint8_t, the type the function takes, and the streamed code and type
    // identify a failing case.
    for (const auto& c : cases)
        EXPECT_EQ(InstrumentErrorText(static_cast<uint8_t>(c.code), c.type), QString::fromUtf8(c.text))
            << "code " << c.code << " type " << c.type;
    // Code 224 reads as code 6 does on the other types.
    EXPECT_EQ(InstrumentErrorText(224, 1), InstrumentErrorText(6, 1));
    // 49 codes have a text on every type.
    for (int type : {1, 15}) {
        // Counts every code from 0 to 255 that gives a non-empty text, once for type 1 and once
        // for type 15.
        int withText = 0;
        for (int code = 0; code <= 255; ++code)
            if (!InstrumentErrorText(static_cast<uint8_t>(code), type).isEmpty()) ++withText;
        EXPECT_EQ(withText, 49) << "type " << type;
    }
    // These codes sit inside or beside the ranges that have texts and must give an empty text on
    // type 1. The handshake tests also use 141 as an error code without a text.
    for (int code : {0, 8, 10, 13, 19, 31, 136, 141, 144, 149, 152, 156, 161, 164, 169, 172, 223, 227, 237, 239, 254})
        EXPECT_TRUE(InstrumentErrorText(static_cast<uint8_t>(code), 1).isEmpty()) << code;
}

// ShowInstrumentError reads the type from vm.InstrID at each call, so changing InstrID between
// calls changes the box text. A code with no text shows no box, which the count of two boxes seen
// confirms.
TEST_F(LinkTest, ShowInstrumentErrorUsesTheTypeOfTheInstrument) {
    PromptScript script;
    vm.InstrID = 15;
    script.ExpectMsgBox(QString::fromUtf8("还原剂泵回零错误！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    ShowInstrumentError(1);
    vm.InstrID = 3;
    script.ExpectMsgBox(QString::fromUtf8("中断器回零错误!"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    ShowInstrumentError(1);
    ShowInstrumentError(141);  // nothing
    script.Verify();
    EXPECT_EQ(script.Seen().size(), 2);
}

class ConsoleTest : public LinkTest {
protected:
    // Every console test starts online with an empty frame log, so Heard returns only the frames
    // the console itself sends.
    void SetUp() override {
        LinkTest::SetUp();
        OpenInstrumentPort();
        ASSERT_EQ(vm.LinkState, LinkOnline);
        engine().ClearLog();
    }
    void TearDown() override {
        // The console is unloaded before the base fixture tears down the link.
        Rs_Command::Unload();
        LinkTest::TearDown();
    }
    // Collects the reply boxes in order; the expected lists show there are eight.
    QStringList Boxes() {
        QStringList out;
        for (auto* t : Rs_Command::Get().Text2) out << t->Text();
        return out;
    }
};

// In decimal mode the three entries make one frame, here equal to vec::Handshake. The reply,
// vec::StatusReady, is shown byte by byte in decimal in the first three boxes, the other boxes
// stay empty, and both buttons are enabled again afterwards.
TEST_F(ConsoleTest, SendsTheTypedFrameAndShowsTheReplyBytes) {
    Rs_Command& c = Rs_Command::Get();
    c.Text1[0]->setText("75");
    c.Text1[1]->setText("240");
    c.Text1[2]->setText("240");
    PromptScript script;
    c.OKButton_Click();
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::Handshake}));
    EXPECT_EQ(Boxes(), (QStringList{"75", "15", "15", "", "", "", "", ""}));
    EXPECT_EQ(vm.ReplyBuf, vec::StatusReady);
    EXPECT_TRUE(c.OKButton->isEnabled());
    EXPECT_TRUE(c.CancelButton->isEnabled());
}

// Command 74 gets a notice instead of a reply wait. With the clock at real speed, the click
// returns within a second, the frame holds 74, 1 and 0, and the reply boxes stay empty.
TEST_F(ConsoleTest, CommandSeventyFourIsWrittenWithoutWaiting) {
    Rs_Command& c = Rs_Command::Get();
    c.Text1[0]->setText("74");
    c.Text1[1]->setText("1");
    c.Text1[2]->setText("");  // empty data sends 0
    PromptScript script;
    script.ExpectMsgBox(QString::fromUtf8("命令号74在这里不返回数据！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    VyrClock::SetScale(1.0);  // "without waiting": within a second of real time
    Stopwatch sw;
    c.OKButton_Click();
    EXPECT_LT(sw.Ms(), 1000);
    ASSERT_TRUE(Heard(1));
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::F({74, 1, 0})}));
    EXPECT_EQ(Boxes().join(""), "");
}

// In decimal mode the group entry ab does not convert, so it goes out as 0, the same as the empty
// data entry.
TEST_F(ConsoleTest, EntriesThatDoNotConvertCountAsZeroAndKeysAreFiltered) {
    Rs_Command& c = Rs_Command::Get();
    c.Text1[0]->setText("22");
    c.Text1[1]->setText("ab");
    c.Text1[2]->setText("");
    PromptScript script;
    c.OKButton_Click();
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::F({22, 0, 0})}));
    // Hexadecimal entry mode reads the entries as hexadecimal numbers.
    engine().ClearLog();
    // In hexadecimal mode 16 is 22, 2C is 44 and 1 stays 1. The frame 22, 44, 1 is compared with
    // vec::PmtVoltage300.
    c.Option1[1]->setValue(true);
    EXPECT_EQ(c.HexEntryMode, 1);
    c.Text1[0]->setText("16");
    c.Text1[1]->setText("2C");
    c.Text1[2]->setText("1");
    c.OKButton_Click();
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::PmtVoltage300}));

    // The key filter sets a rejected key to 0 and leaves an accepted one unchanged. g is refused,
    // while digits, hexadecimal letters in either case and 8 (backspace) pass.
    int16_t k = 'g';
    c.Text1_KeyPress(0, k);
    EXPECT_EQ(k, 0);
    for (int ok : {int('0'), int('9'), int('a'), int('F'), 8}) {
        int16_t key = static_cast<int16_t>(ok);
        c.Text1_KeyPress(0, key);
        EXPECT_EQ(key, ok);
    }
}

TEST_F(ConsoleTest, FailedExchangeLeavesTheBoxesEmptyAndTheButtonsEnabled) {
    // The fast clock scale shortens the reply wait and the silent engine never answers. The
    // exchange therefore times out with the communication message, and the link state becomes
    // LinkFailed.
    VyrClock::SetScale(0.005);
    engine().SetSilent(true);
    Rs_Command& c = Rs_Command::Get();
    c.Text1[0]->setText("22");
    c.Text1[1]->setText("44");
    c.Text1[2]->setText("1");
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！"), QStringLiteral("操作提示"),
                        vbCritical | vbOKOnly, vbOK);
    c.OKButton_Click();
    script.Verify();
    EXPECT_EQ(Boxes().join(""), "");
    EXPECT_TRUE(c.OKButton->isEnabled());
    EXPECT_EQ(vm.LinkState, LinkFailed);
}

TEST_F(ConsoleTest, EntriesOutsideOneByteAreRefusedWithoutSending)
{
    // Each case puts one field outside 0 to 255, in decimal or hexadecimal. The range check
    // refuses the click with a warning before anything is sent.
    struct Case { bool hex; const char* cmd; const char* group; const char* data; };
    const Case cases[] = {
        {false, "256", "0", "0"},
        {false, "22", "300", "1"},
        {false, "22", "44", "256"},
        {false, "-1", "44", "1"},
        {true, "16", "2C", "100"},  // hexadecimal 100 is 256
    };
    Rs_Command& c = Rs_Command::Get();
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.cmd << " " << k.group << " " << k.data);
        c.Option1[k.hex ? 1 : 0]->setValue(true);
        // A value left in the first reply box shows that even a refused click clears the boxes.
        c.Text2[0]->setText("9");  // left from an earlier reply
        c.Text1[0]->setText(k.cmd);
        c.Text1[1]->setText(k.group);
        c.Text1[2]->setText(k.data);
        PromptScript script;
        script.ExpectMsgBox(QString::fromUtf8("命令号、组别和数据/参数须在 0 到 255 之间！"), QStringLiteral("Vyrwork"),
                            vbOKOnly | vbExclamation, vbOK);
        c.OKButton_Click();
        script.Verify();
        EXPECT_EQ(Boxes().join(""), "");
        EXPECT_TRUE(c.OKButton->isEnabled());
        EXPECT_TRUE(c.CancelButton->isEnabled());
    }
    // The wait gives any frame time to reach the simulated instrument before the log is checked.
    WaitMs(100);
    EXPECT_EQ(engine().LogSize(), 0u) << "nothing was sent";
    // The largest values of every field still go out.
    c.Option1[0]->setValue(true);
    c.Text1[0]->setText("22");
    c.Text1[1]->setText("255");
    c.Text1[2]->setText("255");
    PromptScript script;
    c.OKButton_Click();
    EXPECT_EQ(Heard(), (QList<QByteArray>{vec::F({22, 255, 255})}));
    EXPECT_EQ(Boxes(), (QStringList{"22", "255", "255", "", "", "", "", ""}));
}
