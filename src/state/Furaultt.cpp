/*
 * Shows the instrument configuration read-only as nine caption labels, each with a value label
 * beside it. Form_Load fills the values from vm: model name, channel count, lamp count, and the
 * six accessory bytes InstrCfg 0..5 turned into text by ConfigItemText. OK only unloads the
 * dialog.
 */
#include "state/Furaultt.h"

#include "platform/Prompt.h"
#include "state/InstrTypes.h"
#include "state/SamplerTable.h"
#include "state/VyrModule.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

Furaultt::Furaultt()
{
    setWindowTitle("仪器配置");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    // Row i holds caption i in column 0 and value label Label2[i] in column 1; rows 3..8 are the
    // six accessory items.
    static const char* const kCaptions[9] = {"仪器型号：", "通道数：", "空芯阴极灯数：", "进样方式：",
                                             "原子化器类型：", "自动进样器类型：", "进样泵类型：",
                                             "进样泵个数：", "气路类型："};
    Frame1 = new QGroupBox(this);
    auto* grid = new QGridLayout(Frame1);
    for (int i = 0; i < 9; ++i) {
        Label1[i] = new QLabel(kCaptions[i], Frame1);
        Label1[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Label2[i] = new QLabel(Frame1);
        grid->addWidget(Label1[i], i, 0);
        grid->addWidget(Label2[i], i, 1);
    }
    OKButton = new QPushButton("确定", this);
    OKButton->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKButton);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(buttons);

    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
}

QString Furaultt::ConfigItemText(uint8_t Item, uint8_t Value)
{
    switch (Item) {
    case 0:
        // Each text ends in a space; a value without a text, such as 2 here, leaves the label
        // empty.
        return Value == 0 ? "自动进样 " : Value == 1 ? "手动进样 " : QString();
    case 1:
        return Value == 0 ? "恒温－手动升降原子化器 " : Value == 1 ? "恒温－自动升降原子化器 " : QString();
    case 2:
        // Square and round trays of every known type, with their size.
        if (Value > 7)
            return QString();
        // The position count comes from vm.TrayPositions, not from Value. Value only picks round
        // or square through IsRoundTray, so Values 0..7 all show the same count.
        return QString::number(vm.TrayPositions)
            + (IsRoundTray(Value) ? "位圆盘自动进样器 " : "位方盘自动进样器 ");
    case 3:
        return Value == 0 ? "蠕动泵进样 " : Value == 1 ? "注射泵进样 " : QString();
    case 4:
        // Item 4 is a plain count, for example Value 2 gives "2个".
        return QString::number(Value) + "个";
    case 5:
        // Item 5 shows this one text whatever Value holds.
        return "阵列式电磁阀控制气路 ";
    default:
        return QString();
    }
}

void Furaultt::Form_Load()
{
    // Type M418 is shown as M418/M417; any other type shows as "Vyr-" followed by its name.
    Label2[0]->setText(vm.InstrType == "M418" ? QString("Vyr-M418/M417") : "Vyr-" + vm.InstrType);
    Label2[1]->setText(QString::number(vm.ChannelCount) + "道");
    // The lamp count shown equals the channel count.
    Label2[2]->setText(QString::number(vm.ChannelCount) + "支");
    // Item k goes to Label2[k+3], so InstrCfg 0..5 fill rows 3..8.
    for (uint8_t item = 0; item <= 5; ++item)
        Label2[item + 3]->setText(ConfigItemText(item, vm.InstrCfg[item]));
    // Models without an autosampler show "无" in row 5, the autosampler type, whatever InstrCfg[2]
    // holds.
    if (InGroup(vm.InstrID, itgNoAutosampler))
        Label2[5]->setText("无");
}

void Furaultt::OKButton_Click()
{
    Unload();
}
