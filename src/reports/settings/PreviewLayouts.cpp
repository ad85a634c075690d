// The one-page previews: conditions, precision, detection limit.
#include "reports/settings/PrintPreview.h"
#include "reports/settings/PreviewText.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"
#include "ui/results/ResultGrids.h"

#include <QLabel>

namespace {

const QString kRule93 = QString(93, QLatin1Char('-'));
const QString kRule96 = QString(96, QLatin1Char('-'));
const QString k000 = QStringLiteral("0.000");
const QString k0000 = QStringLiteral("0.0000");

// The models with four lamps write channels C and D under A and B.
bool ShowsChannelsCD()
{
    // Besides InstrID 4, models in either group print C and D; the others show only A and B in the
    // conditions, even with C or D on.
    return InGroup(vm.InstrID, itgPairSelect) || InGroup(vm.InstrID, itgFourByteFrame) ||
           vm.InstrID == 4;
}

// The conditions' channel items: A and B at columns 50 and 70, then C and D
// at the same columns (on the next line when A or B was written).
void ConditionChannels(PreviewText& t, const std::function<QString(int)>& item)
{
    // C lands at 10 + 20 * 2 = 50 and D at 70; channels that are off or past ChannelCount leave
    // their column empty.
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue)
            continue;
        if (ch < 2)
            t.At(50 + 20 * ch, item(ch));
        else if (ShowsChannelsCD())
            t.At(10 + 20 * ch, item(ch));
    }
}

}  // namespace

// Three sections, instrument conditions, measurement conditions and the pump program, with a line
// holding one blank after most rows.
void PrintPreview::PreviewConditionReport()
{
    PreviewText t(*Picture1);
    t.Blank();
    t.At(28, QStringLiteral("Vyrwork 原子荧光光度计"));
    t.End();
    t.Blank();
    t.At(14, QStringLiteral("打印日期:") + NowDateText());
    t.At(80, QStringLiteral("打印时间: ") + NowTimeText());
    t.End();
    t.At(10, kRule93);
    t.End();
    t.Blank();
    t.At(13, QStringLiteral("一、仪器条件"));
    t.End();
    t.Blank();

    t.At(14, QStringLiteral("元素:"));
    ConditionChannels(t, ChannelElementItem);
    t.End();
    t.Blank();
    t.At(14, QStringLiteral("总灯电流(mA):"));
    ConditionChannels(t, [](int ch) { return PreviewNumber(qint64(vm.LampCurrent[ch])); });
    t.End();
    t.Blank();
    t.At(14, QStringLiteral("辅阴极灯电流(mA):"));
    ConditionChannels(t, [](int ch) { return PreviewNumber(qint64(vm.AuxCurrent[ch])); });
    t.End();
    t.Blank();
    // Only channel 0's PMT voltage is printed, whatever channels are on.
    const struct {
        const char* label;
        QString value;
    } single[4] = {
        {"光电倍增管负高压(V):", PreviewNumber(qint64(vm.PmtVoltage[0]))},
        {"原子化器高度(mm):", PreviewNumber(vm.AtomizerHeight)},
        {"载气流量(ml/min):", PreviewNumber(qint64(vm.CarrierGas))},
        {"屏蔽气流量(ml/min):", PreviewNumber(qint64(vm.ShieldGas))},
    };
    for (const auto& s : single) {
        t.At(14, QString::fromUtf8(s.label));
        t.At(50, s.value);
        t.End();
        t.Blank();
    }

    t.At(13, QStringLiteral("二、测量条件"));
    t.End();
    t.Blank();
    t.At(14, QStringLiteral("读数时间(s):"));
    t.At(34, PreviewNumber(qint64(vm.ReadSeconds)));
    t.At(57, QStringLiteral("测量方式:"));
    // Mode indices above 2 print nothing, MeasureModeText being read only at 0 to 2.
    t.At(80, vm.MeasureModeIndex <= 2 ? vm.MeasureModeText[vm.MeasureModeIndex] : QString());
    t.End();
    t.Blank();
    t.At(14, QStringLiteral("延迟时间(s):"));
    t.At(35, PreviewFormat(vm.DelaySeconds, QStringLiteral("0.0")));
    t.At(57, QStringLiteral("读数方式:"));
    // The mode the readings are taken in, as the printed report states it.
    t.At(80, vm.PeakHeightMode != 0 ? QStringLiteral("峰高") : QStringLiteral("峰面积"));
    t.End();
    t.Blank();
    t.At(14, QStringLiteral("标液重复次数:"));
    t.At(34, PreviewNumber(qint64(vm.StdRepeatCount)));
    t.At(57, QStringLiteral("标准液单位:"));
    t.At(80, UnitName(vm.StdUnit));
    t.End();
    t.Blank();

    t.At(13, QStringLiteral("三、进样泵设置参数"));
    t.End();
    t.Blank();
    // Models in itgNoPumpB drop both the B pump heading and every step's B speed, leaving column
    // 60 empty.
    const bool pumpB = !InGroup(vm.InstrID, itgNoPumpB);
    t.At(14, QStringLiteral("步骤"));
    t.At(30, QStringLiteral("时间(s)"));
    t.At(45, QStringLiteral("A泵转速(rpm)"));
    if (pumpB)
        t.At(60, QStringLiteral("B泵转速(rpm)"));
    t.At(75, QStringLiteral("读数"));
    t.End();
    t.Blank();
    // At most 11 steps, StepSpeed[0] being pump A and [1] pump B; each value stands two columns
    // right of its heading.
    for (int i = 0; i < vm.StepCount && i < 11; ++i) {
        t.At(14, PreviewNumber(qint64(i + 1)));
        t.At(32, PreviewNumber(qint64(vm.StepTime[i])));
        t.At(47, PreviewNumber(qint64(vm.StepSpeed[0][i])));
        if (pumpB)
            t.At(62, PreviewNumber(qint64(vm.StepSpeed[1][i])));
        t.At(77, YesNo(vm.StepRead[i]));
        t.End();
        t.Blank();
    }
    for (int i = 0; i < 4; ++i)
        t.Blank();
    t.At(10, kRule93);
    t.End();
}

