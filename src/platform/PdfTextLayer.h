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
// character drawn. Only the substitutions of the simplified-Chinese forms (and
// of each script's default forms) are followed, the forms the program shapes.
// A glyph that stands for several characters ("——" comes out as one long
// dash) is drawn from a face that gives it back as nothing, with the
// characters it stands for laid over it invisibly.
//
// The derived faces belong to one PDF document (PdfTextFaces): they are
// derived when a text of that document first needs them, per font drawn, and
// released with the document, after its painter has ended (a PDF embeds what
// it needs then). Another document open at the same time keeps its own.
#include <QPointF>
#include <QString>
#include <memory>

class QPainter;

class PdfTextFaces {
public:
    PdfTextFaces();
    ~PdfTextFaces();
    PdfTextFaces(const PdfTextFaces&) = delete;
    PdfTextFaces& operator=(const PdfTextFaces&) = delete;
    // Faces this document has derived so far.
    int DerivedFaces() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
    friend void DrawPdfText(QPainter&, PdfTextFaces&, const QPointF&, const QString&);
};

// Draws `text` in the painter's font and pen with the left end of its
// baseline at `baseline`, exactly where QPainter::drawText(baseline, text)
// would draw it, deriving into `faces` what the text needs.
void DrawPdfText(QPainter& p, PdfTextFaces& faces, const QPointF& baseline, const QString& text);

// Faces derived by every document of the program's run so far.
int PdfTextFacesDerived();
