/*
 * Keeps the serial port number vm.ComPort in comport.txt in the program folder and offers a dialog
 * with four radio buttons for COM1 to COM4 to change it. LoadComPortSetting reads the file once at
 * start. The dialog's Form_Load preselects the current port. OK takes the checked button into
 * vm.ComPort and rewrites the file before unloading. Cancel unloads and leaves both the setting
 * and the file as they were.
 */
#include "state/ComPortSetting.h"

#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/VyrModule.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const char* const kComPortFile = "comport.txt";
}

void LoadComPortSetting()
{
    const std::optional<QStringList> lines = ReadTextLines(AppFile(kComPortFile));
    if (!lines) {
        vm.ComPort = 1; // no setting yet: the first port
        return;
    }
    // Only the last line counts; an empty file gives an empty text here rather than a missing
    // line.
    const QString last = lines->isEmpty() ? QString() : lines->last();
    try {
        // CByte throws VbError when Val's number does not fit a byte, for example "300", and that
        // lands in the catch below.
        vm.ComPort = CByte(Val(last));
    } catch (const VbError&) {
        vm.ComPort = 1; // not a port number at all
    }
}

// ---------------------------------------------------------------------------

SetupCom::SetupCom()
{
    setWindowTitle("通讯串行口设置");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Frame1 = new QGroupBox(this);
    auto* group = new QButtonGroup(this);
    auto* frameLayout = new QHBoxLayout(Frame1);
    // Button i shows COM(i+1) and has id i in the group, so the checked index i stands for port
    // i+1.
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), Frame1);
        group->addButton(Option1[i], i);
        frameLayout->addWidget(Option1[i]);
    }
    OKButton = new QPushButton("确定", this);
    OKButton->setDefault(true);
    CancelButton = new QPushButton("取消", this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    // Fixing the size at the layout's hint keeps the dialog exactly as large as its radio buttons
    // and push buttons need.
    setFixedSize(sizeHint());

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

void SetupCom::Form_Load()
{
    // A port outside 1..4 (e.g. an unreadable setting) preselects nothing.
    if (vm.ComPort >= 1 && vm.ComPort <= 4)
        Option1[vm.ComPort - 1]->setChecked(true);
}

void SetupCom::OKButton_Click()
{
    // The first checked button wins. When none is checked, because the port was outside 1..4 at
    // load, vm.ComPort keeps its old value and that value is written.
    for (int i = 0; i < 4; ++i) {
        if (Option1[i]->isChecked()) {
            vm.ComPort = static_cast<uint8_t>(i + 1);
            break;
        }
    }
    // One write through a temporary file that replaces the old one: a failed
    // write leaves the previous setting, never an empty file.
    const bool saved = WriteTextLines(AppFile(kComPortFile), QStringList{QString::number(vm.ComPort)});
    // A failed save still leaves the new port in vm.ComPort for this session; only the next start
    // loses it.
    if (!saved)
        MsgBox("串口设置无法保存到文件 comport.txt，下次启动时将不再有效！", vbExclamation, "操作提示");
    Unload();
}

void SetupCom::CancelButton_Click()
{
    Unload();
}
