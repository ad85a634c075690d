// The main window through its one instance: start state, layout for the
// instrument model, the busy and link locks, window sizing and the splitter.
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <gtest/gtest.h>

#include "support/PromptScript.h"
#include "support/ProgramFolder.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/conditions/frmCondition.h"
#include "ui/main/frmMain.h"

namespace {

// A fresh main window for the model (type code, channel count).
class MainWindowTest : public ProgramFolderTest {
protected:
    // Unloads both the main window and the conditions dialog, because the dialog's tabs are also
    // laid out for the model and must be rebuilt for each test.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        frmMain::Unload();
        frmCondition::Unload();
    }
    void TearDown() override
    {
        frmMain::Unload();
        frmCondition::Unload();
        ProgramFolderTest::TearDown();
    }
    // The model fields are set before Get creates the window, because the layout for the model is
    // made when the window is built. The samplerType argument goes into InstrCfg[2].
    frmMain& Open(uint8_t instrId, uint8_t channels, uint8_t samplerType = 2)
    {
        vm.InstrID = instrId;
        vm.ChannelCount = channels;
        vm.InstrCfg[2] = samplerType;
        return frmMain::Get();
    }
    PromptScript script;
};

// Explicitly shown (not hidden by the program), whatever its container shows.
bool Shown(const QWidget* w) { return !w->isHidden(); }

// Status bar panels are numbered from 1 to PanelCount inclusive.
QStringList PanelTexts(frmMain& f)
{
    QStringList t;
    for (int i = 1; i <= f.StatusBar1->PanelCount(); ++i) t << f.StatusBar1->PanelText(i);
    return t;
}

// Toolbar indexes start at 1. Separators are skipped, so the list holds only real buttons that are
// enabled.
QList<int> EnabledButtons(frmMain& f)
{
    QList<int> on;
    for (int i = 1; i <= f.tbToolBar->ButtonCount(); ++i)
        if (!f.tbToolBar->IsSeparator(i) && f.tbToolBar->ButtonEnabled(i)) on << i;
    return on;
}

// Enabled state of every widget and menu of the window, for before/after checks.
QMap<QString, bool> EnabledSnapshot(frmMain& f)
{
    // The running counter goes into each key, so widgets that are unnamed or share a name do not
    // overwrite each other. Two snapshots line up only if findChildren returns the widgets in the
    // same order both times.
    QMap<QString, bool> s;
    int n = 0;
    for (QWidget* w : f.findChildren<QWidget*>())
        s.insert(QString("%1#%2#%3").arg(w->metaObject()->className(), w->objectName()).arg(n++), w->isEnabled());
    n = 0;
    for (QAction* a : f.findChildren<QAction*>()) s.insert(QString("action#%1#%2").arg(a->objectName()).arg(n++), a->isEnabled());
    s.insert("window", f.isEnabled());
    return s;
}

// Names of the entries whose state differs between two snapshots.
std::string Changed(const QMap<QString, bool>& a, const QMap<QString, bool>& b)
{
    QStringList d;
    for (auto it = a.begin(); it != a.end(); ++it)
        if (b.value(it.key(), !it.value()) != it.value()) d << it.key();
    // Entries that exist only in b are caught by the size check.
    if (a.size() != b.size()) d << "(different number of controls)";
    return d.join(", ").toStdString();
}

} // namespace

// ------------------------------------------------------------- start state

TEST_F(MainWindowTest, StartStateShowsTheFirstTabsAndInitialTexts)
{
    frmMain& f = Open(2, 2);
    EXPECT_EQ(f.SSTab1->Tab(), 0);
    EXPECT_EQ(f.SSTab2->Tab(), 1);
    EXPECT_EQ(f.SSTab4->Tab(), 0);
    EXPECT_FALSE(f.DBFileIndex->isEnabled());
    EXPECT_EQ(f.DBFileIndex->text(), "文件索引");
    EXPECT_EQ(f.tbToolBar->Caption(18), "点火");
    EXPECT_EQ(f.tbToolBar->Caption(19), "关气");
    EXPECT_EQ(f.tbToolBar->Image(18), 14);
    EXPECT_EQ(f.tbToolBar->Image(19), 8);
    // Label and value panels alternate. "YES-COM1" shows the link on port 1, with ignition off and
    // the gas valve open.
    EXPECT_EQ(PanelTexts(f), QStringList({"联机状态", "YES-COM1", "点火状态", "NO", "气阀状态", "开", "当前状态", "",
                                          "读数状态", ""}));
    EXPECT_EQ(f.windowTitle(), "Vyrwork原子荧光光度计工作软件 V7.62");
}

