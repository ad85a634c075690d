#pragma once
// Copying a chart panel to the clipboard and the popup that offers it.
#include <functional>

class QMenu;
class QWidget;

// Puts a bitmap of the panel (its chart, captions and axis labels) at its
// inner size on the clipboard. The caller empties the clipboard first.
// Nothing is shown when it fails.
void CopyPictureToClipboard(QWidget& Pic);

// Shows a popup menu at the mouse position and runs the item chosen. A
// test installs its own handler (which may trigger one of the menu's
// actions); an empty handler restores the normal one.
void ShowChartPopup(QMenu& menu);
void SetChartPopupHandler(std::function<void(QMenu&)> handler);
