// The report settings dialog: loading, key filters, style and range options,
// storing, and the two printouts it starts.
#include "ReportFixture.h"

#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "platform/Files.h"
#include "platform/VbControls.h"
#include "reports/print/SampleReports.h"
#include "reports/settings/ReportInformation.h"
#include "storage/ReportSettingsTable.h"
#include "storage/SampleFile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QGroupBox>
#include <QPushButton>
#include <sqlite3.h>

namespace {

const QStringList kChannelItems{"全部打印", "打印A道", "打印B道", "打印C道", "打印D道"};

class ReportDialogTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        if (IsSkipped())
            return;
        file = folder->File(QStringLiteral("Sample/dialog.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
        FlexGrid& grid = *frmMain::Get().MSFlexGrid1[0];
        if (grid.Rows() < 12)
            grid.setRows(12);
        for (int r = 1; r < grid.Rows(); ++r)
            grid.setTextMatrix(r, 1, QString());
    }

    void TearDown() override
    {
        ReportInformation::Unload();
        ReportTest::TearDown();
    }

    // A fresh dialog, as a new opening gives.
    ReportInformation& Open()
    {
        ReportInformation::Unload();
        return ReportInformation::Get();
    }

    int Rows()
    {
        auto db = Database::Open(file);
        return db->OpenRecordset(QStringLiteral("SampleCondition"))->RecordCount();
    }

    DbValue Last(const char* name)
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset(QStringLiteral("SampleCondition"));
        rs->MoveLast();
        return rs->Fields(QString::fromLatin1(name));
    }

    // Sample IDs in the sample grid for rows 1..n (the check before printing).
    void GridIDs(int n)
    {
        for (int r = 1; r <= n; ++r)
            frmMain::Get().MSFlexGrid1[0]->setTextMatrix(r, 1, QStringLiteral("S%1").arg(r));
    }

    int Titles(const QString& channel) const
    {
        int n = 0;
        for (const CanvasOp& op : TextsOn())
            n += op.text == QStringLiteral("Vyrwork原子荧光光度计") + channel + QStringLiteral("道样品分析报告");
        return n;
    }

    QString file;
};

TEST_F(ReportDialogTest, LoadingShowsTheStoredRowWithTheFixedColumnsTicked)
{
    for (int i = 0; i < 15; ++i)
        vm.ReportColumns[i] = 0;
    vm.ReportColumns[5] = 1;
    vm.ReportColumns[14] = 1;
    vm.ReportInfo[2].clear();
    vm.ReportInfo[8] = QStringLiteral("一室");
    vm.ReportDecimals[1] = 7;
    vm.ReportMultiElement = 0;
    SaveReportSettings(file);
    ResetModule();
    InitModuleDefaults();
    vm.SampleFilePath = file;

    ReportInformation& d = Open();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("报告"));
    EXPECT_EQ(d.SSTab1->Tab(), 0);
    EXPECT_EQ(d.SSTab1->TabCaption(0), QStringLiteral("  报告信息  "));
    EXPECT_EQ(d.SSTab1->TabCaption(1), QStringLiteral("  设置  "));
    EXPECT_EQ(d.Text1[2]->Text(), QString());   // stored "0"
    EXPECT_EQ(vm.ReportInfo[2], QString());
    EXPECT_EQ(d.Text1[8]->Text(), QStringLiteral("一室"));
    // Switches 0..3 are ticked whatever was stored; 5 shows the stored value.
    const int want[14] = {1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(d.Check1[i]->Value(), want[i]) << "switch " << i;
    EXPECT_EQ(d.Check2->Value(), 1);
    EXPECT_EQ(vm.ReportColumns[3], 1);
    EXPECT_EQ(Last("Check4").Byte(), 0);
    for (int i : {0, 1, 2, 5})
        EXPECT_FALSE(d.Check1[i]->isEnabled()) << i;
    for (int i : {3, 4, 6, 9, 13})
        EXPECT_TRUE(d.Check1[i]->isEnabled()) << i;
    EXPECT_EQ(d.Text2[1]->Text(), QStringLiteral("7"));
    EXPECT_EQ(d.Text2[3]->Text(), QStringLiteral("2"));
    EXPECT_TRUE(d.Option1[0]->Value());
    EXPECT_TRUE(d.Frame5->isEnabled());
    EXPECT_TRUE(d.Option2[0]->Value());
    EXPECT_FALSE(d.Text3->isEnabled());
}

