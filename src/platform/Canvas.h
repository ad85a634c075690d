#pragma once
// The drawing surface of picture boxes and the printer.
//
// One model for all three backends:
//  - a coordinate system given by the scale mode (twips, points, pixels,
//    inches, millimetres, centimetres) or by a user scale set with Scale();
//    x grows to the right and y downwards unless a user scale says otherwise;
//  - a current point (CurrentX, CurrentY): text is printed with its top-left
//    corner there; Line/PSet/LineTo leave it at their last point;
//  - pen state: ForeColor (BGR number as the original's colours), DrawWidth
//    (pixels of the device), DrawStyle; font state: FontName, FontSize
//    (points), FontBold, FontItalic, FontUnderline;
//  - Cls clears (picture box: fills with BackColor, current point to 0,0);
//    NewPage / EndDoc / KillDoc for the printer (no-ops elsewhere).
//
// Printer failures are thrown as VbError: 20526 when no printer is installed
// (no system printer and no PDF output chosen), 482 for every other one.
//
// Every canvas keeps a log of what was drawn (in the canvas' own user
// coordinates, with the pen and font in force) since the last Cls or the
// start of the current document; tests read it back with Ops().
//
// Backends:
//  PictureBox      a widget over a retained image (drawing persists when the
//                  widget is covered; the widget paints the image).
//  PrinterCanvas   a QPrinter: the system printer or a PDF file. The job opens
//                  with the first drawing operation and ends with EndDoc().
//                  The coordinate origin is the top-left of the printable area.
//                  In a PDF file the text is drawn so that the file's text
//                  layer reads back as drawn (see PdfTextLayer.h); on paper
//                  it is plain text. The jobs of one print command go to one
//                  PDF file (PrintCommand).
//  RecordingCanvas no output; a fixed device size and resolution, for tests
//                  and for measuring layouts. Can render its log to an image.
//
// Printer() is the application's current printer; tests may replace it with a
// RecordingCanvas through SetPrinterCanvas().
#include <QFont>
#include <QImage>
#include <QString>
#include <QVector>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <optional>
#include <QStringList>

class QPainter;
class QPrinter;
class QPaintDevice;
class PdfTextFaces;

// Scale modes with the original's numbers.
enum : int {
    vbUser = 0,
    vbTwips = 1,
    vbPoints = 2,
    vbPixels = 3,
    vbInches = 5,
    vbMillimeters = 6,
    vbCentimeters = 7,
};

// Line styles (DrawStyle).
enum : int {
    vbSolid = 0,
    vbDash = 1,
    vbDot = 2,
    vbDashDot = 3,
    vbDashDotDot = 4,
    vbInvisible = 5,
};

// Colour modes of the printer.
enum : int {
    vbPRCMMonochrome = 1,
    vbPRCMColor = 2,
};

// One thing drawn, as recorded by every canvas.
struct CanvasOp {
    enum Kind { Text, Line, Box, FilledBox, Point, Circle, Clear, NewPage, EndDoc, KillDoc };
    Kind kind = Text;
    // User coordinates at the time of drawing. Text: (x1,y1) top-left,
    // (x2,y2) bottom-right of the text's box. Line/Box: the two corners.
    // Point: (x1,y1). Circle: centre (x1,y1), radius in x2.
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    // The same points in device pixels (circle: radius in dx2).
    double dx1 = 0, dy1 = 0, dx2 = 0, dy2 = 0;
    QString text;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false;
    int32_t color = 0;      // BGR
    int drawWidth = 1;
    int drawStyle = vbSolid;
    int page = 1;           // printer page, 1-based
};

class Canvas {
public:
    Canvas();
    virtual ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // ---- state set directly, as the original's properties ----
    double CurrentX = 0;
    double CurrentY = 0;
    int32_t ForeColor = 0x000000;
    int32_t BackColor = 0xFFFFFF;
    int DrawWidth = 1;
    int DrawStyle = vbSolid;
    QString FontName = QStringLiteral("宋体");
    double FontSize = 9;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int ColorMode = vbPRCMColor;

    // ---- coordinate system ----
    int ScaleMode() const { return m_scaleMode; }
    // A mode other than vbUser resets the origin to (0,0) and the extent to
    // the device's size in that unit. vbUser keeps the present scale.
    void setScaleMode(int mode);
    // User scale: (x1,y1) is the top-left corner, (x2,y2) the bottom-right.
    void Scale(double x1, double y1, double x2, double y2);
    // Back to twips with origin 0,0.
    void ScaleDefault();
    double ScaleLeft() const;
    double ScaleTop() const;
    double ScaleWidth() const;
    double ScaleHeight() const;
    void setScaleLeft(double v);
    void setScaleTop(double v);
    void setScaleWidth(double v);
    void setScaleHeight(double v);
    // Width and height of the surface in twips (the control's Width/Height).
    double WidthTwips() const;
    double HeightTwips() const;

