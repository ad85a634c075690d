// Reports through the real printer backend into PDF files, read back with
// poppler's tools: the text layer reads back as drawn, in every font the
// reports use, and the pages look as plain QPainter text would.
#include "ReportFixture.h"

#include "platform/FlexGrid.h"
#include "platform/PdfTextLayer.h"
#include "reports/print/PrintReports.h"
#include "reports/print/SampleReports.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <set>

namespace {

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of one page as poppler reads it, laid out as on the page.
QString PageText(const QString& pdf, int page)
{
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
}

// The lines of one page's text, trimmed, without the empty ones.
QStringList PageLines(const QString& pdf, int page)
{
    QStringList lines;
    for (const QString& line : PageText(pdf, page).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && t != QStringLiteral("\f"))
            lines << t;
    }
    return lines;
}

// One page of a PDF file as a grey image at 100 dpi.
QImage PageImage(const QString& pdf, int page, const QString& prefix)
{
    RunTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page),
             QStringLiteral("-l"), QString::number(page), pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Every character that the text layer of a PDF file can give back: the
// targets of its ToUnicode maps (poppler's text output hides some of them, a
// tab given for a space among others).
std::set<char32_t> TextLayerCharacters(const QString& pdf)
{
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    std::set<char32_t> out;
    const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    for (qsizetype at = data.indexOf("stream\n"); at >= 0; at = data.indexOf("stream\n", at + 1)) {
        if (at >= 3 && data.mid(at - 3, 3) == "end")
            continue;
        const qsizetype begin = at + 7;
        const qsizetype end = data.indexOf("endstream", begin);
        if (end < 0)
            break;
        QByteArray body = data.mid(begin, end - begin);
        if (!body.isEmpty() && uchar(body[0]) == 0x78)   // zlib
            body = qUncompress(QByteArray("\0\0\0\1", 4) + body);
        if (!body.contains("begincmap"))
            continue;
        bool ranges = false, chars = false;
        for (const QByteArray& line : body.split('\n')) {
            ranges = (ranges || line.endsWith("beginbfrange")) && !line.startsWith("endbfrange");
            chars = (chars || line.endsWith("beginbfchar")) && !line.startsWith("endbfchar");
            std::vector<char32_t> v;
            for (const auto& m : hex.globalMatch(QString::fromLatin1(line)))
                v.push_back(char32_t(m.captured(1).toUInt(nullptr, 16)));
            if (ranges && line.contains('[')) {
                out.insert(v.begin() + std::min<size_t>(2, v.size()), v.end());
            } else if (ranges && v.size() == 3) {
                for (char32_t c = v[0]; c <= v[1] && c >= v[0]; ++c)
                    out.insert(v[2] + (c - v[0]));
            } else if (chars && v.size() == 2) {
                out.insert(v[1]);
            }
        }
    }
    return out;
}

// The text ops of a canvas' log drawn into a PDF file of the same page layout
// with plain QPainter::drawText, as the printer drew text before its text
// layer was mended: the look to keep.
void DrawPlainText(const QVector<CanvasOp>& ops, QPrinter& like, const QString& pdf)
{
    QPrinter plain(QPrinter::HighResolution);
    plain.setOutputFormat(QPrinter::PdfFormat);
    plain.setOutputFileName(pdf);
    plain.setFullPage(false);
    plain.setPageLayout(like.pageLayout());
    plain.setResolution(like.resolution());
    QPainter p(&plain);
    int page = 1;
    for (const CanvasOp& op : ops) {
        if (op.kind != CanvasOp::Text)
            continue;
        for (; page < op.page; ++page)
            plain.newPage();
        const QFont f = Canvas::MakeFont(op.fontName, op.fontSize, op.fontBold);
        p.setFont(f);
        p.setPen(Qt::black);
        p.drawText(QPointF(op.dx1, op.dy1 + QFontMetricsF(f, p.device()).ascent()), op.text);
    }
}

struct ReportFont {
    const char* name;
    bool bold;
};

// One page per font into a PDF file through a printer canvas: the texts one
// under the other in 10 pt.
void PrintPerFont(PrinterCanvas& printer, const QString& pdf, const std::vector<ReportFont>& fonts,
                  const QStringList& texts)
{
    printer.SetOutputFile(pdf);
    for (size_t f = 0; f < fonts.size(); ++f) {
        if (f > 0)
            printer.NewPage();
        printer.FontName = QString::fromUtf8(fonts[f].name);
        printer.FontBold = fonts[f].bold;
        printer.FontSize = 10;
        printer.CurrentY = 720;
        for (const QString& text : texts) {
            printer.CurrentX = 720;
            printer.Print(text);
        }
    }
    printer.EndDoc();
}

