/*
 * Builds the header row, column widths and row labels of the main window's result grids and of the
 * lamp table, for the current model and the channels in use. SetupResultGrid and SetupLampTable
 * give a grid its size once. The Layout functions can be run again whenever the model or the
 * channels change: they touch only headers, widths, the current cell and the labels in column 0,
 * so the data cells survive. Every function reads the shared state in vm (InstrID, InstrType,
 * ChannelOn). wideLayout picks one of two sets of headers and widths, and a channel not in use
 * keeps its cells but gets width 0.
 */
#include "ui/results/ResultGrids.h"

#include "platform/FlexGrid.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"

#include <QWidget>
#include <algorithm>

namespace {

// Which of the two header and width sets applies: the four-byte family
// (type codes 17 and above) has its own.
bool wideLayout() { return vm.InstrID >= 17; }

// Only the flag decides: a channel whose flag holds -1 shows its columns, and the channel count is
// not consulted here.
bool channelInUse(int ch) { return vm.ChannelOn[ch] == -1; }

// Models without an autosampler have no position column.
bool noPositionColumn() { return InGroup(vm.InstrID, itgNoAutosampler); }

// Sets only the header text; the width stays as it was.
void header(FlexGrid& g, int col, const QString& text) { g.setTextMatrix(0, col, text); }

void column(FlexGrid& g, int col, const QString& text, int width)
{
    g.setTextMatrix(0, col, text);
    g.setColWidth(col, width);
}

// The column is hidden by width 0 with an empty header; its data cells are left untouched.
void hideColumn(FlexGrid& g, int col)
{
    g.setTextMatrix(0, col, QString());
    g.setColWidth(col, 0);
}

// A channel column: its header and width when the channel is in use, else
// width 0 and an empty header. The cells keep what they hold.
void channelColumn(FlexGrid& g, int ch, int col, const QString& suffix, int width)
{
    if (channelInUse(ch))
        column(g, col, ChannelLetter(ch) + suffix, width);
    else
        hideColumn(g, col);
}

// Column 0 of rows 1 .. last gets the row number; the last row labelled
// becomes current.
void numberRows(FlexGrid& g, int last)
{
    // Clamped to the grid's size: a grid of 8 rows asked for 500 labels only rows 1 to 7. A grid
    // with just the header row gets no labels, and its current cell is not moved.
    last = std::min(last, g.Rows() - 1);
    for (int r = 1; r <= last; ++r) g.setTextMatrix(r, 0, QString::number(r));
    if (last >= 1) {
        g.setRow(last);
        g.setCol(0);
    }
}

// The start common to the seven result grids.
void commonStart(FlexGrid& g)
{
    // Each layout below sets column 0 again through its own Number or Label column, which replaces
    // this width. What lasts from here is the header row's height.
    g.setColWidth(0, 800);
    header(g, 0, QStringLiteral("序号"));
    g.setRowHeight(0, wideLayout() ? 480 : 420);
}

} // namespace

// No range check is made: ch 2 gives "C", and ch 4 would give "E".
QString ChannelLetter(int ch) { return QString(QChar(u'A' + ch)); }

GridShape InitialGridShape(GridKind kind)
{
    // Row counts include the header row: 501 is the header plus 500 sample rows, and 10 is the
    // header plus standard points 1 to 9. Only the sample grid has no fixed column.
    switch (kind) {
    case gkSamples: return {501, SampleCol::Count, 1, 0};
    case gkStandards: return {10, StdCol::Count, 1, 1};
    case gkPrecision: return {8, RsdCol::Count, 1, 1};
    case gkDetectLimit: return {12, RsdCol::Count, 1, 1};
    case gkInstrumentTest: return {501, TestCol::Count, 1, 1};
    case gkBlankWash: return {501, WashCol::Count, 1, 1};
    case gkSampleBlanks: return {501, BlankCol::Count, 1, 1};
    case gkRepeatPane: return {51, RepeatCol::Count, 1, 1};
    case gkStdRepeat: return {21, RepeatCol::Count, 1, 1};
    }
    // Reached only for a value outside the listed kinds, which gets a minimal 2 x 2 grid.
    return {2, 2, 1, 1};
}

