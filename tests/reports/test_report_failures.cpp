// Failures inside a report: no printer, a printer error mid-job, and the data
// that cannot be printed. Each ends the report with its message, abandons the
// job and leaves the next report a whole job of its own.
#include "ReportFixture.h"

#include "reports/print/SampleReports.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

class ReportFailureTest : public ReportTest {
protected:
    // Queues one expected message box with the given text, the "Vyrwork" title, the information
    // icon and an OK button; script.Verify later checks that the queued expectations were met.
    void ExpectMessage(PromptScript& script, const char16_t* text)
    {
        script.ExpectMsgBox(QString::fromUtf16(text), QStringLiteral("Vyrwork"), vbInformation, vbOK);
    }
};

// The three report entry points that the no-printer test runs one after another, each against a
// recorder of its own.
const std::function<void()> kReports[] = {
    [] { PrintSampleReportSingle(0); },
    [] { PrintRawDataReport(0); },
    [] { PrintSampleReportMulti(); },
};

TEST_F(ReportFailureTest, NoPrinterInstalledStartsNoJob)
{
    Samples(3);
    for (const auto& report : kReports) {
        // A fresh recorder per report, so the op log and the EndDoc and KillDoc counts checked
        // below belong to this report alone.
        NewRecorder();
        rec->SimulateNoPrinter();
        PromptScript script;
        ExpectMessage(script, u"未安装打印机 ！");
        report();
        script.Verify();
        // No ops and neither EndDoc nor KillDoc: with no printer, no job is started at all, so
        // there is nothing to end or abandon.
        EXPECT_TRUE(rec->Ops().isEmpty());
        EXPECT_EQ(rec->EndDocCount(), 0);
        EXPECT_EQ(rec->KillDocCount(), 0);
    }
}

TEST_F(ReportFailureTest, SystemPrinterWithoutPrintersSaysSo)
{
    // The real printer backend with no system printer and no PDF output.
    Samples(2);
    // A null canvas takes the recorder out, so the reports below draw through the system printer
    // backend.
    SetPrinterCanvas(nullptr);
    // An empty output file name means no PDF output either, so both reports below must fail the
    // same way.
    SystemPrinter().SetOutputFile(QString());
    PromptScript script;
    ExpectMessage(script, u"未安装打印机 ！");
    // Queued twice because each of the two reports meets the missing printer on its own and shows
    // its own message.
    ExpectMessage(script, u"未安装打印机 ！");
    PrintSampleReportSingle(0);
    PrintSampleReportSingle(1);
    script.Verify();
    EXPECT_FALSE(SystemPrinter().JobOpen());
}

TEST_F(ReportFailureTest, FailureOnPageTwoCancelsTheJobAndTheNextReportIsWhole)
{
    // Thirty rows are enough to give each report a second page.
    Samples(30);
    rec->FailOnPage(2);
    PromptScript script;
    // Only one message is expected although two reports run: only the first one, channel A's,
    // fails.
    ExpectMessage(script, u"打印机错误 ！");
    PrintSampleReportSingle(0);
    PrintSampleReportSingle(1);
    script.Verify();
    // Channel A's job: page 1, then abandoned; channel B's: two pages and its end.
    const QVector<CanvasOp>& ops = rec->Ops();
    // The index of the last KillDoc and the last EndDoc in the log, or -1 when there is none.
    int kill = -1, end = -1;
    for (int i = 0; i < ops.size(); ++i) {
        if (ops[i].kind == CanvasOp::KillDoc)
            kill = i;
        if (ops[i].kind == CanvasOp::EndDoc)
            end = i;
    }
    ASSERT_GE(kill, 0);
    EXPECT_GT(end, kill);
    EXPECT_EQ(rec->KillDocCount(), 1);
    EXPECT_EQ(rec->EndDocCount(), 1);
    // The first op after the abandoned job is channel B's title on page 1, so the new job starts
    // its own page count.
    EXPECT_EQ(ops[kill + 1].text, QStringLiteral("Vyrwork原子荧光光度计B道样品分析报告"));
    EXPECT_EQ(ops[kill + 1].page, 1);
    // Counts NewPage ops between the abandon and the end: exactly one means channel B's job has
    // two pages.
    int newPages = 0;
    for (int i = kill + 1; i < end; ++i)
        newPages += ops[i].kind == CanvasOp::NewPage;
    EXPECT_EQ(newPages, 1);
    EXPECT_EQ(ops[end - 1].page, 2);
    // Nothing of channel A's job reached page 2.
    for (int i = 0; i < kill; ++i)
        EXPECT_EQ(ops[i].page, 1) << ops[i].text.toStdString();
}

