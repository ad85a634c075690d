// The help menu: the manual opened with the desktop, F1 afterwards, and the
// about box with its system-information button.
#include "FileWindowFixture.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "platform/DesktopOpen.h"
#include "ui/about/frmAbout.h"
#include "ui/conditions/frmCondition.h"

namespace {

class HelpTest : public FileWindowTest {
protected:
    void SetUp() override
    {
        FileWindowTest::SetUp();
        SetDesktopOpener([this](const QString& p) { opened << p; return true; });
    }
    void TearDown() override
    {
        SetDesktopOpener({});
        frmAbout::Unload();
        FileWindowTest::TearDown();
    }
    QString Manual() const { return AppFile(QString::fromUtf8("Vyrwork双道原子荧光光度计软件操作手册（正式）.chm")); }
    void PressF1()
    {
        f->activateWindow();
        (void)QTest::qWaitForWindowActive(f, 2000);
        QTest::keyClick(f, Qt::Key_F1);
    }
    PromptScript script;
    QStringList opened;
};

TEST_F(HelpTest, TheManualOpensFromTheMenuAndThenWithF1)
{
    f->show();
    PressF1();  // no manual asked for yet: nothing opens
    EXPECT_TRUE(opened.isEmpty());

    script.ExpectMsgBox(QString::fromUtf8("无法打开软件操作指南：\n") + QDir::toNativeSeparators(Manual()), "操作提示",
                        vbExclamation | vbOKOnly, vbOK);
    f->SoftOprate->trigger();
    script.Verify();
    EXPECT_TRUE(opened.isEmpty());

    QFile manual(Manual());
    ASSERT_TRUE(manual.open(QIODevice::WriteOnly));
    manual.close();
    f->SoftOprate->trigger();
    EXPECT_EQ(opened, QStringList({Manual()}));
    PressF1();
    EXPECT_EQ(opened, QStringList({Manual(), Manual()}));
}

TEST_F(HelpTest, AboutBoxShowsTheVersionAndClosesWithEsc)
{
    script.ExpectForm("frmAbout", [this](QDialog& d) {
        auto& about = static_cast<frmAbout&>(d);
        EXPECT_EQ(about.windowTitle(), QString::fromUtf8("关于 Vyr"));
        EXPECT_EQ(about.lblVersion->text(), QString::fromUtf8("版本：7.62"));
        EXPECT_EQ(about.lblTitle->text(), QString::fromUtf8("Vyrwork原子荧光光度计工作软件"));
        // No registry on this system: the tool cannot be found.
        script.ExpectMsgBox(QString::fromUtf8("此时系统信息不可用"), "Vyrwork", vbOKOnly, vbOK);
        about.cmdSysInfo->click();
        about.show();
        QTest::keyClick(&about, Qt::Key_Escape);
        EXPECT_FALSE(about.isVisible());
        EXPECT_FALSE(frmAbout::Loaded());
    });
    f->AboutMenu->trigger();
    script.Verify();
}

// Commands that open the conditions dialog on a tab, and the printer set-up.
using MenuTest = HelpTest;

TEST_F(MenuTest, InjectionProgrammeOpensThePageOfTheType)
{
    struct Case {
        uint8_t id;
        int tab;
        std::vector<int> hidden;
    };
    const Case cases[] = {{9, 5, {2, 6}}, {16, 6, {2, 5}}};
    for (const Case& c : cases) {
        frmCondition::Unload();
        vm.InstrID = c.id;
        script.ExpectForm("frmCondition", [&](QDialog&) {
            SSTab& tabs = *frmCondition::Get().SSTab1;
            EXPECT_EQ(tabs.Tab(), c.tab) << int(c.id);
            for (int t : c.hidden) EXPECT_FALSE(tabs.TabVisible(t)) << int(c.id) << " tab " << t;
            EXPECT_TRUE(tabs.TabVisible(c.tab));
        });
        f->menuJust->trigger();
        script.Verify();
    }
}

TEST_F(MenuTest, ParameterItemsSelectTheirTab)
{
    struct Case {
        QAction* item;
        int tab;
    };
    const Case cases[] = {{f->menuMeaCondition, 0}, {f->menuReStd, 1}, {f->menuPump, 2}, {f->menuQCP, 4}};
    for (const Case& c : cases) {
        frmCondition::Get().SSTab1->setTab(3);
        int shown = -1;
        script.ExpectForm("frmCondition", [&](QDialog&) { shown = frmCondition::Get().SSTab1->Tab(); });
        c.item->trigger();
        script.Verify();
        EXPECT_EQ(shown, c.tab) << c.item->text().toStdString();
    }
    // The button keeps the tab shown last.
    frmCondition::Get().SSTab1->setTab(4);
    int shown = -1;
    script.ExpectForm("frmCondition", [&](QDialog&) { shown = frmCondition::Get().SSTab1->Tab(); });
    f->cmdCondition->click();
    script.Verify();
    EXPECT_EQ(shown, 4);
}

TEST_F(MenuTest, CancelInThePrinterSetUpShowsNothing)
{
    const QString current = NewSampleFile("p.sam");
    MakeCurrent(current);
    script.ExpectFileDialogCancel(CommonDialogKind::Printer);
    f->PrintSetup->trigger();
    script.Verify();
    EXPECT_TRUE(f->dlgCommonDialog->CancelError);
    // A later Cancel in a file dialog just ends that command.
    script.ExpectFileDialogCancel(CommonDialogKind::Save);
    EXPECT_NO_THROW(f->SaveDataBase_Click());
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, current);
}

// The sample set-up button and the buttons of the blank frame and of the
// sample grid's cell editor open their dialogs.
TEST_F(MenuTest, SampleButtonsOpenTheirDialogs)
{
    MakeCurrent(NewSampleFile("b.sam"));
    FlexGrid& g = *f->MSFlexGrid1[0];
    g.ClickCell(1, 1);
    EXPECT_FALSE(f->Text9->isHidden());
    script.ExpectForm("frmSampleID");
    f->btSample->click();
    script.Verify();
    EXPECT_TRUE(f->Text9->isHidden());

    script.ExpectForm("UnBlankSet");
    f->Command2->click();
    script.Verify();

    // "…" by the edit column; the editor takes the focus first.
    vm.SampleID[0] = "S1";
    g.setTextMatrix(1, 1, "S1");
    vm.RepeatCount[0] = 2;
    struct Case {
        int col;
        const char* form;  // "" when none opens
    };
    const Case cases[] = {{2, "frmAutoSample"}, {3, "frmSampleRo"}, {1, ""}};
    for (const Case& c : cases) {
        g.ClickCell(1, c.col);
        ASSERT_EQ(f->EditCol[0], c.col);
        if (*c.form) script.ExpectForm(c.form);
        f->Command1_Click();
        script.Verify();
    }
    // With the editor hidden the button does nothing.
    g.ClickCell(1, 3);
    f->Text9->hide();
    f->Command1_Click();
    script.Verify();
}

} // namespace
