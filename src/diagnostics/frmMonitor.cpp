// The signal monitor window: controls, ignition, runs, settings, closing.
#include "diagnostics/frmMonitor.h"

#include <QCloseEvent>
#include <algorithm>

#include "diagnostics/DiagTypes.h"
#include "link/Link.h"
#include "platform/Canvas.h"
#include "platform/CommonDialog.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/InstrTypes.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
// Image indexes in the main window's toolbar image list: 14 while the furnace is out and the
// caption offers "点火", 53 while it is lit.
constexpr int kFireImage = 14;     // picture of "点火"
constexpr int kOutImage = 53;      // picture of "熄火"
// The ignition button on the main toolbar; Form_Load reads its caption and Ignite writes it, so
// both windows show one state.
constexpr int kMainIgnitionButton = 18;
// Status bar panel that Ignite sets to YES or NO.
constexpr int kFurnacePanel = 4;
// On four-byte types, Run moves to the next chart point every fifth pass of its loop, because
// ReadMonitorSignal there stores a value without advancing.
constexpr int kPassesPerPoint = 5; // four-byte family

QLabel* Lbl(QWidget* parent, const QString& text, int left, int top, int width, int height = 255) {
    auto* l = new QLabel(text, parent);
    MoveTw(l, left, top, width, height);
    return l;
}
bool FourByte() { return InGroup(vm.InstrID, itgFourByteFrame); }
}  // namespace

frmMonitor::frmMonitor()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmMonitor");
    setWindowTitle(QStringLiteral("仪器静态监视"));
    setModal(true);
    setFixedSize(TwipsToPixels(11130), TwipsToPixels(7335));
    // Each channel gets kMaxPoint + 1 = 30001 zeroed slots, so any MonitorPointCount from 0 to
    // kMaxPoint is a valid index; AdvancePoint never lets it go higher.
    for (auto& p : MonitorPoints) p.assign(kMaxPoint + 1, 0.0f);

    Toolbar1 = new VbToolBar(this);
    Toolbar1->setImageList(&frmMain::Get().imlToolbarIcons);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    Toolbar1->AddButton(QStringLiteral("Fire"), QStringLiteral("点火"), QStringLiteral("点火"), kFireImage);
    Toolbar1->AddButton(QStringLiteral("Start"), QStringLiteral("开始"), QStringLiteral("开始"), 46);
    Toolbar1->AddButton(QStringLiteral("Stop"), QStringLiteral("停止"), QStringLiteral("停止"), 9);
    Toolbar1->AddButton(QStringLiteral("Clear"), QStringLiteral("清屏"), QStringLiteral("清屏"), 42);
    MoveTw(Toolbar1, 0, 0, 11130, 840);

    Picture2 = new PictureBox(this);
    Picture2->BackColor = RGB(230, 255, 255);
    MoveTw(Picture2, 660, 960, 7200, 6015);
    Label2[0] = Lbl(this, QString(), 0, 900, 640);
    Label2[0]->setAlignment(Qt::AlignRight);
    Label2[1] = Lbl(this, QStringLiteral("0"), 660, 6990, 300);
    Label2[2] = Lbl(this, QString(), 7560, 6990, 400);

    Frame1 = new QGroupBox(QStringLiteral("参数设置"), this);
    MoveTw(Frame1, 8040, 900, 2940, 2400);
    Lbl(Frame1, QStringLiteral("纵坐标调整："), 120, 300, 1500);
    Lbl(Frame1, QStringLiteral("满屏时间调整："), 120, 1260, 1500);
    for (int i = 0; i < 2; ++i) {
        Slider1[i] = new QSlider(Qt::Horizontal, Frame1);
        // The zoom slider runs 1..10 and the span slider 1..30 minutes; Slider1_Change copies each
        // value into vm.
        Slider1[i]->setRange(1, i == 0 ? 10 : 30);
        MoveTw(Slider1[i], 120, i == 0 ? 600 : 1560, 2000, 400);
    }
    Lbl(Frame1, QStringLiteral("10倍"), 2200, 660, 700);
    Lbl(Frame1, QStringLiteral("30分钟"), 2200, 1620, 700);

    Frame2 = new QGroupBox(QStringLiteral("通道参数"), this);
    MoveTw(Frame2, 8040, 3480, 2940, 3480);
    static const char* names[4] = {"A信号：", "B信号：", "C信号：", "D信号："};
    for (int ch = 0; ch < 4; ++ch) {
        // Channel rows are 720 twips apart from 420, so channel 2 sits at 1860.
        const int top = 420 + 720 * ch;
        Label4[ch] = Lbl(Frame2, QString::fromUtf8(names[ch]), 120, top, 800);
        Label3[ch] = Lbl(Frame2, QString(), 900, top, 800);
        // Slots 4..7 of Label4 hold the element names, set in Form_Load and drawn in bold.
        Label4[ch + 4] = Lbl(Frame2, QString(), 1740, top, 500);
        QFont bold = Label4[ch + 4]->font();
        bold.setBold(true);
        Label4[ch + 4]->setFont(bold);
        Picture3[ch] = new ClickFrame(Frame2);
        MoveTw(Picture3[ch], 2340, top - 30, 450, 300);
    }
    static const int32_t swatch[4] = {RGB(192, 0, 0), RGB(0, 0, 192), RGB(0, 128, 0), RGB(192, 0, 192)};
    for (int ch = 0; ch < 4; ++ch) Picture3[ch]->setBackColor(swatch[ch]);

    connect(Toolbar1, &VbToolBar::ButtonClick, this, [this](int b) { Toolbar1_ButtonClick(b); });
    for (int16_t i = 0; i < 2; ++i)
        connect(Slider1[i], &QSlider::valueChanged, this, [this, i] { Slider1_Change(i); });
    for (int16_t ch = 0; ch < 4; ++ch)
        connect(Picture3[ch], &ClickFrame::Click, this, [this, ch] { Picture3_Click(ch); });
}

