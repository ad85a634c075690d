// The condition sheets of the spreadsheet export: instrument conditions, the
// pump programme and the instrument-test table.
#include "reports/settings/ExcelSheets.h"

#include "platform/FlexGrid.h"
#include "state/VyrModule.h"

namespace excel {

void FillConditions(Cells& out)
{
    // Every channel up to the count, in use or not: A in column B .. D in E.
    const int channels = vm.ChannelCount > 2 ? 4 : 2;
    out.Text("A3", "元素名称");
    out.Text("A4", "负高压(200-500V)");
    out.Text("A5", "总电流(0-150mA)");
    out.Text("A6", "辅阴极电流(0-100%)");
    for (int ch = 0; ch < channels; ++ch) {
        const QString col = Column(1 + ch);
        out.Text(col + "3", QString(QChar(u'A' + ch)) + "道:" + vm.ChannelElement[ch]);
        out.Number(col + "4", int(vm.PmtVoltage[0]));   // channel A's voltage is the one in force
        out.Number(col + "5", int(vm.LampCurrent[ch]));
        out.Number(col + "6", int(vm.AuxCurrent[ch]));
    }
    out.Text("A8", "载气流量(0-600ml/min)");
    out.Number("B8", int(vm.CarrierGas));
    out.Text("A9", "屏蔽气流量(800-1100ml/min)");
    out.Number("B9", int(vm.ShieldGas));
    out.Text("A10", "原子化器高度(mm)");
    out.Number("B10", vm.AtomizerHeight);
    out.Text("A11", "读数时间(1-60s)");
    out.Number("B11", int(vm.ReadSeconds));
    out.Text("A12", "延迟时间(0-60s)");
    out.Formatted("B12", double(vm.DelaySeconds), "0.0");
}

void FillPumpProgramme(Cells& out)
{
    out.Text("A3", "步骤");
    out.Text("B3", "时间[S]");
    out.Text("C3", "A泵转速[rmp]");
    out.Text("D3", "B泵转速[rmp]");
    out.Text("E3", "读数");
    // The programme holds 11 steps at most.
    const int steps = std::min<int>(vm.StepCount, 11);
    for (int i = 0; i < steps; ++i) {
        const QString row = QString::number(i + 4);
        out.Number("A" + row, i + 1);
        out.Number("B" + row, int(vm.StepTime[i]));
        out.Number("C" + row, int(vm.StepSpeed[0][i]));
        out.Number("D" + row, int(vm.StepSpeed[1][i]));
        out.Text("E" + row, vm.StepRead[i] == 1 ? "Yes" : "No");
    }
}

void FillInstrumentTest(Cells& out, const FlexGrid& testGrid) { out.CopyGrid(testGrid, true); }

} // namespace excel
