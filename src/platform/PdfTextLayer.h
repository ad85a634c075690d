#pragma once
// Text on PDF pages whose text layer reads back as drawn.
//
// Qt's PDF engine gives each embedded glyph the character of the lowest code
// point that the font's cmap maps to it, and none to a glyph that the cmap
// does not reach. With the CJK faces the reports use, that loses two kinds of
// text although the page shows it right:
//  - glyphs that the shaper substitutes (the digits after a Latin letter come
//    out as the font's Latin-context digits): no character at all;
//  - glyphs that the cmap shares between an ideograph and a radical or
//    compatibility code point (子 with ⼦, 页 with ⻚): the radical.
//
// DrawPdfText() shapes the text as QPainter::drawText() would and keeps every
// glyph and position. Glyphs whose character the font would give back wrong
// are drawn from faces derived from the same font: the same tables, so the
// same outlines and metrics, but a cmap in which the glyph is reached from the
// character drawn. The derived faces are registered as application fonts when
// a text first needs them and kept until ReleasePdfTextFaces().
#include <QPointF>
#include <QString>

class QPainter;

// The painter writes PDF (a QPrinter or a QPdfWriter).
bool PaintsPdf(const QPainter& p);

// Draws `text` in the painter's font and pen with the left end of its
// baseline at `baseline`, exactly where QPainter::drawText(baseline, text)
// would draw it.
void DrawPdfText(QPainter& p, const QPointF& baseline, const QString& text);

// Drops the derived faces (between print jobs: a PDF embeds what it needs
// when its painter ends).
void ReleasePdfTextFaces();
