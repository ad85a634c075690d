// The main window: its one instance, its construction and the wiring of every
// control event to its handler.
#include "ui/main/frmMain.h"

#include <QTimer>

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/Application.h"
#include "platform/Canvas.h"
#include "platform/CommonDialog.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "ui/results/ResultGrids.h"

namespace {
// This is the single main window. Get creates it, Unload deletes it, and nothing else replaces it.
frmMain* g_instance = nullptr;
// This is true only while Get runs Form_Load, and resizeEvent reads it so that resizes during the
// load do not run Form_Resize.
bool g_loading = false;
} // namespace

// The window is created on the first call: the constructor builds the controls, then Form_Load
// runs. If Form_Load throws, g_loading is reset and the exception passes on. g_instance stays set,
// so a later Get returns that window without running Form_Load again.
frmMain& frmMain::Get()
{
    if (!g_instance) {
        g_loading = true;
        // g_instance is assigned before Form_Load, so code in the load that calls Get or Loaded
        // gets this window instead of creating another.
        g_instance = new frmMain;
        // Creating the window runs its load event.
        try {
            g_instance->Form_Load();
        } catch (...) {
            g_loading = false;
            throw;
        }
        g_loading = false;
    }
    return *g_instance;
}

// This is true from the moment Get assigns the instance, Form_Load included, until Unload.
bool frmMain::Loaded() { return g_instance != nullptr; }

// Unload does nothing when there is no window. The pointer is cleared before hide and delete, so
// Loaded already returns false to anything that runs during them.
void frmMain::Unload()
{
    if (!g_instance) return;
    frmMain* w = g_instance;
    g_instance = nullptr;
    w->hide();
    delete w;
}

frmMain::frmMain() : QMainWindow(nullptr)
{
    setObjectName("frmMain");
    setWindowTitle("Vyrwork原子荧光光度计工作软件 V7.62");
    // With delete-on-close off, closing only hides the window. Unload is the sole place that
    // deletes it, which keeps g_instance valid after a close.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowState(Qt::WindowMaximized);  // opens maximized
    // The common dialog has no Qt parent, so the destructor deletes it.
    dlgCommonDialog = new CommonDialog;
    // An error that escapes an event handler while a run waits stops the run
    // at its next test of the flags, through its normal end.
    VyrApplication::SetEscapedErrorHook([] {
        // Outside a measurement the hook changes nothing. During one it raises both AbortFlag and
        // RunCancelled.
        if (!IsMeasuring()) return;
        vm.AbortFlag = vbTrue;
        vm.RunCancelled = vbTrue;
    });

    // Every Build step runs before ConnectEvents, so every control pointer it connects already
    // exists.
    BuildMenus();
    BuildToolbar();
    BuildStatusBar();

    // Client: the dividing line under the toolbar and the panel Picture1.
    auto* client = new QWidget(this);
    client->setObjectName("client");
    setCentralWidget(client);
    Frame11[0] = new QFrame(client);
    Frame11[0]->setFrameShape(QFrame::HLine);
    Frame11[0]->setFrameShadow(QFrame::Sunken);
    MoveTw(Frame11[0], 0, 0, 15360, 30);
    // Picture1 is placed just below the 30-twip dividing line, at a top of 45.
    Picture1 = new QWidget(client);
    Picture1->setObjectName("Picture1");
    MoveTw(Picture1, 0, 45, 15300, 9800);

    // The charts are built on Picture1 before SSTab1, which is placed below them at a top of 3255.
    BuildCharts();

    SSTab1 = new SSTab(Picture1);
    SSTab1->setObjectName("SSTab1");
    SSTab1->setTabs({" 方法条件设置 ", " 样品测量 ", "  指标测量 "});
    QFont hei("黑体");
    hei.setPointSize(12);
    SSTab1->setTabFont(hei);
    MoveTw(SSTab1, 60, 3255, 15180, 6430);

    // These steps build the inner tab controls: SSTab2 and SSTab4 are selected below and wired in
    // ConnectEvents, so they must exist by then.
    BuildConditionTab();
    BuildSampleTab();
    BuildPerformanceTab();

    // Initial shapes of the grids.
    for (int k = 0; k < 7; ++k) SetupResultGrid(*MSFlexGrid1[k], GridKind(k));
    SetupResultGrid(*MSFlexGrid3, gkRepeatPane);
    SetupLampTable(*MSFlexGrid2);

    // Start selections of the tab controls.
    SSTab1->setTab(0);
    SSTab2->setTab(1);
    SSTab4->setTab(0);

    // Timer1 runs from the start with a 1000 ms interval, and each tick sets ReplyTimedOut.
    Timer1.setInterval(1000);
    Timer1.setEnabled(true);
    Timer2.setEnabled(false);
    Timer3.setInterval(0);
    Timer4.setInterval(0);

    // Events are connected only after every control and timer is set up, so no handler sees a
    // half-built window.
    ConnectEvents();
    // The window is activated again when one of the program's own modal
    // forms closes over it.
    SetModalFormClosedAction([] {
        // The action is skipped when the window is gone or hidden.
        if (g_instance && g_instance->isVisible()) g_instance->Form_Activate();
    });
    // Until this point resizeEvent does not call Form_Resize, including the resize caused by the
    // maximized start state.
    built_ = true;
}