// Seven intensity readings per channel in use, then blank intensity, concentration and the
// statistics read back from main window captions.
void PrintPreview::PreviewRSDReport()
{
    PreviewText t(*Picture1);
    frmMain& f = frmMain::Get();
    PreviewSeriesHead(t, QStringLiteral("精密度检测报告（RSD）"));
    t.At(10, QStringLiteral("测量元素"));
    t.Channels(30, 20, ChannelElementItem);
    t.End();
    t.Empty();
    t.At(10, QStringLiteral("序  号"));
    // The intensity heads stand at the same columns, 30 + 20 ch, as the element names and readings
    // below.
    t.Channels(30, 20, [](int) { return QStringLiteral("荧光强度:"); });
    t.End();
    t.At(10, kRule96);
    t.End();
    t.Empty();
    for (int n = 1; n <= 7; ++n) {
        t.At(10, QStringLiteral("RSD.") + QString::number(n));
        t.Channels(30, 20, [n](int ch) { return PreviewFormat(vm.RsdIF[ch][n - 1], k000); });
        t.End();
        t.Empty();
    }
    t.Empty();
    t.Empty();
    t.At(10, QStringLiteral("空白荧光强度 = "));
    // Blank intensity comes from the main window's Label42 caption of the channel.
    t.Channels(30, 20, [&f](int ch) { return PreviewField(f.Label42[ch]->text(), k000); });
    t.End();
    t.Empty();
    t.At(10, QStringLiteral("溶液浓度 = "));
    t.Channels(30, 20, [](int ch) {
        return PreviewFormat(vm.RsdConc[ch], k000) + QStringLiteral("  ") + UnitName(vm.RsdUnit[ch]);
    });
    t.End();
    t.Empty();
    const char* const statLabels[3] = {"平均值 ＝", "标准偏差＝", "精密度（RSD） = "};
    for (int j = 0; j < 3; ++j) {
        t.At(10, QString::fromUtf8(statLabels[j]));
        t.Channels(30, 20, [&f, j](int ch) {
            // Label18 holds three captions per channel, mean at 3 ch, standard deviation at 3 ch +
            // 1 and RSD at 3 ch + 2, so channel C reads 6 to 8; only the RSD gets " %".
            const QString v = PreviewField(f.Label18[3 * ch + j]->text(), k000);
            return j == 2 ? v + QStringLiteral("  %") : v;
        });
        t.End();
        if (j < 2)
            t.Empty();
    }
}

// Eleven blank readings and nine standard rows per channel in use, then blank intensity, r and the
// detection limit.
void PrintPreview::PreviewDLReport()
{
    PreviewText t(*Picture1);
    frmMain& f = frmMain::Get();
    PreviewSeriesHead(t, QStringLiteral("检出限检测报告（DL）"));
    t.At(10, QStringLiteral("测量元素"));
    // Element names start at column 24 + 20 ch, four right of the values at 20 + 20 ch.
    t.Channels(24, 20, ChannelElementItem);
    t.End();
    t.Empty();
    PreviewPairHeading(t, QStringLiteral("浓度"));
    for (int n = 1; n <= 11; ++n) {
        t.At(10, QStringLiteral("Blank") + QString::number(n));
        // Blank rows fill only the intensity column at 20 + 20 ch; the concentration column ten
        // further stays empty.
        t.Channels(20, 20, [n](int ch) { return PreviewFormat(vm.DlIF[ch][n - 1], k000); });
        t.End();
    }
    for (int k = 1; k <= 9; ++k) {
        t.At(10, QStringLiteral("Std") + QString::number(k));
        // An unmeasured standard prints only its label.
        if (vm.StdMeasured[k - 1] == 1) {
            for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
                if (vm.ChannelOn[ch] != vbTrue)
                    continue;
                t.At(20 + 20 * ch, PreviewFormat(vm.StdIF[ch][k - 1], k000));
                t.At(30 + 20 * ch, PreviewFormat(vm.StdConc[ch][k - 1], k000));
            }
        }
        t.End();
    }
    t.Empty();
    t.Empty();
    t.At(10, QStringLiteral("空白荧光强度 = "));
    // Label43 supplies the blank intensity here, Label42 in the precision report.
    t.Channels(30, 20, [&f](int ch) { return PreviewField(f.Label43[ch]->text(), k000); });
    t.End();
    t.At(10, QStringLiteral("相关系数 r = "));
    t.Channels(30, 20, [](int ch) { return PreviewFormat(vm.CorrR[ch], k0000); });
    t.End();
    t.At(10, QStringLiteral("检出限 DL = "));
    // One unit, the main window's Combo6 text read once, follows every channel's limit.
    const QString unit = f.Combo6->Text();
    t.Channels(30, 20, [&unit](int ch) {
        return PreviewFormat(vm.DlValue[ch], k0000) + QStringLiteral(" ") + unit;
    });
    t.End();
}
