// The condition report: instrument, measurement and pump conditions, built
// line by line in tab columns.
#include "reports/print/ReportFrame.h"
#include "reports/print/PrintReports.h"

#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {

// A 93-dash rule, printed at tab 10 under the header and again at the end.
const QString kRule = QString(93, QLatin1Char('-'));

class ConditionReport {
public:
    // Holds only a reference, so the canvas must outlive Run.
    explicit ConditionReport(Canvas& p) : p_(p) {}

    void Run()
    {
        ReportJobSetup(p_, 16);
        for (int i = 0; i < 4; ++i)
            p_.Print(QStringLiteral(" "));
        // Each line is built from TabOn pieces and ended by a bare Print(), so font settings must
        // be made before the pieces they apply to.
        TabOn(28, QStringLiteral("Vyrwork 原子荧光光度计"));
        p_.Print();
        p_.FontName = QStringLiteral("宋体");
        p_.FontSize = 10;
        p_.Print(QStringLiteral(" "));
        // Date at column 14 and time at column 80 share one line.
        TabOn(14, QStringLiteral("打印日期:") + NowDateText());
        TabOn(80, QStringLiteral("打印时间: ") + NowTimeText());
        p_.Print();
        TabOn(10, kRule);
        p_.Print();

        p_.FontSize = 12;
        p_.Print(QStringLiteral(" "));
        TabOn(13, QStringLiteral("一、仪器条件"));
        p_.Print();
        p_.FontName = QStringLiteral("宋体");
        p_.FontSize = 10;
        p_.Print(QStringLiteral(" "));

        TabOn(14, QStringLiteral("元素:"));
        // Each lambda reads the global vm for the channel index it is given.
        ChannelItems([](int c) { return ChannelLetter(c) + QStringLiteral("道:") + vm.ChannelElement[c]; });
        Gap();
        TabOn(14, QStringLiteral("总灯电流(mA):"));
        ChannelItems([](int c) { return BareInt(vm.LampCurrent[c]); });
        Gap();
        TabOn(14, QStringLiteral("辅阴极灯电流(mA):"));
        ChannelItems([](int c) { return BareInt(vm.AuxCurrent[c]); });
        Gap();
        // Only the first channel's photomultiplier voltage is printed.
        OneValue(QStringLiteral("光电倍增管负高压(V):"), BareInt(vm.PmtVoltage[0]));
        Gap();
        OneValue(QStringLiteral("原子化器高度(mm):"), BareSingle(vm.AtomizerHeight));
        Gap();
        OneValue(QStringLiteral("载气流量(ml/min):"), BareInt(vm.CarrierGas));
        Gap();
        OneValue(QStringLiteral("屏蔽气流量(ml/min):"), BareInt(vm.ShieldGas));

        p_.Print(QStringLiteral(" "));
        p_.Print(QStringLiteral(" "));
        p_.FontName = QStringLiteral("黑体");
        p_.FontSize = 12;
        TabOn(13, QStringLiteral("二、测量条件"));
        p_.Print();
        p_.FontSize = 10;
        p_.Print(QStringLiteral(" "));
        p_.FontName = QStringLiteral("宋体");

        // A mode index above 2 raises VbError(9) before MeasureModeText is indexed, and nothing
        // more is printed.
        if (vm.MeasureModeIndex > 2)
            throw VbError(9);
        MeasureRow(QStringLiteral("读数时间(s):"), 34, BareInt(vm.ReadSeconds),
                   QStringLiteral("测量方式:"), vm.MeasureModeText[vm.MeasureModeIndex]);
        Gap();
        // The mode the readings were taken in, as the working-conditions
        // report states it.
        MeasureRow(QStringLiteral("延迟时间(s):"), 35,
                   Format(double(vm.DelaySeconds), QStringLiteral("0.0")), QStringLiteral("读数方式:"),
                   vm.PeakHeightMode != 0 ? QStringLiteral("峰高") : QStringLiteral("峰面积"));
        Gap();
        // Units above 10 raise VbError(9) before UnitText is indexed.
        if (vm.StdUnit > 10)
            throw VbError(9);
        MeasureRow(QStringLiteral("标液重复次数:"), 34, BareInt(vm.StdRepeatCount),
                   QStringLiteral("标准液单位:"), vm.UnitText[vm.StdUnit]);
        // Three 6-point blank lines separate the sections.
        p_.FontSize = 6;
        for (int i = 0; i < 3; ++i)
            p_.Print(QStringLiteral(" "));

        p_.FontSize = 12;
        p_.FontName = QStringLiteral("黑体");
        TabOn(13, QStringLiteral("三、进样泵设置参数"));
        p_.Print();
        p_.FontSize = 10;
        p_.Print(QStringLiteral(" "));
        p_.FontName = QStringLiteral("宋体");

        // One decision sets both the heading's B column and the B value in every step row, so the
        // columns stay aligned.
        const bool pumpB = HasPumpB();
        TabOn(14, QStringLiteral("步骤"));
        TabOn(30, QStringLiteral("时间(s)"));
        TabOn(45, QStringLiteral("A泵转速(rpm)"));
        if (pumpB)
            TabOn(60, QStringLiteral("B泵转速(rpm)"));
        TabOn(75, QStringLiteral("读数"));
        p_.Print();
        p_.Print(QStringLiteral(" "));
        // A step count outside 1..11 raises VbError(6) before any step row is printed.
        if (vm.StepCount < 1 || vm.StepCount > 11)
            throw VbError(6);
        for (int s = 0; s < vm.StepCount; ++s) {
            // StepRead indexes YesNoText, so values above 1 raise VbError(9).
            if (vm.StepRead[s] > 1)
                throw VbError(9);
            KeepOnSheet();
            TabOn(14, BareInt(s + 1));
            TabOn(32, BareInt(vm.StepTime[s]));
            TabOn(47, BareInt(vm.StepSpeed[0][s]));
            if (pumpB)
                TabOn(62, BareInt(vm.StepSpeed[1][s]));
            TabOn(77, vm.YesNoText[vm.StepRead[s]]);
            p_.Print();
            Gap();
        }
        // Eighteen blank lines, as many of them as leave the closing rule on
        // the sheet.
        for (int i = 0; i < 18 && p_.CurrentY + 2 * p_.TextHeight() <= Bottom(); ++i)
            p_.Print(QStringLiteral(" "));
        // The closing rule gets the same page check as each step row.
        KeepOnSheet();
        TabOn(10, kRule);
        p_.Print();
        p_.EndDoc();
    }

private:
    static bool HasPumpB()
    {
        // Instrument IDs 0, 2, 5, 6 and 14 have no pump B; every other ID, including unlisted
        // ones, prints it.
        switch (vm.InstrID) {
        case 0: case 2: case 5: case 6: case 14: return false;
        default: return true;
        }
    }

