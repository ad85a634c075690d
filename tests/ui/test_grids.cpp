// The grid control and the layout of the result grids.
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// ------------------------------------------------------------ grid control

TEST(FlexGrid, SizeChangesKeepTheCellsThatRemain)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(5);
    g.setTextMatrix(0, 3, "head");
    g.setTextMatrix(4, 3, "last");
    g.setTextMatrix(2, 1, "kept");
    g.setBackColorAt(2, 1, 0x123456);

    g.setRows(3);   // drops rows 3 and 4
    g.setRows(6);   // new rows are empty
    EXPECT_EQ(g.TextMatrix(2, 1), "kept");
    EXPECT_EQ(g.BackColorAt(2, 1), 0x123456);
    EXPECT_EQ(g.TextMatrix(0, 3), "head");
    EXPECT_EQ(g.TextMatrix(4, 3), "");
    EXPECT_EQ(g.Rows(), 6);
    EXPECT_EQ(g.rowCount(), 5) << "row 0 is the header of the table";

    // The try block, rather than EXPECT_THROW, lets the test check the error number that VbError
    // carries and not only its type; 381 is the number expected when row 6 lies one past the last
    // row.
    try {
        g.TextMatrix(6, 0);
        FAIL() << "reading past the last row must fail";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number, 381);
    }
    // Column 4 equals Cols() and row 6 equals Rows(), so both indices are one past the end and
    // must throw.
    EXPECT_THROW(g.setTextMatrix(0, 4, "x"), VbError);
    EXPECT_THROW(g.setRow(6), VbError);
}

TEST(FlexGrid, GrowingKeepsEveryCellAndGivesNewRowsTheDefaults)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(6);
    // The minimum row height set before growing is the height the new rows receive, 320 twips in
    // the checks below.
    g.setRowHeightMin(320);
    g.setTextMatrix(0, 2, "head");
    g.setTextMatrix(3, 0, "3");
    g.setTextMatrix(3, 2, "12.5");
    g.setBackColorAt(3, 2, 0xFFFF00);
    g.setForeColorAt(3, 2, 0x808080);
    g.setTextMatrix(5, 1, "last");
    // Height 0 hides the row; grid row 4 is table row 3, which is why isRowHidden(3) is checked.
    g.setRowHeight(4, 0);
    g.setRowHeight(2, 600);
    // The item pointer is kept to show that growing reuses the existing QTableWidgetItem instead
    // of building the cell anew.
    QTableWidgetItem* const kept = g.item(2, 2);
    ASSERT_NE(kept, nullptr);

    g.setRows(10);
    // What was there stays: texts, colours (stored and shown), heights, items.
    EXPECT_EQ(g.TextMatrix(0, 2), "head");
    EXPECT_EQ(g.TextMatrix(3, 2), "12.5");
    EXPECT_EQ(g.TextMatrix(5, 1), "last");
    EXPECT_EQ(g.BackColorAt(3, 2), 0xFFFF00);
    EXPECT_EQ(g.ForeColorAt(3, 2), 0x808080);
    EXPECT_EQ(g.item(2, 2), kept) << "an existing cell keeps its item";
    EXPECT_EQ(kept->background().color(), QColor(0, 255, 255));
    EXPECT_EQ(kept->foreground().color(), QColor(128, 128, 128));
    EXPECT_EQ(kept->textAlignment(), int(Qt::AlignVCenter | Qt::AlignRight)) << "a number is right-aligned";
    EXPECT_EQ(g.RowHeight(4), 0);
    EXPECT_TRUE(g.isRowHidden(3));
    EXPECT_EQ(g.RowHeight(2), 600);

    // The new rows are the grid's default rows: empty, no colour of their
    // own, the default height, a grey fixed column that cannot be selected
    // and white cells that can.
    EXPECT_EQ(g.Rows(), 10);
    EXPECT_EQ(g.rowCount(), 9);
    // Rows 6 to 9 are the ones added by growing from 6 to 10, and each is checked in every column.
    for (int r = 6; r < 10; ++r) {
        SCOPED_TRACE(r);
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(g.TextMatrix(r, c), "");
            EXPECT_EQ(g.BackColorAt(r, c), 0);
            EXPECT_EQ(g.ForeColorAt(r, c), 0);
        }
        EXPECT_EQ(g.RowHeight(r), 320);
        EXPECT_FALSE(g.isRowHidden(r - 1));
        // No setFixedCols is called here, and column 0 is expected to be the fixed column, grey
        // and not selectable.
        QTableWidgetItem* fixed = g.item(r - 1, 0);
        ASSERT_NE(fixed, nullptr);
        EXPECT_EQ(fixed->background().color(), QColor(192, 192, 192));
        EXPECT_FALSE(fixed->flags() & Qt::ItemIsSelectable);
    }
    // The text is set and then the current cell moves to grid row 8, column 2; the table's current
    // row should become 7.
    g.setTextMatrix(8, 2, "new");
    g.setRow(8);
    g.setCol(2);
    EXPECT_EQ(g.item(7, 2)->background().color(), QColor(255, 255, 255));
    EXPECT_TRUE(g.item(7, 2)->flags() & Qt::ItemIsSelectable);
    EXPECT_EQ(g.currentRow(), 7) << "the table's current cell follows";

    // Cutting rows drops their cells and keeps the current cell inside;
    // rows grown again are new rows.
    g.setRows(7);
    // The current row was 8, past the new last row 6, so it is pulled back to 6, which is table
    // row 5.
    EXPECT_EQ(g.Row(), 6);
    EXPECT_EQ(g.currentRow(), 5);
    EXPECT_EQ(g.rowCount(), 6);
    // Growing back to 9 makes row 8 a default row: the "new" text set earlier does not return, and
    // its height is the minimum again.
    g.setRows(9);
    EXPECT_EQ(g.TextMatrix(8, 2), "");
    EXPECT_EQ(g.RowHeight(8), 320);
    EXPECT_EQ(g.TextMatrix(5, 1), "last");
    // Fewer rows than fixed ones: the fixed part shrinks with them.
    g.setFixedRows(2);
    g.setRows(1);
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.TextMatrix(0, 2), "head");
    g.setRows(3);
    g.setTextMatrix(1, 1, "free");
    // Grid row 1 is table row 0; after regrowing it is an ordinary cell, white and selectable.
    ASSERT_NE(g.item(0, 1), nullptr);
    EXPECT_EQ(g.item(0, 1)->background().color(), QColor(255, 255, 255)) << "row 1 is no fixed row any more";
    EXPECT_TRUE(g.item(0, 1)->flags() & Qt::ItemIsSelectable);
}

