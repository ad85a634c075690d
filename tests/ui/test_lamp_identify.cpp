// Lamp identification through the main window against the simulated
// instrument: the queries of each model, the decoding of the replies, the
// element defaults, the channel merge switched off, and a link that fails.
#include "LampFixture.h"

#include <memory>

#include "platform/Database.h"
#include "platform/Prompt.h"
#include "state/InstrConfig.h"

namespace {

constexpr int kAB = 0;

TEST_F(LampTest, FourLampModelShowsEachReportedLampWithItsDefaults)
{
    frmMain& f = Open(8);
    engine().SetLampValue(0, 0x1002);  // [20, 2, 16]: Sb, auxiliary cathode
    engine().SetLampValue(1, 0x0004);  // [21, 4, 0]: Hg
    engine().SetLampValue(2, 0x100B);  // [87, 11, 16]: Cd, auxiliary cathode
    engine().SetLampValue(3, 0x1100);  // [88, 0, 17]: no lamp
    f.Option4[kAB]->setValue(true);
    vm.ChannelMerge = 1;
    vm.ChannelMergeOld = 1;
    f.FileLoadMode = 2;

    f.cmdReElement_Click();

    EXPECT_EQ(LampColumn(1), QStringList({"Sb", "Hg", "Cd", "None"}));
    EXPECT_EQ(LampColumn(2), QStringList({"80", "30", "60", ""}));
    EXPECT_EQ(LampColumn(3), QStringList({"40", "0", "30", ""}));
    const uint8_t kinds[4] = {2, 1, 2, 0};
    const int16_t on[4] = {-1, -1, -1, 0};
    for (int ch = 0; ch < 4; ++ch) {
        EXPECT_EQ(vm.LampCathodes[ch], kinds[ch]) << ch;
        EXPECT_EQ(vm.ChannelOn[ch], on[ch]) << ch;
    }
    EXPECT_EQ(vm.CarrierGas, 400);
    EXPECT_EQ(vm.ShieldGas, 1000);
    EXPECT_EQ(f.Text8[1]->Text(), "400");
    EXPECT_EQ(f.Text8[2]->Text(), "1000");
    EXPECT_EQ(f.Text8[3]->Text(), "10");
    EXPECT_EQ(vm.ChannelMerge, 0);  // A and B differ on the selected pair
    EXPECT_EQ(vm.ChannelMergeOld, 0);
    EXPECT_EQ(f.FileLoadMode, 0);
    EXPECT_EQ(f.ConditionsChanged, -1);

    EXPECT_EQ(HeardWith({20, 21, 87, 88}),
              QList<QByteArray>({Frame({20, 240, 240}), Frame({21, 240, 240}), Frame({87, 240, 240}),
                                 Frame({88, 240, 240})}));
    // One complete set of currents per channel; the last one is final.
    EXPECT_EQ(CountHeard(25), 4);
    EXPECT_EQ(HeardWith({25}).last(), Frame({25, 40, 0}));
    EXPECT_EQ(HeardWith({27}).last(), Frame({27, 40, 0}));
    EXPECT_EQ(HeardWith({26}).last(), Frame({26, 30, 0}));
    EXPECT_EQ(HeardWith({28}).last(), Frame({28, 0, 0}));
    EXPECT_EQ(HeardWith({83}).last(), Frame({83, 30, 0}));
    EXPECT_EQ(HeardWith({85}).last(), Frame({85, 30, 0}));
    EXPECT_EQ(HeardWith({84}).last(), Frame({84, 0, 0}));
}

TEST_F(LampTest, SamePairElementsKeepTheMerge)
{
    frmMain& f = Open(8);
    engine().SetLampValue(0, 0x1001);
    engine().SetLampValue(1, 0x1001);
    f.Option4[kAB]->setValue(true);
    vm.ChannelMerge = 1;
    vm.ChannelMergeOld = 1;
    f.IdentifyLamps();
    EXPECT_EQ(LampColumn(1).mid(0, 2), QStringList({"As", "As"}));
    EXPECT_EQ(vm.ChannelMerge, 1);
    EXPECT_EQ(vm.ChannelMergeOld, 1);
}

TEST_F(LampTest, FourByteModelDecodesOneReplyForAllChannels)
{
    frmMain& f = Open(17);
    engine().SetLampValue(0, 2);   // reply [14, 0x25, 0xB0, 14, x]
    engine().SetLampValue(1, 5);
    engine().SetLampValue(2, 11);
    engine().SetLampValue(3, 0);
    vm.CarrierGas = 600;
    vm.ShieldGas = 1100;
    vm.AtomizerHeight = 12.0f;

    f.IdentifyLamps();

    EXPECT_EQ(HeardWith({14}), QList<QByteArray>({Frame({14, 0, 0, 14})}));
    EXPECT_EQ(LampColumn(1), QStringList({"Sb", "Se", "Cd", "None"}));
    for (int ch = 0; ch < 4; ++ch) EXPECT_EQ(vm.LampCathodes[ch], 2) << ch;
    EXPECT_EQ(vm.CarrierGas, 300);
    EXPECT_EQ(vm.ShieldGas, 800);
    EXPECT_FLOAT_EQ(vm.AtomizerHeight, 8.0f);
    EXPECT_EQ(f.Text8[3]->Text(), "8");
}

// Replies that do not fit show "None"; a wrong echo leaves the lamp kind alone.
TEST_F(LampTest, RepliesThatDoNotFitShowNone)
{
    struct Case {
        QByteArray reply;
        uint8_t kindBefore, kindAfter;
    };
    const Case cases[] = {
        {Frame({75, 15, 15}), 2, 2},   // a status frame, not the echo
        {Frame({21, 0, 16}), 2, 0},    // 4096: no lamp
        {Frame({21, 0, 0}), 2, 0},     // 0: no lamp
        {Frame({21, 5, 17}), 1, 0},    // high byte above 16
        {Frame({21, 12, 0}), 0, 1},    // code 12 is not reported
        {Frame({21, 12, 16}), 0, 2},
    };
    for (const Case& c : cases) {
        frmMain& f = Open(8);
        engine().SetLampValue(0, 0x0001);
        engine().OverrideReply(21, c.reply);
        vm.LampCathodes[1] = c.kindBefore;
        f.IdentifyLamps();
        EXPECT_EQ(LampColumn(1).mid(0, 2), QStringList({"As", "None"})) << c.reply.toHex().constData();
        EXPECT_EQ(vm.LampCathodes[1], c.kindAfter) << c.reply.toHex().constData();
        EXPECT_EQ(vm.ChannelOn[1], 0);
        EXPECT_EQ(LampColumn(2)[1], "");
    }
}

TEST_F(LampTest, ModelWithoutLinkSendsNothingAndShowsNoLamps)
{
    frmMain& f = Open(10);
    f.MSFlexGrid2->setTextMatrix(1, 1, "As");
    vm.LampCurrent[0] = 60;
    f.IdentifyLamps();
    EXPECT_TRUE(Heard().isEmpty());
    EXPECT_EQ(LampColumn(1), QStringList({"None", "None"}));
    EXPECT_EQ(vm.LampCurrent[0], 0);
    EXPECT_EQ(vm.AuxCurrent[0], 0);
}

TEST_F(LampTest, TwoLampModelsQueryOnlyAAndBEvenWithFourChannelsConfigured)
{
    frmMain& f = Open(1, 4);
    engine().SetLampValue(0, 0x0001);
    engine().SetLampValue(1, 0x1003);
    engine().SetLampValue(2, 0x0005);
    engine().SetLampValue(3, 0x0005);
    f.IdentifyLamps();
    EXPECT_EQ(HeardWith({20, 21, 22, 23, 87, 88}),
              QList<QByteArray>({Frame({20, 240, 240}), Frame({21, 240, 240})}));
    EXPECT_EQ(LampColumn(1), QStringList({"As", "Bi", "None", "None"}));
    // Bi on a lamp with an auxiliary cathode: carrier and shield of Bi, height of As.
    EXPECT_EQ(LampColumn(3).mid(0, 2), QStringList({"0", "40"}));
    EXPECT_EQ(vm.CarrierGas, 400);
    EXPECT_EQ(vm.ShieldGas, 1000);
    EXPECT_FLOAT_EQ(vm.AtomizerHeight, 8.0f);
}

TEST_F(LampTest, SilentInstrumentShowsOneMessageAndLeavesTheGridAlone)
{
    frmMain& f = Open(8);
    engine().SetLampValue(0, 0x1001);
    f.IdentifyLamps();
    const QStringList before = LampColumn(1);
    const int16_t current = vm.LampCurrent[0];

    engine().SetLampValue(0, 0x0004);
    engine().SetSilent(true);
    script.ExpectMsgBoxAnyFlags("串行口通讯超时或者发生故障，请检查主机电源开关或通信电缆！", "操作提示", vbOK);
    f.IdentifyLamps();

    EXPECT_EQ(LampColumn(1), before);
    EXPECT_EQ(vm.LampCurrent[0], current);
    EXPECT_EQ(vm.ChannelElement[0], "As");
}

// The register's running hours are read last; without the register table
// the identification still fills the grid and the hours stay as they were.
TEST_F(LampTest, HoursAreLoadedLastAndAMissingRegisterLeavesTheRest)
{
    {
        auto db = Database::Open(InstrConfigDbPath());
        db->DeleteAllRows("LampHistroy");
        auto rs = db->OpenRecordset("LampHistroy");
        rs->AddNew();
        rs->SetField("ID", 1);
        rs->SetField("Element", "As");
        rs->SetField("usetime", 12.5);
        rs->SetField("unit", "使用");
        rs->SetField("Channel", 0);
        rs->Update();
    }
    frmMain& f = Open(8);
    engine().SetLampValue(0, 0x0001);
    f.IdentifyLamps();
    EXPECT_FLOAT_EQ(vm.LampHours[0], 12.5f);

    ASSERT_TRUE(ExecConfigSql("DROP TABLE \"LampHistroy\""));
    vm.LampHours[0] = 3.0f;
    engine().SetLampValue(0, 0x0005);
    f.IdentifyLamps();
    EXPECT_EQ(LampColumn(1)[0], "Se");
    EXPECT_EQ(vm.ChannelOn[0], -1);
    EXPECT_FLOAT_EQ(vm.LampHours[0], 3.0f);
}

} // namespace