TEST_F(ReportFailureTest, DataThatCannotBePrintedEndsTheReport)
{
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void()> report;
        // For example, with unit 11 on the second row the count is 2, because that row's serial
        // number is drawn before the report stops.
        int rowsPrinted;   // serial numbers drawn before the failure (the failing row's included)
    };
    const Case cases[] = {
        {"channel 4", [] {}, [] { PrintSampleReportSingle(4); }, 0},
        {"channel -1", [] {}, [] { PrintRawDataReport(-1); }, 0},
        {"unit 11", [] { vm.SampleUnit[1] = 11; }, [] { PrintRawDataReport(0); }, 2},
        {"first unit 11 (multi)", [] { vm.SampleUnit[0] = 11; }, [] { PrintSampleReportMulti(); }, 0},
        {"AutoXSrate 0 (raw)", [] { vm.AutoXSrate[2] = 0; }, [] { PrintRawDataReport(0); }, 3},
        {"AutoXSrate 0 with 系数", [] { vm.AutoXSrate[2] = 0; vm.ReportColumns[11] = 1; },
         [] { PrintSampleReportSingle(0); }, 3},
        {"product beyond a Single", [] { vm.SampleX[1] = 3e38f; vm.AutoXSrate[1] = 10; vm.ReportColumns[9] = 1; },
         [] { PrintSampleReportSingle(0); }, 2},
        {"quotient beyond a Single", [] { vm.SampleCoef[0] = 3e38f; vm.AutoXSrate[0] = 1e-3f; },
         [] { PrintRawDataReport(0); }, 1},
        {"print-list row 501",
         [] { SetListingModeSource([] { return false; }); vm.PrintSingles[0] = 2;
              vm.PrintRangeStart[1] = 499; vm.PrintRangeEnd[1] = 505; },
         [] { PrintSampleReportSingle(0); }, 3},
        {"print-list row 501 (multi)",
         [] { SetListingModeSource([] { return false; }); vm.PrintSingles[0] = 501; },
         [] { PrintSampleReportMulti(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a reset module with the same four-channel defaults and three
        // samples, so no case's setup leaks into the next.
        ResetModule();
        InitModuleDefaults();
        vm.ChannelCount = 4;
        vm.ChannelOn[0] = vbTrue;
        vm.StdMaxIF[0] = 1000;
        // An empty source clears any listing-mode source that a previous case installed.
        SetListingModeSource({});
        Samples(3);
        c.setup();
        NewRecorder();
        PromptScript script;
        ExpectMessage(script, u"打印机错误 ！");
        c.report();
        script.Verify();
        // One abandoned job and no ended one: every case fails mid-job rather than before the job
        // starts.
        EXPECT_EQ(rec->KillDocCount(), 1);
        EXPECT_EQ(rec->EndDocCount(), 0);
        // A serial number is digits either after "* " or between single spaces; the count below
        // takes such texts only at x 8, 10 or 15.
        const QRegularExpression serial(QStringLiteral("^(\\* \\d+| \\d+ )$"));
        int lines = 0;
        for (const CanvasOp& op : TextsOn()) {
            // No text may show an infinite value; an overflowing product or quotient must stop the
            // report instead of being printed.
            EXPECT_FALSE(op.text.contains(QStringLiteral("inf"), Qt::CaseInsensitive)) << op.text.toStdString();
            lines += (op.x1 == 10 || op.x1 == 8 || op.x1 == 15) && serial.match(op.text).hasMatch();
        }
        EXPECT_EQ(lines, c.rowsPrinted);
    }
}

TEST_F(ReportFailureTest, AbandonedPdfJobLeavesNoFile)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("cancelled.pdf"));
    Samples(30);
    // Index 27 is the 28th row, so the job has already reached page 2 when the zero rate stops it.
    vm.AutoXSrate[27] = 0;   // row 28, on page 2
    SetPrinterCanvas(nullptr);
    SystemPrinter().SetOutputFile(pdf);
    PromptScript script;
    ExpectMessage(script, u"打印机错误 ！");
    PrintRawDataReport(0);
    script.Verify();
    EXPECT_FALSE(SystemPrinter().JobOpen());
    // An abandoned job on PDF output leaves no file behind at the path.
    EXPECT_FALSE(QFile::exists(pdf));
    // The next report on the same output is a whole file of its own.
    vm.AutoXSrate[27] = 1;
    PrintRawDataReport(0);
    SystemPrinter().SetOutputFile(QString());
    EXPECT_TRUE(QFile::exists(pdf));
}

}  // namespace