TEST_F(MainWindowTest, ToolbarHasItsTwentyOneButtonsWithCaptionsAndTips)
{
    frmMain& f = Open(2, 2);
    // The count of 21 includes the six separators checked below.
    ASSERT_EQ(f.tbToolBar->ButtonCount(), 21);
    struct B {
        int index;
        const char* caption;
        const char* tip;
    };
    const B rows[] = {{1, "  新建 ", "新建一个文件"},   {2, "打开", "打开一个文件"},
                      {6, "Excel", "仪器参数和测量结果转入EXCEL表中进行分析"},
                      {9, "测量", "测量样品"},        {13, "急停", "急停但不计本次测量值"},
                      {14, "停止", "停止并显示当前测量值"}, {21, "清除", "清除当前表格中的数据"}};
    for (const B& b : rows) {
        EXPECT_EQ(f.tbToolBar->Caption(b.index), QString::fromUtf8(b.caption)) << b.index;
        EXPECT_EQ(f.tbToolBar->ToolTipText(b.index), QString::fromUtf8(b.tip)) << b.index;
    }
    // Separators carry no caption.
    for (int sep : {4, 7, 12, 15, 17, 20}) {
        EXPECT_TRUE(f.tbToolBar->IsSeparator(sep)) << sep;
        EXPECT_TRUE(f.tbToolBar->Caption(sep).isEmpty()) << sep;
    }
}

TEST_F(MainWindowTest, FormLoadFillsConditionPanelListsAndStrip)
{
    frmMain& f = Open(2, 2);
    EXPECT_EQ(f.Text8[0]->text(), "300");
    EXPECT_EQ(f.Text8[3]->text(), "8");  // AtomizerHeight 8.0
    EXPECT_EQ(f.Label9[0]->text(), "11");  // reading 10 s + delay 1 s
    EXPECT_EQ(f.Label15[0]->text(), "1");
    // The element list has 13 entries and starts with "None".
    EXPECT_EQ(f.Combo1->count(), 13);
    EXPECT_EQ(f.Combo1->itemText(0), "None");
    EXPECT_EQ(f.Combo2->count(), 3);
    EXPECT_EQ(f.Combo5->count(), 9);
    EXPECT_EQ(f.Combo3->ListIndex(), 0);
    EXPECT_TRUE(f.Label8[0]->text().isEmpty());
    EXPECT_TRUE(f.Label8[1]->text().isEmpty());
    EXPECT_FALSE(f.Show_Std_Repeat->isChecked());
    EXPECT_FALSE(f.Show_Hide_Repeat->isChecked());
    EXPECT_TRUE(f.Picture8->isHidden());
    // The strip is collapsed to width 0 as well as hidden.
    EXPECT_EQ(WidthTw(f.Picture8), 0);
    for (int ch = 0; ch < 2; ++ch) {
        EXPECT_EQ(f.Check1[ch]->Value(), 0);
        EXPECT_EQ(vm.ChannelOn[ch], 0);
        EXPECT_EQ(f.Label40[ch]->text(), "0.000");
        EXPECT_EQ(f.Label42[ch]->text(), "0.000");
        // Every tick box of the two channels in use is shown at start.
        for (int k = 0; k < 9; ++k) EXPECT_TRUE(Shown(f.Check2[9 * ch + k]));
    }
    // The samples grid starts with one data row below its header; the standards grid starts with
    // 10 rows.
    EXPECT_EQ(f.MSFlexGrid1[0]->Rows(), 2);
    EXPECT_EQ(f.MSFlexGrid1[1]->Rows(), 10);
}