void frmMonitor::Form_Load() {
    Label2[1]->setText(QStringLiteral("0"));
    Label2[2]->setText(QString::number(vm.MonitorMinutes));
    // A zoom of zero or less is raised to 1 before it is used as a divisor; zoom 2 labels the top
    // of the scale "2000.0".
    if (vm.MonitorZoom <= 0) vm.MonitorZoom = 1;
    Label2[0]->setText(Format(4000.0 / vm.MonitorZoom, QStringLiteral("0.0")));
    // Both values are read before either slider is set, because setting a slider fires
    // Slider1_Change, which writes the slider's value, clamped to its range, back into vm.
    const int zoom = vm.MonitorZoom, minutes = vm.MonitorMinutes;
    Slider1[0]->setValue(zoom);
    Slider1[1]->setValue(minutes);

    // The furnace state is taken from the main toolbar: a caption of "点火" there means the furnace
    // is out.
    const bool out = frmMain::Get().tbToolBar->Caption(kMainIgnitionButton) == QStringLiteral("点火");
    Toolbar1->setCaption(btnIgnition, out ? QStringLiteral("点火") : QStringLiteral("熄火"));
    Toolbar1->setImage(btnIgnition, out ? kFireImage : kOutImage);

    for (int ch = 0; ch < 4; ++ch) {
        const bool on = vm.ChannelOn[ch] == vbTrue;
        Label4[ch]->setVisible(on);
        Label4[ch + 4]->setVisible(on);
        Label4[ch + 4]->setText(vm.ChannelElement[ch]);
        Picture3[ch]->setVisible(on);
        Label3[ch]->setVisible(on);
    }
    // Counters restart with each opening, and painting point 0 draws only the empty grid.
    MonitorStopFlag = 0;
    MonitorReadingCount = 0;
    MonitorPointCount = 0;
    Monitor_Paint(0);
}

// Run disables Start and Stop enables it again, so a disabled Start means a run is in progress.
bool frmMonitor::Running() const { return !Toolbar1->ButtonEnabled(btnStart); }

