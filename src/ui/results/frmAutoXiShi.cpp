#include "ui/results/frmAutoXiShi.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
const char* const kRangeText = "自动稀释样品的范围是1-100倍";
}

frmAutoXiShi::frmAutoXiShi() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("frmAutoXiShi"));
    setWindowTitle(QStringLiteral("输入稀释倍数"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Frame1 = new QGroupBox(this);
    MoveTw(Frame1, 240, 120, 3900, 1300);
    Text1 = new VbTextBox(Frame1);
    Text1->setMaxLength(3);
    Text1->setText(QStringLiteral("10"));
    MoveTw(Text1, 1400, 250, 1000, 360);
    Label1 = new QLabel(QString::fromUtf8(kRangeText), Frame1);
    MoveTw(Label1, 250, 800, 3500, 300);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    MoveTw(Command1, 500, 1650, 1300, 450);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    MoveTw(Command2, 2500, 1650, 1300, 450);
    Command1->setDefault(true);
    Command2->setAutoDefault(false);
    setFixedSize(TwipsToPixels(4400), TwipsToPixels(2400));

    connect(Text1, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text1_KeyPress(k); });
    connect(Text1, &QLineEdit::returnPressed, this, [this] { Command1_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmAutoXiShi::Form_Load()
{
    answered_ = false;
}

// A ratio outside 1..100 cannot divide the pump speeds as the note says:
// it is refused and the dialog stays open.
void frmAutoXiShi::Command1_Click()
{
    const double ratio = Val(Text1->Text());
    if (ratio < 1 || ratio > 100) {
        MsgBox(QString::fromUtf8(kRangeText) + QStringLiteral("！"), vbOKOnly | vbExclamation, QStringLiteral("操作提示"));
        Text1->setFocus();
        Text1->selectAll();
        return;
    }
    if (vm.GridRow[0] <= 0) vm.GridRow[0] = 1;
    vm.AutoDiluteRatio = QVariant::fromValue(static_cast<float>(ratio));
    answered_ = true;
    Unload();
}

void frmAutoXiShi::Command2_Click()
{
    answered_ = true;
    Unload();
    vm.AbortFlag = vbTrue;
}

// Digits, Backspace and Esc pass; anything else is dropped without a beep.
void frmAutoXiShi::Text1_KeyPress(int16_t& KeyAscii)
{
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == 27) return;
    KeyAscii = 0;
}

// Closed through its frame: the ratio confirmed last stands; before any
// ratio was ever confirmed there is none to measure with, which counts as
// "取消".
void frmAutoXiShi::closeEvent(QCloseEvent* e)
{
    e->accept();
    if (answered_) return;
    answered_ = true;
    const bool none = !vm.AutoDiluteRatio.isValid() || vm.AutoDiluteRatio.toFloat() < 1;
    Unload();
    if (none) vm.AbortFlag = vbTrue;
}

// Esc belongs to the box (it passes its key filter); it closes nothing.
void frmAutoXiShi::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}
