// The working-conditions report: page, header, conditions and working curve,
// drawn on the recording printer and, once, into a PDF file.
#include "ReportFixture.h"

#include <QDate>
#include "platform/Values.h"
#include "reports/settings/WorkingConditionsReport.h"

#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Fixture for the working-conditions report. SetUp gives every test the same instrument state, and
// At/TextAt read texts back by exact position.
class WorkingConditionsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // A skipped fixture returns before touching `vm`.
        if (IsSkipped())
            return;
        // Channel B's element Se shows up in the item list "As、Se、" and in the curve heading
        // "B道（Se）".
        vm.ChannelElement[1] = QStringLiteral("Se");
        vm.LampCurrent[0] = 45;
        vm.LampCurrent[1] = 55;
        vm.LampCurrent[2] = 60;
        vm.LampCurrent[3] = 70;
        // 270 is printed as " 270" at (55, 100).
        vm.PmtVoltage[0] = 270;
        vm.PmtVoltage[1] = 999;
        vm.AtomizerHeight = 8.0f;
        vm.CarrierGas = 400;
        vm.ShieldGas = 800;
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 1.5f;
        vm.FurnaceTemp = 300;
        // 1 selects the peak-height text "峰高". The model cases show 0 printing "峰面积".
        vm.PeakHeightMode = 1;
        vm.MeasureModeIndex = 1;
        vm.StdUnit = 1;
        // 0.9987 appears as "r=0.9987" under each curve. Tests that change CorrR for one channel
        // expect an error text there instead.
        for (int c = 0; c < 4; ++c)
            vm.CorrR[c] = 0.9987f;
    }

    // The text drawn with its top-left corner at (x, y); nullptr if none.
    const CanvasOp* At(double x, double y) const
    {
        // Positions are doubles, so they are compared within 1e-9. The first matching text
        // operation is returned.
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Text && std::abs(op.x1 - x) < 1e-9 && std::abs(op.y1 - y) < 1e-9)
                return &op;
        return nullptr;
    }

    QString TextAt(double x, double y) const
    {
        const CanvasOp* op = At(x, y);
        return op ? op->text : QStringLiteral("<none>");
    }
};

