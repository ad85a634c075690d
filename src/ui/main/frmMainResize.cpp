// Window sizing: the main window fills the desktop work area; the results area
// is shared between the sample grid and the repeat pane by a splitter.
#include <QGuiApplication>
#include <QScreen>

#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Top of the client panel in the window, as the layout formulas count it.
constexpr int kPicture1Top = 640;
constexpr int kFourPixels = 4 * kTwipsPerPixel;

QRect WorkArea(const QWidget* w)
{
    const QScreen* s = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

void frmMain::Form_Resize()
{
    if (resizing_) return;  // our own size changes come back here
    resizing_ = true;

    // 1. Work area of the desktop.
    const QRect work = WorkArea(this);
    DesktopWorkWidth = PixelsToTwips(work.width());
    DesktopWorkHeight = PixelsToTwips(work.height());

    // 2.
    if (isMinimized()) {
        resizing_ = false;
        return;
    }

    // 3. Never smaller than the work area. A maximized window the window system
    // did not enlarge (no window manager) is enlarged here as well.
    if (!isFullScreen()) {
        const QRect frame = frameGeometry();
        const int extraW = frame.width() - width(), extraH = frame.height() - height();
        int w = width(), h = height();
        if (work.width() > frame.width()) w = work.width() - extraW;
        if (work.height() > frame.height()) h = work.height() - extraH;
        if (w != width() || h != height()) resize(w, h);
    }

    // 4. Height shared by the two grids, from the previous layout.
    GridSplitRange = HeightTw(SSTab2) - TopTw(MSFlexGrid1[0]) - 60;

    // 5. Client panel. It never reaches under the status bar.
    int panelH = DesktopWorkHeight - kPicture1Top - HeightTw(StatusBar1) - 700;
    if (isVisible() && centralWidget()->height() > 0)
        panelH = std::min(panelH, HeightTw(centralWidget()) - TopTw(Picture1));
    setWidthTw(Picture1, DesktopWorkWidth - 60);
    setHeightTw(Picture1, panelH);
    setWidthTw(Frame11[0], DesktopWorkWidth);

    // 6.-8. The tab controls and the current-file line.
    setWidthTw(SSTab1, WidthTw(Picture1) - LeftTw(SSTab1) - 60);
    setHeightTw(SSTab1, HeightTw(Picture1) - TopTw(SSTab1) - 120);
    const int tabH = HeightTw(SSTab1), tabW = WidthTw(SSTab1);
    setHeightTw(SSTab2, tabH - 640);
    setWidthTw(SSTab2, tabW - 1140);
    setWidthTw(SSTab4, tabW - 1140);
    setHeightTw(SSTab4, tabH - 640);
    // Only the current-file line follows the height here: the condition
    // summary of the measuring tabs keeps the rows its commit laid out
    // (three or four channels stand in two rows).
    setTopTw(Label26, tabH - 310);
    setTopTw(Label31, tabH - 310);

    // 9. Height of the sample grid.
    float& pct = vm.GridSplitPct;
    int gridH = 0;
    if (pct > 0) {
        if (pct == 100.0f) setHeightTw(MSFlexGrid3, 0);
        gridH = int(pct * GridSplitRange / 100.0f) - kFourPixels;
    } else {
        pct = 0;
    }
    setHeightTw(MSFlexGrid1[0], gridH);
    const int gridTop = TopTw(MSFlexGrid1[0]);
    const int gridBottom = gridTop + HeightTw(MSFlexGrid1[0]);

    // 10. Repeat pane.
    if (pct >= 100.0f) {
        pct = 100.0f;
        setHeightTw(MSFlexGrid3, 0);
        MSFlexGrid3->hide();
        ImageY->hide();
        PictureY->hide();
    } else {
        ImageY->show();
        PictureY->show();
        MSFlexGrid3->show();
        setTopTw(MSFlexGrid3, gridBottom + kFourPixels);
        setHeightTw(MSFlexGrid3, int((100.0f - pct) * GridSplitRange / 100.0f) - kFourPixels);
    }

    // 11. Splitter strip under the sample grid.
    ImageY->show();
    MoveTw(ImageY, LeftTw(MSFlexGrid1[0]), gridBottom, WidthTw(MSFlexGrid1[0]), kFourPixels);
    ImageY->raise();

    // 12. Drag bar on the strip, hidden.
    MoveTw(PictureY, LeftTw(ImageY), TopTw(ImageY), WidthTw(ImageY), HeightTw(ImageY));
    PictureY->hide();

    resizing_ = false;
}

void frmMain::ImageY_MouseDown(int, int, float, float)
{
    if (SplitterDragState != 0) return;
    Text9->hide();
    MoveTw(PictureY, LeftTw(ImageY), TopTw(ImageY), WidthTw(ImageY), HeightTw(ImageY));
    PictureY->show();
    PictureY->raise();
    SplitterDragState = 2;
}

void frmMain::ImageY_MouseMove(int, int, float, float Y)
{
    if (SplitterDragState != 2) return;
    int top = TopTw(ImageY) + int(Y);
    if (top < 400) top = 400;
    if (top > GridSplitRange) top = GridSplitRange;
    setTopTw(PictureY, top);
}

void frmMain::ImageY_MouseUp(int, int, float, float)
{
    if (SplitterDragState != 2) return;
    // A range of 0 or less (a window too small for the grids) keeps the share.
    if (GridSplitRange > 0)
        vm.GridSplitPct = float(TopTw(PictureY) - TopTw(MSFlexGrid1[0])) * 100.0f / float(GridSplitRange);
    SplitterDragState = 0;
    PictureY->hide();
    Form_Resize();
}