TEST(FlexGrid, TheTableIsToldOnlyOfTheCellsThatChange)
{
    FlexGrid g;
    g.setCols(6);
    // 101 grid rows give data rows 1 to 100, each holding r*10+c, so row 5, column 3 holds "53".
    g.setRows(101);
    for (int r = 1; r <= 100; ++r)
        for (int c = 0; c < 6; ++c) {
            g.setTextMatrix(r, c, QString::number(r * 10 + c));
            g.setForeColorAt(r, c, 0x0000FF);
        }
    // The spy starts after the filling, so only signals caused by the resizes and rewrites below
    // are counted.
    QSignalSpy changed(g.model(), &QAbstractItemModel::dataChanged);

    // Growing and cutting touch no row that stays.
    g.setRows(111);
    g.setRows(105);
    // Each dataChanged signal carries a top-left and a bottom-right index; a signal whose smaller
    // row is below 100 touches one of table rows 0 to 99, which held data before the spy started.
    int toldOfRowsThatStay = 0;
    for (const QList<QVariant>& signal : changed)
        if (std::min(signal.at(0).toModelIndex().row(), signal.at(1).toModelIndex().row()) < 100) ++toldOfRowsThatStay;
    EXPECT_EQ(toldOfRowsThatStay, 0);
    changed.clear();

    // Rewriting a cell with what it holds changes nothing; a new text is
    // one change of that cell.
    g.setTextMatrix(5, 3, "53");
    g.setForeColorAt(5, 3, 0x0000FF);
    g.setRow(5);
    g.setCol(3);
    EXPECT_EQ(changed.count(), 0);
    // The single change reports table index (4, 3), grid row 5 shifted up by the header row.
    g.setTextMatrix(5, 3, "54");
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex(), g.model()->index(4, 3));
    EXPECT_EQ(g.item(4, 3)->text(), "54");
}

