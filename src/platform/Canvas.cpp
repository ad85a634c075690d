/*
 * Records every drawing call as a CanvasOp that carries the pen and font in force at that moment,
 * converts its user coordinates to device pixels through the current scale, and passes it to the
 * backend's Draw. Each op goes first through BeforeDraw, where the printer opens its job and may
 * throw, then into the log, then to Draw. PictureBox queues ops and paints them onto a retained
 * image when the image is shown or read. PrinterCanvas paints them on an open QPrinter job and,
 * inside a PrintCommand, keeps the ops of ended jobs so it can draw them again into the same PDF
 * file. RecordingCanvas only logs and can render its log to an image; after EndDoc or KillDoc the
 * next op starts a new document at page 1.
 */
#include "platform/Canvas.h"

#include "platform/InputState.h"
#include "platform/PdfTextLayer.h"
#include "platform/Values.h"

#include <QFile>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>

namespace {

// Colours are stored as BGR: the low byte is red, the next byte green and the third blue, so
// 0x0000FF gives pure red.
QColor ColorOf(int32_t bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

constexpr double kMetersPerInch = 0.0254;

// A 1x1 image whose dots per metre match dpi, used only so that QFontMetricsF measures at the
// device's resolution; at 600 dpi it gets lround(600/0.0254) = 23622 dots per metre.
QImage MetricsImage(double dpi)
{
    QImage img(1, 1, QImage::Format_RGB32);
    const int dpm = int(std::lround(dpi / kMetersPerInch));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    return img;
}

// vbSolid and any unknown style fall back to a solid line.
Qt::PenStyle PenStyleOf(int drawStyle)
{
    switch (drawStyle) {
    case vbDash: return Qt::DashLine;
    case vbDot: return Qt::DotLine;
    case vbDashDot: return Qt::DashDotLine;
    case vbDashDotDot: return Qt::DashDotDotLine;
    case vbInvisible: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

// When set, Printer() returns this canvas instead of the system printer.
Canvas* g_printerOverride = nullptr;
// An empty optional means Qt is asked for the installed printers.
std::optional<QStringList> g_systemPrinters;
QString g_spoolFolder;
// Numbers the spooled files job-1.pdf, job-2.pdf and so on across the whole run.
int g_spooledJobs = 0;
// The depth counts nested PrintCommand objects; the serial rises only when the outermost one
// opens, so it identifies one print command.
int g_printCommandDepth = 0;
int g_printCommandSerial = 0;

} // namespace

// ---------------------------------------------------------------- Canvas

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

// vbUser and any unknown mode fall to twips at 1440 per inch; pixels per inch depend on the
// device's dpi.
double Canvas::UnitsPerInch(int mode) const
{
    switch (mode) {
    case vbPoints: return 72.0;
    case vbPixels: return DeviceDpiX();
    case vbInches: return 1.0;
    case vbMillimeters: return 25.4;
    case vbCentimeters: return 2.54;
    default: return 1440.0;   // twips
    }
}

// Const readers call this so the extent is computed from the device the first time it is needed,
// not in the constructor, where the virtual device size would not reach the backend.
void Canvas::EnsureScale() const
{
    if (m_scaleInit)
        return;
    m_scaleInit = true;
    const_cast<Canvas*>(this)->RefreshScale();
}

// In a unit mode the origin goes to 0,0 and the extent becomes the device size in that unit: a
// 960-pixel-wide picture box at 96 dpi in twips gets 960/96*1440 = 14400. A user scale is left
// untouched.
void Canvas::RefreshScale()
{
    m_scaleInit = true;
    if (m_scaleMode == vbUser)
        return;
    const int mode = m_scaleMode;
    m_left = 0;
    m_top = 0;
    if (mode == vbPixels) {
        m_width = DevicePixelWidth();
        m_height = DevicePixelHeight();
    } else {
        m_width = DevicePixelWidth() / DeviceDpiX() * UnitsPerInch(mode);
        m_height = DevicePixelHeight() / DeviceDpiY() * UnitsPerInch(mode);
    }
}

void Canvas::setScaleMode(int mode)
{
    // EnsureScale comes first, so that switching to vbUser keeps the extent the previous mode gave
    // rather than zeros.
    EnsureScale();
    if (mode == vbUser) {
        m_scaleMode = vbUser;
        return;
    }
    m_scaleMode = mode;
    RefreshScale();
}

void Canvas::Scale(double x1, double y1, double x2, double y2)
{
    // A degenerate extent would make every point infinite: keep the scale.
    if (x2 == x1 || y2 == y1 || !std::isfinite(x1) || !std::isfinite(x2) ||
        !std::isfinite(y1) || !std::isfinite(y2))
        return;
    // Negative extents are accepted: Scale(0,100,100,0) gives a height of -100, so y grows
    // upwards.
    m_scaleInit = true;
    m_scaleMode = vbUser;
    m_left = x1;
    m_top = y1;
    m_width = x2 - x1;
    m_height = y2 - y1;
}

void Canvas::ScaleDefault()
{
    m_scaleMode = vbTwips;
    RefreshScale();
}

double Canvas::ScaleLeft() const { EnsureScale(); return m_left; }
double Canvas::ScaleTop() const { EnsureScale(); return m_top; }
double Canvas::ScaleWidth() const { EnsureScale(); return m_width; }
double Canvas::ScaleHeight() const { EnsureScale(); return m_height; }

// Each setter fixes the current extent first and then switches to vbUser, so a later RefreshScale
// after a resize leaves the user's values in place.
void Canvas::setScaleLeft(double v)
{
    EnsureScale();
    m_left = v;
    m_scaleMode = vbUser;
}

void Canvas::setScaleTop(double v)
{
    EnsureScale();
    m_top = v;
    m_scaleMode = vbUser;
}

void Canvas::setScaleWidth(double v)
{
    EnsureScale();
    // A zero extent is refused because the mapping to device pixels divides by it.
    if (v == 0)
        return;
    m_width = v;
    m_scaleMode = vbUser;
}

void Canvas::setScaleHeight(double v)
{
    EnsureScale();
    if (v == 0)
        return;
    m_height = v;
    m_scaleMode = vbUser;
}

// Independent of the scale mode: the device size converted to twips.
double Canvas::WidthTwips() const { return DevicePixelWidth() / DeviceDpiX() * 1440.0; }
double Canvas::HeightTwips() const { return DevicePixelHeight() / DeviceDpiY() * 1440.0; }

// User to device: offset from the origin times device pixels per user unit; with ScaleLeft 0 and a
// width of 14400 twips over 960 pixels, x = 1440 maps to 96.
double Canvas::ToDeviceX(double x) const
{
    EnsureScale();
    return (x - m_left) * DevicePixelWidth() / m_width;
}

double Canvas::ToDeviceY(double y) const
{
    EnsureScale();
    return (y - m_top) * DevicePixelHeight() / m_height;
}

// The inverse of ToDeviceX; the mouse events use it to report positions in user units.
double Canvas::FromDeviceX(double px) const
{
    EnsureScale();
    return m_left + px * m_width / DevicePixelWidth();
}

double Canvas::FromDeviceY(double py) const
{
    EnsureScale();
    return m_top + py * m_height / DevicePixelHeight();
}

QFont Canvas::MakeFont(const QString& name, double sizePt, bool bold, bool italic,
                       bool underline)
{
    QFont f;
    QStringList families;
    // The Chinese system fonts are stood in for by Noto CJK.
    if (name == QStringLiteral("宋体") || name.compare("SimSun", Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Noto Serif CJK SC") << QStringLiteral("Noto Sans CJK SC");
    else if (name == QStringLiteral("黑体") || name.compare("SimHei", Qt::CaseInsensitive) == 0)
        families << QStringLiteral("Noto Sans CJK SC");
    else
        families << name << QStringLiteral("Noto Sans CJK SC");
    f.setFamilies(families);
    // A size of zero or less gives 9 points; the families form a fallback list, so glyphs missing
    // in the first family come from the next.
    f.setPointSizeF(sizePt > 0 ? sizePt : 9.0);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    return f;
}

QFont Canvas::CurrentFont() const
{
    return MakeFont(FontName, FontSize, FontBold, FontItalic, FontUnderline);
}

// Measured on MetricsDevice so the advance is in the device's pixels, then scaled to user units by
// the extent over the device width.
double Canvas::TextWidth(const QString& text) const
{
    QFontMetricsF fm(CurrentFont(), MetricsDevice());
    EnsureScale();
    return fm.horizontalAdvance(text) * m_width / DevicePixelWidth();
}

double Canvas::TextHeight(const QString& text) const
{
    QFontMetricsF fm(CurrentFont(), MetricsDevice());
    EnsureScale();
    // Each newline adds a line, so "a\nb" is two font heights; an empty string still counts as one
    // line.
    const int lines = std::max<qsizetype>(1, text.count(QLatin1Char('\n')) + 1);
    return fm.height() * lines * m_height / DevicePixelHeight();
}

double Canvas::AverageCharWidth() const
{
    // The width of "x", as the system's own text metrics define the average
    // character width: a CJK font's mean over its glyphs would be a full
    // ideograph and push tab columns off the sheet.
    QFontMetricsF fm(CurrentFont(), MetricsDevice());
    EnsureScale();
    return fm.horizontalAdvance(QLatin1Char('x')) * m_width / DevicePixelWidth();
}

// Takes a snapshot of the pen and font settings now in force, so an op rendered later, as
// PictureBox does, uses what was set when it was drawn.
CanvasOp Canvas::MakeOp(CanvasOp::Kind k, int32_t color) const
{
    CanvasOp op;
    op.kind = k;
    op.fontName = FontName;
    op.fontSize = FontSize;
    op.fontBold = FontBold;
    op.color = color == -1 ? ForeColor : color;
    op.drawWidth = DrawWidth;
    op.drawStyle = DrawStyle;
    op.page = m_page;
    return op;
}

void Canvas::Emit(CanvasOp op)
{
    // BeforeDraw comes first: the printer opens its job there and may throw, and then nothing is
    // logged. After EndDoc the first op begins a new document at page 1, and a fresh log unless
    // documents are kept.
    BeforeDraw();
    if (m_docEnded) {
        m_docEnded = false;
        if (!m_keepDocs)
            m_ops.clear();
        m_page = 1;
        op.page = 1;
    }
    op.dx1 = ToDeviceX(op.x1);
    op.dy1 = ToDeviceY(op.y1);
    // The radius is converted with the x scale only and used for both axes, so the circle stays
    // round when the x and y scales differ; abs keeps a negative user width from giving a negative
    // radius.
    if (op.kind == CanvasOp::Circle) {
        op.dx2 = std::abs(op.x2 * DevicePixelWidth() / m_width);
        op.dy2 = op.dx2;
    } else {
        op.dx2 = ToDeviceX(op.x2);
        op.dy2 = ToDeviceY(op.y2);
    }
    // Logged before drawing; Draw gets the stored copy.
    m_ops.push_back(op);
    Draw(m_ops.back());
}

void Canvas::PrintOn(const QString& text)
{
    // Empty text draws nothing but still calls BeforeDraw, so the printer job opens just as it
    // would for real text.
    if (text.isEmpty()) {
        BeforeDraw();
        return;
    }
    CanvasOp op = MakeOp(CanvasOp::Text, -1);
    op.text = text;
    op.x1 = CurrentX;
    op.y1 = CurrentY;
    const double w = TextWidth(text);
    op.x2 = CurrentX + w;
    op.y2 = CurrentY + TextHeight(text);
    Emit(op);
    // Only x advances: PrintOn stays on the same line.
    CurrentX += w;
}

void Canvas::Print(const QString& text)
{
    PrintOn(text);
    if (text.isEmpty())
        BeforeDraw();
    // The line step uses TextHeight's default text, so it is one line of the current font whatever
    // was printed; under a user scale with a negative height the step is negative too.
    CurrentX = ScaleLeft();
    CurrentY += TextHeight();
}

void Canvas::Tab(int column)
{
    // Column 1 or less is ScaleLeft; column 11 with an average width of 120 twips is ScaleLeft +
    // 1200.
    const double x = ScaleLeft() + std::max(0, column - 1) * AverageCharWidth();
    // Being past the column is judged in the direction x grows, so a negative user width compares
    // the other way; the 1e-9 slack keeps a point that sits exactly on the column from wrapping.
    const bool past = m_width > 0 ? CurrentX > x + 1e-9 : CurrentX < x - 1e-9;
    if (past)
        CurrentY += TextHeight();
    CurrentX = x;
}

void Canvas::Figure(CanvasOp::Kind k, double x1, double y1, double x2, double y2, int32_t color)
{
    CanvasOp op = MakeOp(k, color);
    op.x1 = x1; op.y1 = y1; op.x2 = x2; op.y2 = y2;
    Emit(op);
    CurrentX = x2;
    CurrentY = y2;
}

void Canvas::Line(double x1, double y1, double x2, double y2, int32_t color)
{
    Figure(CanvasOp::Line, x1, y1, x2, y2, color);
}

// Starts from the current point, which each figure leaves at its second corner, so repeated LineTo
// calls chain into a polyline.
void Canvas::LineTo(double x2, double y2, int32_t color)
{
    Line(CurrentX, CurrentY, x2, y2, color);
}

void Canvas::Box(double x1, double y1, double x2, double y2, int32_t color)
{
    Figure(CanvasOp::Box, x1, y1, x2, y2, color);
}

void Canvas::FilledBox(double x1, double y1, double x2, double y2, int32_t color)
{
    Figure(CanvasOp::FilledBox, x1, y1, x2, y2, color);
}

void Canvas::PSet(double x, double y, int32_t color)
{
    CanvasOp op = MakeOp(CanvasOp::Point, color);
    op.x1 = op.x2 = x;
    op.y1 = op.y2 = y;
    Emit(op);
    CurrentX = x;
    CurrentY = y;
}

void Canvas::Circle(double x, double y, double radius, int32_t color)
{
    CanvasOp op = MakeOp(CanvasOp::Circle, color);
    op.x1 = x; op.y1 = y; op.x2 = radius;
    Emit(op);
    // The current point goes to the centre, not to the edge.
    CurrentX = x;
    CurrentY = y;
}

// Clears the log and the document state without drawing anything; PictureBox also wipes its image.
void Canvas::Cls()
{
    m_ops.clear();
    m_docEnded = false;
    CurrentX = 0;
    CurrentY = 0;
}

// Handles the start of a document as Emit does, then logs a NewPage op with the page it ends and
// moves the page counter on; the op is never passed to Draw.
void Canvas::NewPage()
{
    BeforeDraw();
    if (m_docEnded) {
        m_docEnded = false;
        if (!m_keepDocs)
            m_ops.clear();
        m_page = 1;
    }
    CanvasOp op = MakeOp(CanvasOp::NewPage, -1);
    m_ops.push_back(op);
    ++m_page;
    CurrentX = 0;
    CurrentY = 0;
}

// The log is kept until the next op, so a finished document can still be read back.
void Canvas::EndDoc()
{
    CanvasOp op = MakeOp(CanvasOp::EndDoc, -1);
    m_ops.push_back(op);
    m_docEnded = true;
    CurrentX = 0;
    CurrentY = 0;
}

// Logged as EndDoc is, and likewise ends the document.
void Canvas::KillDoc()
{
    CanvasOp op = MakeOp(CanvasOp::KillDoc, -1);
    m_ops.push_back(op);
    m_docEnded = true;
    CurrentX = 0;
    CurrentY = 0;
}

QStringList Canvas::Texts() const
{
    QStringList out;
    for (const CanvasOp& op : m_ops)
        if (op.kind == CanvasOp::Text)
            out << op.text;
    return out;
}

// Draws from the op's device coordinates only, so a recorded op comes out as drawn even after the
// scale has changed.
void Canvas::RenderOp(QPainter& p, const CanvasOp& op, const Canvas& c)
{
    const QColor color = ColorOf(op.color);
    // Line widths are device pixels; on high-resolution devices a pixel is
    // widened so that lines stay visible on paper.
    const double k = std::max(1.0, c.DeviceDpiX() / 300.0);
    QPen pen(color);
    // A width of zero or less still draws one pixel.
    pen.setWidthF(std::max(1, op.drawWidth) * k);
    pen.setStyle(PenStyleOf(op.drawStyle));
    pen.setCapStyle(Qt::SquareCap);
    switch (op.kind) {
    case CanvasOp::Text: {
        QFont f = MakeFont(op.fontName, op.fontSize, op.fontBold);
        p.setFont(f);
        p.setPen(color);
        QFontMetricsF fm(f, p.device());
        // The op holds the top-left of the text box; adding the ascent gives the baseline that
        // drawText needs.
        const QPointF baseline(op.dx1, op.dy1 + fm.ascent());
        // In a PDF file (the printer) the text layer must read back as drawn.
        if (PdfTextFaces* faces = c.TextFaces())
            DrawPdfText(p, *faces, baseline, op.text);
        else
            p.drawText(baseline, op.text);
        break;
    }
    case CanvasOp::Line:
        p.setPen(pen);
        p.drawLine(QPointF(op.dx1, op.dy1), QPointF(op.dx2, op.dy2));
        break;
    case CanvasOp::Box:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // normalized() lets the two corners come in any order.
        p.drawRect(QRectF(QPointF(op.dx1, op.dy1), QPointF(op.dx2, op.dy2)).normalized());
        break;
    case CanvasOp::FilledBox:
        // Widened by one pixel to the right and down so the edges at (dx2,dy2) are filled too.
        p.fillRect(QRectF(QPointF(op.dx1, op.dy1), QPointF(op.dx2, op.dy2)).normalized()
                       .adjusted(0, 0, 1, 1),
                   color);
        break;
    case CanvasOp::Point: {
        const double w = std::max(1, op.drawWidth) * k;
        // A square of the pen width around the point; a width of 3 covers dx1-1 to dx1+2.
        p.fillRect(QRectF(op.dx1 - (w - 1) / 2.0, op.dy1 - (w - 1) / 2.0, w, w), color);
        break;
    }
    case CanvasOp::Circle:
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(op.dx1, op.dy1), op.dx2, op.dy2);
        break;
    // Clear, NewPage, EndDoc and KillDoc draw nothing here.
    default:
        break;
    }
}

// ---------------------------------------------------------------- PictureBox

PictureBox::PictureBox(QWidget* parent) : QWidget(parent)
{
    // The widget paints its whole area from the image, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

PictureBox::~PictureBox() = default;

// At least one pixel, so the scale divisions never hit zero before the widget has a size.
double PictureBox::DevicePixelWidth() const { return std::max(1, width()); }
double PictureBox::DevicePixelHeight() const { return std::max(1, height()); }

// Font metrics come from the retained image, which is set to 96 dpi like the device.
QPaintDevice* PictureBox::MetricsDevice() const
{
    const_cast<PictureBox*>(this)->EnsureImage();
    return const_cast<QImage*>(&m_image);
}

// The image is rebuilt only when the widget size changed. Pending ops go onto the old image first
// because their device coordinates belong to the old size; the old picture is then copied to the
// top-left of a new one filled with BackColor, and the scale is refreshed for the new size.
void PictureBox::EnsureImage()
{
    const QSize want(std::max(1, width()), std::max(1, height()));
    if (m_image.size() == want)
        return;
    RenderPending();   // what was drawn at the old size stays as drawn
    QImage img(want, QImage::Format_RGB32);
    const int dpm = int(std::lround(96.0 / kMetersPerInch));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(ColorOf(BackColor));
    if (!m_image.isNull()) {
        QPainter p(&img);
        p.drawImage(0, 0, m_image);
    }
    m_image = img;
    RefreshScale();
}

namespace {
constexpr qsizetype kMaxPendingOps = 8192;
}

void PictureBox::Draw(const CanvasOp& op)
{
    EnsureImage();
    // update() is asked for only when the queue was empty, since paintEvent renders every pending
    // op at once.
    if (m_pending.isEmpty())
        update();
    m_pending.push_back(op);
    // A picture drawn on while hidden is brought up to date now and then, so
    // what waits for it stays small.
    if (m_pending.size() >= kMaxPendingOps)
        RenderPending();
}

// Const because Image() reaches it; the image and the queue are mutable.
void PictureBox::RenderPending() const
{
    if (m_pending.isEmpty())
        return;
    QPainter p(&m_image);
    for (const CanvasOp& op : m_pending)
        RenderOp(p, op, *this);
    p.end();
    m_pending.clear();
}

const QImage& PictureBox::Image() const
{
    RenderPending();
    return m_image;
}

void PictureBox::Cls()
{
    EnsureImage();
    // Pending ops are dropped rather than rendered, since the fill would cover them.
    m_pending.clear();
    m_image.fill(ColorOf(BackColor));
    Canvas::Cls();
    update();
}

void PictureBox::paintEvent(QPaintEvent*)
{
    EnsureImage();
    // Pending ops are rendered before painting so the widget shows the current picture.
    RenderPending();
    QPainter p(this);
    p.drawImage(0, 0, m_image);
    if (BorderStyle) {
        // A sunken edge, drawn over the picture as the control's border.
        const int w = width() - 1, h = height() - 1;
        p.setPen(QColor(128, 128, 128));
        p.drawLine(0, 0, w, 0);
        p.drawLine(0, 0, 0, h);
        p.setPen(QColor(255, 255, 255));
        p.drawLine(1, h, w, h);
        p.drawLine(w, 1, w, h);
    }
}

void PictureBox::resizeEvent(QResizeEvent*)
{
    EnsureImage();
}

void PictureBox::mousePressEvent(QMouseEvent* e)
{
    emit MouseDown(VbButton(e->button()), VbShift(e->modifiers()),
                   FromDeviceX(e->position().x()), FromDeviceY(e->position().y()));
}

void PictureBox::mouseMoveEvent(QMouseEvent* e)
{
    // buttons() gives all buttons held, since a move has no single button.
    emit MouseMove(VbButton(e->buttons()), VbShift(e->modifiers()),
                   FromDeviceX(e->position().x()), FromDeviceY(e->position().y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* e)
{
    const double x = FromDeviceX(e->position().x());
    const double y = FromDeviceY(e->position().y());
    emit MouseUp(VbButton(e->button()), VbShift(e->modifiers()), x, y);
    // Click is emitted only when the release falls inside the widget.
    if (rect().contains(e->position().toPoint()))
        emit Click();
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*)
{
    emit DblClick();
}

// ---------------------------------------------------------------- PrinterCanvas

PrinterCanvas::PrinterCanvas() : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // A fixed 600 dpi; SetOutputFile, SetPrinterName and RenewDevice set it again and refresh the
    // scale so extents in unit modes follow the device.
    m_printer->setResolution(600);
    m_printer->setFullPage(false);
}

PrinterCanvas::~PrinterCanvas()
{
    if (m_painter && m_painter->isActive())
        m_painter->end();
}

void PrinterCanvas::SetOutputFile(const QString& pdfPath)
{
    // An empty path sends output back to the native system printer.
    if (pdfPath.isEmpty()) {
        m_printer->setOutputFileName(QString());
        m_printer->setOutputFormat(QPrinter::NativeFormat);
    } else {
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setOutputFileName(pdfPath);
    }
    m_printer->setResolution(600);
    RefreshScale();
}

QString PrinterCanvas::OutputFile() const { return m_printer->outputFileName(); }

void PrinterCanvas::SetPrinterName(const QString& name)
{
    m_printer->setPrinterName(name);
    m_printer->setResolution(600);
    RefreshScale();
}

QString PrinterCanvas::PrinterName() const { return m_printer->printerName(); }

void PrinterCanvas::RenewDevice()
{
    // A QPrinter whose job failed or was aborted can stay "active" and refuse
    // every further job and setting: the next job gets a fresh one with the
    // same choices (printer or PDF file, page layout).
    const QString file = m_printer->outputFileName();
    const QString name = m_printer->printerName();
    const QPageLayout layout = m_printer->pageLayout();
    auto fresh = std::make_unique<QPrinter>(QPrinter::HighResolution);
    fresh->setFullPage(false);
    // A PDF file takes precedence over a printer name, as in SetOutputFile.
    if (file.isEmpty()) {
        if (!name.isEmpty())
            fresh->setPrinterName(name);
    } else {
        fresh->setOutputFormat(QPrinter::PdfFormat);
        fresh->setOutputFileName(file);
    }
    fresh->setPageLayout(layout);
    fresh->setResolution(600);
    m_printer = std::move(fresh);
    RefreshScale();
}

bool PrinterCanvas::JobOpen() const { return m_painter && m_painter->isActive(); }

QPrinter& PrinterCanvas::Device() { return *m_printer; }

double PrinterCanvas::DevicePixelWidth() const
{
    // The printable area, margins excluded since full page is off, in pixels at the printer's
    // resolution.
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).width();
}

double PrinterCanvas::DevicePixelHeight() const
{
    return m_printer->pageLayout().paintRectPixels(m_printer->resolution()).height();
}

double PrinterCanvas::DeviceDpiX() const { return m_printer->resolution(); }
double PrinterCanvas::DeviceDpiY() const { return m_printer->resolution(); }

QPaintDevice* PrinterCanvas::MetricsDevice() const
{
    // The cached image is rebuilt whenever the printer's resolution no longer matches it.
    if (m_metrics.isNull() ||
        std::lround(m_metrics.dotsPerMeterX() * kMetersPerInch) != m_printer->resolution())
        m_metrics = MetricsImage(m_printer->resolution());
    return &m_metrics;
}

bool PrinterCanvas::WritesPdfFile() const
{
    return m_printer->outputFormat() == QPrinter::PdfFormat &&
           !m_printer->outputFileName().isEmpty();
}

bool PrinterCanvas::BeginJob()
{
    m_device = m_printer.get();
    // With a spool folder set, a system-printer job goes instead to a numbered PDF with the same
    // layout, resolution and colour mode.
    if (!WritesPdfFile() && !g_spoolFolder.isEmpty()) {
        m_spool = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_spool->setOutputFormat(QPrinter::PdfFormat);
        m_spool->setOutputFileName(
            QStringLiteral("%1/job-%2.pdf").arg(g_spoolFolder).arg(++g_spooledJobs));
        m_spool->setFullPage(false);
        m_spool->setPageLayout(m_printer->pageLayout());
        m_spool->setResolution(m_printer->resolution());
        m_spool->setColorMode(m_printer->colorMode());
        m_device = m_spool.get();
    }
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(m_device)) {
        // On failure everything is reset so that JobOpen stays false.
        m_painter.reset();
        m_spool.reset();
        m_device = nullptr;
        return false;
    }
    // Text faces exist only while a job writes to a chosen PDF file.
    if (WritesPdfFile())
        m_textFaces = std::make_unique<PdfTextFaces>();
    return true;
}

const QVector<CanvasOp>* PrinterCanvas::CommandPages() const
{
    // Earlier pages count only while a print command is open, it is the command they were gathered
    // in, and this job goes to the same PDF file.
    if (g_printCommandDepth == 0 || m_commandSerial != g_printCommandSerial ||
        m_commandOps.isEmpty() || !WritesPdfFile() || m_commandFile != OutputFile())
        return nullptr;
    return &m_commandOps;
}

void PrinterCanvas::DrawCommandPages(const QVector<CanvasOp>& ops)
{
    // A NewPage or EndDoc only marks the page done; the device break comes before the next drawn
    // op, so ops of text, EndDoc, text give two pages and a trailing break adds no empty page.
    bool pageDone = false;
    for (const CanvasOp& op : ops) {
        if (op.kind == CanvasOp::NewPage || op.kind == CanvasOp::EndDoc) {
            pageDone = true;
            continue;
        }
        if (pageDone)
            m_device->newPage();
        pageDone = false;
        RenderOp(*m_painter, op, *this);
    }
}

void PrinterCanvas::BeforeDraw()
{
    // Runs before every drawn op but works only while no job is open: colour mode, the printer
    // check (only when no PDF file is set), opening, then page 1.
    if (JobOpen())
        return;
    m_printer->setColorMode(ColorMode == vbPRCMMonochrome ? QPrinter::GrayScale
                                                          : QPrinter::Color);
    if (m_printer->outputFileName().isEmpty()) {
        const QStringList names = SystemPrinterNames();
        if (names.isEmpty())
            throw VbError(20526);
        // A chosen printer that is not among the installed ones fails the job.
        if (!m_printer->printerName().isEmpty() && !names.contains(m_printer->printerName()))
            throw VbError(482, QStringLiteral("Printer error"));
    }
    if (!BeginJob()) {
        // A failed open gets a fresh device first, so the next attempt is not refused.
        RenewDevice();
        throw VbError(482, QStringLiteral("Printer error"));
    }
    SetPage(1);
    // The file of a print command holds its earlier jobs' pages first.
    if (const QVector<CanvasOp>* earlier = CommandPages()) {
        DrawCommandPages(*earlier);
        // This job starts on a fresh page after the earlier jobs' pages.
        m_device->newPage();
    } else {
        // Outside a matching command the gathered pages are forgotten.
        m_commandOps = {};
    }
}

void PrinterCanvas::Draw(const CanvasOp& op)
{
    if (JobOpen())
        RenderOp(*m_painter, op, *this);
}

void PrinterCanvas::NewPage()
{
    Canvas::NewPage();
    // Logged first, then the device page break; a failed break is a printer error.
    if (JobOpen() && !m_device->newPage())
        throw VbError(482, QStringLiteral("Printer error"));
}

void PrinterCanvas::EndDoc()
{
    // With no job open nothing is logged or sent. The painter is ended and the device released
    // before any throw, so a failed job leaves no job open.
    if (!JobOpen())
        return;
    Canvas::EndDoc();
    const bool ok = m_painter->end();
    m_painter.reset();
    // The file has its fonts now; the faces derived for its text go.
    m_textFaces.reset();
    const bool failed = !ok || m_device->printerState() == QPrinter::Error;
    m_device = nullptr;
    m_spool.reset();
    if (failed)
        throw VbError(482, QStringLiteral("Printer error"));
    // A further job of the same command adds its pages to this job's.
    if (g_printCommandDepth > 0 && WritesPdfFile()) {
        // A different command or file first starts the collection anew; then this job's log is
        // appended after the earlier jobs' ops.
        if (!CommandPages()) {
            m_commandOps.clear();
            m_commandFile = OutputFile();
            m_commandSerial = g_printCommandSerial;
        }
        m_commandOps += Ops();
    }
}

void PrinterCanvas::KillDoc()
{
    if (!JobOpen())
        return;
    // After the abort the device is renewed, since an aborted QPrinter can refuse further jobs.
    m_device->abort();
    m_painter->end();
    m_painter.reset();
    m_textFaces.reset();
    m_device = nullptr;
    m_spool.reset();
    const QString file = m_printer->outputFileName();
    RenewDevice();
    // The PDF engine cannot abort: what it wrote of the job is removed, and
    // the earlier jobs of the same command are written again without it.
    if (!file.isEmpty()) {
        QFile::remove(file);
        // BeginJob is used directly rather than BeforeDraw, so the rewrite neither checks printers
        // nor logs anything; the file then holds only the earlier jobs' pages.
        if (const QVector<CanvasOp>* earlier = CommandPages(); earlier && BeginJob()) {
            DrawCommandPages(*earlier);
            m_painter->end();
            m_painter.reset();
            m_textFaces.reset();
            m_device = nullptr;
        }
    }
    // Logged last, after the device work, so the KillDoc op ends the document.
    Canvas::KillDoc();
}

void PrinterCanvas::OverrideSystemPrinters(std::optional<QStringList> names)
{
    g_systemPrinters = std::move(names);
}

void PrinterCanvas::SpoolPrinterJobsTo(const QString& folder)
{
    g_spoolFolder = folder;
}

PrintCommand::PrintCommand()
{
    // Only the outermost command takes a new serial, so nested commands share its pages.
    if (g_printCommandDepth++ == 0)
        ++g_printCommandSerial;
}

PrintCommand::~PrintCommand()
{
    --g_printCommandDepth;
}

QStringList PrinterCanvas::SystemPrinterNames()
{
    // A list set by tests takes precedence over the system's printers.
    if (g_systemPrinters)
        return *g_systemPrinters;
    return QPrinterInfo::availablePrinterNames();
}

// ---------------------------------------------------------------- RecordingCanvas

RecordingCanvas::RecordingCanvas(double widthPx, double heightPx, double dpi)
    : m_w(widthPx), m_h(heightPx), m_dpi(dpi)
{
}

std::unique_ptr<RecordingCanvas> RecordingCanvas::A4Page()
{
    // A4 in pixels at 600 dpi: 210/25.4*600 ≈ 4960.6 by 297/25.4*600 ≈ 7015.7.
    return std::make_unique<RecordingCanvas>(210.0 / 25.4 * 600.0, 297.0 / 25.4 * 600.0, 600.0);
}

QPaintDevice* RecordingCanvas::MetricsDevice() const
{
    if (m_metrics.isNull())
        m_metrics = MetricsImage(m_dpi);
    return &m_metrics;
}

void RecordingCanvas::NewPage()
{
    Canvas::NewPage();
}

void RecordingCanvas::EndDoc()
{
    ++m_endDocs;
    m_open = false;
    Canvas::EndDoc();
}

void RecordingCanvas::KillDoc()
{
    if (!m_open)
        return;
    ++m_killDocs;
    m_open = false;
    Canvas::KillDoc();
}

void RecordingCanvas::BeforeDraw()
{
    // Stands in for the printer opening its job: each fault fires once and then clears itself, and
    // m_open marks an open job until EndDoc or KillDoc.
    if (!m_open && m_noPrinter) {
        m_noPrinter = false;
        throw VbError(20526);
    }
    // Checked only once a job is open, so the fault fires at a drawing on page m_failPage or
    // later, never when the job opens.
    if (m_failPage > 0 && m_open && Page() >= m_failPage) {
        m_failPage = 0;
        throw VbError(m_failCode);
    }
    m_open = true;
}

QImage RecordingCanvas::Render(int page, double dpi) const
{
    // k scales device pixels to the requested dpi: an A4 page at 600 dpi rendered at 150 gives k =
    // 0.25 and a 1241 x 1754 image.
    const double k = dpi > 0 ? dpi / m_dpi : 1.0;
    QImage img(QSize(int(std::ceil(m_w * k)), int(std::ceil(m_h * k))), QImage::Format_RGB32);
    // Logical resolution of the device, so that point sizes come out as drawn.
    const int dpm = int(std::lround(m_dpi / kMetersPerInch));
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(ColorOf(BackColor));
    QPainter p(&img);
    p.scale(k, k);
    // Page 0 renders every op in the log; otherwise only the ops recorded on that page.
    for (const CanvasOp& op : Ops())
        if (page == 0 || op.page == page)
            RenderOp(p, op, *this);
    return img;
}

// ---------------------------------------------------------------- printer

PrinterCanvas& SystemPrinter()
{
    // Created once and never deleted, so no destructor runs for it at program end.
    static PrinterCanvas* printer = new PrinterCanvas();
    return *printer;
}

Canvas& Printer()
{
    // The override set by SetPrinterCanvas takes precedence until it is cleared with nullptr.
    if (g_printerOverride)
        return *g_printerOverride;
    return SystemPrinter();
}

void SetPrinterCanvas(Canvas* c)
{
    g_printerOverride = c;
}
