// Pieces the acquisition cycles share: the smoothing rule and the progress bar.
#include <cmath>

#include "link/Acquisition.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "ui/main/frmMain.h"

namespace acq {

int32_t SmoothedPoint(int32_t before, int32_t point, int32_t after) {
    // The sum in 32 bits, the mean in double; a third never ties, so rounding
    // half away from zero and half to even agree.
    const int64_t sum = int64_t(before) + point + after;
    return CLng(static_cast<double>(sum) / 3.0);
}

void ShowProgressBar() {
    frmMain& f = frmMain::Get();
    VbStatusBar* bar = f.StatusBar1;
    QWidget* p = f.Picture8;
    setTopTw(p, TopTw(bar) + 60);
    setHeightTw(p, HeightTw(bar) - 90);
    setLeftTw(p, LeftTw(bar) + bar->PanelLeftTw(10) + 50);
    p->show();
    p->raise();
    setWidthTw(p, 0);
}

void SetProgress(double fraction) {
    frmMain& f = frmMain::Get();
    const double tw = fraction * (f.StatusBar1->PanelWidthTw(10) - 100);
    const int width = static_cast<int>(std::lround(tw));
    // The bar moves by whole pixels: a width within the same pixel changes nothing.
    if (TwipsToPixels(width) == f.Picture8->width() && fraction < 1.0) return;
    setWidthTw(f.Picture8, width);
}

void HideProgressBar() { frmMain::Get().Picture8->hide(); }

}  // namespace acq
