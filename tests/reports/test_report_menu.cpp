// The report menu and its data check, the grids' "打印" by the tab on view,
// the channel popup and the dispatchers' one job per channel in use.
#include "ReportFixture.h"
#include "support/WorkingLamps.h"

#include "platform/Files.h"
#include "platform/VbControls.h"

#include <QAction>

#include "reports/print/PrintReports.h"

namespace {

class ReportMenuTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        // Every test here starts in the single-element style unless it switches to the other one
        // itself.
        vm.ReportMultiElement = 0;   // single-element style
    }

    // Titles (the first text at y 13) of every job, in printing order.
    QStringList JobTitles() const
    {
        QStringList out;
        // Marks that the current job's title has already been taken, so only the first text at y
        // 13 of each job counts; EndDoc or KillDoc clears the mark for the next job.
        bool open = false;
        for (const CanvasOp& op : rec->Ops()) {
            if (op.kind == CanvasOp::EndDoc || op.kind == CanvasOp::KillDoc)
                open = false;
            else if (!open && op.kind == CanvasOp::Text && op.y1 == 13) {
                out << op.text;
                open = true;
            }
        }
        return out;
    }
};

TEST_F(ReportMenuTest, CheckedItemsRefuseAnEmptyGrid)
{
    frmMain& f = frmMain::Get();
    const struct {
        QAction* item;
        int grid;
    } cases[] = {{f.PrintCurve, 1}, {f.PrintResultData, 0}, {f.PrintResultReport1, 0}, {f.PrintRSD, 2}, {f.PrintDL, 3}, {f.PrintTest, 4}};
    for (const auto& k : cases) {
        NewRecorder();
        vm.GridCount[k.grid] = 0;
        PromptScript script;
        // The refusal uses button style 0 rather than the information style the reports use, and
        // nothing is drawn afterwards.
        script.ExpectMsgBox(QStringLiteral("没有数据不能打印!"), QStringLiteral("Vyrwork"), 0, vbOK);
        k.item->trigger();
        script.Verify();
        EXPECT_TRUE(rec->Ops().isEmpty()) << k.item->text().toStdString();
    }
}

TEST_F(ReportMenuTest, OneJobPerChannelInUseInChannelOrder)
{
    Samples(2);
    // With channels A and C on and B off, the jobs skip B and keep channel order.
    vm.ChannelOn[0] = vbTrue;
    vm.ChannelOn[1] = vbFalse;
    vm.ChannelOn[2] = vbTrue;
    frmMain::Get().PrintResultData->trigger();
    EXPECT_EQ(JobTitles(), (QStringList{"Vyrwork原子荧光光度计A道样品原始数据报告",
                                        "Vyrwork原子荧光光度计C道样品原始数据报告"}));
    EXPECT_EQ(rec->EndDocCount(), 2);

    NewRecorder();
    frmMain::Get().PrintResultReport1->trigger();
    EXPECT_EQ(JobTitles(), (QStringList{"Vyrwork原子荧光光度计A道样品分析报告",
                                        "Vyrwork原子荧光光度计C道样品分析报告"}));

    // No channel in use: nothing printed, nothing said.
    for (int c = 0; c < 4; ++c)
        vm.ChannelOn[c] = vbFalse;
    NewRecorder();
    PromptScript script;
    frmMain::Get().PrintResultReport1->trigger();
    frmMain::Get().PrintResultData->trigger();
    script.Verify();
    EXPECT_TRUE(rec->Ops().isEmpty());
}

// The popup handler enables "all", A and B for two channels in use; PrintChannel 0 means all, and
// choosing B sets it to 2.
TEST_F(ReportMenuTest, PopupOffersChannelsInUseAndItsChoiceStays)
{
    frmMain& f = frmMain::Get();
    vm.ChannelCount = 2;
    vm.ChannelOn[2] = vm.ChannelOn[3] = vbFalse;
    f.PrintSample_Click();
    EXPECT_TRUE(f.PrintAll->isEnabled());
    EXPECT_TRUE(f.PrintA->isEnabled());
    EXPECT_TRUE(f.PrintB->isEnabled());
    EXPECT_FALSE(f.PrintC->isEnabled());
    EXPECT_FALSE(f.PrintD->isEnabled());

    Samples(2);
    EXPECT_EQ(vm.PrintChannel, 0);
    f.PrintB->trigger();
    EXPECT_EQ(vm.PrintChannel, 2);
    f.PrintResultReport1->trigger();
    EXPECT_EQ(JobTitles(), (QStringList{"Vyrwork原子荧光光度计B道样品分析报告"}));

    // The multi-element style ignores the choice and keeps it.
    NewRecorder();
    // The multi-element style prints a single job and leaves the chosen channel at 2 for the next
    // single-element report.
    vm.ReportMultiElement = 1;
    f.PrintResultReport1->trigger();
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_EQ(vm.PrintChannel, 2);

    vm.ReportMultiElement = 0;
    // Choosing "all" again gives one job for each of the two channels in use.
    f.PrintAll->trigger();
    NewRecorder();
    f.PrintResultReport1->trigger();
    EXPECT_EQ(JobTitles().size(), 2);
}

