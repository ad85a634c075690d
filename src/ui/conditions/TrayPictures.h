#pragma once
// Simple drawings of the autosampler trays shown on the conditions dialog.
#include <QPixmap>

namespace TrayPictures {
QPixmap CircularTray(int size);                 // round tray, one ring of tubes
QPixmap RectangularTray(int width, int height); // rack of 129 tubes
QPixmap LargeCircularTray(int size);            // large round tray with its blank positions
}
