#pragma once
// Pictures of Kestrin's window, drawn in code.
#include <QIcon>
#include <QPixmap>

namespace kestrin {

// Picture of the instrument kind of a group, for its picture button.
QPixmap GroupPicture(int group, const QSize& size);

// The picture at the top right of the window.
QPixmap BannerPicture(const QSize& size);

// The window icon.
QIcon KestrinIcon();

}  // namespace kestrin
