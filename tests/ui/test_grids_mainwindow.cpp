// Init_Grid on the real main window: the result grids, the replicate pane and
// the lamp table laid out for the model and the channels in use.
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Each test gets a newly created main window, so no grid layout or cell text carries over from an
// earlier test.
struct MainWindowGrids : ::testing::Test {
    void SetUp() override
    {
        frmMain::Unload();
        // Flushing the DeferredDelete events makes the unloaded window's deferred deletions happen
        // now, before Get builds the next window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main = &frmMain::Get();
    }
    void TearDown() override
    {
        frmMain::Unload();
        // The same flush on teardown leaves no window waiting for deletion when the next fixture
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Sets the model's type code and the channels in use. All four slots are cleared first, so a
    // channel listed in an earlier call does not stay on; -1 marks a channel in use and 0 marks it
    // unused.
    void model(int type, std::initializer_list<int> channels)
    {
        vm.InstrID = type;
        vm.InstrType = QString();
        for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = 0;
        for (int ch : channels) vm.ChannelOn[ch] = -1;
    }
    frmMain* main = nullptr;
};

} // namespace

TEST_F(MainWindowGrids, TwoChannelModelType2)
{
    model(2, {0, 1});
    // Lays out the grids for channels A and B of type 2.
    main->Init_Grid(2);
    FlexGrid& s = *main->MSFlexGrid1[gkSamples];

    const QStringList expected = {"序号", "样品标识", "试管位", "溶样系数", "溶液单位", "重复次数",
                                  "A:空白", "A:强度", "A:浓度", "B:空白", "B:强度", "B:浓度"};
    for (int c = 0; c < expected.size(); ++c) EXPECT_EQ(s.TextMatrix(0, c), expected[c]) << "column " << c;
    // With six fixed columns and three per channel, columns 12 to 14 belong to C and 15 to 17 to
    // D. With only A and B on, these columns are collapsed to width 0 and have no title.
    for (int c = 12; c < 18; ++c) {
        EXPECT_EQ(s.ColWidth(c), 0) << "column " << c;
        EXPECT_EQ(s.TextMatrix(0, c), "") << "column " << c;
    }
    // The header height is applied to all seven result grids, not only the samples grid.
    for (int k = 0; k < 7; ++k) EXPECT_EQ(main->MSFlexGrid1[k]->RowHeight(0), 420) << "grid " << k;

    FlexGrid& lamps = *main->MSFlexGrid2;
    // The lamp table has a header row plus one row per channel in use, so two channels give 3
    // rows.
    EXPECT_EQ(lamps.Rows(), 3);
    EXPECT_EQ(lamps.Cols(), 4);
    EXPECT_EQ(lamps.TextMatrix(0, 2), "总灯电流(0-150)mA");
    EXPECT_EQ(lamps.ColWidth(2), 2000);
    EXPECT_EQ(lamps.TextMatrix(1, 0), "A");
    EXPECT_EQ(lamps.TextMatrix(2, 0), "B");

    // Standards: the tick boxes of A and B over their column, none for C and D.
    FlexGrid& std = *main->MSFlexGrid1[gkStandards];
    EXPECT_EQ(std.Rows(), 10);
    EXPECT_EQ(std.TextMatrix(0, 6), "B道");
    EXPECT_EQ(std.ColWidth(11), 0);
    // Check2 holds nine tick boxes per channel in consecutive blocks: 0–8 for A, 9–17 for B, 18–26
    // for C and 27–35 for D.
    for (int n = 0; n < 9; ++n) {
        EXPECT_FALSE(main->Check2[n]->isHidden()) << n;
        EXPECT_FALSE(main->Check2[9 + n]->isHidden()) << n;
        EXPECT_TRUE(main->Check2[18 + n]->isHidden()) << n;
        EXPECT_TRUE(main->Check2[27 + n]->isHidden()) << n;
    }
    EXPECT_FALSE(std.isHidden()) << "the standards grid is shown again";
    EXPECT_EQ(std.ScrollBars(), 3);

    // The cell editors are hidden after a layout.
    EXPECT_TRUE(main->Text2->isHidden());
    EXPECT_TRUE(main->Text7->isHidden());
    EXPECT_TRUE(main->Text9->isHidden());
    EXPECT_TRUE(main->Combo5->isHidden());
    EXPECT_TRUE(main->Command1->isHidden());
    EXPECT_TRUE(main->Combo1->isHidden());
    EXPECT_TRUE(main->UpDown2->isHidden());

    // The replicate pane of the same model.
    FlexGrid& pane = *main->MSFlexGrid3;
    EXPECT_EQ(pane.TextMatrix(0, 0), "重复次数");
    EXPECT_EQ(pane.TextMatrix(0, 6), "B:浓度");
    EXPECT_EQ(pane.TextMatrix(0, 7), "B:RSD%");
    EXPECT_EQ(pane.ColWidth(8), 0);
    // The replicate pane numbers its rows in column 0, and row 50 exists, so the pane has at least
    // 51 rows.
    EXPECT_EQ(pane.TextMatrix(50, 0), "50");
}

