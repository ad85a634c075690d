// A sample report through the real printer backend into a PDF file, read
// back with poppler's tools.
#include "ReportFixture.h"

#include "platform/FlexGrid.h"
#include "reports/print/PrintReports.h"
#include "reports/print/SampleReports.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The CJK font maps a few characters to look-alike radicals in the PDF's
// text layer (子 as ⼦, 页 as ⻚) and leaves digits that follow a Latin letter
// out of it ("M417" reads "M"), though the page shows them; texts are compared
// after compatibility normalisation, and the checks keep to texts the layer
// carries whole.
QString PageText(const QString& pdf, int page)
{
    return RunTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")})
        .normalized(QString::NormalizationForm_KC);
}

class ReportPdfTest : public ReportTest {};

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
                                 u"河水样品", u"101.000", u"0.2500", u"仪器：Vyr-M",
                                 u"分析者： 王工", u"第1"})
        EXPECT_TRUE(page1.contains(QString::fromUtf16(want).normalized(QString::NormalizationForm_KC)))
            << QString::fromUtf16(want).toStdString() << "\n" << page1.toStdString();
    const QString page2 = PageText(pdf, 2);
    for (const char16_t* want : {u"Vyrwork原子荧光光度计A道样品分析报告", u"末样-30", u"130.000",
                                 u"12.3456", u"第2"})
        EXPECT_TRUE(page2.contains(QString::fromUtf16(want).normalized(QString::NormalizationForm_KC)))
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
    // The equation's digits follow Latin letters and are missing from the
    // text layer (see PageText); its label and the table's numbers are whole.
    for (const char16_t* want : {u"A道标准曲线测试报告", u"线性方程： If =", u"相关系数： 0.9999",
                                 u"曲线参数表", u"标准空白", u"荧光强度值", u"反算浓度", u"重校参数",
                                 u"7.500", u"375.000", u"500.000", u"10.000", u"Yes", u"C (μg/L)"})
        EXPECT_TRUE(page.contains(QString::fromUtf16(want).normalized(QString::NormalizationForm_KC)))
            << QString::fromUtf16(want).toStdString() << "\n" << page.toStdString();
}

}  // namespace
