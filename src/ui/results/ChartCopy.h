#pragma once
// Copying a chart panel to the clipboard.

class QWidget;

// Puts a bitmap of the panel (its chart, captions and axis labels) at its
// inner size on the clipboard. The caller empties the clipboard first.
// Nothing is shown when it fails.
void CopyPictureToClipboard(QWidget& Pic);
