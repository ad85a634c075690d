/*
 * Builds the modal mercury-trap settings dialog and moves the shared trap settings between the
 * settings file, the dialog's controls and the main window. The constructor lays out the controls
 * and wires each one to its handler. Form_Load has to run after it: it reads the file through
 * ReadTrapSettings and copies vm's values into the boxes and option buttons. Command1_Click checks
 * the ranges, copies the boxes back into vm and writes the file with WriteTrapSettings. When the
 * trap is switched on, it also pushes the read and delay times into the main window before
 * unloading. Each gas-flow box in Text2 and its UpDown1 control keep each other in step through
 * their Change handlers.
 */
#include "link/frmHgPast.h"

#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "link/TrapSettings.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {

// A small drawing of the accessory: the sample line, the gold trap in its
// heating coil and the way to the atomizer.
QPixmap TrapPicture() {
    // Draws on a fixed 150×180 pixmap. The coil is nine half-arcs at y = 56, 64, … 120, the next
    // step (128) being past 124. Each span of -180*16 (Qt counts sixteenths of a degree) runs
    // clockwise from three o'clock, which draws the lower half of each ellipse.
    QPixmap pm(150, 180);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(80, 80, 80), 3));
    p.drawLine(75, 10, 75, 50);
    p.drawLine(75, 130, 75, 170);
    p.setPen(QPen(QColor(120, 120, 120), 2));
    p.setBrush(QColor(230, 190, 60));
    p.drawRoundedRect(60, 50, 30, 80, 8, 8);
    p.setPen(QPen(QColor(200, 60, 40), 2));
    for (int y = 56; y <= 124; y += 8) p.drawArc(52, y - 3, 46, 8, 0, -180 * 16);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, 70, 20), Qt::AlignCenter, QStringLiteral("Hg"));
    return pm;
}

// The cast to int drops any fraction Val leaves, so a box reading "12.7" counts as 12 in the range
// checks and in the stored value.
int Number(const VbTextBox* box) { return static_cast<int>(Val(box->text())); }

}  // namespace