void SetupResultGrid(FlexGrid& grid, GridKind kind)
{
    const GridShape s = InitialGridShape(kind);
    grid.setCols(s.cols);
    grid.setRows(s.rows);
    grid.setFixedRows(s.fixedRows);
    grid.setFixedCols(s.fixedCols);
    // The standards grid alone gets the smaller minimum row height.
    grid.setRowHeightMin(kind == gkStandards ? 305 : 320);
    grid.setBackColorSel(0xFFFFFF);
}

void SetupLampTable(FlexGrid& grid)
{
    grid.setCols(LampCol::Count);
    // Five rows are the header plus channels A to D; LayoutLampTable may shrink this to 3.
    grid.setRows(5);
    grid.setFixedRows(1);
    grid.setFixedCols(1);
    grid.setRowHeightMin(420);
    grid.setBackColorSel(0xFFFF00);
}

void LayoutSampleGrid(FlexGrid& g)
{
    const bool wide = wideLayout();
    commonStart(g);
    // SampleCol::Number is column 0, so this call replaces the width commonStart gave it.
    column(g, SampleCol::Number, QStringLiteral("序号"), wide ? 430 : 700);
    column(g, SampleCol::ID, QStringLiteral("样品标识"), wide ? 1200 : 1600);
    // The wide layout always shows the position column. The narrow one first sets its header, then
    // hides it by width 0 for models of the group without an autosampler.
    if (wide) {
        column(g, SampleCol::Position, QStringLiteral("位置"), 430);
    } else {
        column(g, SampleCol::Position, QStringLiteral("试管位"), 1000);
        if (noPositionColumn()) hideColumn(g, SampleCol::Position);
    }
    column(g, SampleCol::Factor, QStringLiteral("溶样系数"), wide ? 1200 : 1400);
    column(g, SampleCol::Unit, wide ? QStringLiteral("单位") : QStringLiteral("溶液单位"), wide ? 600 : 1000);
    column(g, SampleCol::Repeats, wide ? QStringLiteral("重复") : QStringLiteral("重复次数"), wide ? 500 : 900);
    for (int ch = 0; ch < 4; ++ch) {
        channelColumn(g, ch, SampleCol::Blank(ch), QStringLiteral(":空白"), wide ? 800 : 1000);
        channelColumn(g, ch, SampleCol::Intensity(ch), QStringLiteral(":强度"), wide ? 1000 : 1200);
        channelColumn(g, ch, SampleCol::Conc(ch), QStringLiteral(":浓度"), wide ? 1000 : 1200);
    }
    // Plain row numbers: the marks "* " and "*X " go until the rows are written again.
    for (int r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, SampleCol::Number, QString::number(r));
    // The current cell becomes row 1, column 1, which is the sample-name column.
    if (g.Rows() > 1) {
        g.setRow(1);
        g.setCol(1);
    }
}