TEST_F(MainWindowGrids, FourByteFamilyAndRowMarks)
{
    // Type 18 with all four channels, laid out over a samples grid that already holds data.
    model(18, {0, 1, 2, 3});
    FlexGrid& s = *main->MSFlexGrid1[gkSamples];
    s.setRows(6);
    // The marks at the start of column 0 are expected to be stripped back to the row number: "*X
    // 4" becomes "4" and "* 3" becomes "3".
    s.setTextMatrix(4, 0, "*X 4");
    s.setTextMatrix(3, 0, "* 3");
    s.setTextMatrix(4, 1, "Cu-7");
    s.setTextMatrix(4, 2, "21");
    s.setTextMatrix(4, 3, "0.5/25");
    s.setTextMatrix(4, 7, "812.250");
    s.setTextMatrix(4, 17, "3.141593");
    s.setBackColorAt(4, 0, 0xFFFF00);

    // The rest of row 4 and its background colour must come through the new layout unchanged.
    main->Init_Grid(4);
    EXPECT_EQ(s.TextMatrix(0, 2), "位置");
    EXPECT_EQ(s.ColWidth(2), 430);
    EXPECT_EQ(s.TextMatrix(0, 4), "单位");
    EXPECT_EQ(s.TextMatrix(0, 5), "重复");
    EXPECT_EQ(s.TextMatrix(0, 17), "D:浓度");
    // This model's header is 480 high, against 420 for type 2.
    EXPECT_EQ(s.RowHeight(0), 480);

    EXPECT_EQ(s.TextMatrix(4, 0), "4");
    EXPECT_EQ(s.TextMatrix(3, 0), "3");
    EXPECT_EQ(s.TextMatrix(4, 1), "Cu-7");
    EXPECT_EQ(s.TextMatrix(4, 2), "21");
    EXPECT_EQ(s.TextMatrix(4, 3), "0.5/25");
    EXPECT_EQ(s.TextMatrix(4, 7), "812.250");
    EXPECT_EQ(s.TextMatrix(4, 17), "3.141593");
    EXPECT_EQ(s.BackColorAt(4, 0), 0xFFFF00) << "the layout leaves the selection marks alone";
    EXPECT_EQ(s.Rows(), 6);
    // The layout moves the grid's cursor back to row 1, column 1.
    EXPECT_EQ(s.Row(), 1);
    EXPECT_EQ(s.Col(), 1);

    // Four channels give the lamp table 5 rows: one header row and one row per channel.
    EXPECT_EQ(main->MSFlexGrid2->Rows(), 5);
    EXPECT_EQ(main->MSFlexGrid2->ColWidth(3), 2090);
    EXPECT_EQ(main->MSFlexGrid3->TextMatrix(0, 0), "序号");
}
