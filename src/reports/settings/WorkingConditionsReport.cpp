/*
 * Prints the working-conditions report on one printer page, measured in millimetres. A title comes
 * first, then three ruled tables from top to bottom: experimental conditions (y 50 to 85), working
 * conditions (98 to 140) and the calibration table (153 to 272). Each table draws its lines first
 * and then places texts into the cells. Values come from vm and from the main window's
 * blank-intensity labels. Any exception kills the job and shows the printer failure message.
 */
#include "reports/settings/WorkingConditionsReport.h"

#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "reports/print/ReportFrame.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QLabel>
#include <exception>

namespace {

// A channel counts as in use only when its flag is -1; any other value means off.
bool InUse(int ch) { return vm.ChannelOn[ch] == -1; }

// A number on its own: a blank in place of the sign of a non-negative one.
QString Number(qint64 v) { return StrInt(v); }
QString Number(float v) { return StrSingle(v); }

void HLine(Canvas& p, double x1, double x2, double y) { p.Line(x1, y, x2, y); }
void VLine(Canvas& p, double x, double y1, double y2) { p.Line(x, y1, x, y2); }

void Heading(Canvas& p, double x, double y, const QString& text)
{
    p.FontSize = 14;
    PrintAt(p, x, y, text);
    p.FontSize = 10;
}

// Every element is followed by "、", the last one included, so two channels in use give "X、Y、".
QString AnalysisItems()
{
    QString items;
    for (int ch = 0; ch < 4; ++ch)
        if (InUse(ch))
            items += vm.ChannelElement[ch] + QStringLiteral("、");
    return items;
}

// Covers channels first and first + 1, e.g. 2 gives channels 2 and 3; a channel not in use adds
// nothing.
QString LampCurrentLine(int first)
{
    QString line;
    for (int ch = first; ch < first + 2; ++ch)
        if (InUse(ch))
            line += ChannelLetter(ch) + QStringLiteral("道：") + QString::number(vm.LampCurrent[ch]) +
                    QStringLiteral("    ");
    return line;
}

void ExperimentalConditions(Canvas& p)
{
    Heading(p, 22, 40, QStringLiteral("实验条件："));
    for (double y : {50, 57, 64, 71, 78, 85})
        HLine(p, 20, 180, y);
    for (double x : {20, 53, 130, 150, 180})
        VLine(p, x, 50, 85);
    // Instrument type "M418" prints as the model pair; any other type is printed after the "Vyr-"
    // prefix.
    const QString model = vm.InstrType == QLatin1String("M418")
                              ? QStringLiteral("Vyr-M418/M417")
                              : QStringLiteral("Vyr-") + vm.InstrType;
    const struct {
        double x, y;
        QString text;
    } texts[] = {
        {22, 52, QStringLiteral("实验室环境")},  {55, 52, QStringLiteral("温度：")},
        {68, 52, vm.ReportInfo[0]},               {75, 52, QStringLiteral("℃")},
        {90, 52, QStringLiteral("湿度：")},       {104, 52, vm.ReportInfo[1]},
        {114, 52, QStringLiteral("%")},           {132, 52, QStringLiteral("报告编号")},
        {152, 52, vm.ReportInfo[2]},              {22, 59, QStringLiteral("样品种类")},
        {55, 59, vm.ReportInfo[3]},               {132, 59, QStringLiteral("分析项目")},
        {152, 59, AnalysisItems()},               {22, 66, QStringLiteral("样品来源")},
        {55, 66, vm.ReportInfo[4]},               {132, 66, QStringLiteral("分析方法")},
        {152, 66, QStringLiteral("原子荧光法")},  {22, 73, QStringLiteral("样品预处理方法")},
        {55, 73, vm.ReportInfo[5]},               {132, 73, QStringLiteral("仪器型号")},
        {152, 73, model},                         {22, 80, QStringLiteral("报告说明")},
        {55, 80, vm.ReportInfo[6]},               {132, 80, QStringLiteral("分析日期")},
        {152, 80, NowDateText()},
    };
    for (const auto& t : texts)
        PrintAt(p, t.x, t.y, t.text);
}

void WorkingConditions(Canvas& p)
{
    Heading(p, 22, 92, QStringLiteral("工作条件："));
    for (double y : {98, 112, 126, 133, 140})
        HLine(p, 20, 180, y);
    // These lines cover the right half only. On the left, PMT voltage and lamp current each take
    // two rows (98 to 112 and 112 to 126), while the right column has six 7 mm rows.
    for (double y : {105, 119})
        HLine(p, 110, 180, y);
    for (double x : {20, 53, 110, 150, 180})
        VLine(p, x, 98, 140);

    PrintAt(p, 22, 105, QStringLiteral("负高压PMT（V）"));
    PrintAt(p, 55, 100, Number(qint64(vm.PmtVoltage[0])));
    PrintAt(p, 22, 119, QStringLiteral("灯电流（mA）"));
    PrintAt(p, 55, 114, LampCurrentLine(0));
    // Channels 2 and 3 fill the second line of the lamp cell only when there are more than two
    // channels.
    if (vm.ChannelCount > 2)
        PrintAt(p, 55, 121, LampCurrentLine(2));
    PrintAt(p, 22, 128, QStringLiteral("读数方式"));
    PrintAt(p, 56, 128, vm.PeakHeightMode != 0 ? QStringLiteral("峰高") : QStringLiteral("峰面积"));
    PrintAt(p, 22, 135, QStringLiteral("加热温度（C）"));
    // A fixed value whose leading blank lines up with Number's blank sign.
    PrintAt(p, 55, 135, QStringLiteral(" 200"));

    PrintAt(p, 112, 100, QStringLiteral("原子化器高度（mm）"));
    PrintAt(p, 152, 100, Number(vm.AtomizerHeight));
    PrintAt(p, 112, 107, QStringLiteral("载气流量（ml/min）"));
    PrintAt(p, 152, 107, Number(qint64(vm.CarrierGas)));
    PrintAt(p, 112, 114, QStringLiteral("屏蔽气流量（ml/min）"));
    PrintAt(p, 152, 114, Number(qint64(vm.ShieldGas)));
    PrintAt(p, 112, 121, QStringLiteral("测量方法"));
    // An index of 3 or above prints an empty cell, as a unit index of 11 or above does below.
    PrintAt(p, 153, 121, vm.MeasureModeIndex < 3 ? vm.MeasureModeText[vm.MeasureModeIndex] : QString());
    PrintAt(p, 112, 128, QStringLiteral("读数时间（S）"));
    PrintAt(p, 152, 128, Number(qint64(vm.ReadSeconds)));
    PrintAt(p, 112, 135, QStringLiteral("延迟时间（S）"));
    PrintAt(p, 152, 135, Number(vm.DelaySeconds));
}

QString Fixed3(double v) { return Format(v, QStringLiteral("0.000")); }

void WorkingCurve(Canvas& p)
{
    PrintAt(p, 22, 147, QStringLiteral("工作曲线："));
    // The caller's 14-point size serves this heading only; the table body is 10-point.
    p.FontSize = 10;

    // Channels are counted only when there are four, so with two or three channels inUse stays 0
    // and the wide layout is used.
    int inUse = 0;
    if (vm.ChannelCount == 4)
        for (int ch = 0; ch < 4; ++ch)
            inUse += InUse(ch);
    // four is true when 3 or 4 of 4 channels are in use. Each channel then takes 35 mm, with
    // concentration at X + 42 and intensity at X + 59. Otherwise a channel takes 70 mm, with those
    // at X + 42 and X + 77.
    const bool four = vm.ChannelCount > 2 && inUse > 2;

    for (double y : {153, 174, 181, 188, 195, 202, 209, 216, 223, 230, 237, 244, 258, 272})
        HLine(p, 20, 180, y);
    VLine(p, 20, 153, 272);
    VLine(p, 180, 153, 272);
    HLine(p, 40, 180, 160);
    VLine(p, 40, 153, 258);
    if (!four) {
        VLine(p, 75, 160, 244);
        VLine(p, 110, 153, 258);
        VLine(p, 145, 160, 244);
    } else {
        // Channel c spans 40 + 35c to 75 + 35c, with its divider at 57 + 35c; c = 3 ends at 180,
        // the right border.
        for (int c = 0; c < 4; ++c) {
            VLine(p, 57 + 35 * c, 160, 244);
            VLine(p, 75 + 35 * c, 153, 258);
        }
    }

    PrintAt(p, 22, 155, QStringLiteral("标准系列"));
    PrintAt(p, 22, 162, QStringLiteral("  序 号"));
    PrintAt(p, 22, 176, QStringLiteral("  空 白"));
    for (int r = 0; r < 9; ++r)
        PrintAt(p, 22, 183 + 7 * r, QStringLiteral("    %1").arg(r + 1));
    PrintAt(p, 22, 246, QStringLiteral("工作曲线"));
    PrintAt(p, 22, 260, QStringLiteral("注： 标准溶液的荧光强度值为减去空白溶液荧光强度值后的差值"));

    const QString unit = vm.StdUnit < 11 ? vm.UnitText[vm.StdUnit] : QString();
    const double ifX = four ? 59 : 77;   // intensities
    int c = 0;
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (!InUse(ch))
            continue;
        // c counts only channels in use, so columns pack from the left. With only channels 0 and 2
        // of four in use, channel 2 takes the second column at X = 70.
        const double X = four ? 35 * c : 70 * c;
        ++c;
        PrintAt(p, X + (four ? 45 : 65), 155,
                ChannelLetter(ch) + QStringLiteral("道（") + vm.ChannelElement[ch] + QStringLiteral("）"));
        PrintAt(p, X + 42, 162, four ? QStringLiteral("标液浓度C") : QStringLiteral("   标液浓度C"));
        PrintAt(p, X + (four ? 42 : 47), 169, QStringLiteral("（") + unit + QStringLiteral("）"));
        PrintAt(p, X + (four ? 58 : 77), 162, four ? QStringLiteral("荧光强度If") : QStringLiteral("   荧光强度If"));
        PrintAt(p, X + 42, 176, QStringLiteral("0.000"));
        // The blank row shows concentration 0.000 and the intensity read from the channel's label
        // in the main window.
        PrintAt(p, X + ifX, 176, Fixed3(Val(frmMain::Get().Label40[ch]->text())));

        static const char* const equations[3] = {"  计算公式：If=a*C+b", "  计算公式：If=a*C*C +b*C+c",
                                                 "  计算公式：If=a*C*C*C +b*C*C+c*C+d"};
        // Curve types 0 to 2 pick the formula printed on the note row; other types print none.
        if (vm.CurveType[ch] < 3)
            PrintAt(p, X + 45, 267, QString::fromUtf8(equations[vm.CurveType[ch]]));

        int r = 0;
        // Only standards flagged 1 are printed, packed upward. If only k = 2 and k = 5 are used,
        // they fill the rows numbered 1 and 2.
        for (int k = 0; k <= 8; ++k) {
            if (vm.StdUsed[ch][k] != 1)
                continue;
            PrintAt(p, X + 42, 184 + 7 * r, Fixed3(vm.StdConc[ch][k]));
            PrintAt(p, X + ifX, 184 + 7 * r, Fixed3(vm.StdIF[ch][k]));
            ++r;
        }

        // Coefficients print only for a positive r; otherwise the fit error stands in their place.
        // In the 35 mm layout, b moves to the second line beside c.
        if (vm.CorrR[ch] > 0) {
            PrintAt(p, X + 42, 246, QStringLiteral("r=") + Format(vm.CorrR[ch], QStringLiteral("0.0000")));
            PrintAt(p, X + (four ? 59 : 60), 246, QStringLiteral("a=") + Fixed3(vm.CoefA[ch]));
            if (four)
                PrintAt(p, X + 42, 253, QStringLiteral("b=") + Fixed3(vm.CoefB[ch]));
            else
                PrintAt(p, X + 83, 246, QStringLiteral("b=") + Fixed3(vm.CoefB[ch]));
            PrintAt(p, X + (four ? 59 : 60), 253, QStringLiteral("c=") + Fixed3(vm.CoefC[ch]));
        } else {
            PrintAt(p, X + 42, 246, QStringLiteral("曲线拟合错误！"));
        }
    }
}

}  // namespace