TEST(FlexGrid, AShownGridRedrawsTheCellsThatChange)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(6);
    // The grid must be shown and exposed before the screen grabs below can read real pixels.
    g.resize(400, 300);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    g.setTextMatrix(2, 1, "12.5");
    QCoreApplication::processEvents();
    // Grid row 2 is table row 1; the point 3 pixels inside the cell's top-left corner samples the
    // cell's background away from its border.
    const QRect cell = g.visualRect(g.model()->index(1, 1));
    const QPoint inside = g.viewport()->mapTo(&g, cell.topLeft() + QPoint(3, 3));
    // What the window shows (its last painting), not a fresh rendering.
    const auto pixel = [&] { return g.screen()->grabWindow(g.winId()).toImage().pixelColor(inside); };
    EXPECT_EQ(pixel(), QColor(255, 255, 255));
    g.setBackColorAt(2, 1, 0xFFFF00);
    QCoreApplication::processEvents();
    EXPECT_EQ(pixel(), QColor(0, 255, 255)) << "the new colour is drawn";
    // Both writes happen before events are processed, so the grab checks that clearing the text
    // keeps the new colour; BGR 0x0000FF shows as red.
    g.setBackColorAt(2, 1, 0x0000FF);
    g.setTextMatrix(2, 1, "");
    QCoreApplication::processEvents();
    EXPECT_EQ(pixel(), QColor(255, 0, 0));
    // Grid row 5 is the last row; it is coloured so that cutting and regrowing can be shown to
    // reset it.
    g.setBackColorAt(5, 1, 0x0000FF);
    QCoreApplication::processEvents();
    const QPoint grown = g.viewport()->mapTo(&g, g.visualRect(g.model()->index(4, 1)).topLeft() + QPoint(3, 3));
    EXPECT_EQ(g.screen()->grabWindow(g.winId()).toImage().pixelColor(grown), QColor(255, 0, 0));
    // Cutting to 4 drops row 5, so regrowing to 6 brings it back as a default row without its
    // colour.
    g.setRows(4);
    g.setRows(6);
    QTest::qWait(50);   // the table lays out its new rows first
    EXPECT_EQ(g.screen()->grabWindow(g.winId()).toImage().pixelColor(grown), QColor(255, 255, 255))
        << "a row grown anew is drawn empty";
}

TEST(FlexGrid, EveryChangeOfACaptionReachesTheHeader)
{
    FlexGrid g;
    g.setCols(4);
    g.setRows(3);
    QSignalSpy header(g.model(), &QAbstractItemModel::headerDataChanged);
    // Counts only horizontal header signals whose first..last section range covers column 2.
    auto captionChanges = [&] {
        int n = 0;
        for (const QList<QVariant>& signal : header)
            if (signal.at(0).value<Qt::Orientation>() == Qt::Horizontal && signal.at(1).toInt() <= 2 &&
                signal.at(2).toInt() >= 2)
                ++n;
        return n;
    };
    g.setTextMatrix(0, 2, "first");
    // Two different captions in a row must each produce a header signal; writing the same caption
    // again below adds none.
    g.setTextMatrix(0, 2, "second");
    EXPECT_EQ(captionChanges(), 2) << "the header is told of each new caption";
    EXPECT_EQ(g.model()->headerData(2, Qt::Horizontal).toString(), "second");
    g.setTextMatrix(0, 2, "second");
    EXPECT_EQ(captionChanges(), 2);
}

TEST(FlexGrid, ColoursReadBackExactlyAsSet)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    // With no fixed column, column 0 is an ordinary cell whose colours can be set and read like
    // any other.
    g.setFixedCols(0);
    EXPECT_EQ(g.BackColorAt(1, 0), 0) << "a cell never coloured reads 0";

    g.setRow(2);
    g.setCol(0);
    // CellBackColor and CellForeColor act on the current cell chosen by Row and Col, here grid row
    // 2, column 0.
    g.setCellBackColor(0xFFFF00);
    g.setCellForeColor(0x808080);
    EXPECT_EQ(g.CellBackColor(), 0xFFFF00);
    EXPECT_EQ(g.CellForeColor(), 0x808080);
    EXPECT_EQ(g.BackColorAt(2, 0), 0xFFFF00);
    EXPECT_EQ(g.BackColorAt(2, 1), 0) << "the neighbour keeps its colour";
    EXPECT_EQ(g.BackColorAt(1, 0), 0);

    // What the table shows is the stored colour (BGR &HFFFF00 is cyan).
    QTableWidgetItem* item = g.item(1, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->background().color(), QColor(0, 255, 255));
    EXPECT_EQ(item->foreground().color(), QColor(128, 128, 128));

    // Clear empties the texts and keeps the colours.
    g.setTextMatrix(2, 0, "3");
    // Only ClearAll, not Clear, resets the stored colours to 0.
    g.Clear();
    EXPECT_EQ(g.TextMatrix(2, 0), "");
    EXPECT_EQ(g.BackColorAt(2, 0), 0xFFFF00);
    g.ClearAll();
    EXPECT_EQ(g.BackColorAt(2, 0), 0);
}

