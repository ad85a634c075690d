// The self-test window: its controls, opening, closing and the locks and
// pauses its tests share.
#include "diagnostics/frmSelfTest.h"

#include <QCloseEvent>

#include "diagnostics/DiagTypes.h"
#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/Locks.h"
#include "state/VyrModule.h"

namespace {
// Creates a label at twip coordinates; a colour of zero or more is a BGR value converted by
// BgrColor, and -1 keeps the default colour.
QLabel* Lbl(QWidget* parent, const QString& text, int left, int top, int width = 1200, int height = 255,
            int32_t color = -1) {
    auto* l = new QLabel(text, parent);
    MoveTw(l, left, top, width, height);
    if (color >= 0) l->setStyleSheet(QStringLiteral("color: %1;").arg(BgrColor(color).name()));
    return l;
}
QPushButton* Btn(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* b = new QPushButton(text, parent);
    MoveTw(b, left, top, width, height);
    return b;
}
QGroupBox* Frame(QWidget* parent, const QString& title, int left, int top, int width, int height) {
    auto* g = new QGroupBox(title, parent);
    MoveTw(g, left, top, width, height);
    return g;
}
bool FourByte() { return InGroup(vm.InstrID, itgFourByteFrame); }
}  // namespace

frmSelfTest::Scope::Scope(frmSelfTest& f) : f_(f) { ++f_.handlerDepth_; }
frmSelfTest::Scope::~Scope() {
    // When the outermost handler ends and a close was asked for meanwhile, the close is run again
    // now, and closeEvent then sees a depth of 0.
    if (--f_.handlerDepth_ == 0 && f_.closePending_) {
        f_.closePending_ = false;
        f_.close();
    }
}