// The first `pages` pages of the printer's PDF file look as plain text
// drawing makes them.
void ExpectPagesLookPlain(PrinterCanvas& printer, const QString& pdf, int pages, const QTemporaryDir& dir)
{
    const QString plain = dir.filePath(QStringLiteral("plain.pdf"));
    DrawPlainText(printer.Ops(), printer.Device(), plain);
    for (int page = 1; page <= pages; ++page) {
        const QImage mended = PageImage(pdf, page, dir.filePath(QStringLiteral("mended")));
        const QImage before = PageImage(plain, page, dir.filePath(QStringLiteral("plain")));
        ASSERT_FALSE(mended.isNull());
        ASSERT_EQ(mended.size(), before.size());
        EXPECT_TRUE(mended == before) << "page " << page << " looks different";
    }
}

class ReportPdfTest : public ReportTest {};

// The texts that came out wrong, in every face the reports print in: sample
// IDs and numbers after letters (the font's Latin-context digits), the model
// text, and Chinese headings and footers whose ideographs share their glyph
// with a radical (子, 页, 水, 日, 大, 土, 心, 一, 高, 工, 白 ...).
TEST_F(ReportPdfTest, TextLayerReadsBackAsDrawnInEveryReportFont)
{
    const std::vector<ReportFont> fonts = {
        {"宋体", false}, {"宋体", true}, {"黑体", false}, {"黑体", true}, {"Times New Roman", false}};
    const char16_t* const texts[] = {
        u"SOIL-1", u"M153", u"GBW07405标准物质-4", u"仪器：Vyr-M418/M417型原子荧光光度计",
        u"Vyrwork原子荧光光度计A道样品分析报告", u"第1页", u"第 12页", u"日期：2026-12-01",
        u"一、仪器条件", u"二、测量条件", u"光电倍增管负高压(V): 300", u"河水-7 大米-6 土壤消解液-3",
        u"测试单位： 某市环境监测中心", u"工作曲线： 一次曲线", u"标准空白", u"无机分析室",
        u"线性方程： If = 30.900*C + 3.100", u"Test10", u"Blank1", u"RSD.1", u"As1 Hg2 Se3 Sb4",
        u"C (μg/L)"};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fonts.pdf"));
    const QStringList familiesBefore = QFontDatabase::families();
    QStringList want;
    for (const char16_t* text : texts)
        want << QString::fromUtf16(text);
    PrinterCanvas printer;
    PrintPerFont(printer, pdf, fonts, want);
    for (size_t f = 0; f < fonts.size(); ++f) {
        SCOPED_TRACE(std::string(fonts[f].name) + (fonts[f].bold ? " bold" : ""));
        EXPECT_EQ(PageLines(pdf, int(f) + 1), want);
    }

    // Spaces come back as spaces, never as tabs, and no ideograph as a radical.
    const std::set<char32_t> layer = TextLayerCharacters(pdf);
    EXPECT_TRUE(layer.count(U' '));
    EXPECT_FALSE(layer.count(U'\t'));
    EXPECT_TRUE(std::none_of(layer.begin(), layer.end(),
                             [](char32_t c) { return c >= 0x2E80 && c <= 0x2FDF; }));

    // The pages look as plain text drawing makes them.
    ExpectPagesLookPlain(printer, pdf, int(fonts.size()), dir);

    // The faces made for the text layer leave with the job.
    EXPECT_EQ(QFontDatabase::families(), familiesBefore);
}