TEST(FlexGrid, WidthsAndHeightsInTwips)
{
    FlexGrid g;
    g.setCols(3);
    g.setRows(4);
    // Widths are in twips; 1500 twips showing as 100 pixels means 15 twips per pixel here.
    g.setColWidth(1, 1500);
    EXPECT_EQ(g.ColWidth(1), 1500);
    EXPECT_EQ(g.columnWidth(1), 100);
    // Width 0 hides the column and reads back 0; a later nonzero width shows it again.
    g.setColWidth(2, 0);
    EXPECT_EQ(g.ColWidth(2), 0);
    EXPECT_TRUE(g.isColumnHidden(2));
    g.setColWidth(2, 600);
    EXPECT_FALSE(g.isColumnHidden(2));

    // The header row's height is the table header's height.
    g.setRowHeight(0, 420);
    EXPECT_EQ(g.RowHeight(0), 420);
    EXPECT_EQ(g.horizontalHeader()->height(), 28);
    // A minimum row height lifts lower rows; 0 still hides.
    g.setRowHeightMin(320);
    EXPECT_EQ(g.RowHeight(2), 320);
    g.setRowHeight(2, 0);
    EXPECT_EQ(g.RowHeight(2), 0);
    EXPECT_TRUE(g.isRowHidden(1));

    // Cell position: columns to the left, rows above (header included).
    g.setRowHeight(2, 400);
    g.setRow(3);
    g.setCol(2);
    EXPECT_EQ(g.CellLeft(), g.ColWidth(0) + 1500);
    EXPECT_EQ(g.CellTop(), 420 + 320 + 400);
    EXPECT_EQ(g.CellHeight(), 320);
}

TEST(FlexGrid, CurrentCellIsSetBeforeTheClickEvents)
{
    FlexGrid g;
    g.setCols(5);
    g.setRows(200);
    g.resize(600, 400);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));

    QSignalSpy enter(&g, &FlexGrid::EnterCell);
    // The first move to row 3 fires EnterCell once; moving to the same row again must not fire it.
    g.setRow(3);
    g.setRow(3);  // no change, no event
    EXPECT_EQ(enter.count(), 1);

    std::vector<std::pair<int, int>> seenAtMouseDown, seenAtClick;
    // Each handler records Row and Col as its signal arrives, which shows the current cell was
    // moved before MouseDown and Click were emitted.
    QObject::connect(&g, &FlexGrid::MouseDown, [&](int, int, float, float) { seenAtMouseDown.push_back({g.Row(), g.Col()}); });
    QObject::connect(&g, &FlexGrid::Click, [&] { seenAtClick.push_back({g.Row(), g.Col()}); });

    // A real mouse click on the cell of grid row 5, column 2.
    const QRect cell = g.visualRect(g.model()->index(4, 2));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(seenAtClick.size(), 1u);
    EXPECT_EQ(seenAtMouseDown.at(0), std::make_pair(5, 2));
    EXPECT_EQ(seenAtClick.at(0), std::make_pair(5, 2));
    EXPECT_EQ(g.MouseRow(), 5);

    // The program's own click does the same.
    g.ClickCell(7, 3);
    EXPECT_EQ(seenAtClick.back(), std::make_pair(7, 3));

    // TopRow follows the scrolling.
    EXPECT_EQ(g.TopRow(), 1);
    g.setTopRow(50);
    EXPECT_EQ(g.TopRow(), 50);
    // Moving the current cell from code does not scroll, shown or hidden.
    g.setRow(2);
    g.setCol(4);
    EXPECT_EQ(g.TopRow(), 50);
    // Moving to row 150 while hidden must not scroll the grid either once it is shown again.
    g.hide();
    g.setRow(150);
    g.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&g));
    EXPECT_EQ(g.TopRow(), 50);
}