TEST_F(WorkingConditionsTest, TitleHeaderAndConditionsStandWhereTheyBelong)
{
    // ReportInfo entries 0, 2, 3 and 6 are printed at header positions. Entry 10 is set only to
    // check that it is not printed.
    vm.ReportInfo[0] = QStringLiteral("22");
    vm.ReportInfo[2] = QStringLiteral("R-7");
    vm.ReportInfo[3] = QStringLiteral("土壤");
    vm.ReportInfo[6] = QStringLiteral("未存的说明");
    vm.ReportInfo[10] = QStringLiteral("分析者不印");
    PrintWorkingConditionsReport();

    const CanvasOp* title = Find(QStringLiteral("原子荧光法样品工作条件报告"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x1, 66);
    EXPECT_EQ(title->y1, 15);
    EXPECT_EQ(title->fontName, QStringLiteral("黑体"));
    EXPECT_EQ(title->fontSize, 16);
    // Every text is bold, and all but the title use 宋体.
    for (const CanvasOp& op : TextsOn()) {
        EXPECT_TRUE(op.fontBold) << op.text.toStdString();
        if (op.text != title->text) {
            EXPECT_EQ(op.fontName, QStringLiteral("宋体")) << op.text.toStdString();
        }
    }
    EXPECT_EQ(Find(QStringLiteral("实验条件："))->fontSize, 14);
    EXPECT_EQ(Find(QStringLiteral("工作条件："))->y1, 92);
    EXPECT_EQ(Find(QStringLiteral("土壤"))->fontSize, 10);

    const struct {
        double x, y;
        const char* text;
    } want[] = {
        {68, 52, "22"},          {152, 52, "R-7"},   {55, 59, "土壤"},
        {55, 80, "未存的说明"},  {152, 59, "As、Se、"}, {152, 66, "原子荧光法"},
        {152, 73, "Vyr-M417"},   {55, 100, " 270"},  {55, 114, "A道：45    B道：55    "},
        {56, 128, "峰高"},       {55, 135, " 200"},  {152, 100, " 8"},
        {152, 107, " 400"},      {152, 114, " 800"}, {152, 128, " 10"},
        {152, 135, " 1.5"},
    };
    // Each expected text must stand exactly at its top-left corner. The streamed x, y names the
    // failing entry.
    for (const auto& w : want)
        EXPECT_EQ(TextAt(w.x, w.y), QString::fromUtf8(w.text)) << w.x << "," << w.y;
    EXPECT_EQ(TextAt(153, 121), vm.MeasureModeText[1]);
    EXPECT_FALSE(vm.MeasureModeText[1].isEmpty());
    // The date field prints the current date, so the expectation is computed when the test runs.
    EXPECT_EQ(TextAt(152, 80), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // Neither C nor D in use: their lamp line is empty and draws nothing.
    EXPECT_EQ(At(55, 121), nullptr);
    EXPECT_EQ(Find(QStringLiteral("分析者不印")), nullptr);
    // One page, ended.
    EXPECT_EQ(Count(CanvasOp::NewPage), 0);
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(WorkingConditionsTest, ModelItemsLampLinesAndReadingModeFollowTheState)
{
    // on[] uses -1 for a channel in use and 0 for off. modelText is "Vyr-" plus InstrType, except
    // "M418" which prints "Vyr-M418/M417". line1 and line2 are the A/B and C/D lamp lines.
    struct Case {
        const char* model;
        uint8_t channels;
        int16_t on[4];
        uint8_t peak;
        const char* modelText;
        const char* items;
        const char* line1;
        const char* line2;   // "": nothing drawn at (55, 121)
        const char* mode;
    } cases[] = {
        {"M418", 4, {0, 0, -1, 0}, 0, "Vyr-M418/M417", "Se、", "", "C道：60    ", "峰面积"},
        {"", 2, {-1, -1, 0, 0}, 1, "Vyr-", "As、Hg、", "A道：45    B道：55    ", "", "峰高"},
        // A two-channel instrument never draws the line of C and D.
        {"M418A", 2, {0, 0, -1, -1}, 0, "Vyr-M418A", "Se、Sb、", "", "", "峰面积"},
        {"M417", 4, {0, 0, 0, 0}, 1, "Vyr-M417", "", "", "", "峰高"},
    };
    for (const Case& c : cases) {
        NewRecorder();
        vm.InstrType = QString::fromUtf8(c.model);
        vm.ChannelCount = c.channels;
        for (int ch = 0; ch < 4; ++ch)
            vm.ChannelOn[ch] = c.on[ch];
        vm.ChannelElement[1] = QStringLiteral("Hg");
        vm.ChannelElement[2] = QStringLiteral("Se");
        vm.PeakHeightMode = c.peak;
        PrintWorkingConditionsReport();
        // Tags any failure in this iteration with the model string.
        SCOPED_TRACE(c.model);
        EXPECT_EQ(TextAt(152, 73), QString::fromUtf8(c.modelText));
        auto drawn = [](const char* text) {
            return *text ? QString::fromUtf8(text) : QStringLiteral("<none>");
        };
        EXPECT_EQ(TextAt(152, 59), drawn(c.items));
        EXPECT_EQ(TextAt(55, 114), drawn(c.line1));
        EXPECT_EQ(TextAt(55, 121), drawn(c.line2));
        EXPECT_EQ(TextAt(56, 128), QString::fromUtf8(c.mode));
        // The grids and labels are drawn whatever is in use.
        EXPECT_NE(Find(QStringLiteral("灯电流（mA）")), nullptr);
        EXPECT_NE(Find(QStringLiteral("工作曲线")), nullptr);
    }
}

TEST_F(WorkingConditionsTest, TwoChannelCurveLayout)
{
    vm.ChannelCount = 2;
    // Standards 0 and 2 are used. They fill the second and third rows at y 184 and 191, below the
    // blank row at 176. Unused standard 1 takes no row.
    vm.StdUsed[0][0] = 1;
    vm.StdUsed[0][2] = 1;
    vm.StdConc[0][0] = 1.0f;
    vm.StdConc[0][2] = 3.14159f;
    vm.StdIF[0][0] = 12.5f;
    vm.StdIF[0][2] = 12.3456f;
    vm.StdConc[0][1] = 99.0f;   // not used: takes no row
    vm.CoefA[0] = 2.0f;
    vm.CoefB[0] = -0.25f;
    // 0.0005 with three decimals prints "c=0.001".
    vm.CoefC[0] = 0.0005f;
    // Type 0 prints the linear formula and type 2 the cubic one. CorrR[1] = 0 makes B print
    // "曲线拟合错误！" where its r would stand.
    vm.CurveType[0] = 0;
    vm.CurveType[1] = 2;
    vm.CorrR[1] = 0;
    // Channel A's blank intensity comes from this label's text, rounded to 15.679. The empty label
    // gives B "0.000".
    frmMain::Get().Label40[0]->setText(QStringLiteral("15.6789"));
    frmMain::Get().Label40[1]->setText(QString());
    PrintWorkingConditionsReport();

    const CanvasOp* head = Find(QStringLiteral("工作曲线："));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->x1, 22);
    EXPECT_EQ(head->y1, 147);
    EXPECT_EQ(head->fontSize, 14);

    const struct {
        double x, y;
        const char* text;
    } want[] = {
        {65, 155, "A道（As）"},    {135, 155, "B道（Se）"}, {42, 162, "   标液浓度C"},
        {47, 169, "（mg/L）"},     {77, 162, "   荧光强度If"}, {42, 176, "0.000"},
        {77, 176, "15.679"},       {147, 176, "0.000"},   {42, 184, "1.000"},
        {77, 184, "12.500"},       {42, 191, "3.142"},    {77, 191, "12.346"},
        {42, 246, "r=0.9987"},     {60, 246, "a=2.000"},  {83, 246, "b=-0.250"},
        {60, 253, "c=0.001"},      {45, 267, "  计算公式：If=a*C+b"},
        {112, 246, "曲线拟合错误！"}, {115, 267, "  计算公式：If=a*C*C*C +b*C*C+c*C+d"},
        {22, 183, "    1"},        {22, 239, "    9"},    {22, 246, "工作曲线"},
    };
    for (const auto& w : want)
        EXPECT_EQ(TextAt(w.x, w.y), QString::fromUtf8(w.text)) << w.x << "," << w.y;
    // The fourth row line (y 198) is empty because only two standards are used.
    EXPECT_EQ(At(42, 198), nullptr);   // the third row stays empty
    EXPECT_EQ(At(112, 184), nullptr);  // B has no used standard
    EXPECT_EQ(Find(QStringLiteral("99.000")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("工作曲线"))->fontSize, 10);

    // The two-channel rules: 75, 110 and 145; no four-column rule at 57.
    auto vertical = [&](double x, double y1, double y2) {
        for (const CanvasOp& op : rec->Ops())
            if (op.kind == CanvasOp::Line && op.x1 == x && op.x2 == x && op.y1 == y1 && op.y2 == y2)
                return true;
        return false;
    };
    EXPECT_TRUE(vertical(75, 160, 244));
    EXPECT_TRUE(vertical(110, 153, 258));
    EXPECT_TRUE(vertical(145, 160, 244));
    // The four-column layout's rule at 57 must not be drawn in the two-channel layout.
    EXPECT_FALSE(vertical(57, 160, 244));
    EXPECT_TRUE(vertical(40, 153, 258));
}

TEST_F(WorkingConditionsTest, FourChannelCurveLayoutAndWhenItIsTaken)
{
    // Four channels, A, B and D in use: the four-column layout.
    vm.ChannelOn[3] = -1;
    // CorrR -1 also prints the fit-error text, here in B's column at x 77.
    vm.CorrR[1] = -1;
    vm.CoefB[3] = 1.5f;
    vm.StdUsed[3][4] = 1;
    vm.StdConc[3][4] = 2.0f;
    vm.StdIF[3][4] = 40.0f;
    // Three channels in use pick the four-column layout, 35 apart. D takes the third column: its
    // heading is at 115, concentration at 112 and intensity at 129.
    PrintWorkingConditionsReport();
    EXPECT_EQ(TextAt(45, 155), QStringLiteral("A道（As）"));
    EXPECT_EQ(TextAt(80, 155), QStringLiteral("B道（Se）"));
    EXPECT_EQ(TextAt(115, 155), QStringLiteral("D道（Sb）"));
    EXPECT_EQ(At(150, 155), nullptr);
    EXPECT_EQ(TextAt(42, 162), QStringLiteral("标液浓度C"));
    EXPECT_EQ(TextAt(58, 162), QStringLiteral("荧光强度If"));
    EXPECT_EQ(TextAt(112, 184), QStringLiteral("2.000"));
    EXPECT_EQ(TextAt(129, 184), QStringLiteral("40.000"));
    EXPECT_EQ(TextAt(77, 246), QStringLiteral("曲线拟合错误！"));
    EXPECT_EQ(TextAt(112, 253), QStringLiteral("b=1.500"));
    EXPECT_EQ(TextAt(112, 246), QStringLiteral("r=0.9987"));

    // Four channels with two in use (B and D): the two-channel layout.
    NewRecorder();
    // Turning A off leaves B and D, so the two-channel layout with 70-wide columns is used and D
    // moves to the second column.
    vm.ChannelOn[0] = 0;
    PrintWorkingConditionsReport();
    EXPECT_EQ(TextAt(65, 155), QStringLiteral("B道（Se）"));
    EXPECT_EQ(TextAt(135, 155), QStringLiteral("D道（Sb）"));
    EXPECT_EQ(TextAt(112, 184), QStringLiteral("2.000"));   // D's column starts at 70
    EXPECT_EQ(TextAt(147, 184), QStringLiteral("40.000"));
}

TEST_F(WorkingConditionsTest, PrinterFailuresStartNoJobOrCancelIt)
{
    // No printer: found at the first access, before anything is drawn.
    rec->SimulateNoPrinter();
    {
        PromptScript script;
        // The no-printer message must appear once and be answered with OK. Verify fails if the
        // script was not consumed.
        script.ExpectMsgBox(QStringLiteral("未安装打印机 ！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
        PrintWorkingConditionsReport();
        script.Verify();
    }
    // The missing printer is detected before drawing, so no text is recorded and no job is left
    // open.
    EXPECT_EQ(Count(CanvasOp::Text), 0);
    EXPECT_EQ(rec->EndDocCount(), 0);
    EXPECT_FALSE(rec->JobOpen());

    // A failure while the page is drawn cancels the job.
    NewRecorder();
    // A failure on page 1 must be reported, and the job killed rather than ended.
    rec->FailOnPage(1);
    {
        PromptScript script;
        script.ExpectMsgBox(QStringLiteral("打印机错误 ！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
        PrintWorkingConditionsReport();
        script.Verify();
    }
    EXPECT_EQ(rec->KillDocCount(), 1);
    EXPECT_EQ(rec->EndDocCount(), 0);
    EXPECT_FALSE(rec->JobOpen());

    // The next press prints a whole page.
    NewRecorder();
    // After a failure, a new press on a fresh recorder prints normally.
    PrintWorkingConditionsReport();
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_NE(Find(QStringLiteral("原子荧光法样品工作条件报告")), nullptr);
}

// Runs an external tool and returns its standard output. It returns an empty string if the tool
// does not finish within 30 s or cannot be started, so the checks that follow fail instead of
// hanging.
QString RunTool(const QString& tool, const QStringList& args)
{
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(WorkingConditionsTest, OnePageThroughTheRealPrinterBackend)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("conditions.pdf"));
    // The recording canvas is cleared, and the system printer's output goes to a file in the
    // temporary directory.
    SetPrinterCanvas(nullptr);
    SystemPrinter().SetOutputFile(pdf);
    PrintWorkingConditionsReport();
    // Clears the output file so later printing is not redirected.
    SystemPrinter().SetOutputFile(QString());
    ASSERT_TRUE(QFile::exists(pdf));
    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1")))) << info.toStdString();
    // Both sides are NFKC-normalised so compatibility forms, such as a full-width colon extracted
    // as ':', still compare equal.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")})
                             .normalized(QString::NormalizationForm_KC);
    for (const char16_t* want : {u"原子荧光法样品工作条件报告", u"实验条件：", u"工作条件：", u"工作曲线："})
        EXPECT_TRUE(text.contains(QString::fromUtf16(want).normalized(QString::NormalizationForm_KC)))
            << QString::fromUtf16(want).toStdString() << "\n" << text.toStdString();
}

}  // namespace
