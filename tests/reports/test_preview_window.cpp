// The print preview window: what it opens on, the channel lists, paging,
// the print button's jobs, and the modal opening from the main menu.
#include "PreviewFixture.h"

#include "platform/FlexGrid.h"
#include "platform/Files.h"
#include "storage/SampleFile.h"

#include <QApplication>

namespace {

class PreviewWindowTest : public PreviewTest {
protected:
    void SetUp() override
    {
        PreviewTest::SetUp();
        if (IsSkipped())
            return;
        vm.GridCount[4] = 0;
    }

    // The page number drawn at the foot of a paged preview.
    QString PageShown()
    {
        for (const CanvasOp& op : BoxTexts())
            if (op.text.startsWith(QStringLiteral("第 ")))
                return op.text;
        return QString();
    }
};

TEST_F(PreviewWindowTest, OpensOnConditionsWithTheLastChannelInUse)
{
    const struct {
        bool on[4];
        QString selected;
    } cases[] = {
        {{true, false, true, false}, QStringLiteral("C道")},
        {{false, true, false, false}, QStringLiteral("B道")},
        {{false, false, false, false}, QStringLiteral("A道")},
    };
    for (const auto& k : cases) {
        for (int c = 0; c < 4; ++c)
            vm.ChannelOn[c] = k.on[c] ? vbTrue : vbFalse;
        PrintPreview& w = Open();
        SCOPED_TRACE(k.selected.toStdString());
        EXPECT_EQ(w.windowTitle(), QStringLiteral("打印预览"));
        EXPECT_TRUE(w.Option1[0]->Value());
        EXPECT_EQ(w.SelectedReport(), 0);
        EXPECT_EQ(w.PreviewPage, 1);
        EXPECT_FALSE(w.Command1->isEnabled());
        EXPECT_FALSE(w.Command4->isEnabled());
        EXPECT_TRUE(w.Option1[7]->isHidden());
        for (int list = 0; list < 2; ++list) {
            ASSERT_EQ(w.Combo1[list]->ListCount(), 4);
            EXPECT_EQ(w.Combo1[list]->List(3), QStringLiteral("D道"));
            EXPECT_EQ(w.Combo1[list]->Text(), k.selected);
        }
        // Only the conditions page is drawn, once.
        EXPECT_EQ(Box().Texts().count(QStringLiteral("Vyrwork 原子荧光光度计")), 1);
        EXPECT_FALSE(Has(QStringLiteral("A道标准曲线测试报告")));
    }
}

TEST_F(PreviewWindowTest, ChannelNotInUseLeavesCurveAndRawDataPagesEmpty)
{
    for (int c = 0; c < 4; ++c)
        vm.ChannelOn[c] = vbFalse;
    Samples(3);
    Open();
    for (int option : {1, 3}) {
        Choose(option);
        EXPECT_TRUE(Box().Ops().isEmpty()) << option;
        Choose(0);
        EXPECT_FALSE(Box().Ops().isEmpty());
    }
    // Channel B taken into use: choosing it in a list draws its page.
    vm.ChannelOn[1] = vbTrue;
    Choose(3);
    EXPECT_TRUE(Box().Ops().isEmpty());
    Win().Combo1[1]->setListIndex(1);
    EXPECT_TRUE(Has(QStringLiteral("B道样品原始数据报告")));
}

TEST_F(PreviewWindowTest, EitherListRedrawsWhileAChannelReportIsChosen)
{
    Samples(2);
    PrintPreview& w = Open();
    // Under the conditions report a list changes nothing.
    w.Combo1[0]->setListIndex(0);
    w.Combo1[1]->setListIndex(0);
    EXPECT_TRUE(Has(QStringLiteral("Vyrwork 原子荧光光度计")));
    Choose(1);
    EXPECT_TRUE(Has(QStringLiteral("A道标准曲线测试报告")));
    // The raw-data list, chosen while the curve report is on view, draws the
    // raw data of its channel.
    w.Combo1[1]->setListIndex(1);
    EXPECT_TRUE(Has(QStringLiteral("B道样品原始数据报告")));
    EXPECT_FALSE(Has(QStringLiteral("A道标准曲线测试报告")));
    w.Combo1[0]->setListIndex(1);
    EXPECT_TRUE(Has(QStringLiteral("B道标准曲线测试报告")));
    // Channel C is not in use: an empty page.
    w.Combo1[0]->setListIndex(2);
    EXPECT_TRUE(Box().Ops().isEmpty());
}

TEST_F(PreviewWindowTest, PagingKeepsItsPageAmongThePagedReports)
{
    Samples(120);
    vm.GridCount[4] = 120;
    PrintPreview& w = Open();
    Choose(2);
    EXPECT_TRUE(w.Command1->isEnabled());
    EXPECT_TRUE(w.Command4->isEnabled());
    for (int i = 0; i < 3; ++i)
        w.Command4->click();
    EXPECT_EQ(w.PreviewPage, 4);
    EXPECT_EQ(PageShown(), QStringLiteral("第 4页"));
    EXPECT_EQ(AtCol(12, QStringLiteral("S")), (QStringList{"S76", "S77", "S78", "S79", "S80", "S81", "S82", "S83", "S84",
                                       "S85", "S86", "S87", "S88", "S89", "S90", "S91", "S92", "S93",
                                       "S94", "S95", "S96", "S97", "S98", "S99", "S100"}));

    // An unpaged report sets the page back to 1 and disables the buttons.
    Choose(0);
    EXPECT_EQ(w.PreviewPage, 1);
    EXPECT_FALSE(w.Command1->isEnabled());
    Choose(2);
    EXPECT_EQ(PageShown(), QStringLiteral("第 1页"));
    // "上一页" on page 1 stays there and draws the page again.
    w.Command1->click();
    EXPECT_EQ(w.PreviewPage, 1);
    EXPECT_EQ(PageShown(), QStringLiteral("第 1页"));
    EXPECT_EQ(AtCol(12, QStringLiteral("S")).first(), QStringLiteral("S1"));

    w.Command4->click();
    w.Command4->click();
    Choose(6);
    EXPECT_EQ(w.PreviewPage, 3);
    EXPECT_TRUE(Has(QStringLiteral("测试报告（Test）")));
    EXPECT_EQ(PageShown(), QStringLiteral("第 3页"));
    EXPECT_EQ(AtCol(10, QStringLiteral("Test")).first(), QStringLiteral("Test51"));
    Choose(3);
    EXPECT_EQ(PageShown(), QStringLiteral("第 3页"));
    w.Command1->click();
    EXPECT_EQ(PageShown(), QStringLiteral("第 2页"));
}

TEST_F(PreviewWindowTest, NextPageStopsAtTheLastPageWhoseRowsCanBeNumbered)
{
    Samples(2);
    PrintPreview& w = Open();
    Choose(2);
    w.PreviewPage = 1309;
    w.Command4->click();
    EXPECT_EQ(w.PreviewPage, 1310);
    EXPECT_EQ(PageShown(), QStringLiteral("第 1310页"));
    w.Command4->click();
    EXPECT_EQ(w.PreviewPage, 1310);
    EXPECT_EQ(PageShown(), QStringLiteral("第 1310页"));
    EXPECT_TRUE(AtCol(12, QStringLiteral("S")).isEmpty());
}

TEST_F(PreviewWindowTest, LongPageScrollsToItsEnd)
{
    vm.StepCount = 10;
    PrintPreview& w = Open();
    // 34 lines of conditions, two for each of ten steps and four blanks
    // before the rule: the rule stands on line 58, below the 8655 twips shown.
    const CanvasOp* rule = nullptr;
    for (const CanvasOp& op : Box().Ops())
        if (op.kind == CanvasOp::Text && op.text == QString(93, QLatin1Char('-')))
            rule = &op;
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(LineOf(rule), 58);
    EXPECT_GT(rule->y2, 8655);
    EXPECT_GE(w.Picture1->HeightTwips(), rule->y2);
    // A short page keeps the box's own height: the test page without rows.
    Choose(6);
    EXPECT_DOUBLE_EQ(w.Picture1->HeightTwips(), 8655);
}

TEST_F(PreviewWindowTest, PrintsTheChosenReportWithoutADataCheck)
{
    Samples(30);
    vm.SampleFilePath = folder->File(QStringLiteral("Sample/preview.sam"));
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), vm.SampleFilePath));
    // The settings choose the single-element form of channel A and a print
    // list of sample 2 only.
    vm.ReportMultiElement = 0;
    vm.PrintChannel = 1;
    vm.PrintSingles[0] = 2;
    for (int k = 0; k < 3; ++k) {
        vm.StdMeasured[k] = 1;
        vm.StdConc[1][k] = float(k);
        vm.StdIF[1][k] = 10.0f * k;
    }
    vm.GridCount[1] = 3;
    PrintPreview& w = Open();

    // Raw data of channel B, every page.
    Choose(3);
    w.Combo1[1]->setListIndex(1);
    w.Command2->click();
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_NE(Find(QStringLiteral("Vyrwork原子荧光光度计B道样品原始数据报告")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("Vyrwork原子荧光光度计A道样品原始数据报告")), nullptr);
    EXPECT_GE(rec->PageCount(), 2);
    EXPECT_NE(Find(QStringLiteral("S30")), nullptr);
    EXPECT_NE(Find(QStringLiteral("S1")), nullptr);

    // The sample analysis: the multi-element report, every sample.
    NewRecorder();
    Choose(2);
    w.Command2->click();
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_NE(Find(QStringLiteral("Vyrwork原子荧光光度计样品分析报告")), nullptr);
    EXPECT_NE(Find(QStringLiteral("B道：Hg")), nullptr);
    for (int i = 1; i <= 30; ++i)
        EXPECT_NE(Find(QStringLiteral("S%1").arg(i)), nullptr) << i;

    // The curve report of the first list's channel, B.
    NewRecorder();
    Choose(1);
    w.Combo1[0]->setListIndex(1);
    w.Command2->click();
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_NE(Find(QStringLiteral("B道标准曲线测试报告")), nullptr);

    // The reports of the performance tab print with nothing measured.
    const struct {
        int option;
        QString title;
    } others[] = {
        {0, QStringLiteral("Vyrwork 原子荧光光度计")},
        {4, QStringLiteral("检出限测试报告")},
        {5, QStringLiteral("精密度检测报告（RSD）")},
        {6, QStringLiteral("Vyrwork原子荧光光度计测试报告")},
    };
    for (const auto& k : others) {
        NewRecorder();
        Choose(k.option);
        w.Command2->click();
        EXPECT_EQ(rec->EndDocCount(), 1) << k.option;
        bool titled = false;
        for (const QString& s : rec->Texts())
            titled = titled || s.contains(k.title);
        EXPECT_TRUE(titled) << k.title.toStdString();
    }
    // The page on view stays as it was.
    EXPECT_TRUE(Has(QStringLiteral("测试报告（Test）")));
}

TEST_F(PreviewWindowTest, MenuOpensItModallyAndEachOpeningStartsAnew)
{
    Samples(80);
    PromptScript script;
    script.ExpectForm(QStringLiteral("PrintPreview"), [this](QDialog& dlg) {
        auto& w = static_cast<PrintPreview&>(dlg);
        Choose(2);
        w.Command4->click();
        w.Command4->click();
        // Printing leaves the window open.
        w.Command2->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(PrintPreview::Loaded());
        EXPECT_EQ(w.PreviewPage, 3);
        w.Command3->click();
        EXPECT_FALSE(PrintPreview::Loaded());
    });
    script.ExpectForm(QStringLiteral("PrintPreview"), [](QDialog& dlg) {
        auto& w = static_cast<PrintPreview&>(dlg);
        EXPECT_EQ(w.SelectedReport(), 0);
        EXPECT_EQ(w.PreviewPage, 1);
        w.close();
        EXPECT_FALSE(PrintPreview::Loaded());
    });
    frmMain::Get().menuPrintPreview_Click();
    EXPECT_EQ(rec->EndDocCount(), 1);
    frmMain::Get().menuPrintPreview_Click();
    script.Verify();
    QApplication::processEvents();
}

}  // namespace
