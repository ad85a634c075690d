/*
 * Draws every picture of the selector window with QPainter, with no image files. KindOf reduces a
 * group number to a few drawing traits: lamp count, sampler tray, pump kind and chromatograph.
 * DrawInstrument places the body, lamps, display, pump and tray as fractions of the target
 * rectangle, so one drawing scales from the 32-pixel icon to the 66×48 buttons and the banner.
 * GroupPicture, BannerPicture and KestrinIcon each paint onto a new pixmap and return it.
 */
#include "selector/KestrinPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace kestrin {
namespace {

enum class Pump { Peristaltic, Syringe, TwoSyringes };

// Drawing traits only; the picture of a group depends on nothing else.
struct Kind {
    int lamps;       // hollow cathode lamps on the lamp turret
    bool sampler;    // autosampler tray beside the instrument
    Pump pump;
    bool lc;         // liquid chromatograph in front (speciation systems)
};

// Group numbers are those of ModelEntry::group. For example, group 6 draws two syringes and a
// tray. An unknown group is drawn like group 0.
Kind KindOf(int group) {
    switch (group) {
    case 0: return {2, false, Pump::Peristaltic, false};
    case 1: return {2, true, Pump::Peristaltic, false};
    case 2: return {4, true, Pump::Peristaltic, false};
    case 3: return {2, true, Pump::Syringe, false};
    case 4: return {2, true, Pump::Syringe, true};
    case 5: return {2, true, Pump::Peristaltic, true};
    case 6: return {2, true, Pump::TwoSyringes, false};
    case 7: return {4, true, Pump::Peristaltic, false};
    default: return {2, false, Pump::Peristaltic, false};
    }
}

void DrawPeristaltic(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    // Half the shorter side, so the rotor circle fits inside a non-square area.
    const qreal rad = std::min(r.width(), r.height()) / 2.0;
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(QColor(230, 230, 230));
    p.drawEllipse(c, rad, rad);
    p.setBrush(QColor(90, 90, 90));
    for (int i = 0; i < 4; ++i) {
        // Four rollers at 45°, 135°, 225° and 315°, placed at 0.6 of the radius.
        const qreal a = i * M_PI / 2 + M_PI / 4;
        p.drawEllipse(QPointF(c.x() + 0.6 * rad * std::cos(a), c.y() + 0.6 * rad * std::sin(a)), rad * 0.22,
                      rad * 0.22);
    }
    p.setPen(QPen(QColor(200, 120, 40), 1.4));
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counted counterclockwise from three o'clock.
    // The tube therefore runs from 200° through 340°, along the bottom of the rotor.
    p.drawArc(QRectF(c.x() - rad * 0.85, c.y() - rad * 0.85, rad * 1.7, rad * 1.7), 200 * 16, 140 * 16);
}

void DrawSyringe(QPainter& p, const QRectF& r) {
    p.setPen(QPen(QColor(60, 60, 60), 1.0));
    p.setBrush(QColor(235, 245, 255));
    // The barrel takes the middle half of the width and runs down from a quarter of the height.
    // The top quarter is left for the plunger rod drawn below.
    const QRectF barrel(r.left() + r.width() * 0.25, r.top() + r.height() * 0.25, r.width() * 0.5, r.height() * 0.7);
    p.drawRect(barrel);
    p.setBrush(QColor(120, 170, 220));
    // The lower half of the barrel is filled in as liquid.
    p.drawRect(QRectF(barrel.left(), barrel.center().y(), barrel.width(), barrel.height() / 2));
    p.setBrush(QColor(80, 80, 80));
    p.drawRect(QRectF(r.center().x() - 1, r.top(), 2, r.height() * 0.27));
    // The thumb rest spans the barrel width plus 2 pixels on each side, along the top edge.
    p.drawRect(QRectF(barrel.left() - 2, r.top(), barrel.width() + 4, 2));
}

void DrawInstrument(QPainter& p, const QRectF& area, const Kind& k) {
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = area.width(), h = area.height();
    const qreal x0 = area.left(), y0 = area.top();

    // Speciation systems: a chromatograph column standing on the left.
    qreal bodyLeft = x0 + w * 0.04;
    if (k.lc) {
        // The column takes 2% to 20% of the width. The body then starts 3% after it, at 23%
        // instead of 4%.
        const QRectF lc(x0 + w * 0.02, y0 + h * 0.30, w * 0.18, h * 0.62);
        p.setPen(QPen(QColor(50, 50, 50), 1.0));
        p.setBrush(QColor(210, 220, 200));
        p.drawRoundedRect(lc, 2, 2);
        p.setBrush(QColor(40, 120, 60));
        p.drawRect(QRectF(lc.left() + lc.width() * 0.3, lc.top() + lc.height() * 0.12, lc.width() * 0.4,
                          lc.height() * 0.6));
        p.setPen(QPen(QColor(30, 30, 30)));
        QFont f = p.font();
        // The font size never drops below 6 pixels. For example, at h = 48, int(6.24) gives 6.
        f.setPixelSize(std::max(6, int(h * 0.13)));
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(lc.left(), lc.bottom() - h * 0.17, lc.width(), h * 0.15), Qt::AlignCenter,
                   QStringLiteral("LC"));
        bodyLeft = lc.right() + w * 0.03;
    }