// The single-element report's sample IDs, the model line, headings and
// footers come back whole from its PDF, as does the condition report's
// serif text.
TEST_F(ReportPdfTest, ReportTextsReadBackFromThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("single.pdf"));
    Samples(4);
    vm.InstrType = QStringLiteral("M418");
    vm.SampleID[0] = QStringLiteral("SOIL-1");
    vm.SampleID[1] = QStringLiteral("M153");
    vm.SampleID[2] = QStringLiteral("河水-12");
    vm.SampleID[3] = QStringLiteral("大米A7");
    vm.ReportInfo[7] = QStringLiteral("某市环境监测中心");
    vm.ReportInfo[8] = QStringLiteral("无机分析室");
    SetPrinterCanvas(nullptr);
    SystemPrinter().SetOutputFile(pdf);
    PrintSampleReportSingle(0);
    const QString conditions = dir.filePath(QStringLiteral("conditions.pdf"));
    SystemPrinter().SetOutputFile(conditions);
    PrintConditionReport();
    SystemPrinter().SetOutputFile(QString());

    const QString page = PageText(pdf, 1);
    for (const char16_t* want : {u"Vyrwork原子荧光光度计A道样品分析报告", u"仪器：Vyr-M418/M417型原子荧光光度计",
                                 u"A道测量元素： As", u"日期：2026-12-01", u"测试单位： 某市环境监测中心",
                                 u"测试实验室：无机分析室", u"SOIL-1", u"M153", u"河水-12", u"大米A7",
                                 u"分析者： 王工", u"第1页"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(want)))
            << QString::fromUtf16(want).toStdString() << "\n" << page.toStdString();
    const QString conditionPage = PageText(conditions, 1);
    for (const char16_t* want : {u"Vyrwork 原子荧光光度计", u"一、仪器条件", u"二、测量条件",
                                 u"光电倍增管负高压(V):", u"原子化器高度(mm):", u"打印日期:"})
        EXPECT_TRUE(conditionPage.contains(QString::fromUtf16(want)))
            << QString::fromUtf16(want).toStdString() << "\n" << conditionPage.toStdString();
}

TEST_F(ReportPdfTest, TwoPageSingleElementReportInAPdfFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("samples.pdf"));
    Samples(30);
    vm.SampleID[0] = QStringLiteral("河水样品");
    vm.SampleID[29] = QStringLiteral("末样-30");
    vm.SampleConc[0][29] = 12.3456f;
    vm.ReportColumns[6] = 1;
    vm.ReportColumns[12] = 1;
    SetPrinterCanvas(nullptr);
    SystemPrinter().SetOutputFile(pdf);
    PrintSampleReportSingle(0);
    SystemPrinter().SetOutputFile(QString());

    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2")))) << info.toStdString();

    const QString page1 = PageText(pdf, 1);
    for (const char16_t* want : {u"Vyrwork原子荧光光度计A道样品分析报告", u"序号", u"样品标识",
                                 u"荧光强度", u"浓度结果", u"单位", u"RSD%", u"样位",
                                 u"河水样品", u"101.000", u"0.2500", u"仪器：Vyr-M417型原子荧光光度计",
                                 u"分析者： 王工", u"第1页"})
        EXPECT_TRUE(page1.contains(QString::fromUtf16(want)))
            << QString::fromUtf16(want).toStdString() << "\n" << page1.toStdString();
    const QString page2 = PageText(pdf, 2);
    for (const char16_t* want : {u"Vyrwork原子荧光光度计A道样品分析报告", u"末样-30", u"130.000",
                                 u"12.3456", u"第2页"})
        EXPECT_TRUE(page2.contains(QString::fromUtf16(want)))
            << QString::fromUtf16(want).toStdString() << "\n" << page2.toStdString();
    EXPECT_FALSE(page2.contains(QStringLiteral("河水样品")));
}

TEST_F(ReportPdfTest, CurveReportInAPdfFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("curve.pdf"));
    for (int k = 0; k < 5; ++k) {
        vm.StdConc[0][k] = 2.5f * k;
        vm.StdIF[0][k] = 125.0f * k;
        vm.StdUsed[0][k] = 1;
        frmMain::Get().MSFlexGrid1[1]->setTextMatrix(k + 1, 4, QString::number(2.5 * k));
    }
    vm.CoefA[0] = 50.0f;
    vm.CoefB[0] = -0.25f;
    vm.CorrR[0] = 0.9999f;
    vm.GridCount[1] = 5;
    SetPrinterCanvas(nullptr);
    SystemPrinter().SetOutputFile(pdf);
    PrintCurveReport(0);
    SystemPrinter().SetOutputFile(QString());

    ASSERT_TRUE(QFile::exists(pdf));
    const QString page = PageText(pdf, 1);
    for (const char16_t* want : {u"A道标准曲线测试报告", u"线性方程： If = 50.000*C", u"相关系数： 0.9999",
                                 u"曲线参数表", u"标准空白", u"荧光强度值", u"反算浓度", u"重校参数",
                                 u"7.500", u"375.000", u"500.000", u"10.000", u"Yes", u"C (μg/L)"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(want)))
            << QString::fromUtf16(want).toStdString() << "\n" << page.toStdString();
}


