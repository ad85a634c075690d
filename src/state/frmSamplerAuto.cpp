/*
 * Modal dialog for choosing the autosampler type from the eight names in vm.SamplerTypeText. Those
 * names must already have been filled by FillSamplerTypeText. Typed characters are rejected with a
 * beep, so only a list choice is possible. Confirming writes the choice to the configuration
 * database first. Only when that write succeeds are vm.InstrCfg and the tray table changed.
 */
#include "state/frmSamplerAuto.h"

#include "platform/Prompt.h"
#include "state/InstrConfig.h"
#include "state/SamplerTable.h"
#include "state/VyrModule.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

frmSamplerAuto::frmSamplerAuto()
{
    setWindowTitle("自动进样器选择");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Frame1 = new QGroupBox(this);
    Combo1 = new QComboBox(Frame1);
    Combo1->setEditable(false);
    Combo1->setMinimumContentsLength(14);
    Combo1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Routes the combo's key presses through eventFilter to Combo1_KeyPress.
    Combo1->installEventFilter(this);
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Combo1);

    Command1 = new QPushButton("确定", this);
    Command1->setDefault(true);
    Command2 = new QPushButton("取消", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmSamplerAuto::Form_Load()
{
    Combo1->clear();
    // Each item stores its type code, so the selection maps back to the code whatever the text
    // says.
    for (int i = 0; i <= 7; ++i)
        Combo1->addItem(vm.SamplerTypeText[i], i);
    // An unknown configured type preselects nothing.
    const uint8_t current = vm.InstrCfg[InstrCfgIndex::SamplerType];
    Combo1->setCurrentIndex(current <= 7 ? current : -1);
    // The closed list shows the longest type whole in the font in use.
    Combo1->setMinimumWidth(Combo1->sizeHint().width());
    // Lifts the fixed size set at the previous opening, so the dialog can take the new size hint.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->invalidate();
    layout()->activate();
    setFixedSize(sizeHint());
}

bool frmSamplerAuto::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Combo1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only keys that produce text reach the handler; arrow keys have empty text and still move
        // the selection.
        if (!key->text().isEmpty()) {
            int ascii = key->text().at(0).unicode();
            Combo1_KeyPress(ascii);
            // Combo1_KeyPress always sets the code to 0, so every text key is swallowed here.
            if (ascii == 0)
                return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmSamplerAuto::Combo1_KeyPress(int& KeyAscii)
{
    // Only a choice from the list is possible.
    KeyAscii = 0;
    Beep();
}

void frmSamplerAuto::Command1_Click()
{
    const uint8_t current = vm.InstrCfg[InstrCfgIndex::SamplerType];
    const int index = Combo1->currentIndex();
    // With nothing selected, the current type is written back unchanged.
    const uint8_t chosen = index >= 0 ? static_cast<uint8_t>(Combo1->itemData(index).toInt()) : current;

    // The database first: the configuration in use changes only when it is kept.
    if (!WriteSamplerTypeToConfig(chosen)) {
        MsgBox("自动进样器类型无法写入仪器配置文件，设置没有改变！", vbExclamation, "操作提示");
        return;
    }
    // The tray table is rebuilt only on a change, although the same type is still written to the
    // database.
    if (chosen != current) {
        vm.InstrCfg[InstrCfgIndex::SamplerType] = chosen;
        SetSamplerTable();
    }
    Unload();
}

void frmSamplerAuto::Command2_Click()
{
    Unload();
}
