// The condition report: channel columns by type, the pump table with and
// without pump B, the values' forms, the gaps, and a step count outside its
// table.
#include "ReportFixture.h"

#include "reports/print/PrintReports.h"

#include <cmath>

namespace {

// Fixture for every test below: after a skipped base set-up it fills nothing; otherwise all four
// channels are on with lamp currents 60 to 63, which the tests find as texts " 60 " to " 63 ".
class ConditionReportTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        for (int c = 0; c < 4; ++c) {
            vm.ChannelOn[c] = vbTrue;
            vm.LampCurrent[c] = int16_t(60 + c);
            vm.AuxCurrent[c] = int16_t(30 + c);
        }
        vm.PmtVoltage[0] = 270;
        vm.AtomizerHeight = 8.0f;
        vm.CarrierGas = 400;
        vm.ShieldGas = 800;
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 2.5f;
        vm.MeasureModeIndex = 1;
        vm.StdRepeatCount = 1;
        vm.StdUnit = 0;
        // Two steps: step 1 with pump A at 100 and pump B at 90, only step 2 read, so both "No"
        // and "Yes" appear.
        vm.StepCount = 2;
        vm.StepTime[0] = 8;
        vm.StepTime[1] = 16;
        vm.StepSpeed[0][0] = 100;
        vm.StepSpeed[1][0] = 90;
        vm.StepRead[1] = 1;
    }

    // Width of one tab column, from the label that stands at col 14.
    double ColumnWidth(const QString& label) const
    {
        // A label at col 14 starts 13 widths from the left, so x1 = 26 mm gives w = 2; a missing
        // label fails the check and returns 1 so the test goes on.
        const CanvasOp* op = Find(label);
        EXPECT_NE(op, nullptr) << label.toStdString();
        return op ? op->x1 / 13 : 1;
    }

    // Tab column of a text (1-based), with the column width `w`.
    static int Col(const CanvasOp* op, double w) { return op ? int(std::lround(op->x1 / w)) + 1 : -1; }

    // First Text op equal to `text` whose address in rec->Ops() is past the label's; null if the
    // label or such a text is missing.
    const CanvasOp* After(const QString& label, const QString& text) const
    {
        const CanvasOp* l = Find(label);
        if (!l)
            return nullptr;
        for (const CanvasOp& op : rec->Ops())
            if (&op > l && op.kind == CanvasOp::Text && op.text == text)
                return &op;
        return nullptr;
    }
};

TEST_F(ConditionReportTest, ChannelColumnsByType)
{
    const struct {
        int type;
        int cols[4];
        bool secondLine[4];
    } cases[] = {
        {3, {50, 70, 50, 70}, {false, false, true, true}},
        {17, {50, 60, 70, 80}, {false, false, false, false}},
    };
    for (const auto& k : cases) {
        vm.InstrID = uint8_t(k.type);
        // A fresh recorder for each type, so Find sees only this type's report.
        NewRecorder();
        PrintConditionReport();
        const double w = ColumnWidth(QStringLiteral("总灯电流(mA):"));
        const CanvasOp* label = Find(QStringLiteral("总灯电流(mA):"));
        for (int c = 0; c < 4; ++c) {
            // The lamp current and the channel name of each channel share one column.
            const CanvasOp* v = Find(QStringLiteral(" %1 ").arg(60 + c));
            ASSERT_NE(v, nullptr);
            EXPECT_EQ(Col(v, w), k.cols[c]) << k.type << " ch" << c;
            EXPECT_EQ(v->y1 > label->y1, k.secondLine[c]) << k.type << " ch" << c;
            const char* names[4] = {"A道:As", "B道:Hg", "C道:Se", "D道:Sb"};
            const CanvasOp* e = Find(QString::fromUtf8(names[c]));
            ASSERT_NE(e, nullptr);
            EXPECT_EQ(Col(e, w), k.cols[c]);
        }
        EXPECT_EQ(rec->EndDocCount(), 1);
        // Tab columns are half-width characters: col 80 and its time stay
        // on the sheet.
        for (const CanvasOp& op : TextsOn(0))
            EXPECT_LE(op.x2, 210) << op.text.toStdString();
    }
    // A two-lamp type with four channels: C and D are not printed.
    vm.InstrID = 1;
    // Type 1 with four channels on: only A and B appear.
    NewRecorder();
    PrintConditionReport();
    EXPECT_EQ(Find(QStringLiteral(" 62 ")), nullptr);
    EXPECT_NE(Find(QStringLiteral("B道:Hg")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("C道:Se")), nullptr);
}

TEST_F(ConditionReportTest, PumpTableWithAndWithoutPumpB)
{
    // Types 3 and 0 differ only in whether pump B's heading and speeds are printed; the other
    // columns stay put.
    for (int type : {3, 0}) {
        vm.InstrID = uint8_t(type);
        NewRecorder();
        PrintConditionReport();
        const double w = ColumnWidth(QStringLiteral("步骤"));
        EXPECT_EQ(Find(QStringLiteral("B泵转速(rpm)")) != nullptr, type == 3);
        EXPECT_EQ(Col(Find(QStringLiteral("读数")), w), 75);
        EXPECT_EQ(Col(Find(QStringLiteral("A泵转速(rpm)")), w), 45);
        // Step 1 is not read and step 2 is, so both answers share column 77.
        EXPECT_EQ(Col(Find(QStringLiteral("No")), w), 77);
        EXPECT_EQ(Col(Find(QStringLiteral("Yes")), w), 77);
        EXPECT_EQ(Col(Find(QStringLiteral(" 100 ")), w), 47);
        EXPECT_EQ(Find(QStringLiteral(" 90 ")) != nullptr, type == 3);
        if (type == 3) {
            EXPECT_EQ(Col(Find(QStringLiteral(" 90 ")), w), 62);
        }
    }
}

