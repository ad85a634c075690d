// The drawing surface: scales, text placement, the log, the picture box's
// retained image and the printer's PDF output.
#include "platform/Canvas.h"
#include "platform/Values.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct ScaleCase {
    int mode;
    double width, height;   // expected extent of an 800 x 600 px device at 96 dpi
};

void PrintTo(const ScaleCase& c, std::ostream* os) { *os << "mode " << c.mode; }

class CanvasScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScale, ExtentFollowsScaleMode)
{
    // The device is 800 x 600 px at 96 dpi; each mode's extent in the table follows from 800 / 96
    // = 8.333 in wide. For example, twips are 8.333 x 1440 = 12000 and points are 8.333 x 72 =
    // 600.
    RecordingCanvas c(800, 600, 96);
    c.setScaleMode(GetParam().mode);
    EXPECT_NEAR(c.ScaleWidth(), GetParam().width, 1e-6);
    EXPECT_NEAR(c.ScaleHeight(), GetParam().height, 1e-6);
    EXPECT_EQ(c.ScaleLeft(), 0);
    EXPECT_EQ(c.ScaleTop(), 0);
    // The far corner of the extent is the far corner of the device.
    c.Line(0, 0, c.ScaleWidth(), c.ScaleHeight());
    EXPECT_NEAR(c.Ops().back().dx2, 800, 1e-6);
    EXPECT_NEAR(c.Ops().back().dy2, 600, 1e-6);
}

// Millimetres are inches x 25.4, so 800 px gives 211.67 mm; centimetres are a tenth of that.
INSTANTIATE_TEST_SUITE_P(Modes, CanvasScale,
                         ::testing::Values(ScaleCase{vbTwips, 12000, 9000},
                                           ScaleCase{vbPixels, 800, 600},
                                           ScaleCase{vbPoints, 600, 450},
                                           ScaleCase{vbInches, 800.0 / 96, 600.0 / 96},
                                           ScaleCase{vbMillimeters, 800.0 / 96 * 25.4,
                                                     600.0 / 96 * 25.4},
                                           ScaleCase{vbCentimeters, 800.0 / 96 * 2.54,
                                                     600.0 / 96 * 2.54}));

// Twips are the default mode; with no setScaleMode call the width is 800 / 96 x 1440 = 12000.
TEST(Canvas, DefaultIsTwipsAndUserScaleMapsCorners)
{
    RecordingCanvas c(800, 600, 96);
    EXPECT_EQ(c.ScaleMode(), vbTwips);
    EXPECT_EQ(c.ScaleWidth(), 12000);

    // y upwards: bottom-left is (0, 0), top-right (200, 100).
    c.Scale(0, 100, 200, 0);
    EXPECT_EQ(c.ScaleMode(), vbUser);
    EXPECT_EQ(c.ScaleHeight(), -100);
    c.Line(0, 0, 200, 100, vbRed);
    const CanvasOp& op = c.Ops().back();
    EXPECT_EQ(op.kind, CanvasOp::Line);
    EXPECT_NEAR(op.dx1, 0, 1e-9);
    EXPECT_NEAR(op.dy1, 600, 1e-9);
    EXPECT_NEAR(op.dx2, 800, 1e-9);
    EXPECT_NEAR(op.dy2, 0, 1e-9);
    EXPECT_EQ(op.color, vbRed);
    // The line leaves the current point at its end.
    EXPECT_EQ(c.CurrentX, 200);
    EXPECT_EQ(c.CurrentY, 100);
    // Back from the device: x 400 of 800 px is half of 200, giving 100. For y, 150 of 600 px is a
    // quarter down from the top value 100, so 100 - 25 = 75.
    EXPECT_NEAR(c.FromDeviceX(400), 100, 1e-9);
    EXPECT_NEAR(c.FromDeviceY(150), 75, 1e-9);

    // A degenerate scale is refused and the previous one kept.
    c.Scale(0, 0, 0, 10);
    EXPECT_EQ(c.ScaleWidth(), 200);
    EXPECT_EQ(c.ScaleHeight(), -100);

    // Back to a unit: origin 0,0 again.
    c.setScaleMode(vbMillimeters);
    EXPECT_EQ(c.ScaleLeft(), 0);
    EXPECT_GT(c.ScaleHeight(), 0);
}