    // Lowest y of the printable area, in the canvas's scale units.
    double Bottom() const { return p_.ScaleTop() + p_.ScaleHeight(); }

    // A pump row or the closing rule that would run past the bottom of the
    // sheet goes to the top of a new page instead.
    void KeepOnSheet()
    {
        // Breaks the page when one more line of the current text height would end below Bottom().
        if (p_.CurrentY + p_.TextHeight() > Bottom())
            p_.NewPage();
    }

    // Tab then PrintOn adds a piece without ending the line.
    void TabOn(int col, const QString& text)
    {
        p_.Tab(col);
        p_.PrintOn(text);
    }

    // A 6-point blank line. Afterwards the size is set to 10 whatever it was before.
    void Gap()
    {
        p_.FontSize = 6;
        p_.Print(QStringLiteral(" "));
        p_.FontSize = 10;
    }

    // The channel items of one row at their columns, then a blank ending it.
    template <typename F>
    void ChannelItems(F item)
    {
        // IDs 17 and 18 place channels A to D at columns 50, 60, 70 and 80. Otherwise A goes to 50
        // and B to 70, and C and D (again at 50 and 70) only for the four-lamp IDs; other
        // instruments drop them.
        const bool fourOnOneLine = vm.InstrID == 17 || vm.InstrID == 18;
        const bool fourLamps = vm.InstrID == 3 || vm.InstrID == 4 || vm.InstrID == 5 ||
                               vm.InstrID == 8 || vm.InstrID == 16;
        // At most four channels are considered, and a channel whose ChannelOn is not vbTrue prints
        // nothing.
        for (int c = 0; c < vm.ChannelCount && c < 4; ++c) {
            if (vm.ChannelOn[c] != vbTrue)
                continue;
            int col;
            if (fourOnOneLine)
                col = 50 + 10 * c;
            else if (c < 2)
                col = c == 0 ? 50 : 70;
            else if (fourLamps)
                col = c == 2 ? 50 : 70;
            else
                continue;
            TabOn(col, item(c));
        }
        // The trailing blank print ends the row even when no channel printed.
        p_.Print(QStringLiteral(" "));
    }

    void OneValue(const QString& label, const QString& value)
    {
        TabOn(14, label);
        TabOn(50, value);
        p_.Print();
    }

    // Label at column 14, first value at col1 (34 or 35), second label at 57, second value at 80.
    void MeasureRow(const QString& l1, int col1, const QString& v1, const QString& l2, const QString& v2)
    {
        TabOn(14, l1);
        TabOn(col1, v1);
        TabOn(57, l2);
        TabOn(80, v2);
        p_.Print();
    }

    Canvas& p_;
};

} // namespace

void PrintConditionReport()
{
    // The whole report is drawn inside the frame RunReport provides.
    RunReport([](Canvas& p) { ConditionReport(p).Run(); });
}
