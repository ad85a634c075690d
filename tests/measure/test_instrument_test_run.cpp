// The instrument-test run end to end against the simulated instrument.
#include <QDir>
#include "SeriesFixture.h"
#include "state/SamplerTable.h"

namespace {

class InstrumentTestTest : public SeriesTest {
protected:
    void Page(uint8_t samplerType)
    {
        Online();
        vm.AutoBlankOn = 0;
        vm.GridRow[4] = 1;
        vm.GridCount[4] = 0;
        vm.InstrCfg[InstrCfgIndex::SamplerType] = samplerType;
        SetSamplerTable();
        f().Option3[0]->setValue(true);
    }
    QString Box() { return f().Text4->Text(); }
};

} // namespace

// The fixed position is brought inside the tray; the trays of types 5 and
// above keep their blank positions 254 and 255.
TEST_F(InstrumentTestTest, TheFixedPositionIsBroughtInsideTheTray)
{
    struct Case {
        uint8_t type;
        const char* box;
        const char* after;
        int position;
    };
    const Case cases[] = {
        {3, "254", "87", 87}, {2, "300", "79", 79}, {3, "87", "87", 87},
        {7, "255", "255", 255}, {7, "100", "69", 69}, {5, "254", "254", 254},
        {5, "200", "180", 180}, {5, "256", "180", 180},
    };
    for (const Case& c : cases) {
        Page(c.type);
        f().Text4->setText(QString::fromUtf8(c.box));
        StopWhen([this] { return Strip().endsWith(QStringLiteral("Test1")); });
        PromptScript s;
        f().MeasureInstrumentTest();
        s.Verify();
        EXPECT_EQ(Box(), c.after) << c.box;
        EXPECT_EQ(Positions(), QList<int>{c.position}) << c.box;
        EXPECT_EQ(Cell(4, 1, 2), QString::number(c.position));
        EXPECT_EQ(f().TestPosition, c.position);
    }
}

// Alternating mode: 1, 69, 1, ... on the 69-position tray. Rows 1 to 10
// carry no RSD; row 11 that of its eleven readings (A: 100, 102, 98, 101,
// 99, 100, 100, 103, 97, 100, 100: SD sqrt(28 / 10), RSD 1.67 %).
TEST_F(InstrumentTestTest, AlternatingPositionsAndTheRsdFromRowEleven)
{
    Page(7);
    f().Option3[1]->setValue(true);
    vm.StdBlankIF[1] = 20;
    for (double a : {100, 102, 98, 101, 99, 100, 100, 103, 97, 100, 100}) QueueAreas({{a, 70}});
    StopWhen([this] { return Strip().endsWith(QStringLiteral("Test11")); });
    PromptScript s;
    f().MeasureInstrumentTest();
    s.Verify();
    EXPECT_EQ(Positions(), (QList<int>{1, 69, 1, 69, 1, 69, 1, 69, 1, 69, 1}));
    EXPECT_EQ(Cell(4, 1, 1), " Test1");
    EXPECT_EQ(Cell(4, 11, 1), " Test11");
    EXPECT_EQ(Cell(4, 2, 2), "69");
    EXPECT_EQ(Cell(4, 8, 3), "103.000");
    EXPECT_EQ(Cell(4, 8, 5), "50.000");   // B less its blank
    EXPECT_EQ(Cell(4, 10, 4), "");
    EXPECT_EQ(Cell(4, 11, 4), "1.67");
    EXPECT_EQ(Cell(4, 11, 6), "0.00");
    EXPECT_EQ(Cell(4, 12, 1), "");
    EXPECT_NEAR(vm.TestRSD[0][10], 1.6733, 0.0001);
    EXPECT_EQ(vm.GridCount[4], 11);
    EXPECT_EQ(Panel8(), "正在进行仪器测试");
    EXPECT_FALSE(IsMeasuring());
    const auto rsd = Column(QStringLiteral("SampleTest"), QStringLiteral("aRSD"));
    ASSERT_EQ(rsd.size(), 11u);
    EXPECT_NEAR(rsd.at(11), 1.6733, 0.0001);
    EXPECT_DOUBLE_EQ(rsd.at(10), 0.0);
    EXPECT_DOUBLE_EQ(Column(QStringLiteral("SampleTest"), QStringLiteral("bblank")).at(1), 20.0);

    // Resumed at row 4: the even row starts at the highest position, and
    // row 12's RSD covers rows 1 to 12.
    engine().ClearLog();
    vm.GridRow[4] = 4;
    for (double a : {101, 99}) QueueAreas({{a, 70}});
    StopWhen([this] { return Strip().endsWith(QStringLiteral("Test5")); });
    f().MeasureInstrumentTest();
    EXPECT_EQ(Positions(), (QList<int>{69, 1}));
    EXPECT_EQ(Cell(4, 4, 3), "101.000");
    EXPECT_EQ(Cell(4, 5, 4), "");
}