TEST(Canvas, ColourDefaultsToForeColorAndStateIsRecorded)
{
    RecordingCanvas c;
    c.ForeColor = RGB(0, 0, 128);
    c.DrawWidth = 2;
    c.FontName = QStringLiteral("黑体");
    c.FontSize = 15;
    c.FontBold = true;
    // PSet is given no colour, so the Point op takes ForeColor and the current DrawWidth.
    c.PSet(10, 20);
    c.Print(QStringLiteral("标题"));
    ASSERT_EQ(c.Ops().size(), 2);
    EXPECT_EQ(c.Ops()[0].kind, CanvasOp::Point);
    EXPECT_EQ(c.Ops()[0].color, RGB(0, 0, 128));
    EXPECT_EQ(c.Ops()[0].drawWidth, 2);
    const CanvasOp& t = c.Ops()[1];
    EXPECT_EQ(t.kind, CanvasOp::Text);
    EXPECT_EQ(t.text, QStringLiteral("标题"));
    EXPECT_EQ(t.fontName, QStringLiteral("黑体"));
    EXPECT_EQ(t.fontSize, 15);
    EXPECT_TRUE(t.fontBold);
    // PSet moved the current point; the text's top-left is there.
    EXPECT_EQ(t.x1, 10);
    EXPECT_EQ(t.y1, 20);
}

TEST(Canvas, PrintPlacesTextAtCurrentPointAndEndsTheLine)
{
    // A4Page hands back an owning pointer (paper.get() is used below).
    auto page = RecordingCanvas::A4Page();
    RecordingCanvas& c = *page;
    c.setScaleMode(vbMillimeters);
    c.FontName = QStringLiteral("宋体");
    c.FontSize = 10;
    c.CurrentX = 45;
    c.CurrentY = 38;
    // With no argument, TextHeight is the height of one line in the current font and scale units.
    const double h = c.TextHeight();
    c.Print(QStringLiteral("仪器：Vyr-M418"));
    const CanvasOp& op = c.Ops().back();
    EXPECT_EQ(op.x1, 45);
    EXPECT_EQ(op.y1, 38);
    // The device x of 45 mm is 45 / 25.4 in x 600 = 1062.99, so the page device works at 600 dpi.
    EXPECT_NEAR(op.dx1, 45 / 25.4 * 600, 1e-6);
    EXPECT_NEAR(op.y2 - op.y1, h, 1e-9);
    // Print ends the line: CurrentX goes back to 0 and CurrentY moves down by one line height.
    EXPECT_EQ(c.CurrentX, 0);
    EXPECT_NEAR(c.CurrentY, 38 + h, 1e-9);
    // A 10 pt line is a little over 10 pt (3.53 mm) high.
    EXPECT_GT(h, 3.5);
    EXPECT_LT(h, 6.0);

    // PrintOn keeps the line going just after the text.
    c.CurrentX = 10;
    c.CurrentY = 50;
    // PrintOn moves CurrentX by the text's width and leaves CurrentY, so the next Print continues
    // on the same line.
    const double w = c.TextWidth(QStringLiteral("日期："));
    c.PrintOn(QStringLiteral("日期："));
    EXPECT_NEAR(c.CurrentX, 10 + w, 1e-9);
    EXPECT_EQ(c.CurrentY, 50);
    c.Print(QStringLiteral("2026-12-14"));
    EXPECT_NEAR(c.Ops().back().x1, 10 + w, 1e-9);
    EXPECT_EQ(c.Ops().back().y1, 50);
}

