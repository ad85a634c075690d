/*
 * A modal dialog that turns channel merging on or off in the shared vm state. Form_Load shows the
 * current ChannelMerge and saves it as ChannelMergeOld. Command1_Click then checks the lamp mode
 * and the two channel elements before merging. On success it keeps only the first channel of the
 * pair on and copies the elements into the main window's grid and combo.
 */
#include "state/ChannelBForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "storage/LampMode.h"
#include "ui/main/frmMain.h"

ChannelBForm::ChannelBForm()
{
    setWindowTitle("通道合并选择");
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Frame1 = new QGroupBox(this);
    Option1[1] = new VbOptionButton("开", Frame1);
    Option1[0] = new VbOptionButton("关", Frame1);
    Option1[0]->setChecked(true);
    auto* frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(Option1[1]);
    frameLayout->addWidget(Option1[0]);

    Command1 = new QPushButton("确定", this);
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Command1);
    // 3480 by 810 divided by 15 gives 232 by 54 pixels.
    resize(3480 / 15, 810 / 15);
    setFixedSize(sizeHint().expandedTo(QSize(3480 / 15, 810 / 15)));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void ChannelBForm::Form_Load()
{
    // Any value other than 1 shows as off.
    Option1[vm.ChannelMerge == 1 ? 1 : 0]->setValue(true);
    vm.ChannelMergeOld = vm.ChannelMerge;
}

void ChannelBForm::Command1_Click()
{
    // Choosing off needs no checks and sets the merge to 0 straight away.
    if (Option1[0]->Value()) {
        vm.ChannelMerge = 0;
        Unload();
        return;
    }
    // A merge that was already on stays as it is; channels and elements are not redone.
    if (vm.ChannelMergeOld == 1 && vm.ChannelMerge == 1) {
        Unload();
        return;
    }
    const uint8_t mode = GetLampMode();
    // Merging needs a lamp pair, either AB or CD. Every other mode, including single-channel and
    // no-element modes, turns the merge off.
    if (mode != lampAB && mode != lampCD) {
        MsgBox("单道元素或无元素不能进行通道合并！");
        vm.ChannelMerge = 0;
        Unload();
        return;
    }
    if ((mode == lampAB && vm.ChannelElement[0] != vm.ChannelElement[1])
        || (mode == lampCD && vm.ChannelElement[2] != vm.ChannelElement[3])) {
        MsgBox("双道元素不一致，不能进行通道合并！");
        vm.ChannelMerge = 0;
        Unload();
        return;
    }
    vm.ChannelMerge = 1;
    // AB keeps channel 0 on and clears channel 1's element to "None". CD does the same with
    // channels 2 and 3.
    if (mode == lampAB) {
        const int16_t on[4] = {vbTrue, vbFalse, vbFalse, vbFalse};
        for (int i = 0; i < 4; ++i) vm.ChannelOn[i] = on[i];
        vm.ChannelElement[1] = QStringLiteral("None");
    } else {
        const int16_t on[4] = {vbFalse, vbFalse, vbTrue, vbFalse};
        for (int i = 0; i < 4; ++i) vm.ChannelOn[i] = on[i];
        vm.ChannelElement[3] = QStringLiteral("None");
    }
    frmMain& f = frmMain::Get();
    // Stops at whichever is smallest: ChannelCount, kChannels, or the grid's rows. Channel ch goes
    // to grid row ch + 1, column 1.
    for (int ch = 0; ch < vm.ChannelCount && ch < kChannels; ++ch) {
        if (ch + 1 >= f.MSFlexGrid2->Rows()) break;
        f.MSFlexGrid2->setTextMatrix(ch + 1, 1, vm.ChannelElement[ch]);
        const QString t = f.MSFlexGrid2->TextMatrix(ch + 1, 1);
        f.Combo1->setText(t);
        // When setText leaves a different text in the combo, setEditText puts the element text in
        // directly.
        if (f.Combo1->Text() != t) f.Combo1->setEditText(t);
    }
    Unload();
}