// Toolbar button 11 and the menu item run the test whatever page is shown;
// neither takes the blank from the page.
TEST_F(InstrumentTestTest, ToolbarButtonAndMenuItemStartItFromAnyPage)
{
    for (int entry = 0; entry < 2; ++entry) {
        Page(3);
        f().Text4->setText(QStringLiteral("5"));
        f().SSTab1->setTab(1);
        f().SSTab2->setTab(1);
        f().Label44[0]->setText(QStringLiteral("30.000"));
        vm.StdBlankIF[0] = 4;
        QueueAreas({{104, 0}});
        StopWhen([this] { return Strip().endsWith(QStringLiteral("Test1")); });
        PromptScript s;
        if (entry == 0)
            f().tbToolBar->Click(11);
        else
            f().Sample_Test_Click();
        s.Verify();
        EXPECT_EQ(Positions(), QList<int>{5}) << entry;
        EXPECT_EQ(Cell(4, 1, 3), "100.000");
        EXPECT_EQ(f().SSTab1->Tab(), 2);
        EXPECT_EQ(f().SSTab4->Tab(), 2);
        EXPECT_EQ(Panel8(), "正在进行仪器测试");
    }
}

// A current file that is gone: the run is refused with one message before
// the first reading, so nothing is read that could not be stored.
TEST_F(InstrumentTestTest, AFileThatIsGoneRefusesTheRunBeforeTheFirstReading)
{
    Page(3);
    f().Text4->setText(QStringLiteral("5"));
    // The operator is on the test page when the file goes.
    f().SSTab1->setTab(2);
    f().SSTab4->setTab(2);
    vm.SampleFilePath = folder->File(QStringLiteral("Sample/gone/none.sam"));
    QueueAreas({{40, 0}});
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("当前文件已不存在（被删除或移走），这次操作没有执行：\n") +
                       QDir::toNativeSeparators(vm.SampleFilePath) +
                       QStringLiteral("\n要继续工作，请用“文件”菜单中的“打开”或“新建”选定一个样品文件。"),
                   QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    f().MeasureInstrumentTest();
    s.Verify();
    EXPECT_EQ(vm.RunCancelled, vbTrue);
    EXPECT_TRUE(Positions().isEmpty()) << "refused before the first reading";
    EXPECT_EQ(Cell(4, 1, 3), "");
    EXPECT_EQ(vm.GridCount[4], 0);
    EXPECT_FALSE(IsMeasuring());
}

// A standard blank stopped before the test asks; Cancel ends the run
// before the lock.
TEST_F(InstrumentTestTest, AStoppedBlankAsksAndCancelEnds)
{
    Page(3);
    vm.AutoBlankOn = vbTrue;
    vm.SamplerPos[1] = 7;
    vm.BlankLimit[0] = 1000;
    vm.BlankLimit[1] = 1000;
    StopWhen([this] { return Strip().endsWith(QStringLiteral("StdBlk.1")); });
    PromptScript s;
    s.ExpectMsgBox(QStringLiteral("继续样品测量请按<确定>键，退出测量按<取消>键！"), QStringLiteral("提示"),
                   vbOKCancel | vbExclamation, vbCancel);
    f().MeasureInstrumentTest();
    s.Verify();
    EXPECT_EQ(Positions(), QList<int>{7});
    EXPECT_EQ(Cell(4, 1, 1), "");
    EXPECT_EQ(vm.RunCancelled, 0);
}