TEST_F(MainWindowTest, ResetByFileCommandKeepsLayoutAndTwoUnitEntries)
{
    frmMain& f = Open(0, 2);
    const QPoint check0 = f.Check1[0]->pos();
    // Reloading three times with FileLoadMode 1 must not add unit entries again or move the
    // channel boxes again.
    for (int round = 0; round < 3; ++round) {
        f.FileLoadMode = 1;
        f.Form_Load();
    }
    EXPECT_EQ(f.Combo6->count(), 2);
    EXPECT_EQ(f.Combo6->itemText(0), "ng/mL");
    EXPECT_EQ(f.Combo6->itemText(1), "ng");
    EXPECT_EQ(f.Combo6->ListIndex(), 0);
    EXPECT_EQ(f.Text6->text(), "1.0");
    EXPECT_TRUE(f.Text6->isHidden());
    EXPECT_EQ(f.Combo1->count(), 13);
    EXPECT_EQ(f.Check1[0]->pos(), check0);  // not moved a second time
}

TEST_F(MainWindowTest, HiddenMenuItemsStayHiddenAndPopupsNeverReachTheMenuBar)
{
    for (uint8_t id : {0, 3, 9, 17, 18}) {
        frmMain::Unload();
        frmCondition::Unload();
        // Types 3, 17 and 18 are opened with four channels; the others with two.
        frmMain& f = Open(id, id >= 17 || id == 3 ? 4 : 2);
        for (QAction* a : {f.SpaceBar48, f.SpaceBar49, f.SpaceBar50[0], f.menuRs232Oder, f.menuHCLTest, f.Unix,
                           f.AutomMax, f.GasMax, f.SampleVolume, f.Spacebar25, f.MonitorShow, f.Spacebar80,
                           f.Information})
            EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString() << " type " << int(id);
        QStringList bar;
        for (QAction* a : f.menuBar()->actions()) bar << a->text();
        // The bar holds exactly these five top menus, so no popup menu is added to it.
        EXPECT_EQ(bar, QStringList({"文件(&F)", "仪器(&I)", "参数控制(&P)", "分析控制(&C)", "帮助(&H)"}));
    }
}

TEST_F(MainWindowTest, FileLabelsShowOnlyOnTheConditionTab)
{
    frmMain& f = Open(2, 2);
    // isVisibleTo checks against the window, so a label on a tab that is not shown counts as
    // invisible. Shown only checks the widget's own hidden flag.
    EXPECT_TRUE(f.Label31->isVisibleTo(&f));
    vm.ChannelElement[0] = "As";  // a working lamp: the tab can be left
    f.Check1[0]->setValue(1);
    f.SSTab1->setTab(1);
    EXPECT_FALSE(f.Label26->isVisibleTo(&f));
    EXPECT_FALSE(f.Label31->isVisibleTo(&f));
    EXPECT_TRUE(f.MSFlexGrid1[1]->isVisibleTo(&f));  // standards tab in front
    f.SSTab1->setTab(0);
    EXPECT_TRUE(f.Label26->isVisibleTo(&f));
}

// ------------------------------------------------------ layout for the model

TEST_F(MainWindowTest, TypeZeroTwoChannelsHasManualSamplingOnly)
{
    frmMain& f = Open(0, 2);
    // Type 0 has manual sampling only: that option is checked, the autosampler option is disabled
    // and the syringe option is hidden.
    EXPECT_TRUE(f.Option1[1]->isChecked());
    EXPECT_FALSE(f.Option1[0]->isEnabled());
    EXPECT_FALSE(Shown(f.Option1[2]));
    EXPECT_FALSE(Shown(f.Frame8[0]));
    EXPECT_FALSE(f.menuAutoSam->isVisible());
    EXPECT_FALSE(frmCondition::Get().SSTab1->TabVisible(3));
    // With two channels, A's box sits at 880 twips and B's at 2240, both 560 from the top.
    EXPECT_EQ(LeftTw(f.Check1[0]), 880);
    EXPECT_EQ(TopTw(f.Check1[0]), 560);
    EXPECT_EQ(LeftTw(f.Check1[1]), 2240);
    EXPECT_EQ(TopTw(f.Check1[1]), 560);
    EXPECT_FALSE(Shown(f.Check1[2]));
    EXPECT_FALSE(Shown(f.Check1[3]));
    EXPECT_FALSE(Shown(f.Option4[0]));
    EXPECT_FALSE(Shown(f.Option4[1]));
    EXPECT_FALSE(Shown(f.Line3));
    EXPECT_TRUE(f.Option4[0]->isChecked());  // pair AB chosen before it was hidden
    EXPECT_TRUE(f.menuPump->isVisible());
    EXPECT_FALSE(f.menuJust->isVisible());
    EXPECT_TRUE(f.tbToolBar->ButtonVisible(19));
}