TEST_F(ConditionReportTest, MeasurementValuesAndReadingMode)
{
    vm.InstrID = 3;
    for (int mode : {0, 1}) {
        // Mode 1 reads 峰高, mode 0 峰面积, always at column 80 on the label's line.
        vm.PeakHeightMode = uint8_t(mode);
        NewRecorder();
        PrintConditionReport();
        const double w = ColumnWidth(QStringLiteral("延迟时间(s):"));
        EXPECT_EQ(Col(Find(QStringLiteral("2.5")), w), 35);
        EXPECT_EQ(Col(Find(QStringLiteral("读数方式:")), w), 57);
        const CanvasOp* m = After(QStringLiteral("读数方式:"), mode ? QStringLiteral("峰高") : QStringLiteral("峰面积"));
        ASSERT_NE(m, nullptr) << mode;
        EXPECT_EQ(Col(m, w), 80);
        EXPECT_EQ(m->y1, Find(QStringLiteral("读数方式:"))->y1);
    }
    EXPECT_EQ(Col(Find(QStringLiteral(" 8 ")), ColumnWidth(QStringLiteral("原子化器高度(mm):"))), 50);
    EXPECT_NE(Find(QStringLiteral("Std.Curve")), nullptr);
    EXPECT_NE(Find(QStringLiteral("μg/L")), nullptr);
    // The PMT voltage is printed on its label's line.
    EXPECT_EQ(Find(QStringLiteral(" 270 "))->y1, Find(QStringLiteral("光电倍增管负高压(V):"))->y1);
}

TEST_F(ConditionReportTest, GapIsOneSixPointLine)
{
    vm.InstrID = 1;
    PrintConditionReport();
    // Two consecutive one-value rows: a 10 pt line, then a 6 pt gap line.
    const double y1 = Find(QStringLiteral("原子化器高度(mm):"))->y1;
    const double y2 = Find(QStringLiteral("载气流量(ml/min):"))->y1;
    // Line heights are measured on a separate A4 page in millimetres with the report's font, so
    // they compare with the recorded y positions.
    auto probe = RecordingCanvas::A4Page();
    probe->setScaleMode(vbMillimeters);
    probe->FontName = QStringLiteral("宋体");
    probe->FontSize = 10;
    const double line10 = probe->TextHeight();
    probe->FontSize = 6;
    const double line6 = probe->TextHeight();
    EXPECT_GT(line6, 0);
    EXPECT_LT(line6, line10);
    EXPECT_NEAR(y2 - y1, line10 + line6, 1e-6);
}

TEST_F(ConditionReportTest, StepCountOutsideItsTableEndsAfterThePumpHeading)
{
    vm.InstrID = 3;
    // Step counts 0 and 12: an error box is expected, the page stops after the pump heading, and
    // the job is killed instead of ended.
    for (int steps : {0, 12}) {
        vm.StepCount = uint8_t(steps);
        NewRecorder();
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("打印机错误 ！"), QStringLiteral("Vyrwork"), vbInformation,
                            vbOK);
        PrintConditionReport();
        script.Verify();
        // The last text but blank lines is the heading's last column.
        QString last;
        for (const CanvasOp& op : TextsOn(0))
            if (!op.text.trimmed().isEmpty())
                last = op.text;
        EXPECT_EQ(last, QStringLiteral("读数"));
        EXPECT_EQ(rec->EndDocCount(), 0);
        EXPECT_EQ(rec->KillDocCount(), 1);
    }
}

TEST_F(ConditionReportTest, ClosingRuleAndEveryRowStayOnTheSheet)
{
    // Two steps: the blank lines stop short of the bottom, one page. Eleven
    // steps: the rows that would run off the sheet go on a second page.
    vm.InstrID = 3;
    // The closing rule is 93 dashes; each report draws it twice.
    const QString rule(93, QLatin1Char('-'));
    for (int steps : {2, 11}) {
        vm.StepCount = uint8_t(steps);
        NewRecorder();
        PrintConditionReport();
        int rules = 0, lastPage = 0;
        for (const CanvasOp& op : TextsOn(0)) {
            // Every text must end within the 297 mm height of the sheet.
            EXPECT_LE(op.y2, 297) << steps << " " << op.text.toStdString();
            lastPage = std::max(lastPage, op.page);
            if (op.text == rule) {
                ++rules;
                if (rules == 2) {
                    EXPECT_EQ(op.page, steps == 2 ? 1 : 2);
                }
            }
        }
        EXPECT_EQ(rules, 2);
        EXPECT_EQ(lastPage, steps == 2 ? 1 : 2);
        // " 11 " is expected only with eleven steps.
        EXPECT_NE(Find(QStringLiteral(" 11 ")) != nullptr, steps == 2);
        EXPECT_EQ(rec->EndDocCount(), 1);
    }
}

} // namespace