void LayoutStandardsGrid(FlexGrid& g, QWidget* const* checks)
{
    const bool wide = wideLayout();
    commonStart(g);
    // The grid stays hidden with its scroll bars off while the check boxes are placed; both come
    // back at the end of the function.
    g.setVisible(false);
    g.setScrollBars(0);
    column(g, StdCol::Label, QStringLiteral("序号"), wide ? 600 : 800);
    for (int r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, StdCol::Label, QStringLiteral("STD.") + QString::number(r));

    for (int ch = 0; ch < 4; ++ch) {
        const QString x = ChannelLetter(ch);
        const bool on = channelInUse(ch);
        if (on) {
            column(g, StdCol::Used(ch), x + QStringLiteral("道"), 500);
        } else {
            hideColumn(g, StdCol::Used(ch));
        }
        // The nine tick boxes of the channel lie over column 1 + 5 ch.
        for (int n = 1; n < g.Rows() && n <= 9; ++n) {
            QWidget* box = checks ? checks[9 * ch + n - 1] : nullptr;
            if (!box) continue;
            if (!on) {
                box->setVisible(false);
                continue;
            }
            // Making the cell current is what lets CellLeft and CellTop refer to it. The current
            // cell is left at the last box placed until row 1 is set at the end.
            g.setRow(n);
            g.setCol(StdCol::Used(ch));
            // Place relative to the grid in the box's own container.
            QPoint origin = g.pos();
            QWidget* container = box->parentWidget();
            if (container && container != g.parentWidget() && container->isAncestorOf(&g))
                origin = g.parentWidget()->mapTo(container, g.pos());
            // The pixel origin is multiplied by 15 into the units of CellLeft, offset by 150 and
            // 50, and divided by 15 again. For example, an x of 20 gives 300; with CellLeft 1200
            // that is 1650, and the box goes to x 110.
            const int leftTw = origin.x() * 15 + g.CellLeft() + 150;
            const int topTw = origin.y() * 15 + g.CellTop() + 50;
            box->move(leftTw / 15, topTw / 15);
            box->setVisible(true);
            box->raise();
        }
        if (on) {
            column(g, StdCol::Conc(ch), x + (wide ? QStringLiteral(":浓度") : QStringLiteral(":输入浓度")), wide ? 800 : 1100);
            column(g, StdCol::Intensity(ch), x + QStringLiteral(":强度"), wide ? 1000 : 1100);
            column(g, StdCol::BackCalc(ch), x + (wide ? QStringLiteral("计算值") : QStringLiteral(":计算浓度")), wide ? 840 : 1100);
            // The wide layout has no deviation column.
            if (wide)
                hideColumn(g, StdCol::Deviation(ch));
            else
                column(g, StdCol::Deviation(ch), x + QStringLiteral(":偏差"), 1100);
        } else {
            hideColumn(g, StdCol::Conc(ch));
            hideColumn(g, StdCol::Intensity(ch));
            hideColumn(g, StdCol::BackCalc(ch));
            hideColumn(g, StdCol::Deviation(ch));
        }
    }
    // The narrow layout sets only the repeats header and keeps the column's existing width.
    if (wide)
        column(g, StdCol::Repeats, QStringLiteral("重复"), 600);
    else
        header(g, StdCol::Repeats, QStringLiteral("重复次数"));
    if (g.Rows() > 1) g.setRow(1);
    g.setVisible(true);
    g.setScrollBars(3);
}

void LayoutPrecisionGrid(FlexGrid& g, GridKind kind)
{
    commonStart(g);
    column(g, RsdCol::Number, QStringLiteral("序号"), 700);
    header(g, RsdCol::Label, QStringLiteral("标识"));
    for (int ch = 0; ch < 4; ++ch) channelColumn(g, ch, RsdCol::Intensity(ch), QStringLiteral(":强度"), 1000);
    const bool precision = kind == gkPrecision;
    // Precision has seven labelled rows and detection limit eleven, which fit the 8 and 12 rows of
    // InitialGridShape.
    const int last = std::min(precision ? 7 : 11, g.Rows() - 1);
    const QString prefix = precision ? QStringLiteral("RSD") : QStringLiteral("DL");
    for (int n = 1; n <= last; ++n) {
        g.setTextMatrix(n, RsdCol::Number, QString::number(n));
        g.setTextMatrix(n, RsdCol::Label, prefix + QString::number(n));
    }
    g.setColAlignment(RsdCol::Label, FlexGrid::flexAlignCenterCenter);
    if (last >= 1) {
        g.setRow(last);
        g.setCol(RsdCol::Label);
    }
}

void LayoutInstrumentTestGrid(FlexGrid& g)
{
    const bool wide = wideLayout();
    commonStart(g);
    column(g, TestCol::Number, QStringLiteral("序号"), 700);
    header(g, TestCol::Label, QStringLiteral("标识"));
    // Only the model type M146 hides the position column of this grid.
    if (vm.InstrType == QLatin1String("M146")) {
        hideColumn(g, TestCol::Position);
    } else {
        header(g, TestCol::Position, QStringLiteral("位置"));
        // In the narrow layout the position column keeps whatever width it has.
        if (wide) g.setColWidth(TestCol::Position, 600);
    }
    for (int ch = 0; ch < 4; ++ch) {
        channelColumn(g, ch, TestCol::Intensity(ch), QStringLiteral(":强度"), 1000);
        channelColumn(g, ch, TestCol::Rsd(ch), QStringLiteral(":RSD%"), 1000);
    }
    numberRows(g, 500);
}

void LayoutBlankWashGrid(FlexGrid& g)
{
    const bool wide = wideLayout();
    commonStart(g);
    column(g, WashCol::Number, QStringLiteral("序号"), wide ? 730 : 700);
    header(g, WashCol::Label, QStringLiteral("标识"));
    for (int ch = 0; ch < 4; ++ch) channelColumn(g, ch, WashCol::Intensity(ch), QStringLiteral(":强度"), wide ? 1025 : 1000);
    numberRows(g, 500);
}

