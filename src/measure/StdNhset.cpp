/*
 * Builds and runs the fit-order dialog, which has one row per channel A to D with a label and a
 * fixed list, next to confirm and cancel buttons. Form_Load fills each list from vm.CurveType and
 * enables only the rows whose channel has vm.ChannelOn equal to vbTrue. Command1_Click copies each
 * selection back, then refreshes the curve results and redraws the calibration curve before
 * closing. Command2_Click closes with no change.
 */
#include "measure/StdNhset.h"

#include "measure/CurveDisplay.h"
#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

StdNhset::StdNhset() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("StdNhset"));
    setWindowTitle(QStringLiteral("曲线拟合次数设定"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    Frame1 = new QGroupBox(QStringLiteral("选择"), this);
    auto* rows = new QGridLayout(Frame1);
    for (int i = 0; i < 4; ++i) {
        // The channel letter is derived from the row index: i = 2 gives 'A' + 2, so the label
        // reads "C道 拟合次数：".
        Label1[i] = new QLabel(QString(QChar(u'A' + i)) + QStringLiteral("道 拟合次数："), Frame1);
        Combo1[i] = new VbComboBox(Frame1);
        Combo1[i]->setObjectName(QStringLiteral("Combo1_%1").arg(i));
        Combo1[i]->setEditable(false);
        rows->addWidget(Label1[i], i, 0);
        rows->addWidget(Combo1[i], i, 1);
    }
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    Command1->setDefault(true);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    buttons->addStretch();
    auto* all = new QHBoxLayout(this);
    all->addWidget(Frame1, 1);
    all->addLayout(buttons);
    // With this as the context object, the connections end when the dialog is destroyed.
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    setFixedSize(TwipsToPixels(4815), TwipsToPixels(2640));
}

void StdNhset::Form_Load()
{
    for (int i = 0; i < 4; ++i) {
        Combo1[i]->AddItem(QStringLiteral("一次拟合"));
        Combo1[i]->AddItem(QStringLiteral("二次拟合"));
        // An order without an entry (cubic) selects none and is kept.
        Combo1[i]->setListIndex(vm.CurveType[i] <= 1 ? vm.CurveType[i] : -1);
        Combo1[i]->setEnabled(vm.ChannelOn[i] == vbTrue);
    }
}

void StdNhset::Command1_Click()
{
    for (int i = 0; i < 4; ++i) {
        const int picked = Combo1[i]->ListIndex();
        // A list with no selection (-1, as for a stored cubic order) leaves the stored order
        // untouched. A disabled row that shows an order writes that same value back.
        if (picked >= 0) vm.CurveType[i] = uint8_t(picked);
    }
    // The orders are stored first, so the refit and the redraw both use the new orders.
    ShowCurveResults();
    DrawCalibrationCurve();
    accept();
}

void StdNhset::Command2_Click() { reject(); }

void frmMain::CmdStdNh_Click() { StdNhset::ShowModal(); }