TEST(Canvas, TextSizeInMillimetresIsTheSameOnScreenAndPaper)
{
    RecordingCanvas screen(800, 600, 96);
    auto paper = RecordingCanvas::A4Page();
    // Both canvases get the same settings through the base Canvas pointer. Text measured in
    // millimetres must then agree within 5% whatever the device resolution.
    for (Canvas* c : {static_cast<Canvas*>(&screen), static_cast<Canvas*>(paper.get())}) {
        c->setScaleMode(vbMillimeters);
        c->FontName = QStringLiteral("黑体");
        c->FontSize = 16;
        c->FontBold = true;
    }
    const QString title = QStringLiteral("Vyrwork原子荧光光度计");
    EXPECT_NEAR(screen.TextHeight(title), paper->TextHeight(title), 0.05 * paper->TextHeight(title));
    EXPECT_NEAR(screen.TextWidth(title), paper->TextWidth(title), 0.05 * paper->TextWidth(title));
    // Chinese characters of a CJK font are square: 16 pt is about 5.6 mm.
    EXPECT_NEAR(paper->TextWidth(QStringLiteral("原子荧光")), 4 * 16 * 25.4 / 72, 1.0);
}

TEST(Canvas, TabColumnsMoveRightOrToTheNextLine)
{
    RecordingCanvas c(800, 600, 96);
    c.setScaleMode(vbMillimeters);
    c.FontSize = 10;
    // Tab columns are measured in average character widths: column n starts at (n - 1) x avg, so
    // Tab(14) gives 13 x avg.
    const double avg = c.AverageCharWidth();
    ASSERT_GT(avg, 0);
    const double lineH = c.TextHeight();
    c.Tab(14);
    EXPECT_NEAR(c.CurrentX, 13 * avg, 1e-9);
    EXPECT_EQ(c.CurrentY, 0);
    c.PrintOn(QStringLiteral("打印日期:"));
    // Column 1 lies behind the current point: the next line's column 1.
    c.Tab(1);
    EXPECT_EQ(c.CurrentX, 0);
    EXPECT_NEAR(c.CurrentY, lineH, 1e-9);
}