void PrintWorkingConditionsReport()
{
    Canvas& p = Printer();
    try {
        p.FontName = QStringLiteral("黑体");
        p.FontSize = 16;
        p.FontBold = true;
        p.setScaleMode(vbMillimeters);
        // Centred on x = 105 mm at about 6 mm per character: the 13-character title starts at 105
        // - 39 = 66 mm.
        const QString title = QStringLiteral("原子荧光法样品工作条件报告");
        // The first drawing opens the job: a missing printer shows here,
        // before anything is on the page.
        PrintAt(p, 105 - 3 * title.size(), 15, title);
        p.FontName = QStringLiteral("宋体");
        p.FontSize = 10;
        ExperimentalConditions(p);
        WorkingConditions(p);
        p.FontSize = 14;
        WorkingCurve(p);
        p.EndDoc();
    } catch (const std::exception& e) {
        // Only a VbError carries an error number; any other exception reports -1.
        const auto* vb = dynamic_cast<const VbError*>(&e);
        try {
            // KillDoc is guarded on its own, so a failure there cannot stop the message.
            p.KillDoc();
        } catch (const std::exception&) {
            // The job is gone either way; the message says what happened.
        }
        MsgBox(PrinterFailureText(vb ? vb->Number : -1), vbOKOnly, QString());
    }
}