frmMain::~frmMain()
{
    // Child widgets are deleted through Qt's parent ownership; only the parentless common dialog
    // needs deleting here.
    delete dlgCommonDialog;
}

// These return the window's size in twips, the unit that the layout and splitter code compute in.
int frmMain::ScaleHeightTw() const { return PixelsToTwips(height()); }
int frmMain::ScaleWidthTw() const { return PixelsToTwips(width()); }

void frmMain::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    // Form_Resize runs only once construction is finished and Form_Load is not running.
    if (built_ && !g_loading) Form_Resize();
}

void frmMain::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // Showing the window from code activates it (the handshake at the first
    // activation); the window system's own show events do not.
    if (!e->spontaneous()) QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// The window is asked first with Form_QueryUnload and then told with Form_Unload, with unload mode
// 0. A nonzero Cancel from either one keeps the window open, and Form_Unload is not reached when
// the first one cancels.
void frmMain::closeEvent(QCloseEvent* e)
{
    int16_t cancel = 0;
    Form_QueryUnload(cancel, 0);
    if (cancel) {
        e->ignore();
        return;
    }
    Form_Unload(cancel);
    if (cancel) {
        e->ignore();
        return;
    }
    // Accepting only hides the window, since delete-on-close is off; g_instance stays valid.
    e->accept();
}

// ----------------------------------------------------------------- events

