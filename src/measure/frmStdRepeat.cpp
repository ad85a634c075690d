/*
 * Runs a non-modal window holding a grid of replicate statistics for standards. Form_Load writes
 * the headings, hides the columns of unused channels, numbers rows 1 to 20, places the window and
 * registers a getter for the grid that the statistics code uses. The window size is kept in twips.
 * SetGeometryTw sets placing_ so that its own resize is not taken for a drag, and Form_Resize fits
 * the grid to the kept size. Closing unregisters the getter and unchecks the main menu item before
 * the instance is unloaded.
 */
#include "measure/frmStdRepeat.h"

#include "measure/Statistics.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QAction>
#include <QCloseEvent>
#include <QResizeEvent>

namespace {
// Caption and borders that the outer size includes beyond the grid.
constexpr int kFrameWidthTw = 130;
constexpr int kFrameHeightTw = 540;
constexpr int kSmallestTw = 1500;
} // namespace

frmStdRepeat::frmStdRepeat() : QDialog(&frmMain::Get(), Qt::Window)
{
    setObjectName(QStringLiteral("frmStdRepeat"));
    setWindowTitle(QStringLiteral("标准曲线统计数据显示"));
    setModal(false);
    // The minimum size is the client part of a 1500-twip window, so 1370 twips wide and 960 twips
    // high.
    setMinimumSize(TwipsToPixels(kSmallestTw - kFrameWidthTw), TwipsToPixels(kSmallestTw - kFrameHeightTw));
    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    SetupResultGrid(*MSFlexGrid1, gkStdRepeat);
}

void frmStdRepeat::Form_Load()
{
    FlexGrid& g = *MSFlexGrid1;
    g.setTextMatrix(0, RepeatCol::Number, QStringLiteral("序号"));
    g.setColWidth(RepeatCol::Number, 500);
    g.setTextMatrix(0, RepeatCol::Label, QStringLiteral("标识"));
    g.setFixedAlignment(RepeatCol::Label, FlexGrid::flexAlignCenterCenter);
    g.setColWidth(RepeatCol::Label, 800);
    int inUse = 0;
    for (int ch = 0; ch < 4; ++ch) {
        const bool on = ch < vm.ChannelCount && vm.ChannelOn[ch] == vbTrue;
        if (on) ++inUse;
        const int cols[3] = {RepeatCol::Intensity(ch), RepeatCol::Conc(ch), RepeatCol::Rsd(ch)};
        const char* const heads[3] = {":强度", ":浓度", ":RSD%"};
        const int widths[3] = {1150, 1150, 1000};
        for (int k = 0; k < 3; ++k) {
            g.setTextMatrix(0, cols[k], on ? ChannelLetter(ch) + QString::fromUtf8(heads[k]) : QString());
            g.setFixedAlignment(cols[k], FlexGrid::flexAlignCenterCenter);
            // An unused channel gets an empty heading and zero width, so its three columns
            // disappear.
            g.setColWidth(cols[k], on ? widths[k] : 0);
        }
    }
    for (int r = 1; r <= 20; ++r) g.setTextMatrix(r, RepeatCol::Number, QString::number(r));
    // A single used channel needs only one block of columns, so it gets a 5100-twip window instead
    // of 8440.
    if (inUse == 1)
        SetGeometryTw(7000, 5200, 5100, 1900);
    else
        SetGeometryTw(6500, 6600, 8440, 1900);

    // The replicate statistics read this grid also while it is hidden.
    SetStdRepeatGrid([]() -> FlexGrid* { return frmStdRepeat::Loaded() ? frmStdRepeat::Get().MSFlexGrid1 : nullptr; });
}

void frmStdRepeat::SetGeometryTw(int left, int top, int width, int height)
{
    // While placing_ is set, resizeEvent skips Form_Resize, so the size stored here is not
    // overwritten. Form_Resize then runs once, explicitly, at the end.
    placing_ = true;
    leftTw_ = left;
    topTw_ = top;
    widthTw_ = width;
    heightTw_ = height;
    move(TwipsToPixels(left), TwipsToPixels(top));
    resize(TwipsToPixels(width - kFrameWidthTw), TwipsToPixels(height - kFrameHeightTw));
    placing_ = false;
    Form_Resize();
}

void frmStdRepeat::Form_Resize()
{
    MSFlexGrid1->move(0, 0);
    // The kept size is left alone while the window is minimized.
    if (isMinimized()) return;
    // A size the operator gave by dragging replaces the kept one.
    if (!placing_) {
        // The kept width is replaced only when the client width differs from what it would give.
        // For example, if widthTw_ is 5100, a drag to any client width other than 4970 twips
        // stores that width plus 130.
        if (width() != TwipsToPixels(widthTw_ - kFrameWidthTw)) widthTw_ = PixelsToTwips(width()) + kFrameWidthTw;
        if (height() != TwipsToPixels(heightTw_ - kFrameHeightTw))
            heightTw_ = PixelsToTwips(height()) + kFrameHeightTw;
    }
    // Any size below 1500 twips is raised to 1500.
    if (heightTw_ < kSmallestTw) heightTw_ = kSmallestTw;
    if (widthTw_ < kSmallestTw) widthTw_ = kSmallestTw;
    MSFlexGrid1->resize(TwipsToPixels(widthTw_ - kFrameWidthTw), TwipsToPixels(heightTw_ - kFrameHeightTw));
}

void frmStdRepeat::Form_Unload()
{
    frmMain::Get().Show_Std_Repeat->setChecked(false);
    SetStdRepeatGrid({});
}

void frmStdRepeat::ClearCells()
{
    FlexGrid& g = *MSFlexGrid1;
    // Row 0 (headings) and column 0 (row numbers) are kept.
    for (int r = 1; r < g.Rows(); ++r)
        for (int c = 1; c < g.Cols(); ++c) g.setTextMatrix(r, c, QString());
}

void frmStdRepeat::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (!placing_) Form_Resize();
}

void frmStdRepeat::closeEvent(QCloseEvent* e)
{
    Form_Unload();
    e->accept();
    // Form_Unload runs first, so the getter is cleared before the instance goes.
    FormInstance<frmStdRepeat>::Unload();
}