    // ---- drawing; color -1 means ForeColor ----
    // Print text at the current point and end the line: CurrentX back to
    // ScaleLeft, CurrentY one line of the current font down.
    void Print(const QString& text = QString());
    // Print text at the current point; the position stays just after it
    // (the original's trailing ';').
    void PrintOn(const QString& text);
    // Move to tab column n (1-based; column n starts at (n-1) average
    // character widths of the current font). When the current point is
    // already past it, the column on the next line.
    void Tab(int column);
    void Line(double x1, double y1, double x2, double y2, int32_t color = -1);
    // Line from the current point.
    void LineTo(double x2, double y2, int32_t color = -1);
    void Box(double x1, double y1, double x2, double y2, int32_t color = -1);
    void FilledBox(double x1, double y1, double x2, double y2, int32_t color = -1);
    void PSet(double x, double y, int32_t color = -1);
    void Circle(double x, double y, double radius, int32_t color = -1);
    virtual void Cls();
    virtual void NewPage();
    virtual void EndDoc();
    // Abandons the open job: nothing of it comes out, and the next drawing
    // starts a new job. Logged as a KillDoc op.
    virtual void KillDoc();

    // ---- measuring, in user units of the current scale ----
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text = QStringLiteral("A")) const;
    double AverageCharWidth() const;

    // ---- log ----
    const QVector<CanvasOp>& Ops() const { return m_ops; }
    // Texts in the log in drawing order (for quick checks).
    QStringList Texts() const;
    int Page() const { return m_page; }

    // ---- mapping (user units <-> device pixels) ----
    double ToDeviceX(double x) const;
    double ToDeviceY(double y) const;
    double FromDeviceX(double px) const;
    double FromDeviceY(double py) const;
    // The QFont the current font settings give (with CJK substitution).
    QFont CurrentFont() const;
    static QFont MakeFont(const QString& name, double sizePt, bool bold,
                          bool italic = false, bool underline = false);

    // Renders one recorded op to a painter whose device matches `c`.
    static void RenderOp(QPainter& p, const CanvasOp& op, const Canvas& c);

protected:
    // The device: size in pixels and resolution (dots per inch).
    virtual double DevicePixelWidth() const = 0;
    virtual double DevicePixelHeight() const = 0;
    virtual double DeviceDpiX() const = 0;
    virtual double DeviceDpiY() const = 0;
    // A device for font metrics with the same resolution.
    virtual QPaintDevice* MetricsDevice() const = 0;
    // Draws one op on the device (already logged). Default: nothing.
    virtual void Draw(const CanvasOp& op) {}
    // Called before anything is drawn (the printer opens its job there).
    virtual void BeforeDraw() {}
    // The faces of the PDF text layer that text is drawn with; none: text is
    // drawn plainly.
    virtual PdfTextFaces* TextFaces() const { return nullptr; }
    void ClearLog() { m_ops.clear(); }
    void SetPage(int page) { m_page = page; }
    // After a device resize keep the extent right in non-user modes.
    void RefreshScale();

private:
    void Emit(CanvasOp op);
    CanvasOp MakeOp(CanvasOp::Kind k, int32_t color) const;
    // Emits a figure between two corners and moves the current point to the second.
    void Figure(CanvasOp::Kind k, double x1, double y1, double x2, double y2, int32_t color);
    double UnitsPerInch(int mode) const;   // mode != vbUser

    void EnsureScale() const;

    mutable int m_scaleMode = vbTwips;
    mutable double m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    mutable bool m_scaleInit = false;
    QVector<CanvasOp> m_ops;
    int m_page = 1;

protected:
    bool m_docEnded = false;   // the next op starts a new document
    bool m_keepDocs = false;   // keep the log of earlier documents
};

// A picture box: a widget over a retained image at 96 dpi.
class PictureBox : public QWidget, public Canvas {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    ~PictureBox() override;
    void Cls() override;
    // The picture as drawn so far.
    const QImage& Image() const;
    // Picture boxes that act as labels (no border) or panels.
    bool BorderStyle = true;

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);

protected:
    double DevicePixelWidth() const override;
    double DevicePixelHeight() const override;
    double DeviceDpiX() const override { return 96; }
    double DeviceDpiY() const override { return 96; }
    QPaintDevice* MetricsDevice() const override;
    void Draw(const CanvasOp& op) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    void EnsureImage();
    // Draws the ops not yet on the image, with one painter.
    void RenderPending() const;
    mutable QImage m_image;
    // Ops drawn since the image was last brought up to date: they reach the
    // image together when it is shown or read, so a picture of many points
    // costs one painter, and a picture cleared before it was shown none.
    mutable QVector<CanvasOp> m_pending;
};