TEST_F(MainWindowTest, SyringeModelsOfferTheIntermittentFlowProgramme)
{
    // Type 11 gets the intermittent-flow tab 5 in the conditions dialog instead of tab 2, the
    // injection menu instead of the pump menu, and checks the autosampler option.
    frmMain& f = Open(11, 2);
    frmCondition& c = frmCondition::Get();
    EXPECT_TRUE(c.SSTab1->TabVisible(5));
    EXPECT_FALSE(c.SSTab1->TabVisible(2));
    EXPECT_TRUE(f.menuJust->isVisible());
    EXPECT_TRUE(f.ChannelB->isVisible());
    EXPECT_TRUE(f.Spacebar95->isVisible());
    EXPECT_FALSE(f.menuPump->isVisible());
    EXPECT_TRUE(f.menuAutoSam->isVisible());
    EXPECT_TRUE(Shown(f.Frame8[0]));
    EXPECT_TRUE(f.Option1[0]->isChecked());
}

TEST_F(MainWindowTest, GasButtonAndProgrammeMenusByTypeCode)
{
    struct Case {
        uint8_t id;
        bool gas, pump, autoMenu;
    };
    // In these cases the pump menu and the injection menu are never shown together. The gas button
    // and the autosampler menu vary on their own.
    const Case cases[] = {{6, false, true, false}, {7, false, true, true}, {9, true, false, true},
                          {14, true, true, false}, {13, true, true, true}};
    for (const Case& c : cases) {
        frmMain::Unload();
        frmCondition::Unload();
        frmMain& f = Open(c.id, 2);
        EXPECT_EQ(f.tbToolBar->ButtonVisible(19), c.gas) << int(c.id);
        EXPECT_EQ(f.menuPump->isVisible(), c.pump) << int(c.id);
        EXPECT_EQ(f.menuJust->isVisible(), !c.pump) << int(c.id);
        EXPECT_EQ(f.menuAutoSam->isVisible(), c.autoMenu) << int(c.id);
        // The fifth condition box, its UpDown and Label32 are hidden for every case.
        EXPECT_FALSE(Shown(f.Text8[4])) << int(c.id);
        EXPECT_FALSE(Shown(f.UpDown4[4])) << int(c.id);
        EXPECT_FALSE(Shown(f.Label32)) << int(c.id);
    }
}

TEST_F(MainWindowTest, TypeEighteenSamplesOnlyWithTheSyringePump)
{
    // Type 18 samples only with the syringe pump: that option is checked, and both other options
    // are disabled. The pair options are hidden even though C and D are shown.
    frmMain& f = Open(18, 4);
    EXPECT_TRUE(f.Option1[2]->isChecked());
    EXPECT_TRUE(Shown(f.Option1[2]));
    EXPECT_TRUE(f.Option1[2]->isEnabled());
    EXPECT_FALSE(f.Option1[0]->isEnabled());
    EXPECT_FALSE(f.Option1[1]->isEnabled());
    EXPECT_FALSE(Shown(f.Option4[0]));
    EXPECT_FALSE(Shown(f.Option4[1]));
    EXPECT_TRUE(Shown(f.Check1[2]));
    EXPECT_TRUE(Shown(f.Check1[3]));
}

TEST_F(MainWindowTest, TypeSeventeenKeepsAutosamplerAndManualSampling)
{
    // Type 17 checks the autosampler and keeps manual sampling enabled, with no syringe option.
    frmMain& f = Open(17, 4);
    EXPECT_TRUE(f.Option1[0]->isChecked());
    EXPECT_TRUE(f.Option1[0]->isEnabled());
    EXPECT_TRUE(f.Option1[1]->isEnabled());
    EXPECT_FALSE(Shown(f.Option1[2]));
}