void frmMain::ConnectEvents()
{
    // This helper connects an action's triggered signal to a handler that takes no arguments,
    // dropping the checked flag.
    auto on = [this](QAction* a, void (frmMain::*h)()) {
        connect(a, &QAction::triggered, this, [this, h] { (this->*h)(); });
    };
    on(CreateDataBase, &frmMain::CreateDataBase_Click);
    on(LoadDataBase, &frmMain::LoadDataBase_Click);
    on(DBFileIndex, &frmMain::DBFileIndex_Click);
    on(SaveDataBase, &frmMain::SaveDataBase_Click);
    on(SaveElse, &frmMain::SaveElse_Click);
    on(ExcelasName, &frmMain::ExcelasName_Click);
    on(toExcel, &frmMain::toExcel_Click);
    on(ReInfo, &frmMain::ReInfo_Click);
    on(menuPrintPreview, &frmMain::menuPrintPreview_Click);
    on(PrintCondition, &frmMain::PrintCondition_Click);
    on(PrintCurve, &frmMain::PrintCurve_Click);
    on(PrintResultData, &frmMain::PrintResultData_Click);
    on(PrintResultReport1, &frmMain::PrintResultReport1_Click);
    on(PrintRSD, &frmMain::PrintRSD_Click);
    on(PrintDL, &frmMain::PrintDL_Click);
    on(PrintTest, &frmMain::PrintTest_Click);
    on(PrintSetup, &frmMain::PrintSetup_Click);
    on(Exit, &frmMain::Exit_Click);
    on(menuSetInstru, &frmMain::menuSetInstru_Click);
    on(menuSamplerAuto, &frmMain::menuSamplerAuto_Click);
    on(menuHgPast, &frmMain::menuHgPast_Click);
    on(menuSelfTest, &frmMain::menuSelfTest_Click);
    on(menuRs232_Set, &frmMain::menuRs232_Set_Click);
    on(menuRs232Test, &frmMain::menuRs232Test_Click);
    on(menuRs232Oder, &frmMain::menuRs232Oder_Click);
    on(ChannelB, &frmMain::ChannelB_Click);
    on(menuHCLTest, &frmMain::menuHCLTest_Click);
    on(menuHCLhistry, &frmMain::menuHCLhistry_Click);
    on(menuCondition, &frmMain::menuCondition_Click);
    on(menuMeaCondition, &frmMain::menuMeaCondition_Click);
    on(menuReStd, &frmMain::menuReStd_Click);
    on(menuPump, &frmMain::menuPump_Click);
    on(menuAutoSam, &frmMain::menuAutoSam_Click);
    on(menuQCP, &frmMain::menuQCP_Click);
    on(menuJust, &frmMain::menuJust_Click);
    on(MonitorShow, &frmMain::MonitorShow_Click);
    on(StartPrograme, &frmMain::StartPrograme_Click);
    on(menuUnBlank, &frmMain::menuUnBlank_Click);
    on(menuStdBlank, &frmMain::menuStdBlank_Click);
    on(standard, &frmMain::standard_Click);
    on(menuSample, &frmMain::menuSample_Click);
    on(RSD_Measure, &frmMain::RSD_Measure_Click);
    on(DL_Measure, &frmMain::DL_Measure_Click);
    on(Sample_Test, &frmMain::Sample_Test_Click);
    on(menuClear, &frmMain::menuClear_Click);
    on(SoftOprate, &frmMain::SoftOprate_Click);
    on(AboutMenu, &frmMain::AboutMenu_Click);
    on(menuAutoID, &frmMain::menuAutoID_Click);
    on(menuInsert, &frmMain::menuInsert_Click);
    on(menuDelete, &frmMain::menuDelete_Click);
    on(menuDeleteC, &frmMain::menuDeleteC_Click);
    on(btXiShi, &frmMain::btXiShi_Click);
    on(unBlankOne, &frmMain::unBlankOne_Click);
    on(menuCopy, &frmMain::menuCopy_Click);
    on(RightPrint, &frmMain::RightPrint_Click);
    on(RightClear, &frmMain::RightClear_Click);
    // These two keep their check mark themselves: the handler reads the
    // mark as it was before the click, so the menu's own toggle is undone.
    for (auto [a, h] : {std::pair{Show_Std_Repeat, &frmMain::Show_Std_Repeat_Click},
                        std::pair{Show_Hide_Repeat, &frmMain::Show_Hide_Repeat_Click}})
        connect(a, &QAction::triggered, this, [this, a, h](bool checked) {
            // For example, when Show_Std_Repeat is checked, a click makes Qt uncheck it and emit
            // false. setChecked(true) restores the mark, and the handler then sees the mark as
            // checked and sets it as it decides.
            a->setChecked(!checked);
            (this->*h)();
        });
    on(LoadAll, &frmMain::LoadAll_Click);
    on(DeleteIndexFile, &frmMain::DeleteIndexFile_Click);
    on(PictureCopy, &frmMain::PictureCopy_Click);
    on(PrintAll, &frmMain::PrintAll_Click);
    on(PrintA, &frmMain::PrintA_Click);
    on(PrintB, &frmMain::PrintB_Click);
    on(PrintC, &frmMain::PrintC_Click);
    on(PrintD, &frmMain::PrintD_Click);
    on(btRcAll, &frmMain::btRcAll_Click);
    on(btRcOne, &frmMain::btRcOne_Click);
    on(unblkReTest, &frmMain::unblkReTest_Click);
    // The menu's own click runs before it opens.
    connect(PrintSample, &QMenu::aboutToShow, this, [this] { PrintSample_Click(); });

    // The button index goes to the switch in tbToolBar_ButtonClick.
    connect(tbToolBar, &VbToolBar::ButtonClick, this, [this](int i) { tbToolBar_ButtonClick(i); });
    // SSTab reports the tab that was selected before the click, narrowed to int16_t for the
    // handler.
    connect(SSTab1, &SSTab::Click, this, [this](int prev) { SSTab1_Click(int16_t(prev)); });
    connect(SSTab2, &SSTab::Click, this, [this](int prev) { SSTab2_Click(int16_t(prev)); });
    connect(SSTab4, &SSTab::Click, this, [this](int prev) { SSTab4_Click(int16_t(prev)); });

    // The index is captured by value, so each control of an array calls its handler with its own
    // index.
    for (int16_t i = 0; i < 7; ++i) {
        connect(Text8[i], &VbTextBox::Change, this, [this, i] { Text8_Change(i); });
        // The key is passed by reference, so the handler can change it in place.
        connect(Text8[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text8_KeyPress(i, k); });
        connect(UpDown4[i], &UpDown::Change, this, [this, i] { UpDown4_Change(i); });
        connect(UpDown4[i], &UpDown::DownClick, this, [this, i] { UpDown4_DownClick(i); });
        connect(UpDown4[i], &UpDown::UpClick, this, [this, i] { UpDown4_UpClick(i); });
    }
    connect(cmdReElement, &QPushButton::clicked, this, [this] { cmdReElement_Click(); });
    connect(Combo1, &VbComboBox::Click, this, [this] { Combo1_Click(); });
    connect(Combo1, &VbComboBox::KeyPress, this, [this](int16_t& k) { Combo1_KeyPress(k); });
    connect(Combo1, &VbComboBox::LostFocus, this, [this] { Combo1_LostFocus(); });
    connect(Text3, &VbTextBox::Change, this, [this] { Text3_Change(); });
    connect(Text3, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text3_KeyPress(k); });
    connect(UpDown2, &UpDown::Change, this, [this] { UpDown2_Change(); });
    connect(MSFlexGrid2, &FlexGrid::Click, this, [this] { MSFlexGrid2_Click(); });
    for (int16_t i = 0; i < 3; ++i)
        connect(Option1[i], &VbOptionButton::Click, this, [this, i] { Option1_Click(i); });
    for (int16_t i = 0; i < 4; ++i)
        connect(Check1[i], &VbCheckBox::Click, this, [this, i] { Check1_Click(i); });
    for (int16_t i = 0; i < 2; ++i) {
        connect(Option4[i], &VbOptionButton::Click, this, [this, i] { Option4_Click(i); });
        connect(Option2[i], &VbOptionButton::Click, this, [this, i] { Option2_Click(i); });
        connect(Option7[i], &VbOptionButton::Click, this, [this, i] { Option7_Click(i); });
        connect(btMeasure[i], &QPushButton::clicked, this, [this, i] { btMeasure_Click(i); });
    }
    connect(btRC, &QPushButton::clicked, this, [this] { btRC_Click(); });
    connect(btReturn, &QPushButton::clicked, this, [this] { btReturn_Click(); });
    connect(Text7, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text7_KeyPress(k); });
    connect(Text9, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text9_KeyPress(k); });
    connect(Text9, &VbTextBox::LostFocus, this, [this] { Text9_LostFocus(); });
    connect(Text9, &VbTextBox::MouseDown, this,
            [this](int b, int s, float x, float y) { Text9_MouseDown(b, s, x, y); });
    connect(Text9, &VbTextBox::DblClick, this, [this] { Text9_DblClick(); });
    connect(Text2, &VbTextBox::Change, this, [this] { Text2_Change(); });
    connect(Text2, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text2_KeyPress(k); });
    connect(Combo5, &VbComboBox::KeyPress, this, [this](int16_t& k) { Combo5_KeyPress(k); });
    connect(Text4, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text4_KeyPress(k); });
    connect(UpDown1, &UpDown::Change, this, [this] { UpDown1_Change(); });
    connect(Text6, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text6_KeyPress(k); });
    connect(btTestAll, &QPushButton::clicked, this, [this] { btTestAll_Click(); });
    connect(btSample, &QPushButton::clicked, this, [this] { btSample_Click(); });
    connect(cmdCondition, &QPushButton::clicked, this, [this] { cmdCondition_Click(); });
    connect(CmdPrint, &QPushButton::clicked, this, [this] { CmdPrint_Click(); });
    connect(CmdSelfTest, &QPushButton::clicked, this, [this] { CmdSelfTest_Click(); });
    connect(CmdStdNh, &QPushButton::clicked, this, [this] { CmdStdNh_Click(); });
    connect(cmdTestCa, &QPushButton::clicked, this, [this] { cmdTestCa_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(ImageY, &ClickFrame::MouseDown, this, [this](int b, int s, float x, float y) { ImageY_MouseDown(b, s, x, y); });
    connect(ImageY, &ClickFrame::MouseMove, this, [this](int b, int s, float x, float y) { ImageY_MouseMove(b, s, x, y); });
    connect(ImageY, &ClickFrame::MouseUp, this, [this](int b, int s, float x, float y) { ImageY_MouseUp(b, s, x, y); });
    // There is one box per channel and standard point, numbered channel × 9 + point, which gives
    // 36 for four channels.
    for (int16_t i = 0; i < 36; ++i)
        connect(Check2[i], &VbCheckBox::Click, this, [this, i] { Check2_Click(i); });
    connect(Combo3, &VbComboBox::Click, this, [this] { Combo3_Click(); });
    connect(Combo6, &VbComboBox::Click, this, [this] { Combo6_Click(); });
    // Timer2 is not connected.
    connect(&Timer1, &VbTimer::Timer, this, [this] { Timer1_Timer(); });
    connect(&Timer3, &VbTimer::Timer, this, [this] { Timer3_Timer(); });
    connect(&Timer4, &VbTimer::Timer, this, [this] { Timer4_Timer(); });
    for (int16_t i = 0; i < 7; ++i) {
        connect(MSFlexGrid1[i], &FlexGrid::Click, this, [this, i] { MSFlexGrid1_Click(i); });
        connect(MSFlexGrid1[i], &FlexGrid::MouseDown, this,
                [this, i](int b, int s, float x, float y) { MSFlexGrid1_MouseDown(i, b, s, x, y); });
        connect(MSFlexGrid1[i], &FlexGrid::MouseUp, this,
                [this, i](int b, int s, float x, float y) { MSFlexGrid1_MouseUp(i, b, s, x, y); });
    }
    connect(MSFlexGrid3, &FlexGrid::Click, this, [this] { MSFlexGrid3_Click(); });
    for (int16_t i = 0; i < 2; ++i)
        connect(Picture2[i], &PictureBox::MouseDown, this,
                [this, i](int b, int s, double x, double y) { Picture2_MouseDown(i, b, s, float(x), float(y)); });
    for (int16_t i = 0; i < 4; ++i)
        connect(Picture4[i], &ClickFrame::Click, this, [this, i] { Picture4_Click(i); });
}

// Timer ticks only raise their flags; whoever armed a timer stops it.
void frmMain::Timer1_Timer() { vm.ReplyTimedOut = -1; }
// Each tick writes -1 again for as long as the timer stays enabled.
void frmMain::Timer3_Timer() { vm.Timer3Fired = -1; }
void frmMain::Timer4_Timer() { vm.Timer4Fired = -1; }