// The printer. Output goes to the system printer named by PrinterName (empty:
// the default printer) or, when OutputFile is set, to that PDF file.
class PrinterCanvas : public Canvas {
public:
    PrinterCanvas();
    ~PrinterCanvas() override;
    void SetOutputFile(const QString& pdfPath);   // empty: system printer
    QString OutputFile() const;
    void SetPrinterName(const QString& name);
    QString PrinterName() const;
    bool JobOpen() const;
    void NewPage() override;
    // Ends and sends the job. Throws VbError(482) when the printer failed.
    void EndDoc() override;
    // Abandons an open job; a PDF file of that job is removed.
    void KillDoc() override;
    QPrinter& Device();
    // The system's printers as the canvas sees them; tests set a list (an
    // empty one: no printer installed) so that no test reaches a real
    // printer. std::nullopt: ask the system.
    static void OverrideSystemPrinters(std::optional<QStringList> names);
    static QStringList SystemPrinterNames();
    // Tests: a job for a system printer is not sent but written, as the PDF
    // that Qt's print engine makes for it, to "job-<n>.pdf" in `folder`
    // (empty: sent as usual).
    static void SpoolPrinterJobsTo(const QString& folder);
    // The job goes to a PDF file chosen in the printer set-up (not to a
    // paper printer): only then is its text drawn through the text layer.
    bool WritesPdfFile() const;

protected:
    double DevicePixelWidth() const override;
    double DevicePixelHeight() const override;
    double DeviceDpiX() const override;
    double DeviceDpiY() const override;
    QPaintDevice* MetricsDevice() const override;
    // Opens the job; throws VbError(20526) when no printer is installed and
    // no PDF output is chosen, VbError(482) "Printer error" when it cannot.
    void BeforeDraw() override;
    void Draw(const CanvasOp& op) override;
    PdfTextFaces* TextFaces() const override { return m_textFaces.get(); }

private:
    void RenewDevice();
    // Opens the painter on the device of the next job; false when it cannot.
    bool BeginJob();
    // The ended jobs of the print command in progress that went to the
    // chosen PDF file, if the next job goes there too; else null.
    const QVector<CanvasOp>* CommandPages() const;
    // Draws those jobs' pages again, each job from a new page.
    void DrawCommandPages(const QVector<CanvasOp>& ops);
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPrinter> m_spool;   // tests: stands in for a system printer's job
    QPrinter* m_device = nullptr;        // what the open job draws on
    std::unique_ptr<QPainter> m_painter;
    std::unique_ptr<PdfTextFaces> m_textFaces;
    mutable QImage m_metrics;
    // The pages of the ended jobs of one print command in its PDF file.
    QVector<CanvasOp> m_commandOps;
    QString m_commandFile;
    int m_commandSerial = 0;
};

// The jobs printed while one is in scope form one print command: when they
// go to a PDF file chosen in the printer set-up, that file holds the pages
// of every job of the command, in printing order, in place of only the last
// job's. A command of one job prints exactly as without it. Commands that
// print a report per channel open one for as long as they print; nested
// ones belong to the outermost.
class PrintCommand {
public:
    PrintCommand();
    ~PrintCommand();
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;
};

// A canvas that only records. The default device is 800 x 600 pixels at
// 96 dpi; A4Page() gives a printable page of 210 x 297 mm at 600 dpi.
class RecordingCanvas : public Canvas {
public:
    RecordingCanvas(double widthPx = 800, double heightPx = 600, double dpi = 96);
    static std::unique_ptr<RecordingCanvas> A4Page();
    void NewPage() override;
    void EndDoc() override;
    void KillDoc() override;
    int EndDocCount() const { return m_endDocs; }
    int KillDocCount() const { return m_killDocs; }
    // A job is open: something was drawn since the last EndDoc or KillDoc.
    bool JobOpen() const { return m_open; }
    // Faults for tests, each thrown once as the printer would: no printer
    // installed (VbError 20526) at the first drawing of the next job, or a
    // printer error (VbError code) at the first drawing on page `page`.
    void SimulateNoPrinter() { m_noPrinter = true; }
    void FailOnPage(int page, int code = 482) { m_failPage = page; m_failCode = code; }
    // Pages drawn so far: 1 + NewPage calls since the last EndDoc.
    int PageCount() const { return Page(); }
    // Draws the log (ops of `page`, 0 = all since the last clear) to an image.
    // dpi 0: at the device resolution; else scaled to that resolution.
    QImage Render(int page = 0, double dpi = 0) const;
    // By default the first op after EndDoc starts a new log (as the printer
    // does); keep = true keeps every document in the log.
    void setKeepAcrossDocs(bool keep) { m_keepDocs = keep; }

protected:
    double DevicePixelWidth() const override { return m_w; }
    double DevicePixelHeight() const override { return m_h; }
    double DeviceDpiX() const override { return m_dpi; }
    double DeviceDpiY() const override { return m_dpi; }
    QPaintDevice* MetricsDevice() const override;
    void BeforeDraw() override;

private:
    double m_w, m_h, m_dpi;
    mutable QImage m_metrics;
    int m_endDocs = 0;
    int m_killDocs = 0;
    bool m_open = false;
    bool m_noPrinter = false;
    int m_failPage = 0;
    int m_failCode = 482;
};

// The application's current printer. SetPrinterCanvas(c) makes `c` the
// printer (tests); SetPrinterCanvas(nullptr) restores the real one.
Canvas& Printer();
PrinterCanvas& SystemPrinter();
void SetPrinterCanvas(Canvas* c);