TEST_F(MainWindowTest, ChannelRowsOfCAndDFollowTheChannelCount)
{
    {
        // Four channels on type 3 show the pair options, with neither one checked, and the C and D
        // rows.
        frmMain& f = Open(3, 4);
        EXPECT_TRUE(Shown(f.Option4[0]));
        EXPECT_TRUE(Shown(f.Option4[1]));
        EXPECT_FALSE(f.Option4[0]->isChecked());
        EXPECT_FALSE(f.Option4[1]->isChecked());
        for (QWidget* w : {static_cast<QWidget*>(f.Label36[3]), static_cast<QWidget*>(f.Text1[2]),
                           static_cast<QWidget*>(f.Picture4[3]), static_cast<QWidget*>(f.Label20[19]),
                           static_cast<QWidget*>(f.Label41[2]), static_cast<QWidget*>(f.Label11[3])})
            EXPECT_TRUE(Shown(w));
        // The blank lines of C and D wait for the condition tab to be left.
        EXPECT_FALSE(Shown(f.Label40[2]));
        EXPECT_FALSE(Shown(f.Label33[11]));
        EXPECT_FALSE(Shown(f.Label21[7]));
    }
    frmMain::Unload();
    frmCondition::Unload();
    {
        // With two channels on type 1, the C and D rows are hidden while the A and B labels stay
        // shown.
        frmMain& f = Open(1, 2);
        for (QWidget* w : {static_cast<QWidget*>(f.Label36[7]), static_cast<QWidget*>(f.Text1[3]),
                           static_cast<QWidget*>(f.Label18[11]), static_cast<QWidget*>(f.Label19[6]),
                           static_cast<QWidget*>(f.Line2[2]), static_cast<QWidget*>(f.Label11[2])})
            EXPECT_FALSE(Shown(w));
        EXPECT_TRUE(Shown(f.Label18[5]));
        EXPECT_TRUE(Shown(f.Label20[9]));
    }
}

TEST_F(MainWindowTest, ThreeChannelsKeepTheCreatedControlsButHideTheCAndDLabels)
{
    // With three channels, the C and D boxes and the pair options are kept, but A's box moves to
    // 1680, against 880 in the two-channel layout. The C and D result labels stay hidden.
    frmMain& f = Open(3, 3);
    EXPECT_TRUE(Shown(f.Option4[0]));
    EXPECT_TRUE(Shown(f.Check1[2]));
    EXPECT_TRUE(Shown(f.Check1[3]));
    EXPECT_EQ(LeftTw(f.Check1[0]), 1680);
    EXPECT_TRUE(Shown(f.Label36[3]));
    EXPECT_TRUE(Shown(f.Label20[19]));
    EXPECT_FALSE(Shown(f.Label40[2]));
    EXPECT_FALSE(Shown(f.Label41[3]));
    EXPECT_FALSE(Shown(f.Label46[7]));
}

TEST_F(MainWindowTest, UpDownsFollowTheConditionBoxesWithinTheirRanges)
{
    frmMain& f = Open(2, 2);
    // The UpDowns start at the box values: 300, 800 and 10. The first ranges from 200 to 500 and
    // the third from 800 to 1100.
    EXPECT_EQ(f.UpDown4[0]->Value(), 300);
    EXPECT_EQ(f.UpDown4[2]->Value(), 800);
    EXPECT_EQ(f.UpDown4[5]->Value(), 10);
    EXPECT_EQ(f.UpDown4[0]->Min, 200);
    EXPECT_EQ(f.UpDown4[0]->Max, 500);
    EXPECT_EQ(f.UpDown4[2]->Min, 800);
    EXPECT_EQ(f.UpDown4[2]->Max, 1100);
    // A value beyond the range is held to it.
    f.UpDown4[0]->setValue(900);
    EXPECT_EQ(f.UpDown4[0]->Value(), 500);
}

// ----------------------------------------------------------------- the locks