    // The autosampler tray on the right, the instrument body in between.
    const qreal trayW = k.sampler ? w * 0.30 : 0.0;
    // The body's right edge sits at 96% of the width, less the tray. For example, a 66-pixel
    // button with a tray and no column gives 63.36 − 19.8 − 2.64 = 40.92 pixels of body.
    const QRectF body(bodyLeft, y0 + h * 0.28, x0 + w * 0.96 - trayW - bodyLeft, h * 0.64);

    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(250, 250, 252));
    g.setColorAt(1, QColor(200, 205, 215));
    p.setPen(QPen(QColor(70, 70, 80), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(body, 3, 3);

    // Lamp turret on top of the body.
    const qreal lampW = body.width() * 0.55 / std::max(1, k.lamps);
    for (int i = 0; i < k.lamps; ++i) {
        const QRectF lamp(body.left() + body.width() * 0.08 + i * lampW * 1.15, y0 + h * 0.08, lampW * 0.8,
                          h * 0.22);
        p.setBrush(QColor(255, 200, 80));
        p.setPen(QPen(QColor(120, 90, 20), 1.0));
        p.drawRoundedRect(lamp, 2, 2);
    }

    // Display and status light on the front panel.
    p.setPen(QPen(QColor(40, 40, 60), 1.0));
    p.setBrush(QColor(40, 70, 110));
    p.drawRect(QRectF(body.left() + body.width() * 0.08, body.top() + body.height() * 0.15, body.width() * 0.4,
                      body.height() * 0.28));
    p.setBrush(QColor(60, 200, 90));
    p.drawEllipse(QPointF(body.left() + body.width() * 0.08 + body.width() * 0.03, body.bottom() - body.height() * 0.18),
                  body.height() * 0.06, body.height() * 0.06);

    // The pump on the right half of the front panel.
    const QRectF pumpArea(body.left() + body.width() * 0.56, body.top() + body.height() * 0.1, body.width() * 0.38,
                          body.height() * 0.8);
    switch (k.pump) {
    case Pump::Peristaltic: DrawPeristaltic(p, pumpArea); break;
    case Pump::Syringe: DrawSyringe(p, pumpArea); break;
    case Pump::TwoSyringes:
        // Two syringes split the pump area into a left and a right half.
        DrawSyringe(p, QRectF(pumpArea.left(), pumpArea.top(), pumpArea.width() / 2, pumpArea.height()));
        DrawSyringe(p, QRectF(pumpArea.center().x(), pumpArea.top(), pumpArea.width() / 2, pumpArea.height()));
        break;
    }

    // Autosampler: a round tray of tubes.
    if (k.sampler) {
        // The tray starts 2% of the width after the body, so it is that much narrower than trayW
        // and ends at 96%.
        const QRectF tray(body.right() + w * 0.02, body.top() + body.height() * 0.2, trayW - w * 0.02,
                          body.height() * 0.8);
        p.setPen(QPen(QColor(70, 70, 80), 1.0));
        p.setBrush(QColor(225, 230, 240));
        p.drawEllipse(tray);
        p.setBrush(QColor(120, 140, 200));
        const QPointF c = tray.center();
        const qreal rx = tray.width() * 0.34, ry = tray.height() * 0.34;
        // Ten tubes, 36° apart, on an ellipse at 0.34 of the tray size.
        for (int i = 0; i < 10; ++i) {
            const qreal a = i * 2 * M_PI / 10;
            p.drawEllipse(QPointF(c.x() + rx * std::cos(a), c.y() + ry * std::sin(a)), tray.width() * 0.06,
                          tray.height() * 0.06);
        }
    }
}

}  // namespace

QPixmap GroupPicture(int group, const QSize& size) {
    QPixmap pm(size);
    // The pixmap is transparent, so the button's own background shows around the drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    DrawInstrument(p, QRectF(0, 0, size.width(), size.height()), KindOf(group));
    return pm;
}

QPixmap BannerPicture(const QSize& size) {
    QPixmap pm(size);
    pm.fill(QColor(250, 250, 250));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    // A fluorescence scene: lamp beam crossing the atomizer flame.
    p.setPen(QPen(QColor(180, 180, 190), 1.0));
    p.setBrush(QColor(240, 242, 248));
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), 6, 6);
    // The banner always shows the four-lamp peristaltic kind with a tray, in the upper 55% of the
    // picture, whatever group is chosen.
    DrawInstrument(p, QRectF(w * 0.08, h * 0.05, w * 0.84, h * 0.55), Kind{4, true, Pump::Peristaltic, false});
    const QPointF flame(w * 0.5, h * 0.80);
    // Two cubic curves meet at the tip above the flame point and close into a flame outline.
    QPainterPath fl;
    fl.moveTo(flame.x() - w * 0.05, flame.y() + h * 0.08);
    fl.cubicTo(flame.x() - w * 0.06, flame.y() - h * 0.02, flame.x(), flame.y() - h * 0.06, flame.x(),
               flame.y() - h * 0.10);
    fl.cubicTo(flame.x(), flame.y() - h * 0.06, flame.x() + w * 0.06, flame.y() - h * 0.02, flame.x() + w * 0.05,
               flame.y() + h * 0.08);
    fl.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 150, 255, 200));
    p.drawPath(fl);
    p.setPen(QPen(QColor(255, 170, 40), 2.0));
    // The solid orange line is the lamp beam, running from the left edge to the flame. The dashed
    // green line rises from the flame toward the upper right.
    p.drawLine(QPointF(w * 0.1, flame.y()), QPointF(flame.x() - w * 0.05, flame.y()));
    p.setPen(QPen(QColor(90, 200, 120), 2.0, Qt::DashLine));
    p.drawLine(QPointF(flame.x(), flame.y() - h * 0.02), QPointF(flame.x() + w * 0.2, flame.y() - h * 0.14));
    return pm;
}

QIcon KestrinIcon() {
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is wrapped into the icon.
        QPainter p(&pm);
        DrawInstrument(p, QRectF(0, 0, 32, 32), Kind{2, false, Pump::Peristaltic, false});
    }
    return QIcon(pm);
}

}  // namespace kestrin