TEST(Canvas, PagesAndDocumentsInTheLog)
{
    // The log holds the current document only: EndDoc counts the document, and the next drawing
    // starts a fresh log with page numbering back at 1.
    RecordingCanvas c;
    c.Print(QStringLiteral("one"));
    c.NewPage();
    EXPECT_EQ(c.CurrentY, 0);
    c.Print(QStringLiteral("two"));
    EXPECT_EQ(c.Ops().back().page, 2);
    c.EndDoc();
    EXPECT_EQ(c.EndDocCount(), 1);
    EXPECT_EQ(c.Texts(), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    // The next document starts a new log on page 1.
    c.Print(QStringLiteral("three"));
    EXPECT_EQ(c.Texts(), QStringList{QStringLiteral("three")});
    EXPECT_EQ(c.Ops().back().page, 1);

    RecordingCanvas keep;
    // setKeepAcrossDocs(true) keeps earlier documents' texts after EndDoc.
    keep.setKeepAcrossDocs(true);
    keep.Print(QStringLiteral("a"));
    keep.EndDoc();
    keep.Print(QStringLiteral("b"));
    EXPECT_EQ(keep.Texts().size(), 2);
}

TEST(Canvas, RecordingRendersWhatWasDrawn)
{
    RecordingCanvas c(100, 80, 96);
    c.setScaleMode(vbPixels);
    c.FilledBox(10, 10, 30, 30, vbBlue);
    c.Line(50, 5, 50, 70, vbRed);
    // The pixels probed are (20, 20) inside the blue box 10..30, (50, 40) on the vertical red line
    // at x 50, and (80, 40), which is untouched and must stay white.
    const QImage img = c.Render();
    EXPECT_EQ(img.pixelColor(20, 20), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(50, 40), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(80, 40), QColor(255, 255, 255));
}

TEST(PictureBox, KeepsItsDrawingAndClears)
{
    PictureBox box;
    box.resize(200, 100);
    box.BackColor = RGB(255, 255, 224);
    // Cls paints BackColor into the retained image; pixel (100, 20) later shows that colour where
    // nothing was drawn.
    box.Cls();
    EXPECT_EQ(box.ScaleWidth(), 200 * kTwipsPerPixel);
    EXPECT_EQ(box.ScaleHeight(), 100 * kTwipsPerPixel);
    // The test expects this line at pixel row 50, which ties 750 twips to 50 px, that is 15 twips
    // per pixel.
    box.Line(0, 750, 3000, 750, RGB(128, 0, 0));
    EXPECT_EQ(box.Image().pixelColor(100, 50), QColor(128, 0, 0));
    EXPECT_EQ(box.Image().pixelColor(100, 20), QColor(255, 255, 224));
    ASSERT_EQ(box.Ops().size(), 1);

    // Growing keeps what was drawn; the twip extent follows the size.
    box.resize(300, 150);
    box.PSet(0, 0);
    EXPECT_EQ(box.ScaleWidth(), 300 * kTwipsPerPixel);
    EXPECT_EQ(box.Image().pixelColor(100, 50), QColor(128, 0, 0));

    // A user scale stretches over the current size.
    box.Scale(0, 0, 10, 10);
    box.FilledBox(5, 5, 10, 10, vbGreen);
    EXPECT_EQ(box.Image().pixelColor(250, 120), QColor(0, 255, 0));

    // Cls empties the op log, repaints BackColor and puts the current point back at the origin.
    box.Cls();
    EXPECT_TRUE(box.Ops().isEmpty());
    EXPECT_EQ(box.Image().pixelColor(100, 50), QColor(255, 255, 224));
    EXPECT_EQ(box.CurrentX, 0);
}

// Runs an external tool and returns its standard output. If it has not finished within 20 s the
// result is empty, so the later contains checks fail instead of hanging.
QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(20000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PrinterCanvas, WritesPagesToPdfAndRecordsTheJob)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    // SystemPrinter is the application-wide printer; SetOutputFile sends its pages to the PDF.
    // Output is cleared again before the checks, since dir and its file are removed when the test
    // ends.
    PrinterCanvas& printer = SystemPrinter();
    printer.SetOutputFile(pdf);
    printer.ColorMode = vbPRCMMonochrome;
    printer.setScaleMode(vbMillimeters);
    // The printable area of a page is some 200 x 280 mm.
    EXPECT_GT(printer.ScaleWidth(), 180);
    EXPECT_LT(printer.ScaleWidth(), 216);
    EXPECT_GT(printer.ScaleHeight(), 260);
    printer.FontName = QStringLiteral("黑体");
    printer.FontSize = 15;
    printer.FontBold = true;
    printer.CurrentX = 50;
    printer.CurrentY = 13;
    printer.Print(QStringLiteral("Vyrwork原子荧光光度计"));
    // The first drawing opens a job; EndDoc closes it.
    EXPECT_TRUE(printer.JobOpen());
    printer.Line(15, 40, 195, 40);
    printer.NewPage();
    printer.CurrentX = 160;
    printer.CurrentY = 280;
    printer.Print(QStringLiteral("第2页"));
    printer.EndDoc();
    EXPECT_FALSE(printer.JobOpen());
    EXPECT_EQ(printer.Texts(),
              (QStringList{QStringLiteral("Vyrwork原子荧光光度计"), QStringLiteral("第2页")}));
    printer.SetOutputFile(QString());

    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    // pdfinfo reports the page count as "Pages:" followed by spaces and the number; two are
    // expected after one NewPage.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2"))));
    // The CJK font maps a few characters back to look-alike radicals in the
    // PDF's text layer (子 comes out as the radical ⼦); compare normalised.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                              QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    EXPECT_TRUE(text.contains(QStringLiteral("Vyrwork原子荧光光度计"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("第2"))) << text.toStdString();
    // The title stands on page 1, the page number on page 2.
    const QString page2 = RunTool(QStringLiteral("pdftotext"),
                                  {QStringLiteral("-f"), QStringLiteral("2"), pdf,
                                   QStringLiteral("-")});
    EXPECT_FALSE(page2.contains(QStringLiteral("Vyrwork")));
    EXPECT_TRUE(page2.contains(QStringLiteral("2")));
}

TEST(PrinterCanvas, TheApplicationPrinterCanBeReplaced)
{
    RecordingCanvas rec;
    // SetPrinterCanvas redirects Printer() to the recording canvas; passing nullptr makes
    // Printer() the system printer again.
    SetPrinterCanvas(&rec);
    Printer().Print(QStringLiteral("x"));
    EXPECT_EQ(rec.Texts(), QStringList{QStringLiteral("x")});
    SetPrinterCanvas(nullptr);
    EXPECT_EQ(&Printer(), static_cast<Canvas*>(&SystemPrinter()));
}

} // namespace