TEST_F(ReportDialogTest, KeyFiltersAndOptions)
{
    ReportInformation& d = Open();
    PromptScript script;
    d.Text2[0]->clear();
    for (int key : {'1', '9', 'a', '2', '.'})
        d.Text2[0]->TypeKey(key);
    EXPECT_EQ(d.Text2[0]->Text(), QStringLiteral("12"));   // two keys, twelve places
    EXPECT_EQ(vm.ReportDecimals[0], 12);
    EXPECT_EQ(script.Beeps(), 3);
    d.Text2[0]->TypeKey(8);
    EXPECT_EQ(vm.ReportDecimals[0], 1);

    // A value no byte holds is not taken.
    d.Text2[2]->setText(QStringLiteral("25"));
    script.ResetBeeps();
    d.Text2[2]->TypeKey('6');
    EXPECT_EQ(d.Text2[2]->Text(), QStringLiteral("25"));
    EXPECT_EQ(vm.ReportDecimals[2], 25);
    EXPECT_EQ(script.Beeps(), 1);

    script.ResetBeeps();
    d.Text3->setEnabled(true);
    for (int key : {'1', ',', '3', '-', '5', ' ', 'x', '.'})
        d.Text3->TypeKey(key);
    EXPECT_EQ(d.Text3->Text(), QStringLiteral("1,3-5"));
    EXPECT_EQ(script.Beeps(), 3);

    d.Text1[10]->setText(QStringLiteral("张三"));
    EXPECT_EQ(vm.ReportInfo[10], QStringLiteral("张三"));

    d.Option1[1]->click();
    EXPECT_EQ(vm.ReportMultiElement, 1);
    EXPECT_FALSE(d.Frame5->isEnabled());
    d.Option1[0]->click();
    EXPECT_EQ(vm.ReportMultiElement, 0);
    EXPECT_TRUE(d.Frame5->isEnabled());
    EXPECT_FALSE(d.Check1[1]->isEnabled());

    d.Option2[1]->click();
    EXPECT_TRUE(d.Text3->isEnabled());
    d.Option2[0]->click();
    EXPECT_FALSE(d.Text3->isEnabled());
    EXPECT_EQ(d.Text3->Text(), QStringLiteral("1,3-5"));
    script.Verify();
}