void LayoutSampleBlankGrid(FlexGrid& g)
{
    const bool wide = wideLayout();
    commonStart(g);
    column(g, BlankCol::Number, QStringLiteral("序号"), wide ? 800 : 600);
    header(g, BlankCol::Name, QStringLiteral("标识"));
    // Only the narrow layout widens the name column; the wide layout leaves its width as it is.
    if (!wide) g.setColWidth(BlankCol::Name, 1400);
    if (wide) {
        column(g, BlankCol::Position, QStringLiteral("位置"), 820);
    } else if (noPositionColumn()) {
        hideColumn(g, BlankCol::Position);
    } else {
        header(g, BlankCol::Position, QStringLiteral("位置"));
    }
    for (int ch = 0; ch < 4; ++ch) channelColumn(g, ch, BlankCol::Intensity(ch), QStringLiteral(":强度"), 1000);
    numberRows(g, 500);
}

void LayoutRepeatPane(FlexGrid& g)
{
    const bool wide = wideLayout();
    // The wide layout heads column 0 with the row number, the narrow one with the repeat count.
    column(g, RepeatCol::Number, wide ? QStringLiteral("序号") : QStringLiteral("重复次数"), wide ? 500 : 800);
    // Every other header of this pane stays in its default alignment.
    g.setFixedAlignment(RepeatCol::Number, FlexGrid::flexAlignLeftCenter);  // the one header not centred
    column(g, RepeatCol::Label, QStringLiteral("样品标识"), wide ? 1300 : 1500);
    for (int ch = 0; ch < 4; ++ch) {
        channelColumn(g, ch, RepeatCol::Intensity(ch), QStringLiteral(":强度"), wide ? 1000 : 1150);
        channelColumn(g, ch, RepeatCol::Conc(ch), QStringLiteral(":浓度"), wide ? 1000 : 1150);
        channelColumn(g, ch, RepeatCol::Rsd(ch), QStringLiteral(":RSD%"), wide ? 900 : 1000);
    }
    // Fifty labelled rows fill the 51-row pane below its header.
    numberRows(g, 50);
}

void LayoutStdRepeatGrid(FlexGrid& g)
{
    const bool wide = wideLayout();
    column(g, RepeatCol::Number, QStringLiteral("序号"), wide ? 500 : 800);
    column(g, RepeatCol::Label, QStringLiteral("标识"), wide ? 1300 : 1500);
    for (int ch = 0; ch < 4; ++ch) {
        channelColumn(g, ch, RepeatCol::Intensity(ch), QStringLiteral(":强度"), wide ? 1000 : 1150);
        channelColumn(g, ch, RepeatCol::Conc(ch), QStringLiteral(":浓度"), wide ? 1000 : 1150);
        channelColumn(g, ch, RepeatCol::Rsd(ch), QStringLiteral(":RSD%"), wide ? 900 : 1000);
    }
    // Twenty labelled rows fill the 21-row grid below its header.
    numberRows(g, 20);
}

void LayoutLampTable(FlexGrid& g, int channels)
{
    const bool wide = wideLayout();
    // Unlike the result grids, the lamp table resets its column count on every layout.
    g.setRowHeight(0, 500);
    g.setCols(LampCol::Count);
    column(g, LampCol::Channel, QStringLiteral("通道"), 900);
    column(g, LampCol::Element, QStringLiteral("元素"), 1000);
    column(g, LampCol::Current, QStringLiteral("总灯电流(0-150)mA"), wide ? 2090 : 2000);
    column(g, LampCol::AuxCurrent, QStringLiteral("辅灯电流(0-150)mA"), wide ? 2090 : 2000);
    // Any count other than 2 gives five rows, so 1 or 4 channels still show A to D.
    g.setRows(channels == 2 ? 3 : 5);
    g.setColAlignment(LampCol::Channel, FlexGrid::flexAlignCenterCenter);
    // Row r is labelled with letter r - 1, so row 1 reads "A".
    for (int r = 1; r < g.Rows(); ++r) g.setTextMatrix(r, LampCol::Channel, ChannelLetter(r - 1));
}
