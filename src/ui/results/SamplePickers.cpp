/*
 * Two modal dialogs owned by the main window. frmSampleType lists the sample kinds from
 * vm.SampleKindText when loaded and, on OK, copies the chosen entry into the main window's Text9.
 * XiShiForm edits the dilution factor. Its Form_Load fills the box from vm.DilutionFactor and
 * clears DilutionCancelled, and its key filter lets through only digits, backspace, the point and
 * Enter. Its OK rounds the value, checks it against 1..10, then stores it and unloads. CancelInput
 * sets DilutionCancelled to -1 instead.
 */
#include "ui/results/SamplePickers.h"

#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "platform/Prompt.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

namespace {
// Number of entries read from vm.SampleKindText, indexes 0 to 13.
constexpr int kSampleKinds = 14;
// Upper bound that Command1_Click checks the rounded factor against.
constexpr double kMaxDilution = 10;
} // namespace

frmSampleType::frmSampleType() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("frmSampleType"));
    setWindowTitle(QStringLiteral("溶液类型"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    List1 = new QListWidget(this);
    // Geometry is given in twips, the same unit the TwipsToPixels calls turn into the dialog's
    // pixel size.
    MoveTw(List1, 120, 120, 2800, 3200);
    Label1 = new QLabel(QStringLiteral("注：用户可以在此选择样品溶液的种类，进行相应测量。"), this);
    Label1->setWordWrap(true);
    MoveTw(Label1, 3100, 200, 1800, 1200);
    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    MoveTw(cmdOK, 3300, 1800, 1300, 420);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    MoveTw(cmdCancel, 3300, 2500, 1300, 420);
    setFixedSize(TwipsToPixels(5100), TwipsToPixels(3500));
    move(TwipsToPixels(3000), TwipsToPixels(2000));
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmSampleType::Form_Load()
{
    // Rows are filled in kind order, so a list row number equals its kind index.
    for (int k = 0; k < kSampleKinds; ++k) List1->addItem(vm.SampleKindText[k]);
}

void frmSampleType::cmdOK_Click()
{
    // With no entry chosen the editor keeps its text.
    if (List1->currentRow() >= 0) frmMain::Get().Text9->setText(List1->currentItem()->text());
    // OK closes the dialog whether or not an entry was chosen.
    Unload();
}

void frmSampleType::cmdCancel_Click() { Unload(); }

XiShiForm::XiShiForm() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("XiShiForm"));
    setWindowTitle(QStringLiteral("稀释"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    Frame1 = new QGroupBox(this);
    MoveTw(Frame1, 120, 60, 4300, 900);
    Label2 = new QLabel(QStringLiteral("请输入稀释倍数（不能>10倍）："), Frame1);
    MoveTw(Label2, 150, 360, 2900, 300);
    Text2 = new VbTextBox(Frame1);
    MoveTw(Text2, 3100, 320, 1000, 330);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setDefault(true);
    MoveTw(Command1, 1600, 1100, 1300, 420);
    resize(TwipsToPixels(4600), TwipsToPixels(1700));
    connect(Text2, &VbTextBox::KeyPress, this, [this](int16_t& k) { Text2_KeyPress(k); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void XiShiForm::Form_Load()
{
    Text2->setText(QString::number(vm.DilutionFactor));
    vm.DilutionCancelled = 0;
}

void XiShiForm::Text2_KeyPress(int16_t& KeyAscii)
{
    // Digits, backspace (8) and the decimal point reach the box unchanged.
    if ((KeyAscii >= '0' && KeyAscii <= '9') || KeyAscii == 8 || KeyAscii == '.') return;
    if (KeyAscii == 13) return;  // the default button takes Enter
    // A zeroed KeyAscii discards the key, so typing 'a' leaves the box as it was and only beeps.
    KeyAscii = 0;
    Beep();
}

void XiShiForm::Command1_Click()
{
    const double v = Val(Text2->Text());
    // Rounded half to even; the box's own bound of 10 keeps the factor
    // far inside a 16-bit number.
    const double factor = std::nearbyint(v);
    // A value such as 0.4 rounds to 0 and gets the "enter a factor" message; the dialog stays
    // open.
    if (factor == 0) {
        MsgBox(QStringLiteral("请输入稀释倍数！"), vbOKOnly, QString());
        return;
    }
    // 10.4 rounds to 10 and is accepted, 10.6 rounds to 11 and is refused, and -3 is refused.
    if (factor < 1 || factor > kMaxDilution) {
        MsgBox(QStringLiteral("稀释倍数只能在1到10倍之间！"), vbOKOnly, QString());
        return;
    }
    vm.DilutionFactor = int16_t(factor);
    // A stored factor always leaves the cancel flag at 0, so the reader can tell OK from
    // CancelInput.
    vm.DilutionCancelled = 0;
    Unload();
}

void XiShiForm::CancelInput()
{
    // -1 marks the input as cancelled, while the factor keeps its earlier value.
    vm.DilutionCancelled = -1;
    Unload();
}
