/*
 * Draws the three autosampler tray pictures into transparent pixmaps at whatever size the caller
 * passes, so each drawing scales with that size. Each picture paints a pale tray body first and
 * then draws rings or a grid of tube circles on top of it. The two anonymous helpers supply the
 * transparent canvas and one evenly spaced ring of circles. No state is shared between calls.
 */
#include "ui/conditions/TrayPictures.h"

#include <QPainter>
#include <QtMath>

namespace {

// A newly constructed QPixmap has undefined contents, so it is filled transparent; this keeps the
// corners outside a round tray clear.
QPixmap blank(int w, int h)
{
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    return pm;
}

void ring(QPainter& p, QPointF centre, double radius, int count, double tube, const QColor& fill)
{
    p.setBrush(fill);
    for (int i = 0; i < count; ++i) {
        // Tube 0 sits at the top because the angle starts at minus pi/2. The angle then grows
        // clockwise on screen, since y points down. With a count of 40, tube 10 is at angle 0, to
        // the right of the centre.
        const double a = 2 * M_PI * i / count - M_PI / 2;
        p.drawEllipse(QPointF(centre.x() + radius * qCos(a), centre.y() + radius * qSin(a)), tube, tube);
    }
}

} // namespace

namespace TrayPictures {

QPixmap CircularTray(int size)
{
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(QColor(225, 232, 240));
    // A body radius of 0.47 of the size leaves a margin for the 1.5-pixel pen. The rings at 0.39
    // and 0.28 carry 40 and 30 tubes.
    p.drawEllipse(c, size * 0.47, size * 0.47);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    ring(p, c, size * 0.39, 40, size * 0.026, Qt::white);
    ring(p, c, size * 0.28, 30, size * 0.026, Qt::white);
    p.setBrush(QColor(190, 200, 215));
    p.drawEllipse(c, size * 0.12, size * 0.12);
    return pm;
}

QPixmap RectangularTray(int width, int height)
{
    QPixmap pm = blank(width, height);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(width * 0.04, height * 0.12, width * 0.92, height * 0.76);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(QColor(225, 232, 240));
    p.drawRoundedRect(frame, 6, 6);
    // 129 tubes: 12 columns of 10 and 9 larger ones for the standards.
    const int cols = 13, rows = 10;
    // Each spacing divides the frame by the count plus a half, and tube centres sit 0.75 of a cell
    // in. For a frame 100 wide, dx is 100/13.5, about 7.41, so the first centre is at 5.56 and the
    // last at 96.3.
    const double dx = frame.width() / (cols + 0.5), dy = frame.height() / (rows + 0.5);
    // The radius comes from the smaller spacing so that neighbouring tubes never touch in either
    // direction.
    const double r = std::min(dx, dy) * 0.36;
    p.setPen(QPen(QColor(60, 60, 60), 1));
    int n = 0;
    // The n < 129 guards stop after 129 tubes. Thirteen columns of ten would make 130, so the last
    // column gets nine tubes, all in the highlight colour.
    for (int c = 0; c < cols && n < 129; ++c)
        for (int k = 0; k < rows && n < 129; ++k, ++n) {
            p.setBrush(c == cols - 1 ? QColor(255, 240, 200) : QColor(Qt::white));
            p.drawEllipse(QPointF(frame.left() + dx * (c + 0.75), frame.top() + dy * (k + 0.75)), r, r);
        }
    return pm;
}

QPixmap LargeCircularTray(int size)
{
    QPixmap pm = blank(size, size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size / 2.0, size / 2.0);
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(QColor(225, 232, 240));
    p.drawEllipse(c, size * 0.48, size * 0.48);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    ring(p, c, size * 0.43, 60, size * 0.018, Qt::white);
    ring(p, c, size * 0.35, 50, size * 0.018, Qt::white);
    ring(p, c, size * 0.27, 40, size * 0.018, Qt::white);
    ring(p, c, size * 0.19, 30, size * 0.018, Qt::white);
    // The two blank positions in the middle.
    p.setBrush(QColor(255, 220, 160));
    p.drawEllipse(QPointF(c.x() - size * 0.06, c.y()), size * 0.04, size * 0.04);
    p.drawEllipse(QPointF(c.x() + size * 0.06, c.y()), size * 0.04, size * 0.04);
    p.setPen(Qt::black);
    QFont f = p.font();
    // The label font is one twenty-eighth of the picture size, but never below 8 pixels.
    f.setPixelSize(std::max(8, size / 28));
    p.setFont(f);
    p.drawText(QRectF(c.x() - size * 0.2, c.y() + size * 0.05, size * 0.4, size * 0.08), Qt::AlignCenter,
               QStringLiteral("blank1  blank2"));
    return pm;
}

} // namespace TrayPictures