TEST_F(MainWindowTest, LinkStateModesSetToolbarMenusAndPortPanel)
{
    frmMain& f = Open(2, 2);
    // The port number fills the "COM1" in the status panel.
    vm.ComPort = 1;

    // State 1 leaves only buttons 13 and 14 live, shows the link as "NO" and disables the tabs,
    // the file and run menus and the sample button.
    SetLinkState(1);
    EXPECT_EQ(EnabledButtons(f), QList<int>({13, 14}));
    EXPECT_EQ(f.StatusBar1->PanelText(2), "NO-COM1");
    EXPECT_FALSE(f.SSTab1->isEnabled());
    EXPECT_FALSE(f.Picture1->isEnabled());
    EXPECT_FALSE(f.munFile->menuAction()->isEnabled());
    EXPECT_FALSE(f.munExec->menuAction()->isEnabled());
    EXPECT_FALSE(f.btSample->isEnabled());

    // State 0 enables every button except 13 and 14. Together with the separators 4, 7, 12, 15, 17
    // and 20, this covers all 21 indexes.
    SetLinkState(0);
    EXPECT_EQ(f.StatusBar1->PanelText(2), "YES-COM1");
    QList<int> allButStop;
    for (int i : {1, 2, 3, 5, 6, 8, 9, 10, 11, 16, 18, 19, 21}) allButStop << i;
    EXPECT_EQ(EnabledButtons(f), allButStop);
    EXPECT_TRUE(f.munExec->menuAction()->isEnabled());
    EXPECT_TRUE(f.menuSelfTest->isEnabled());
    EXPECT_TRUE(f.btMeasure[0]->isEnabled());
    EXPECT_TRUE(f.Text8[0]->isEnabled());

    // Both channels are put in use so the test can see state 2 take them out again.
    vm.ChannelOn[0] = vm.ChannelOn[1] = -1;
    SetLinkState(2);
    // State 2 keeps only the file buttons 1, 2, 3, 5, 6 and 21, and the file menu. The run menu,
    // the self test and the measure buttons are disabled.
    EXPECT_EQ(EnabledButtons(f), QList<int>({1, 2, 3, 5, 6, 21}));
    EXPECT_EQ(f.StatusBar1->PanelText(2), "NO-COM1");
    EXPECT_EQ(vm.ChannelOn[0], 0);
    EXPECT_EQ(vm.ChannelOn[1], 0);
    EXPECT_FALSE(f.munExec->menuAction()->isEnabled());
    EXPECT_TRUE(f.munFile->menuAction()->isEnabled());
    EXPECT_FALSE(f.menuSelfTest->isEnabled());
    EXPECT_FALSE(f.CmdSelfTest->isEnabled());
    EXPECT_FALSE(f.btMeasure[1]->isEnabled());
    EXPECT_TRUE(f.btSample->isEnabled());
    EXPECT_FALSE(f.UpDown4[6]->isEnabled());

    const auto before = EnabledSnapshot(f);
    const QString panel = f.StatusBar1->PanelText(2);
    // State 3 changes no enabled state anywhere in the window and leaves the port panel text as it
    // was.
    SetLinkState(3);
    EXPECT_EQ(Changed(before, EnabledSnapshot(f)), "");
    EXPECT_EQ(f.StatusBar1->PanelText(2), panel);
}

TEST_F(MainWindowTest, BusyLockDisablesTheWindowAndReleasesToTheSameState)
{
    frmMain& f = Open(2, 2);
    SetLinkState(1);  // a run: only the emergency stop and the stop are live
    const auto before = EnabledSnapshot(f);
    const QList<int> buttons = EnabledButtons(f);

    // ButtonEnabled reports the toolbar's own flag for a button, while Buttons(i)->isEnabled() is
    // the widget's actual state. Under the lock, button 14 keeps its own flag but the widget
    // itself is disabled, and 13 stays enabled in both.
    SetBusy(1);
    EXPECT_TRUE(IsBusy());
    EXPECT_FALSE(f.centralWidget()->isEnabled());
    EXPECT_FALSE(f.menuBar()->isEnabled());
    EXPECT_FALSE(f.tbToolBar->Buttons(14)->isEnabled());
    EXPECT_TRUE(f.tbToolBar->Buttons(13)->isEnabled());  // the emergency stop is never locked out
    EXPECT_EQ(EnabledButtons(f), buttons);               // own states kept under the lock

    // Releasing the lock gives back every enabled state from before it was taken.
    SetBusy(2);
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(Changed(before, EnabledSnapshot(f)), "");
}

TEST_F(MainWindowTest, AnyValueButOneReleasesTheBusyLock)
{
    frmMain& f = Open(2, 2);
    // Only the value 1 takes the lock; 0, 2 and 255 all release it.
    for (int release : {0, 2, 255}) {
        SetBusy(1);
        SetBusy(uint8_t(release));
        EXPECT_FALSE(IsBusy()) << release;
        EXPECT_TRUE(f.centralWidget()->isEnabled()) << release;
        EXPECT_TRUE(f.tbToolBar->Buttons(1)->isEnabled()) << release;
    }
}