// ------------------------------------------------------------ result grid layout

namespace {

struct LayoutFixture : ::testing::Test {
    void SetUp() override { InitModuleDefaults(); }
    // Every one of the four channels is first set to 0, then the listed ones are set to -1, the
    // value these tests use for a channel in use.
    void useChannels(std::initializer_list<int> on)
    {
        for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = 0;
        for (int ch : on) vm.ChannelOn[ch] = -1;
    }
    // Reads row 0 of every column, which holds the grid's captions.
    static QStringList headers(const FlexGrid& g)
    {
        QStringList h;
        for (int c = 0; c < g.Cols(); ++c) h << g.TextMatrix(0, c);
        return h;
    }
};

} // namespace

TEST_F(LayoutFixture, SampleGridOfTheTwoLayouts)
{
    // Each case gives an instrument type, the first six captions, their widths in twips and the
    // header row's height.
    struct Case {
        int type;
        QStringList firstSix;
        int widths[6];
        int headerHeight;
    };
    const Case cases[] = {
        {2, {"序号", "样品标识", "试管位", "溶样系数", "溶液单位", "重复次数"}, {700, 1600, 1000, 1400, 1000, 900}, 420},
        {14, {"序号", "样品标识", "", "溶样系数", "溶液单位", "重复次数"}, {700, 1600, 0, 1400, 1000, 900}, 420},
        {18, {"序号", "样品标识", "位置", "溶样系数", "单位", "重复"}, {430, 1200, 430, 1200, 600, 500}, 480},
    };
    // With channels A and B in use, their three-column blocks fill columns 6 to 11, and the blocks
    // at 12 to 17 are hidden with empty captions; type 14 also hides column 2, and type 18 uses
    // other widths and a taller header.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        vm.InstrID = c.type;
        useChannels({0, 1});
        FlexGrid g;
        SetupResultGrid(g, gkSamples);
        LayoutSampleGrid(g);
        EXPECT_EQ(headers(g).mid(0, 6), c.firstSix);
        for (int col = 0; col < 6; ++col) EXPECT_EQ(g.ColWidth(col), c.widths[col]) << "column " << col;
        EXPECT_EQ(g.RowHeight(0), c.headerHeight);
        EXPECT_EQ(headers(g).mid(6, 6),
                  (QStringList{"A:空白", "A:强度", "A:浓度", "B:空白", "B:强度", "B:浓度"}));
        for (int col = 12; col < 18; ++col) {
            EXPECT_EQ(g.ColWidth(col), 0) << "column " << col;
            EXPECT_EQ(g.TextMatrix(0, col), "") << "column " << col;
        }
        // After the layout, the current cell is grid row 1, column 1.
        EXPECT_EQ(g.Row(), 1);
        EXPECT_EQ(g.Col(), 1);
    }
}

TEST_F(LayoutFixture, RelayoutRenumbersRowsAndKeepsEveryOtherCell)
{
    vm.InstrID = 3;
    useChannels({0, 1, 2, 3});
    FlexGrid g;
    SetupResultGrid(g, gkSamples);
    g.setRows(6);
    // Column 0 gets texts with prefixes, and the relayout must rewrite them as bare row numbers.
    g.setTextMatrix(4, 0, "*X 4");
    g.setTextMatrix(2, 0, "* 2");
    g.setTextMatrix(4, 1, "S-4");
    // Column 17 lies in channel D's block, the last of the four, and column 10 in channel B's
    // block.
    g.setTextMatrix(4, 17, "0.123456");
    g.setTextMatrix(2, 10, "12.500");

    // Channel D switched off: its block goes, its values stay.
    useChannels({0, 1, 2});
    // The layout hides column 17 and clears its caption but leaves its data cells untouched.
    LayoutSampleGrid(g);
    EXPECT_EQ(g.TextMatrix(4, 0), "4");
    EXPECT_EQ(g.TextMatrix(2, 0), "2");
    EXPECT_EQ(g.TextMatrix(4, 1), "S-4");
    EXPECT_EQ(g.TextMatrix(4, 17), "0.123456");
    EXPECT_EQ(g.TextMatrix(2, 10), "12.500");
    EXPECT_EQ(g.ColWidth(17), 0);
    EXPECT_EQ(g.TextMatrix(0, 17), "");
    EXPECT_EQ(g.Rows(), 6) << "the layout never changes the size";

    // Back in use: the block reappears with its values.
    useChannels({0, 1, 2, 3});
    LayoutSampleGrid(g);
    EXPECT_EQ(g.TextMatrix(0, 17), "D:浓度");
    EXPECT_EQ(g.ColWidth(17), 1200);
    EXPECT_EQ(g.TextMatrix(4, 17), "0.123456");
}