TEST_F(ReportMenuTest, GridPrintFollowsTheTabOnView)
{
    frmMain& f = frmMain::Get();
    Samples(1);
    CommitWorkingLamps(f, 1);
    const struct {
        // For tab 1 the inner index picks an SSTab2 tab; for tab 2 it picks an SSTab4 tab.
        int tab1, inner;   // SSTab1, then SSTab2 (tab 1) or SSTab4 (tab 2)
        QString mark;      // a text only that report prints; "" when nothing prints
    } cases[] = {
        {1, 2, QStringLiteral("Vyrwork原子荧光光度计A道样品分析报告")},
        {1, 0, QString()},
        {1, 1, QStringLiteral("A道标准曲线测试报告")},
        {2, 0, QStringLiteral("精密度检测报告（RSD）")},
        {2, 1, QStringLiteral("检出限测试报告")},
        {2, 2, QStringLiteral("Vyrwork原子荧光光度计测试报告")},
        {2, 3, QString()},
        {0, 2, QString()},
    };
    for (const auto& k : cases) {
        NewRecorder();
        f.SSTab1->setTab(k.tab1);
        (k.tab1 == 2 ? f.SSTab4 : f.SSTab2)->setTab(k.inner);
        PromptScript script;
        f.RightPrint->trigger();
        script.Verify();
        if (k.mark.isEmpty()) {
            EXPECT_TRUE(rec->Ops().isEmpty()) << k.tab1 << "/" << k.inner;
        } else {
            EXPECT_NE(Find(k.mark), nullptr) << k.tab1 << "/" << k.inner;
            EXPECT_EQ(rec->EndDocCount(), 1);
        }
    }
    // No data check there: an empty detection-limit grid still prints.
    EXPECT_EQ(vm.GridCount[3], 0);
    NewRecorder();
    f.SSTab1->setTab(2);
    f.SSTab4->setTab(1);
    f.RightPrint->trigger();
    EXPECT_NE(Find(QStringLiteral("检出限测试报告")), nullptr);
}

TEST_F(ReportMenuTest, ConditionsPrintWithoutADataCheck)
{
    frmMain& f = frmMain::Get();
    vm.StepCount = 1;
    for (int g = 0; g < 5; ++g)
        vm.GridCount[g] = 0;
    PromptScript script;
    // The menu item and the command button each print one job with the condition title, even with
    // every grid empty.
    f.PrintCondition->trigger();
    f.CmdPrint->click();
    script.Verify();
    EXPECT_EQ(rec->EndDocCount(), 2);
    int titles = 0;
    for (const CanvasOp& op : rec->Ops())
        titles += op.kind == CanvasOp::Text && op.text == QStringLiteral("Vyrwork 原子荧光光度计");
    EXPECT_EQ(titles, 2);
}

} // namespace

namespace {

// The channel popup: its opening handler enables the channels in use before
// the operator sees it; a choice sets the channel, Escape keeps the last one.
TEST_F(ReportMenuTest, PopupChoiceOrEscapeBeforeTheSampleReport)
{
    frmMain& f = frmMain::Get();
    Samples(1);
    vm.ChannelCount = 4;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.ChannelOn[2] = vm.ChannelOn[3] = vbFalse;
    // C and D start enabled so the test shows that the popup handler disables the channels not in
    // use.
    for (QAction* a : {f.PrintC, f.PrintD})
        a->setEnabled(true);   // left over from a run with four channels
    const QStringList items{"全部打印", "打印A道", "打印B道", "打印C道", "打印D道"};
    PromptScript script;
    script.ExpectPopup(QStringLiteral("PrintSample"), items, QStringLiteral("打印B道"));
    f.ShowPrintSamplePopup();
    script.Verify();
    QList<bool> enabled;
    for (const PopupItem& item : script.LastPopup())
        enabled << item.enabled;
    EXPECT_EQ(enabled, (QList<bool>{true, true, true, false, false}));
    EXPECT_EQ(vm.PrintChannel, 2);
    PrintSampleReport();
    EXPECT_EQ(JobTitles(), (QStringList{"Vyrwork原子荧光光度计B道样品分析报告"}));

    // An empty answer stands for Escape: PrintChannel keeps 2 and the next report is B's again.
    script.ExpectPopup(QStringLiteral("PrintSample"), items, QString());
    f.ShowPrintSamplePopup();
    script.Verify();
    EXPECT_EQ(vm.PrintChannel, 2);
    NewRecorder();
    PrintSampleReport();
    EXPECT_EQ(JobTitles(), (QStringList{"Vyrwork原子荧光光度计B道样品分析报告"}));

    // "全部打印": one report per channel in use.
    script.ExpectPopup(QStringLiteral("PrintSample"), items, QStringLiteral("全部打印"));
    f.ShowPrintSamplePopup();
    script.Verify();
    EXPECT_EQ(vm.PrintChannel, 0);
    NewRecorder();
    PrintSampleReport();
    EXPECT_EQ(JobTitles(), (QStringList{"Vyrwork原子荧光光度计A道样品分析报告", "Vyrwork原子荧光光度计B道样品分析报告"}));
}

TEST_F(ReportMenuTest, ReportDataSourceInTheProgramFolder)
{
    // SetReportDataSource replaces the text between the first and second semicolons with "Data
    // Source=" and this path, whatever was there before.
    const QString db = AppPath() + QStringLiteral("/DataBaseLib/Report.mdb");
    frmMain& f = frmMain::Get();
    EXPECT_EQ(f.SetReportDataSource(QStringLiteral("Provider=Jet;Data Source=C:\\old.mdb;Mode=Read")),
              QStringLiteral("Provider=Jet;Data Source=") + db + QStringLiteral(";Mode=Read"));
    // "a;b;" becomes "a;Data Source=…;" even though "b" was no data source.
    EXPECT_EQ(f.SetReportDataSource(QStringLiteral("a;b;")),
              QStringLiteral("a;Data Source=") + db + QStringLiteral(";"));
    // With only one semicolon the string comes back unchanged.
    EXPECT_EQ(f.SetReportDataSource(QStringLiteral("Provider=Jet;only one")),
              QStringLiteral("Provider=Jet;only one"));
}

} // namespace