TEST_F(MainWindowTest, LinkChangesUnderTheBusyLockSurviveItsRelease)
{
    frmMain& f = Open(2, 2);
    // The link state changes while the lock is held. After the release, the buttons of state 2
    // hold, not those from before the lock.
    SetBusy(1);
    SetLinkState(2);  // the handshake failed while the lock was held
    SetBusy(0);
    EXPECT_EQ(EnabledButtons(f), QList<int>({1, 2, 3, 5, 6, 21}));
    EXPECT_FALSE(f.tbToolBar->Buttons(9)->isEnabled());
    EXPECT_TRUE(f.tbToolBar->Buttons(1)->isEnabled());
}

TEST(LocksTest, PathExistsNeedsAnExistingFile)
{
    ProgramFolder folder;
    ASSERT_TRUE(folder.Ok()) << folder.Error().toStdString();
    // comport.txt exists in the program folder, while a missing file and an empty path both count
    // as absent.
    EXPECT_TRUE(PathExists(folder.File("comport.txt")));
    EXPECT_FALSE(PathExists(folder.File("nothing-here.txt")));
    EXPECT_FALSE(PathExists(QString()));
}

// ----------------------------------------------------- sizing and splitter

TEST_F(MainWindowTest, AfterLoadTheRepeatPaneIsHiddenAndTheStripUnderTheGrid)
{
    frmMain& f = Open(2, 2);
    f.Form_Resize();  // a second layout sees the sizes of the first
    // A share of 100 gives the whole range to the sample grid, so the repeat pane is hidden with
    // height 0.
    EXPECT_EQ(vm.GridSplitPct, 100.0f);
    EXPECT_TRUE(f.MSFlexGrid3->isHidden());
    EXPECT_EQ(HeightTw(f.MSFlexGrid3), 0);
    ASSERT_GT(f.GridSplitRange, 0);
    // The range runs from the grid's top to the bottom of SSTab2, less 60 twips.
    EXPECT_EQ(f.GridSplitRange, HeightTw(f.SSTab2) - TopTw(f.MSFlexGrid1[0]) - 60);
    // The grid takes the range less the strip's 60 twips, and the strip sits directly under the
    // grid.
    EXPECT_EQ(HeightTw(f.MSFlexGrid1[0]), f.GridSplitRange - 60);
    EXPECT_TRUE(Shown(f.ImageY));
    EXPECT_EQ(TopTw(f.ImageY), TopTw(f.MSFlexGrid1[0]) + HeightTw(f.MSFlexGrid1[0]));
    EXPECT_EQ(HeightTw(f.ImageY), 60);
    EXPECT_TRUE(f.PictureY->isHidden());
    // SSTab2 is 640 twips shorter than SSTab1, SSTab4 is 1140 narrower, and Label31 sits 310 above
    // SSTab1's bottom.
    EXPECT_EQ(HeightTw(f.SSTab2), HeightTw(f.SSTab1) - 640);
    EXPECT_EQ(WidthTw(f.SSTab4), WidthTw(f.SSTab1) - 1140);
    EXPECT_EQ(TopTw(f.Label31), HeightTw(f.SSTab1) - 310);
}

// The window opens maximized; where the window system leaves a maximized window at
// its small natural size (no window manager), the layout still fills the work area.
TEST_F(MainWindowTest, MaximizedWindowLeftSmallGrowsToTheWorkArea)
{
    frmMain& f = Open(2, 2);
    f.resize(300, 120);
    f.setWindowState(Qt::WindowMaximized);  // the state alone: nothing has enlarged it
    ASSERT_TRUE(f.isMaximized());
    // The window only has its state set to maximized, so only the layout can bring it up to the
    // work area.
    f.Form_Resize();
    const QRect work = f.screen()->availableGeometry();
    EXPECT_GE(f.frameGeometry().width(), work.width());
    EXPECT_GE(f.frameGeometry().height(), work.height());
    // The work-area width is stored in twips.
    EXPECT_EQ(f.DesktopWorkWidth, PixelsToTwips(work.width()));
}