// Two em dashes in a row come out as one long dash glyph, which the font's
// cmap gives back as U+2E3A: the text layer gives back the two dashes, and
// the page looks as before.
TEST_F(ReportPdfTest, TwoEmDashesReadBackAsDrawn)
{
    const std::vector<ReportFont> fonts = {{"黑体", true}, {"宋体", false}, {"Times New Roman", false}};
    const QStringList texts{QStringLiteral("样品——河水"), QStringLiteral("——"),
                            QStringLiteral("SOIL——1 第1页"), QStringLiteral("A———B")};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("dashes.pdf"));
    PrinterCanvas printer;
    PrintPerFont(printer, pdf, fonts, texts);
    for (size_t f = 0; f < fonts.size(); ++f) {
        SCOPED_TRACE(fonts[f].name);
        EXPECT_EQ(PageLines(pdf, int(f) + 1), texts);
    }
    ExpectPagesLookPlain(printer, pdf, int(fonts.size()), dir);
    EXPECT_FALSE(TextLayerCharacters(pdf).count(U'\u2E3A'));
}

// A job for a paper printer (drawn through Qt's PDF engine as well, its text
// never read back) derives no face; the same report into a PDF file does.
TEST_F(ReportPdfTest, PaperPrinterJobDerivesNoFace)
{
    QTemporaryDir dir;
    Samples(3);
    vm.SampleID[0] = QStringLiteral("子样-1");
    SetPrinterCanvas(nullptr);
    PrinterCanvas::OverrideSystemPrinters(QStringList{QStringLiteral("LaserJet")});
    PrinterCanvas::SpoolPrinterJobsTo(dir.path());
    SystemPrinter().SetOutputFile(QString());
    EXPECT_FALSE(SystemPrinter().WritesPdfFile());
    const int before = PdfTextFacesDerived();
    PrintSampleReportSingle(0);
    const int afterPaper = PdfTextFacesDerived();
    PrinterCanvas::SpoolPrinterJobsTo(QString());
    PrinterCanvas::OverrideSystemPrinters(QStringList{});

    EXPECT_EQ(afterPaper, before);
    const QStringList spooled = QDir(dir.path()).entryList({QStringLiteral("job-*.pdf")});
    ASSERT_EQ(spooled.size(), 1);
    EXPECT_TRUE(PageText(dir.filePath(spooled[0]), 1).contains(QStringLiteral("样品分析报告")));

    const QString pdf = dir.filePath(QStringLiteral("file.pdf"));
    SystemPrinter().SetOutputFile(pdf);
    EXPECT_TRUE(SystemPrinter().WritesPdfFile());
    PrintSampleReportSingle(0);
    SystemPrinter().SetOutputFile(QString());
    EXPECT_GT(PdfTextFacesDerived(), afterPaper);
    const QString page = PageText(pdf, 1);
    EXPECT_TRUE(page.contains(QStringLiteral("子样-1"))) << page.toStdString();
    EXPECT_TRUE(page.contains(QStringLiteral("第1页"))) << page.toStdString();
}

// Two jobs open at once: the first one ending leaves the second one's faces,
// and the second one's text, drawn before and after, reads back as drawn.
TEST_F(ReportPdfTest, EndingOneJobKeepsTheFacesOfAnotherOpenJob)
{
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    PrinterCanvas a, b;
    a.SetOutputFile(first);
    b.SetOutputFile(second);
    auto print = [](PrinterCanvas& p, const char* font, bool bold, const QStringList& texts) {
        p.FontName = QString::fromUtf8(font);
        p.FontBold = bold;
        p.FontSize = 10;
        for (const QString& text : texts) {
            p.CurrentX = 720;
            p.Print(text);
        }
    };
    const QStringList early{QStringLiteral("第1页"), QStringLiteral("子样-1"), QStringLiteral("河水-7 大米-6")};
    const QStringList late{QStringLiteral("日期：2026-12-01"), QStringLiteral("土壤消解液-3"),
                           QStringLiteral("第 12页"), QStringLiteral("一、仪器条件")};
    a.CurrentY = b.CurrentY = 720;
    print(a, "黑体", true, early);
    print(b, "黑体", true, early);
    a.EndDoc();
    // Faces for another font, derived now, may take the place that the
    // first job's faces left.
    print(b, "宋体", false, late);
    print(b, "黑体", true, late);
    b.EndDoc();

    EXPECT_EQ(PageLines(first, 1), early);
    EXPECT_EQ(PageLines(second, 1), early + late + late);
}