TEST_F(ReportDialogTest, StoringKeepsTheTypedTextsAndSaysWhenItFails)
{
    ReportInformation& d = Open();
    d.Text1[10]->clear();
    d.Text1[9]->setText(QStringLiteral("二厂"));
    d.Text2[3]->setText(QStringLiteral("3"));
    d.Text2[4]->setText(QStringLiteral("4"));
    d.Check1[9]->setValue(1);
    d.SaveButton->click();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Last("fxname").Text(), QStringLiteral("0"));
    EXPECT_EQ(Last("sjco").Text(), QStringLiteral("二厂"));
    EXPECT_EQ(Last("rsdpoint").Byte(), 3);
    EXPECT_EQ(Last("SampleCy").Byte(), 4);
    EXPECT_EQ(vm.ReportInfo[10], QString());
    EXPECT_EQ(vm.ReportColumns[9], 1);

    // A report printed next shows the empty analyst, not "0".
    Samples(2);
    PrintSampleReportSingle(0);
    EXPECT_NE(Find(QStringLiteral("分析者： ")), nullptr);
    EXPECT_EQ(Find(QStringLiteral("分析者： 0")), nullptr);

    // A store that cannot be written says so and leaves the table as it was.
    {
        auto db = Database::Open(file);
        ASSERT_EQ(sqlite3_exec(db->handle(), "ALTER TABLE SampleCondition DROP COLUMN ReportType",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    d.Text1[10]->setText(QStringLiteral("乙"));
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("报告设置储存失败，样品文件中的设置未改变！"), QStringLiteral("Vyrwork"),
                        vbExclamation, vbOK);
    d.SaveButton->click();
    script.Verify();
    EXPECT_EQ(Rows(), 1);
    EXPECT_EQ(Last("fxname").Text(), QStringLiteral("0"));
    EXPECT_TRUE(d.isEnabled());
}

TEST_F(ReportDialogTest, MorePlacesThanAdvisedAreStoredAndReadBack)
{
    ReportInformation& d = Open();
    d.Text2[1]->setText(QStringLiteral("12"));
    d.SaveButton->click();
    vm.ReportDecimals[1] = 4;
    ReportInformation& again = Open();   // no message: the row reads back
    EXPECT_EQ(again.Text2[1]->Text(), QStringLiteral("12"));
    EXPECT_EQ(vm.ReportDecimals[1], 12);
}

TEST_F(ReportDialogTest, UnreadableSettingsKeepTheValuesAndSaySo)
{
    {
        auto db = Database::Open(file);
        ASSERT_EQ(sqlite3_exec(db->handle(), "DROP TABLE SampleCondition", nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    vm.ReportInfo[10] = QStringLiteral("留");
    vm.ReportDecimals[0] = 5;
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("样品文件中的报告设置不能读出，使用现有的设置！"), QStringLiteral("Vyrwork"),
                        vbExclamation, vbOK);
    ReportInformation& d = Open();
    script.Verify();
    EXPECT_EQ(d.Text1[10]->Text(), QStringLiteral("留"));
    EXPECT_EQ(vm.ReportDecimals[0], 5);
}

TEST_F(ReportDialogTest, PrintingNeedsASampleIDInTheGrid)
{
    Samples(3);
    ReportInformation& d = Open();
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("没有数据不能打印!"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    d.PrintSample->click();
    script.Verify();
    EXPECT_TRUE(rec->Ops().isEmpty());

    // One ID anywhere in the grid is enough.
    frmMain::Get().MSFlexGrid1[0]->setTextMatrix(9, 1, QStringLiteral("x"));
    d.Option1[1]->click();
    d.PrintSample->click();
    EXPECT_EQ(rec->EndDocCount(), 1);
}

TEST_F(ReportDialogTest, SingleElementStyleAsksForTheChannelAndPrintsTheRange)
{
    Samples(8);
    GridIDs(8);
    vm.PrintChannel = 2;   // B, chosen earlier
    ReportInformation& d = Open();
    d.Option1[0]->click();
    d.Option2[1]->click();
    d.Text3->setText(QStringLiteral("2,5,7"));
    PromptScript script;
    script.ExpectPopup(QStringLiteral("PrintSample"), kChannelItems, QString());   // Escape
    d.PrintSample->click();
    script.Verify();
    EXPECT_EQ(vm.PrintChannel, 2);
    EXPECT_EQ(Titles(QStringLiteral("B")), 1);
    EXPECT_EQ(Titles(QStringLiteral("A")), 0);
    EXPECT_EQ(Column(10), (QStringList{" 2 ", " 5 ", " 7 "}));
    EXPECT_EQ(vm.PrintSingles[2], 7);
    EXPECT_EQ(vm.ReportMultiElement, 0);

    // "全部打印" prints every sample; the range text is kept, not parsed.
    NewRecorder();
    vm.PrintChannel = 0;
    vm.PrintSingles[0] = 0;
    d.Option2[0]->click();
    script.ExpectPopup(QStringLiteral("PrintSample"), kChannelItems, QString());
    d.PrintSample->click();
    script.Verify();
    EXPECT_EQ(Titles(QStringLiteral("A")), 1);
    EXPECT_EQ(Titles(QStringLiteral("B")), 1);
    EXPECT_EQ(Column(10).size(), 16);   // eight rows in each channel's job
    EXPECT_EQ(vm.PrintSingles[0], 0);
    EXPECT_EQ(d.Text3->Text(), QStringLiteral("2,5,7"));
}

TEST_F(ReportDialogTest, ARangeTheListsCannotHoldIsRefused)
{
    Samples(3);
    GridIDs(3);
    ReportInformation& d = Open();
    d.Option1[1]->click();
    d.Option2[1]->click();
    // 25 separators fit the 50 characters of the box, not the lists.
    d.Text3->setText(QStringLiteral("1,2,3,4,5,6,7,8,9,1,2,3,4,5,6,7,8,9,1,2,3,4,5,,,2"));
    ASSERT_EQ(d.Text3->Text().size(), 49);
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("打印样品范围太长或样品序号太大，请重新输入！"), QStringLiteral("Vyrwork"),
                        vbExclamation, vbOK);
    d.PrintSample->click();
    script.Verify();
    EXPECT_TRUE(rec->Ops().isEmpty());
}

TEST_F(ReportDialogTest, MenuReportCreatesTheDialogHiddenAndPrintsEverySample)
{
    vm.ReportInfo[10] = QStringLiteral("存者");
    SaveReportSettings(file);
    vm.ReportInfo[10].clear();
    SetListingModeSource({});
    ASSERT_FALSE(ReportInformation::Loaded());
    Samples(4);
    PrintSampleReportSingle(0);
    ASSERT_TRUE(ReportInformation::Loaded());
    EXPECT_FALSE(ReportInformation::Get().isVisible());
    EXPECT_TRUE(ReportInformation::Get().Option2[0]->Value());
    EXPECT_EQ(Column(10).size(), 4);
    EXPECT_NE(Find(QStringLiteral("分析者： 存者")), nullptr);

    // Shown from the menu it keeps what it holds; closing destroys it.
    ReportInformation::Get().Text1[11]->setText(QStringLiteral("未存"));
    PromptScript script;
    script.ExpectForm(QStringLiteral("ReportInformation"), [](QDialog& dlg) {
        auto& d = static_cast<ReportInformation&>(dlg);
        EXPECT_EQ(d.Text1[11]->Text(), QStringLiteral("未存"));
        d.CancelButton->click();
    });
    frmMain::Get().ReInfo_Click();
    script.Verify();
    EXPECT_FALSE(ReportInformation::Loaded());
    EXPECT_EQ(vm.ReportInfo[11], QStringLiteral("未存"));

    // A new opening loads anew; Esc closes it as "关闭" does.
    script.ExpectForm(QStringLiteral("ReportInformation"), [](QDialog& dlg) {
        auto& d = static_cast<ReportInformation&>(dlg);
        EXPECT_EQ(d.Text1[10]->Text(), QStringLiteral("存者"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&d, &esc);
    });
    frmMain::Get().ReInfo_Click();
    script.Verify();
    EXPECT_FALSE(ReportInformation::Loaded());
}

// Choosing a channel in the popup: the items are the main window's print
// menu, whose handlers set the channel; then that channel alone prints.
TEST_F(ReportDialogTest, AChannelChosenInThePopupIsPrinted)
{
    Samples(2);
    GridIDs(2);
    vm.PrintChannel = 0;
    frmMain::Get().PrintC->setEnabled(true);
    ReportInformation& d = Open();
    d.Option1[0]->click();
    PromptScript script;
    script.ExpectPopup(QStringLiteral("PrintSample"), kChannelItems, QStringLiteral("打印B道"));
    d.PrintSample->click();
    script.Verify();
    ASSERT_EQ(script.LastPopup().size(), 5u);
    EXPECT_TRUE(script.LastPopup()[2].enabled);
    EXPECT_FALSE(script.LastPopup()[3].enabled);   // C is not in use
    EXPECT_EQ(vm.PrintChannel, 2);
    EXPECT_EQ(Titles(QStringLiteral("B")), 1);
    EXPECT_EQ(Titles(QStringLiteral("A")), 0);
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_EQ(Column(10), (QStringList{" 1 ", " 2 "}));
}

TEST_F(ReportDialogTest, PrintsTheWorkingConditionsReportAndStaysOpen)
{
    ReportInformation& d = Open();
    d.Text1[3]->setText(QStringLiteral("水样"));
    d.PrintSamCondition->click();
    EXPECT_NE(Find(QStringLiteral("原子荧光法样品工作条件报告")), nullptr);
    EXPECT_NE(Find(QStringLiteral("水样")), nullptr);
    EXPECT_EQ(rec->EndDocCount(), 1);
    EXPECT_TRUE(ReportInformation::Loaded());

    // Without a printer: the message, no job, and the dialog still works.
    NewRecorder();
    rec->SimulateNoPrinter();
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("未安装打印机 ！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK);
    d.PrintSamCondition->click();
    script.Verify();
    EXPECT_EQ(rec->EndDocCount(), 0);
    d.PrintSamCondition->click();
    EXPECT_EQ(rec->EndDocCount(), 1);
}

}  // namespace