TEST_F(LayoutFixture, StandardsGridAndItsTickBoxes)
{
    vm.InstrID = 17;
    useChannels({0, 2});
    QWidget page;
    FlexGrid g(&page);
    // The grid sits at (30, 45) pixels on the page, so the box positions can be checked against
    // the page's origin.
    g.move(30, 45);
    SetupResultGrid(g, gkStandards);
    // The 36 boxes are four channels of nine points each; box index is channel*9 + point-1, so
    // boxes[2] is channel A point 3 and boxes[26] is channel C point 9.
    QCheckBox boxes[36];
    QWidget* checks[36];
    for (int i = 0; i < 36; ++i) {
        boxes[i].setParent(&page);
        checks[i] = &boxes[i];
    }
    // Channels A and C are in use; column 0 labels the standard rows, as in "STD.9" for row 9.
    LayoutStandardsGrid(g, checks);

    EXPECT_EQ(g.TextMatrix(9, 0), "STD.9");
    EXPECT_EQ(g.TextMatrix(0, 1), "A道");
    EXPECT_EQ(g.TextMatrix(0, 2), "A:浓度");
    EXPECT_EQ(g.TextMatrix(0, 4), "A计算值");
    EXPECT_EQ(g.ColWidth(5), 0) << "no deviation column in the four-byte family";
    EXPECT_EQ(g.TextMatrix(0, 5), "");
    EXPECT_EQ(g.TextMatrix(0, 6), "") << "channel B not in use";
    // Column 8 lies in channel B's block, which is hidden.
    EXPECT_EQ(g.ColWidth(8), 0);
    EXPECT_EQ(g.TextMatrix(0, 13), "C:强度");
    EXPECT_EQ(g.TextMatrix(0, 21), "重复");
    EXPECT_EQ(g.ColWidth(21), 600);
    EXPECT_EQ(g.Row(), 1);

    // Channel A's box of point 3 lies over row 3 of column 1; channel B's are hidden.
    EXPECT_FALSE(boxes[2].isHidden());
    EXPECT_TRUE(boxes[9 + 2].isHidden());
    EXPECT_FALSE(boxes[18 + 8].isHidden());
    g.setRow(3);
    g.setCol(1);
    // The expected position turns the page offset into twips (30*15), adds the cell's left edge
    // and a 150-twip inset, then divides by 15 to get pixels; y does the same with CellTop and a
    // 50-twip inset.
    EXPECT_EQ(boxes[2].x(), (30 * 15 + g.CellLeft() + 150) / 15);
    EXPECT_EQ(boxes[2].y(), (45 * 15 + g.CellTop() + 50) / 15);
    // Point 3's box lies below point 2's, since each box follows its own row.
    EXPECT_GT(boxes[2].y(), boxes[1].y());

    // Types below 17 keep the deviation column and the long captions.
    vm.InstrID = 3;
    LayoutStandardsGrid(g, checks);
    EXPECT_EQ(g.TextMatrix(0, 2), "A:输入浓度");
    EXPECT_EQ(g.TextMatrix(0, 5), "A:偏差");
    EXPECT_EQ(g.ColWidth(5), 1100);
    EXPECT_EQ(g.TextMatrix(0, 21), "重复次数");
}