// Form_Unload is asked once. If it sets cancel the close is refused and asked again on the next
// try; once it has passed, unloaded_ skips it.
void frmMonitor::closeEvent(QCloseEvent* e) {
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

// Escape goes through close, so the running check in Form_Unload applies to it too.
void frmMonitor::reject() { close(); }

void frmMonitor::Form_Unload(int16_t& Cancel) {
    if (Running()) {
        MsgBox(QStringLiteral("请先停止测量，再退出本窗口！"));
        Cancel = 1;
    }
}

void frmMonitor::Toolbar1_ButtonClick(int Button) {
    // Cleared before each command so that Ignite can tell a failure of its own exchange from an
    // earlier one.
    vm.AbortFlag = 0;
    switch (Button) {
    case btnIgnition: Ignite(); break;
    case btnStart: Run(); break;
    case btnStop: Stop(); break;
    case btnClear: Clear(); break;
    default: break;
    }
}

void frmMonitor::Ignite() {
    frmMain& m = frmMain::Get();
    // The caption shows the action on offer: "点火" sends 1 to light, anything else sends 0.
    const bool light = Toolbar1->Caption(btnIgnition) == QStringLiteral("点火");
    SendIgnition(light ? 1 : 0);
    if (vm.AbortFlag != 0) return;  // the exchange failed: nothing changes
    const QString caption = light ? QStringLiteral("熄火") : QStringLiteral("点火");
    const int image = light ? kOutImage : kFireImage;
    // Only after a successful exchange do this toolbar, the main status panel and the main toolbar
    // all get the same caption and image.
    vm.FurnaceLit = light ? vbTrue : vbFalse;
    Toolbar1->setCaption(btnIgnition, caption);
    Toolbar1->setImage(btnIgnition, image);
    m.StatusBar1->setPanelText(kFurnacePanel, light ? QStringLiteral("YES") : QStringLiteral("NO"));
    m.tbToolBar->setImage(kMainIgnitionButton, image);
    m.tbToolBar->setCaption(kMainIgnitionButton, caption);
    m.tbToolBar->setToolTipText(kMainIgnitionButton, caption);
}

void frmMonitor::Run() {
    MonitorStopFlag = 0;
    Toolbar1->setButtonEnabled(btnIgnition, false);
    Toolbar1->setButtonEnabled(btnStart, false);
    Toolbar1->setButtonEnabled(btnClear, false);
    for (auto& v : MonitorValues) v = 0;
    MonitorReadingCount = 0;
    // Restarts the count of good readings for this run.
    goodReadings_ = 0;
    SendLampCurrents();
    SendPmtVoltage();
    const bool four = FourByte();
    int passes = 0;
    bool goOn = true;
    // The loop pumps window events each pass, so Stop takes effect through MonitorStopFlag; it
    // also ends when ReadMonitorSignal returns false.
    while (goOn && MonitorStopFlag != vbTrue) {
        DoEvents();
        // Checked again because the Stop handler runs inside DoEvents; this saves one more
        // exchange after Stop.
        if (MonitorStopFlag == vbTrue) break;
        // Passes 5, 10, 15 and so on advance; three-byte types advance inside ReadMonitorSignal
        // after 50 good readings instead.
        if (four && ++passes % kPassesPerPoint == 0) {
            AdvancePoint();
            Monitor_Paint(MonitorPointCount);
        }
        goOn = ReadMonitorSignal();
    }
}

// Stop only raises the flag; the loop in Run sees it at its next check.
void frmMonitor::Stop() {
    MonitorStopFlag = vbTrue;
    Toolbar1->setButtonEnabled(btnIgnition, true);
    Toolbar1->setButtonEnabled(btnStart, true);
    Toolbar1->setButtonEnabled(btnClear, true);
}

void frmMonitor::Clear() {
    Picture2->Cls();
    for (int ch = 0; ch < vm.ChannelCount && ch < 4; ++ch) {
        if (vm.ChannelOn[ch] != vbTrue) continue;
        Label3[ch]->clear();
        // Zeroes only the used part of each channel's buffer, points 0..min(count, kMaxPoint), for
        // channels that are switched on.
        std::fill(MonitorPoints[ch].begin(), MonitorPoints[ch].begin() + std::min(MonitorPointCount, kMaxPoint) + 1, 0.0f);
    }
    MonitorPointCount = 0;
    Monitor_Paint(0);
}

// The next point number; beyond the last one the oldest point gives way.
void frmMonitor::AdvancePoint() {
    // Until the buffer is full, the next reading simply goes into the next slot.
    if (MonitorPointCount < kMaxPoint) {
        ++MonitorPointCount;
        return;
    }
    // Once full, each channel is shifted one slot left, dropping point 0 and emptying slot
    // kMaxPoint. The count stays at kMaxPoint, so later readings keep landing in the last slot.
    for (auto& p : MonitorPoints) {
        std::move(p.begin() + 1, p.end(), p.begin());
        p[kMaxPoint] = 0.0f;
    }
}

// Index 1 is the span and any other index is the zoom; the plot is redrawn at the current point
// count either way.
void frmMonitor::Slider1_Change(int16_t Index) {
    if (Index == 1) {
        vm.MonitorMinutes = static_cast<uint8_t>(Slider1[1]->value());
        Label2[2]->setText(QString::number(vm.MonitorMinutes));
    } else {
        vm.MonitorZoom = static_cast<int16_t>(Slider1[0]->value());
        if (vm.MonitorZoom <= 0) vm.MonitorZoom = 1;
        Label2[0]->setText(Format(4000.0 / vm.MonitorZoom, QStringLiteral("0.0")));
    }
    Monitor_Paint(MonitorPointCount);
}

void frmMonitor::Picture3_Click(int16_t Index) {
    CommonDialog& dlg = *frmMain::Get().dlgCommonDialog;
    dlg.DialogTitle = QStringLiteral("通道颜色设置");
    // With CancelError set, a cancel surfaces as a VbError, caught below.
    dlg.CancelError = true;
    try {
        dlg.ShowColor();
    } catch (const VbError&) {
        return;  // cancelled: the colour stays
    }
    Picture3[Index]->setBackColor(dlg.Color);
    // The colour is kept in vm.ChannelColor, which Monitor_Paint uses for that channel's line.
    vm.ChannelColor[Index] = dlg.Color;
}