// The report menu's commands that print a report per channel, with a PDF
// file chosen in the printer set-up: every channel's pages reach the file, in
// channel order; a command of one channel gives the one report as before.
class ReportMenuPdfTest : public ReportPdfTest {
protected:
    void SetUp() override
    {
        ReportPdfTest::SetUp();
        vm.ReportMultiElement = 0;
        for (int c = 0; c < 2; ++c) {
            for (int k = 0; k < 5; ++k) {
                vm.StdConc[c][k] = 2.5f * k;
                vm.StdIF[c][k] = 125.0f * k + 10.0f * c;
                vm.StdUsed[c][k] = 1;
            }
            vm.CoefA[c] = 50.0f + c;
            vm.CoefB[c] = -0.25f;
            vm.CorrR[c] = 0.9999f;
        }
        vm.GridCount[1] = 5;
        Samples(3);
        vm.SampleID[0] = QStringLiteral("河水-1");
        SetPrinterCanvas(nullptr);
        SystemPrinter().SetOutputFile(pdf);
    }
    void TearDown() override
    {
        SystemPrinter().SetOutputFile(QString());
        ReportPdfTest::TearDown();
    }
    int Pages() const
    {
        const QRegularExpression pages(QStringLiteral("Pages:\\s+(\\d+)"));
        return pages.match(RunTool(QStringLiteral("pdfinfo"), {pdf})).captured(1).toInt();
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
};

TEST_F(ReportMenuPdfTest, EveryChannelOfACommandReachesTheChosenFile)
{
    frmMain& f = frmMain::Get();
    const struct {
        QAction* item;
        const char16_t* titles[2];
        const char16_t* text;   // a text of every channel's page
    } cases[] = {
        {f.PrintCurve, {u"A道标准曲线测试报告", u"B道标准曲线测试报告"}, u"曲线参数表"},
        {f.PrintResultData,
         {u"Vyrwork原子荧光光度计A道样品原始数据报告", u"Vyrwork原子荧光光度计B道样品原始数据报告"},
         u"河水-1"},
        {f.PrintResultReport1,
         {u"Vyrwork原子荧光光度计A道样品分析报告", u"Vyrwork原子荧光光度计B道样品分析报告"},
         u"河水-1"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.item->text().toStdString());
        PromptScript script;
        k.item->trigger();
        script.Verify();
        ASSERT_EQ(Pages(), 2);
        for (int page = 1; page <= 2; ++page) {
            const QString text = PageText(pdf, page);
            EXPECT_TRUE(text.contains(QString::fromUtf16(k.titles[page - 1]))) << text.toStdString();
            EXPECT_FALSE(text.contains(QString::fromUtf16(k.titles[2 - page]))) << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf16(k.text))) << text.toStdString();
        }
    }

    // One channel in use: the one report, as a command of one job prints it.
    vm.ChannelOn[1] = vbFalse;
    f.PrintCurve->trigger();
    EXPECT_EQ(Pages(), 1);
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("A道标准曲线测试报告")));
}

// A channel's report that fails leaves the pages of the channels before and
// after it in the file, and none of its own.
TEST_F(ReportMenuPdfTest, AFailedChannelLeavesTheOtherChannelsPages)
{
    for (int k = 0; k < 5; ++k) {
        vm.StdConc[2][k] = 2.5f * k;
        vm.StdIF[2][k] = 125.0f * k;
        vm.StdUsed[2][k] = 1;
        vm.StdConc[1][k] = 0;   // channel B's plot divides by its largest concentration
    }
    vm.ChannelOn[2] = vbTrue;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("打印机错误 ！"), QStringLiteral("Vyrwork"), vbInformation, vbOK);
    frmMain::Get().PrintCurve->trigger();
    script.Verify();
    ASSERT_EQ(Pages(), 2);
    EXPECT_TRUE(PageText(pdf, 1).contains(QStringLiteral("A道标准曲线测试报告")));
    EXPECT_TRUE(PageText(pdf, 2).contains(QStringLiteral("C道标准曲线测试报告")));
    const QString all = RunTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    EXPECT_FALSE(all.contains(QStringLiteral("B道"))) << all.toStdString();
}

}  // namespace