frmHgPast::frmHgPast() {
    setWindowTitle(QStringLiteral("汞捕集装置设定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // "开" is Option1[1] and "关" is Option1[0], so the index equals the HgTrapMode value that
    // Form_Load and Command1_Click map to it.
    Frame1 = new QGroupBox(QStringLiteral("汞捕集装置选择"), this);
    Option1[1] = new VbOptionButton(QStringLiteral("开"), Frame1);
    Option1[0] = new VbOptionButton(QStringLiteral("关"), Frame1);
    auto* l1 = new QHBoxLayout(Frame1);
    l1->addWidget(Option1[1]);
    l1->addWidget(Option1[0]);

    // maxLength only caps how many digits can be typed (three allow 999), so Command1_Click still
    // has to check each upper limit.
    auto box = [](QWidget* parent, int maxLength) {
        auto* t = new VbTextBox(parent);
        t->setMaxLength(maxLength);
        t->setFixedWidth(60);
        t->setAlignment(Qt::AlignRight);
        return t;
    };

    Frame4 = new QGroupBox(QStringLiteral("载气流量设置（0～600）mL/min"), this);
    auto* g4 = new QGridLayout(Frame4);
    const char* const gasCaptions[3] = {"捕集阶段", "释放阶段", "冷却阶段"};
    for (int i = 0; i < 3; ++i) {
        Text2[i] = box(Frame4, 3);
        UpDown1[i] = new UpDown(Frame4);
        UpDown1[i]->setRange(0, 600);
        // Each arrow click moves the flow by 100 mL/min within the 0–600 range set above.
        UpDown1[i]->Increment = 100;
        UpDown1[i]->setFixedSize(18, 26);
        g4->addWidget(new QLabel(QString::fromUtf8(gasCaptions[i]), Frame4), i, 0);
        g4->addWidget(Text2[i], i, 1);
        g4->addWidget(UpDown1[i], i, 2);
    }

    Frame3 = new QGroupBox(QStringLiteral("蠕动泵泵速设置（0～150）RPM"), this);
    auto* g3 = new QGridLayout(Frame3);
    Frame2 = new QGroupBox(QStringLiteral("时间设置"), this);
    auto* g2 = new QGridLayout(Frame2);
    // Row.index is the box's position in Text1. The two speed boxes (0 and 2) go in Frame3 and the
    // six time boxes in Frame2, interleaved so that Text1 follows the file's order, which
    // Form_Load and Command1_Click depend on.
    struct Row { int index; const char* caption; int maxLength; };
    const Row speeds[] = {{0, "进样泵速", 3}, {2, "清洗泵速", 3}};
    const Row times[] = {{1, "进样泵转时间(0～255)S", 3}, {3, "清洗泵转时间(0～255)S", 3},
                         {4, "读数时间(0～150)S", 3},     {5, "延迟时间(0～50)S", 2},
                         {6, "冷却时间（0～200）S", 3},   {7, "手动等待时间(0～60)S", 2}};
    int r = 0;
    for (const Row& row : speeds) {
        Text1[row.index] = box(Frame3, row.maxLength);
        g3->addWidget(new QLabel(QString::fromUtf8(row.caption), Frame3), r, 0);
        g3->addWidget(Text1[row.index], r++, 1);
    }
    r = 0;
    for (const Row& row : times) {
        Text1[row.index] = box(Frame2, row.maxLength);
        g2->addWidget(new QLabel(QString::fromUtf8(row.caption), Frame2), r, 0);
        g2->addWidget(Text1[row.index], r++, 1);
    }
    Option2[0] = new VbOptionButton(QStringLiteral("自动方式"), Frame2);
    Option2[1] = new VbOptionButton(QStringLiteral("手动方式"), Frame2);
    auto* modes = new QHBoxLayout;
    modes->addWidget(Option2[0]);
    modes->addWidget(Option2[1]);
    // The mode buttons take the row after the last time box, across both columns.
    g2->addLayout(modes, r, 0, 1, 2);
    // The automatic start comes only from a settings file: the operator can choose manual mode only.
    Option2[0]->setEnabled(false);

    Picture1 = new QLabel(this);
    Picture1->setPixmap(TrapPicture());
    Picture1->setFrameShape(QFrame::Box);

    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消"), this);

    auto* left = new QVBoxLayout;
    left->addWidget(Frame1);
    left->addWidget(Frame4);
    left->addWidget(Frame3);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(Frame2);
    right->addWidget(Picture1, 0, Qt::AlignHCenter);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addLayout(right);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    // Design values, until Form_Load shows the settings.
    UpDown1[0]->setValue(100);
    // The gas boxes start at 200, 200 and 600. These values are set before any signal is connected
    // below, so no Change handler runs for them here.
    for (int i = 0; i < 3; ++i) Text2[i]->setText(i == 2 ? QStringLiteral("600") : QStringLiteral("200"));

    for (int16_t i = 0; i < 2; ++i) {
        // The index is captured by value, so each lambda passes its own button's index to the
        // shared handler.
        connect(Option1[i], &VbOptionButton::Click, this, [this, i] { Option1_Click(i); });
        connect(Option2[i], &VbOptionButton::Click, this, [this, i] { Option2_Click(i); });
    }
    for (int16_t i = 0; i < 8; ++i)
        connect(Text1[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text1_KeyPress(i, k); });
    for (int16_t i = 0; i < 3; ++i) {
        connect(Text2[i], &VbTextBox::Change, this, [this, i] { Text2_Change(i); });
        connect(Text2[i], &VbTextBox::KeyPress, this, [this, i](int16_t& k) { Text2_KeyPress(i, k); });
        connect(UpDown1[i], &UpDown::Change, this, [this, i] { UpDown1_Change(i); });
    }
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    // The size is fixed only once the layouts are complete, so sizeHint covers every control.
    setFixedSize(sizeHint());
}

void frmHgPast::Form_Load() {
    // A missing file leaves the settings as they are. A file read in part is
    // named with the settings it did not give: "确定" writes what the dialog
    // shows over the whole file.
    const int read = ReadTrapSettings();
    // Only a partial read raises the message: -1 (no file) and kTrapSettingCount (whole file) both
    // skip it. For example, a read of 10 lists names 10–12, the three gas flows.
    if (read >= 0 && read < kTrapSettingCount) {
        QStringList missing;
        for (int k = read; k < kTrapSettingCount; ++k) missing << TrapSettingName(k);
        MsgBox(QStringLiteral("汞捕集装置的设定文件无法完整读取：\n") + QDir::toNativeSeparators(TrapSettingsPath()) +
                   QStringLiteral("\n以下设定未能从文件读入，显示的是软件当前的值：\n") +
                   missing.join(QStringLiteral("、")),
               vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
    }

    // Any HgTrapMode other than 1 shows as "关". Option1_Click is called directly so the frames are
    // enabled or disabled to match, whatever setValue does.
    Option1[vm.HgTrapMode == 1 ? 1 : 0]->setValue(true);
    Option1_Click(vm.HgTrapMode == 1 ? 1 : 0);
    // Same order as Text1's indices: speeds and times as the file holds them.
    const int16_t values[8] = {vm.HgSamplePumpSpeed, vm.HgSamplePumpSeconds, vm.HgWashPumpSpeed,
                               vm.HgWashPumpSeconds, vm.HgReadSeconds,       vm.HgDelaySeconds,
                               vm.CoolingTime,       vm.HgManualWaitSeconds};
    for (int i = 0; i < 8; ++i) Text1[i]->setText(QString::number(values[i]));
    Option2[vm.HgWaitMode == 1 ? 1 : 0]->setValue(true);
    Option2_Click(vm.HgWaitMode == 1 ? 1 : 0);
    for (int i = 0; i < 3; ++i) Text2[i]->setText(QString::number(vm.HgStageGas[i]));
}

// The index is ignored; the state comes from Option1[0]. With "关" chosen, frames 2–4 are disabled,
// while Frame1 stays enabled so the trap can be switched back on.
void frmHgPast::Option1_Click(int16_t) {
    const bool on = !Option1[0]->Value();
    for (QGroupBox* f : {Frame2, Frame3, Frame4}) f->setEnabled(on);
}

// The manual waiting time can be edited only while "手动方式" is selected.
void frmHgPast::Option2_Click(int16_t) { Text1[7]->setEnabled(!Option2[0]->Value()); }

// Only digits and backspace (8) pass. Setting KeyAscii to 0 swallows any other key, so no minus
// sign or decimal point can be typed.
void frmHgPast::Text1_KeyPress(int16_t, int16_t& KeyAscii) {
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8) return;
    KeyAscii = 0;
    Beep();
}

// The gas boxes use the same digit filter; Index is passed on but not used.
void frmHgPast::Text2_KeyPress(int16_t Index, int16_t& KeyAscii) { Text1_KeyPress(Index, KeyAscii); }

void frmHgPast::Text2_Change(int16_t Index) {
    VbTextBox* t = Text2[Index];
    UpDown* u = UpDown1[Index];
    const double v = Val(t->text());
    // A value above the up-down's Max is cut down to it: typing 650 becomes "600".
    if (v > u->Max) t->setText(QString::number(u->Max));
    if (Val(t->text()) >= u->Min) u->setValue(static_cast<int>(Val(t->text())));
    // The box is finally rewritten from the up-down's value, so after each change the box shows
    // what the up-down holds.
    t->setText(QString::number(u->Value()));
}

void frmHgPast::UpDown1_Change(int16_t Index) { Text2[Index]->setText(QString::number(UpDown1[Index]->Value())); }

void frmHgPast::Command1_Click() {
    // The limits are 150 for both pump speeds and the read time (box 4), 255 for both pump times,
    // 50 for delay, 200 for cooling and 60 for manual wait. The gas flows are not checked here
    // because Text2_Change already holds them at 600 or below.
    const bool speedTooHigh = Number(Text1[0]) > 150 || Number(Text1[2]) > 150 || Number(Text1[4]) > 150;
    const bool timeTooLong = Number(Text1[1]) > 255 || Number(Text1[3]) > 255 || Number(Text1[5]) > 50 ||
                             Number(Text1[6]) > 200 || Number(Text1[7]) > 60;
    if (speedTooHigh || timeTooLong) {
        // On any value over its limit, nothing is stored or written and the dialog stays open.
        MsgBox(QString::fromUtf8(kTrapRangeText), vbOKOnly, QString());
        return;
    }

    // The trap counts as on unless "关" is selected.
    vm.HgTrapMode = Option1[0]->Value() ? 0 : 1;
    int16_t* const settings[8] = {&vm.HgSamplePumpSpeed, &vm.HgSamplePumpSeconds, &vm.HgWashPumpSpeed,
                                  &vm.HgWashPumpSeconds, &vm.HgReadSeconds,       &vm.HgDelaySeconds,
                                  &vm.CoolingTime,       &vm.HgManualWaitSeconds};
    // The checks above keep every value at 255 or below, so each fits int16_t.
    for (int i = 0; i < 8; ++i) *settings[i] = static_cast<int16_t>(Number(Text1[i]));
    // The mode is manual (1) unless "自动方式" is selected.
    vm.HgWaitMode = Option2[0]->Value() ? 0 : 1;
    for (int i = 0; i < 3; ++i) vm.HgStageGas[i] = static_cast<int16_t>(Number(Text2[i]));

    // The settings apply whether or not the file takes them.
    if (!WriteTrapSettings()) {
        MsgBox(QStringLiteral("汞捕集装置的设定无法写入文件“%1”，新的设定只在本次运行中有效！")
                   .arg(TrapSettingsPath()),
               vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
    }

    // The main window's read and delay times are replaced only while the trap is on. Label9[0]
    // shows their sum: read 20 and delay 5 give 25.
    if (vm.HgTrapMode == 1) {
        frmMain& f = frmMain::Get();
        vm.ReadSeconds = vm.HgReadSeconds;
        vm.DelaySeconds = vm.HgDelaySeconds;
        f.Text8[5]->setText(QString::number(vm.HgReadSeconds));
        f.Text8[6]->setText(QString::number(vm.HgDelaySeconds));
        f.Label15[0]->setText(QString::number(vm.HgDelaySeconds));
        f.Label9[0]->setText(QString::number(int(vm.HgReadSeconds) + vm.HgDelaySeconds));
    }
    // The dialog closes only on success; a failed range check has already returned.
    Unload();
}

// Cancel leaves vm and the file untouched.
void frmHgPast::Command2_Click() { Unload(); }
