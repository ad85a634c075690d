/*
 * Shared pieces of the printed reports. ReportJobSetup switches the canvas to monochrome and
 * millimetre coordinates, and PrintAt places text at those coordinates. The other helpers build
 * heads, footers and number texts, or do single-precision arithmetic that can throw VbError.
 * RunReport wraps each report body: a body runs to its own EndDoc, and any exception it lets out
 * reaches RunReport, which kills the open job and shows a printer message.
 */
#include "reports/print/ReportFrame.h"

#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

#include <cfloat>
#include <cmath>

// The loop adds one '0' per place, so 0 gives "0." and 2 gives "0.00".
QString DecimalFormat(const uint8_t& Places)
{
    QString pattern = QStringLiteral("0.");
    for (int i = 0; i < Places; ++i)
        pattern += QLatin1Char('0');
    return pattern;
}

// Called first on every page. The scale mode set here makes the millimetre coordinates and
// TextWidth results of later calls hold.
void ReportJobSetup(Canvas& p, double titleSize)
{
    p.FontSize = titleSize;
    p.FontBold = true;
    p.ColorMode = vbPRCMMonochrome;
    p.setScaleMode(vbMillimeters);
    p.FontName = QStringLiteral("黑体");
}

// The current point is set before Print so the text lands at (x, y), whatever was printed before.
void PrintAt(Canvas& p, double x, double y, const QString& text)
{
    p.CurrentX = x;
    p.CurrentY = y;
    p.Print(text);
}

// BareInt and BareSingle add only the trailing blank; the leading blank or sign comes from StrInt
// and StrSingle.
QString BareInt(qint64 v) { return StrInt(v) + QLatin1Char(' '); }

QString BareSingle(float v) { return StrSingle(v) + QLatin1Char(' '); }

bool UnruledReports()
{
    return vm.InstrID == itFourChannel || vm.InstrID == itFourChannelSyringe;
}

QString InstrumentLineText(const QString& model)
{
    // Only the exact text "M418" gets the combined M418/M417 wording; any other model, empty
    // included, is placed between the fixed parts.
    if (model == QLatin1String("M418"))
        return QStringLiteral("仪器：Vyr-M418/M417型原子荧光光度计 ");
    return QStringLiteral("仪器：Vyr-") + model + QStringLiteral("型原子荧光光度计 ");
}

QString ReportFmt(float v, int places)
{
    return Format(double(v), DecimalFormat(uint8_t(places)));
}

QString SampleUnitText(int i)
{
    const uint8_t u = vm.SampleUnit[i];
    // UnitText is read at indexes 0 to 10; a larger stored unit becomes VbError 9, which RunReport
    // turns into "打印机错误 ！".
    if (u > 10)
        throw VbError(9);
    return vm.UnitText[u];
}

void PrintChannelReportHead(Canvas& p, int ch, const QString& reportName)
{
    const QString letter = ChannelLetter(ch);
    PrintAt(p, 50, 13, QStringLiteral("Vyrwork原子荧光光度计") + letter + QStringLiteral("道") +
                           reportName);
    // The channel check comes after the title line, so an out-of-range channel has its title drawn
    // before the error abandons the job.
    if (ch < 0 || ch > 3)
        throw VbError(9);
    p.FontBold = true;
    p.FontSize = 10;
    PrintAt(p, 15, 25, letter + QStringLiteral("道测量元素： ") + vm.ChannelElement[ch]);
    PrintAt(p, 160, 25, QStringLiteral("日期：") + vm.SaveDateText[0]);
    // Five rules at y 30, 40, 50, 60 and 70 box the four head lines.
    for (int y = 30; y <= 70; y += 10)
        p.Line(10, y, 200, y);
    p.FontBold = true;
    PrintAt(p, 15, 33, InstrumentLineText(vm.InstrType));
    PrintAt(p, 15, 43, QStringLiteral("送检单位： ") + vm.ReportInfo[9]);
    PrintAt(p, 15, 53, QStringLiteral("测试单位： ") + vm.ReportInfo[7]);
    PrintAt(p, 100, 53, QStringLiteral("测试实验室：") + vm.ReportInfo[8]);
}

void PrintSampleFooter(Canvas& p, int page, bool spacedPage)
{
    PrintAt(p, 24, 280, QStringLiteral("分析者： ") + vm.ReportInfo[10]);
    PrintAt(p, 90, 280, QStringLiteral("校核者： ") + vm.ReportInfo[11]);
    PrintAt(p, 160, 280,
            (spacedPage ? QStringLiteral("第 ") : QStringLiteral("第")) + QString::number(page) +
                QStringLiteral("页"));
}

float RoundHalfEven(float v, int places)
{
    const double scale = std::pow(10.0, places);
    const double x = double(v) * scale;   // exact for the halves a Single can hold
    double r = std::floor(x);
    const double frac = x - r;
    // Worked: 2.5 with 0 places gives floor 2 and fraction 0.5; 2 is even, so the result stays 2.
    // 3.5 gives 3, which is odd, so it rounds up to 4.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0))
        r += 1.0;
    return CSng(r / scale);
}

float SingleProduct(float a, float b) { return CSng(double(a) * double(b)); }

float SingleQuotient(float a, float b)
{
    // Zero divided by zero is reported as 6; any other value over zero is reported as 11.
    if (b == 0.0f)
        throw VbError(a == 0.0f ? 6 : 11);
    return CSng(double(a) / double(b));
}

QString PrinterFailureText(int errorNumber)
{
    return errorNumber == kNoPrinterError ? QStringLiteral("未安装打印机 ！")
                                          : QStringLiteral("打印机错误 ！");
}

void RunReport(const std::function<void(Canvas&)>& body)
{
    Canvas& p = Printer();
    int failure = 0;
    try {
        body(p);
        // A body that finishes returns here with no message; it has already ended its job with
        // EndDoc.
        return;
    } catch (const VbError& e) {
        failure = e.Number;
    } catch (const std::exception&) {
        // A non-VbError failure becomes -1. That never equals kNoPrinterError, so it shows the
        // general printer error.
        failure = -1;
    }
    try {
        // KillDoc is in its own try so a failure while discarding the job still reaches the
        // message box.
        p.KillDoc();
    } catch (const std::exception&) {
        // The job is gone either way; the message below is what the operator sees.
    }
    MsgBox(PrinterFailureText(failure), vbInformation, QString());
}