TEST_F(LayoutFixture, SmallerGridsLabelTheirRows)
{
    vm.InstrID = 1;
    useChannels({0, 1});
    // Each grid first gets SetupResultGrid for its kind, then its own layout function.
    FlexGrid precision, dl, test, wash, blanks, pane;
    SetupResultGrid(precision, gkPrecision);
    SetupResultGrid(dl, gkDetectLimit);
    SetupResultGrid(test, gkInstrumentTest);
    SetupResultGrid(wash, gkBlankWash);
    SetupResultGrid(blanks, gkSampleBlanks);
    SetupResultGrid(pane, gkRepeatPane);
    // One layout function serves both precision and detection-limit grids, and the kind picks the
    // row label prefix, RSD or DL.
    LayoutPrecisionGrid(precision, gkPrecision);
    LayoutPrecisionGrid(dl, gkDetectLimit);
    LayoutInstrumentTestGrid(test);
    LayoutBlankWashGrid(wash);
    LayoutSampleBlankGrid(blanks);
    LayoutRepeatPane(pane);

    EXPECT_EQ(precision.TextMatrix(7, 1), "RSD7");
    EXPECT_EQ(dl.TextMatrix(11, 1), "DL11");
    EXPECT_EQ(dl.TextMatrix(11, 0), "11");
    EXPECT_EQ(headers(precision), (QStringList{"序号", "标识", "A:强度", "B:强度", "", ""}));
    EXPECT_EQ(headers(test), (QStringList{"序号", "标识", "位置", "A:强度", "A:RSD%", "B:强度", "B:RSD%", "", "", "", ""}));
    // The instrument-test grid is labelled down to row 500.
    EXPECT_EQ(test.TextMatrix(500, 0), "500");
    EXPECT_EQ(test.Row(), 500) << "left on the last row labelled";
    EXPECT_EQ(headers(wash), (QStringList{"序号", "标识", "A:强度", "B:强度", "", ""}));
    EXPECT_EQ(headers(blanks), (QStringList{"序号", "标识", "位置", "A:强度", "B:强度", "", ""}));
    EXPECT_EQ(blanks.ColWidth(1), 1400);
    EXPECT_EQ(pane.TextMatrix(0, 0), "重复次数");
    EXPECT_EQ(pane.TextMatrix(50, 0), "50");
    EXPECT_EQ(pane.ColWidth(4), 1000);

    FlexGrid stdRepeat;
    SetupResultGrid(stdRepeat, gkStdRepeat);
    LayoutStdRepeatGrid(stdRepeat);
    EXPECT_EQ(headers(stdRepeat).mid(0, 8),
              (QStringList{"序号", "标识", "A:强度", "A:浓度", "A:RSD%", "B:强度", "B:浓度", "B:RSD%"}));
    EXPECT_EQ(stdRepeat.TextMatrix(20, 0), "20");
    EXPECT_EQ(stdRepeat.ColWidth(11), 0);

    // The model "M146" hides the test grid's position column in both layouts.
    for (int type : {1, 17}) {
        // Both InstrID and InstrType are set in each pass, so the two layouts are each checked
        // with the model "M146".
        vm.InstrID = type;
        vm.InstrType = "M146";
        LayoutInstrumentTestGrid(test);
        EXPECT_EQ(test.ColWidth(2), 0);
        EXPECT_EQ(test.TextMatrix(0, 2), "");
    }
    // No autosampler: no position column of the sample blanks.
    vm.InstrID = 6;
    LayoutSampleBlankGrid(blanks);
    EXPECT_EQ(blanks.ColWidth(2), 0);
    EXPECT_EQ(blanks.TextMatrix(0, 2), "");
}

TEST_F(LayoutFixture, LampTableRowsFollowTheChannelCount)
{
    vm.InstrID = 2;
    FlexGrid g;
    // SetupLampTable comes first; LayoutLampTable then sizes the table to one row per channel plus
    // the header.
    SetupLampTable(g);
    // The text in row 3 is set before the first layout cuts the table to 3 rows, which drops row
    // 3.
    g.setTextMatrix(3, 1, "Hg");
    LayoutLampTable(g, 2);
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(headers(g), (QStringList{"通道", "元素", "总灯电流(0-150)mA", "辅灯电流(0-150)mA"}));
    EXPECT_EQ(g.ColWidth(2), 2000);
    EXPECT_EQ(g.RowHeight(0), 500);
    EXPECT_EQ(g.TextMatrix(2, 0), "B");

    // Type 17 with four channels grows the table to 5 rows; row 3 is grown anew, so the earlier
    // "Hg" is gone, and column 3 gets a different width.
    vm.InstrID = 17;
    LayoutLampTable(g, 4);
    EXPECT_EQ(g.Rows(), 5);
    EXPECT_EQ(g.TextMatrix(4, 0), "D");
    EXPECT_EQ(g.TextMatrix(3, 1), "") << "a dropped row comes back empty";
    EXPECT_EQ(g.ColWidth(3), 2090);
}