TEST_F(MainWindowTest, DraggingTheSplitterSharesTheAreaWithTheRepeatPane)
{
    frmMain& f = Open(2, 2);
    f.Form_Resize();
    const int range = f.GridSplitRange;
    const int gridTop = TopTw(f.MSFlexGrid1[0]);

    f.ImageY_MouseMove(1, 0, 0, -600);  // no drag without a press first
    EXPECT_TRUE(f.PictureY->isHidden());

    // A press starts the drag: SplitterDragState goes to 2 and the drag bar PictureY appears.
    f.ImageY_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(f.SplitterDragState, 2);
    EXPECT_TRUE(Shown(f.PictureY));
    // The y argument is an offset from the strip's top in twips, so -1500 should move the bar 1500
    // twips up.
    const int target = TopTw(f.ImageY) - 1500;
    f.ImageY_MouseMove(1, 0, 0, -1500);
    EXPECT_EQ(TopTw(f.PictureY), target);
    f.ImageY_MouseUp(1, 0, 0, -1500);
    EXPECT_EQ(f.SplitterDragState, 0);
    // The next layout ends the sample grid where the strip was released, less
    // the 4 pixels (60 twips) kept between the grid and the strip.
    f.Form_Resize();
    // Since 4 pixels are 60 twips, one pixel is 15 twips, so the tolerance allows one pixel of
    // rounding.
    EXPECT_NEAR(TopTw(f.ImageY), target - 60, 15) << "share " << vm.GridSplitPct << " of " << range << " below " << gridTop;
    EXPECT_TRUE(Shown(f.MSFlexGrid3));
    EXPECT_GT(HeightTw(f.MSFlexGrid3), 0);
    // The repeat pane starts 60 twips below the end of the sample grid.
    EXPECT_EQ(TopTw(f.MSFlexGrid3), TopTw(f.MSFlexGrid1[0]) + HeightTw(f.MSFlexGrid1[0]) + 60);
    EXPECT_FALSE(f.Show_Hide_Repeat->isChecked());  // the popup's mark is not touched

    // Released at the top limit: the share turns negative and is stored as 0.
    f.ImageY_MouseDown(1, 0, 0, 0);
    f.ImageY_MouseMove(1, 0, 0, -100000);
    // The bar stops at 400 twips from the top, however far it is dragged up.
    EXPECT_EQ(TopTw(f.PictureY), 400);
    f.ImageY_MouseUp(1, 0, 0, 0);
    f.Form_Resize();
    EXPECT_EQ(vm.GridSplitPct, 0.0f);
    // A stored share of 0 leaves the sample grid with no height.
    EXPECT_EQ(HeightTw(f.MSFlexGrid1[0]), 0);

    // At the bottom limit: the largest share, still below 100.
    f.ImageY_MouseDown(1, 0, 0, 0);
    f.ImageY_MouseMove(1, 0, 0, 100000);
    // Dragged far down, the bar stops at GridSplitRange. The share stays strictly between 0 and
    // 100, so the repeat pane is still shown.
    EXPECT_EQ(TopTw(f.PictureY), f.GridSplitRange);
    f.ImageY_MouseUp(1, 0, 0, 0);
    EXPECT_LT(vm.GridSplitPct, 100.0f);
    EXPECT_GT(vm.GridSplitPct, 0.0f);
    EXPECT_TRUE(Shown(f.MSFlexGrid3));
}

TEST_F(MainWindowTest, SecondPressDuringADragIsIgnored)
{
    frmMain& f = Open(2, 2);
    f.Form_Resize();
    f.ImageY_MouseDown(1, 0, 0, 0);
    f.ImageY_MouseMove(1, 0, 0, -900);
    const int top = TopTw(f.PictureY);
    // A second press during the drag neither moves the bar nor restarts the drag.
    f.ImageY_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(TopTw(f.PictureY), top);
    EXPECT_EQ(f.SplitterDragState, 2);
}

// The instrument menu's configuration items show their dialogs modally.
TEST_F(MainWindowTest, InstrumentMenuShowsTheConfigurationDialogs)
{
    frmMain& f = Open(2, 2);
    const struct { QAction* item; const char* form; } cases[] = {
        {f.menuRs232_Set, "SetupCom"},
        {f.menuSamplerAuto, "frmSamplerAuto"},
        {f.menuSetInstru, "Furaultt"},
    };
    for (const auto& c : cases) {
        bool shown = false;
        // Each dialog is rejected as soon as it shows, so the menu command returns and the next
        // case can run.
        script.ExpectForm(c.form, [&](QDialog& d) { shown = true; d.reject(); });
        c.item->trigger();
        script.Verify();
        EXPECT_TRUE(shown) << c.form;
    }
}
