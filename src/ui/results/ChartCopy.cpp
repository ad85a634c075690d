// The chart copy popup "复制谱图" and the channel colour squares.
#include "ui/results/ChartCopy.h"
#include "platform/Prompt.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPixmap>

#include "platform/CommonDialog.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// Sets both the WindowText and Text palette roles, so the colour shows whichever of the two roles
// the label paints its text with.
void SetTextColour(QWidget* w, int32_t bgr)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, BgrColor(bgr));
    p.setColor(QPalette::Text, BgrColor(bgr));
    w->setPalette(p);
}

} // namespace

// Grabs only contentsRect, so the widget's frame is left out. An empty inner rectangle or a null
// grab leaves the clipboard as it is, which after PictureCopy_Click is empty.
void CopyPictureToClipboard(QWidget& Pic)
{
    const QRect inner = Pic.contentsRect();
    if (inner.isEmpty()) return;
    const QPixmap bitmap = Pic.grab(inner);
    if (bitmap.isNull()) return;
    QApplication::clipboard()->setPixmap(bitmap);
}

// Any button records which chart was pressed, so a later PictureCopy_Click knows what to copy.
// Only button 2 opens the copy menu.
void frmMain::Picture2_MouseDown(int16_t Index, int Button, int, float, float)
{
    CopyChartIndex = Index;
    if (Button == 2) PopupMenu(*PictureCopys);
}

void frmMain::PictureCopy_Click()
{
    QApplication::clipboard()->clear();
    // Index 0 copies Picture3[0]. Every other index copies Picture5.
    if (CopyChartIndex != 0)
        CopyPictureToClipboard(*Picture5);
    else
        CopyPictureToClipboard(*Picture3[0]);
}

void frmMain::Picture4_Click(int16_t Index)
{
    CommonDialog& dlg = *dlgCommonDialog;
    dlg.DialogTitle = QStringLiteral("通道颜色设置");
    // With CancelError set, a cancelled dialog raises VbError instead of returning a colour. The
    // catch below turns that into leaving everything unchanged.
    dlg.CancelError = true;
    try {
        dlg.ShowColor();
    } catch (const VbError&) {
        return;  // cancelled: nothing changes
    }
    const int32_t c = dlg.Color;
    // The chosen colour goes to the swatch, to vm.ChannelColor (which later colours the
    // concentration cells), and to four labels. Label21 holds two labels per channel, at Index and
    // Index + 4.
    Picture4[Index]->setBackColor(c);
    vm.ChannelColor[Index] = c;
    SetTextColour(Label27[Index], c);
    SetTextColour(Label28[Index], c);
    SetTextColour(Label21[Index], c);
    SetTextColour(Label21[Index + 4], c);
}