frmSelfTest::frmSelfTest()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmSelfTest");
    setWindowTitle(QStringLiteral("仪器自检测"));
    setModal(true);
    setFixedSize(TwipsToPixels(11955), TwipsToPixels(5865) - 30);

    // Gas valves.
    Frame1 = Frame(this, QStringLiteral("气路自检"), 240, 120, 6015, 2775);
    static const char* valves[6] = {"载气气阀1", "载气气阀2", "载气气阀3", "屏蔽气气阀1", "屏蔽气气阀2", "屏蔽气气阀3"};
    for (int i = 0; i < 6; ++i) {
        Option1[i] = new VbOptionButton(QString::fromUtf8(valves[i]), Frame1);
        // Valves 0..2 form the left column at x 480 and 3..5 the right column at 3240, with rows
        // 480 apart; valve 4 sits at y 960.
        MoveTw(Option1[i], i < 3 ? 480 : 3240, 480 + 480 * (i % 3), i < 3 ? 1215 : 1335, 375);
        // Carrier-gas verdicts get one colour and shield-gas verdicts another.
        Label2[i] = Lbl(Frame1, QStringLiteral("Label2"), i < 3 ? 1800 : 4920, 570 + 480 * (i % 3), 1000, 255,
                        i < 3 ? 0x000000C0 : 0x00C00000);
    }
    // A hidden seventh option is checked at start, so none of the six visible valves shows as
    // selected.
    Option1[6] = new VbOptionButton(QStringLiteral("0"), Frame1);
    MoveTw(Option1[6], 480, 1920, 1335, 375);
    Option1[6]->setChecked(true);
    Option1[6]->hide();
    // The marker starts at valve 0's verdict position and is moved over the valve under test.
    Image1 = Lbl(Frame1, QStringLiteral("◆"), 1800, 570, 345, 270, 0x000000FF);
    cmdGasTest = Btn(Frame1, QStringLiteral("检测气阀"), 4080, 2080, 1695, 375);

    // Sample pumps.
    Frame3 = Frame(this, QStringLiteral("进样泵检测"), 240, 3120, 2775, 2295);
    Option3[0] = new VbOptionButton(QStringLiteral("泵1"), Frame3);
    Option3[1] = new VbOptionButton(QStringLiteral("泵2"), Frame3);
    MoveTw(Option3[0], 480, 480, 615, 255);
    MoveTw(Option3[1], 480, 960, 615, 255);
    Label3[0] = Lbl(Frame3, QStringLiteral("Label3"), 1440, 480, 1200, 255, 0x000000C0);
    Label3[1] = Lbl(Frame3, QStringLiteral("Label3"), 1440, 980, 1200, 255, 0x000000C0);
    cmdPumpTest = Btn(Frame3, QStringLiteral("检测泵"), 1200, 1520, 1335, 375);

    // Autosampler.
    Frame4 = Frame(this, QStringLiteral("自动进样器检测"), 3240, 3120, 3015, 2295);
    Label4 = Lbl(Frame4, QStringLiteral("检测位置："), 360, 645, 1080);
    Label5 = Lbl(Frame4, QStringLiteral("状态："), 720, 1080, 720);
    Text1 = new VbTextBox(Frame4);
    MoveTw(Text1, 1440, 600, 855, 300);
    Text1->setText(QStringLiteral("2"));
    Label1 = Lbl(Frame4, QStringLiteral("Label1"), 1440, 1080, 1500, 255, 0x000000C0);
    cmdAutoTest = Btn(Frame4, QStringLiteral("检测"), 1440, 1520, 1335, 375);

    // Lamp energy.
    Frame2 = Frame(this, QStringLiteral("空芯阴极灯能量检测"), 6480, 120, 5175, 5500);
    Panel = new QWidget(Frame2);
    Panel->setAutoFillBackground(true);
    QPalette pal = Panel->palette();
    pal.setColor(QPalette::Window, BgrColor(0x00FFFFFF));
    Panel->setPalette(pal);
    MoveTw(Panel, 240, 360, 4695, 4905);
    Plot = new PictureBox(Panel);
    Plot->BackColor = 0x00FFFFE6;
    MoveTw(Plot, 720, 240, 3495, 3615);
    // The axis title is written one character per line.
    Label2[6] = Lbl(Panel, QStringLiteral("荧\n光\n强\n度"), 240, 1440, 240, 900);
    Label2[6]->setWordWrap(true);
    static const char* letters[4] = {"A", "B", "C", "D"};
    static const int letterX[4] = {1340, 2080, 2800, 3520};
    for (int ch = 0; ch < 4; ++ch) {
        Label7[ch] = Lbl(Panel, QString::fromLatin1(letters[ch]), letterX[ch], 3900, 300);
        // The numbers are children of Plot, spaced 720 twips apart, one over each bar.
        Label6[ch] = Lbl(Plot, QStringLiteral("0.0"), 480 + 720 * ch, 0, 700, 200);
        Label6[ch]->setAutoFillBackground(true);
        QPalette lp = Label6[ch]->palette();
        lp.setColor(QPalette::Window, BgrColor(0x00FFFFE6));
        Label6[ch]->setPalette(lp);
    }
    // Five tick marks 720 twips apart, from 240 down to 3120, beside the axis.
    for (int y : {1680, 960, 240, 2400, 3120}) {
        auto* tick = new QFrame(Panel);
        tick->setFrameShape(QFrame::HLine);
        MoveTw(tick, 645, y, 80, 15);
    }
    Label21[0] = Lbl(Panel, QStringLiteral("0"), 480, 3840, 240);
    // This text is replaced in Form_Load by "4000" or "3276", depending on type.
    Label21[1] = Lbl(Panel, QStringLiteral("5000"), 240, 120, 480);
    cmdHCLtest = Btn(Panel, QStringLiteral("灯能量检测"), 720, 4320, 1575, 375);
    Command1 = Btn(Panel, QStringLiteral("停止"), 2640, 4320, 1575, 375);

    // The timer stays off until Pause starts it.
    Timer1.Enabled = false;

    for (int16_t i = 0; i < 6; ++i)
        connect(Option1[i], &VbOptionButton::Click, this, [this, i] { Option1_Click(i); });
    for (int16_t i = 0; i < 2; ++i)
        connect(Option3[i], &VbOptionButton::Click, this, [this, i] { Option3_Click(i); });
    connect(cmdGasTest, &QPushButton::clicked, this, [this] { cmdGasTest_Click(); });
    connect(cmdPumpTest, &QPushButton::clicked, this, [this] { cmdPumpTest_Click(); });
    connect(cmdAutoTest, &QPushButton::clicked, this, [this] { cmdAutoTest_Click(); });
    connect(cmdHCLtest, &QPushButton::clicked, this, [this] { cmdHCLtest_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(&Timer1, &VbTimer::Timer, this, [this] { Timer1_Timer(); });
}

void frmSelfTest::Form_Load() {
    const uint8_t id = vm.InstrID;
    const DiagTraits& t = DiagTraitsOf(id);
    const bool four = FourByte();

    Label1->hide();
    for (int i = 0; i < 6; ++i) Label2[i]->hide();
    for (auto* l : Label3) {
        l->hide();
        l->clear();
    }
    // The position defaults to 13, and only four-byte types let it be edited.
    Text1->setText(QStringLiteral("13"));
    Text1->setEnabled(four);

    // Lamp-energy area: letters of the channels in use, bars and numbers hidden.
    for (int ch = 0; ch < 4; ++ch) {
        Label7[ch]->setVisible(vm.ChannelOn[ch] == vbTrue);
        BarShown[ch] = false;
        BarHeight[ch] = 0;
        Label6[ch]->hide();
    }
    Label21[1]->setText(t.fullScale4000 ? QStringLiteral("4000") : QStringLiteral("3276"));
    Command1->setEnabled(false);

    // Pump and autosampler areas by type.
    Frame4->setVisible(t.samplerArea);
    if (four) {
        // When vm.SamplingHardware is 2, the two options are named for the syringe and peristaltic
        // pumps and widened to 900 twips.
        const bool syringe = vm.SamplingHardware == 2;
        const int w = syringe ? 900 : 615;
        Option3[0]->setText(syringe ? QStringLiteral("注射泵") : QStringLiteral("泵1"));
        Option3[1]->setText(syringe ? QStringLiteral("蠕动泵") : QStringLiteral("泵2"));
        setWidthTw(Option3[0], w);
        setWidthTw(Option3[1], w);
        Option3[0]->setEnabled(true);
        Option3[1]->setEnabled(true);
        // The second option is hidden only for other hardware when the configured pump count is 1.
        const bool onePump = !syringe && vm.InstrCfg[InstrCfgIndex::pumpno] == 1;
        Option3[1]->setVisible(!onePump);
    } else {
        // On three-byte types, the second pump is shown according to the traits but never enabled
        // here.
        Option3[1]->setVisible(t.secondPump);
        Option3[0]->setEnabled(true);
        Option3[1]->setEnabled(false);
    }
    Image1->hide();
    DrawBars();
}

void frmSelfTest::closeEvent(QCloseEvent* e) {
    // While a handler is waiting, the close is put off: the lamp loop is told to stop, and Scope's
    // destructor replays the close.
    if (handlerDepth_ > 0) {
        // A test is waiting: it ends at the end of its pass, then the window closes.
        LampLoopStop = vbTrue;
        closePending_ = true;
        e->ignore();
        return;
    }
    // Form_Unload runs once; unloaded_ stops a replayed close from sending the stop frames again.
    if (!unloaded_) {
        int16_t cancel = 0;
        Form_Unload(cancel);
        if (cancel != 0) {
            e->ignore();
            return;
        }
        unloaded_ = true;
    }
    e->accept();  // hiding ends the modal loop
}

// Escape goes through close, so the pending-handler check applies to it too.
void frmSelfTest::reject() { close(); }

void frmSelfTest::Form_Unload(int16_t&) {
    // Also stops the lamp loop and re-enables the controls that the tests disable.
    LampLoopStop = vbTrue;
    cmdHCLtest->setEnabled(true);
    Frame1->setEnabled(true);
    Frame3->setEnabled(true);
    Frame4->setEnabled(true);
    Command1->setEnabled(false);
    // Three-byte types have nothing further to stop.
    if (!FourByte()) return;
    // Stop what still runs; an unanswered frame does not keep the window open.
    const QString pump = cmdPumpTest->text();
    try {
        if (pump == QStringLiteral("泵停止") || pump == QStringLiteral("蠕动泵停止"))
            SendInstrumentCommand(cmd::Cmd4PeristalticPump, 0, 0);
        if (cmdAutoTest->text() == QStringLiteral("回位")) SendInstrumentCommand(cmd::Cmd4SamplerMove, 0, 0);
    } catch (...) {
    }
}

// Marks the program busy through SetBusy and disables the whole window, so no second test can
// start while one waits.
void frmSelfTest::Lock() {
    SetBusy(1);
    setEnabled(false);
}

void frmSelfTest::Unlock() {
    SetBusy(0);
    setEnabled(true);
}

// Timer1 fires after ms and Timer1_Timer raises PauseElapsed; the wait ends on that flag, and the
// timer is switched off again.
void frmSelfTest::Pause(int ms) {
    Timer1.Interval = ms;
    Timer1.Enabled = true;
    PauseElapsed = 0;
    WaitUntil([this] { return PauseElapsed == vbTrue; }, -1);
    Timer1.Enabled = false;
}

void frmSelfTest::Timer1_Timer() {
    PauseElapsed = vbTrue;
    // Wakes the wait in Pause so that it re-checks PauseElapsed.
    WakeWaiters();
}

void frmSelfTest::Text1_KeyPress(int16_t& KeyAscii) {
    // Digits and backspace (8) pass through; any other key is cleared to 0 and beeps.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}
