/*
 * A modal question that writes its answer to vm.TestSampleMode and then unloads. Form_Load records
 * the preselected first option, so closing through the frame keeps answer 1. OK writes 1 or 0
 * depending on whether the first option is checked. Cancel and Esc write 2.
 */
#include "ui/results/TestSample.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QKeyEvent>
#include <QPushButton>

#include "platform/Values.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "ui/main/frmMain.h"

TestSample::TestSample() : QDialog(&frmMain::Get())
{
    setObjectName(QStringLiteral("TestSample"));
    setWindowTitle(QStringLiteral("提示"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    // The font is applied to the options and buttons only.
    QFont font(QStringLiteral("宋体"));
    font.setPointSizeF(10.5);

    Frame1 = new QGroupBox(this);
    MoveTw(Frame1, 240, 120, 4200, 1300);
    Option1[0] = new VbOptionButton(QStringLiteral("从当前样品开始顺序测量"), Frame1);
    MoveTw(Option1[0], 300, 250, 3700, 360);
    Option1[1] = new VbOptionButton(QStringLiteral("只对选定的样品进行测量"), Frame1);
    MoveTw(Option1[1], 300, 750, 3700, 360);
    Command1 = new QPushButton(QStringLiteral("确定"), this);
    MoveTw(Command1, 700, 1650, 1300, 450);
    Command2 = new QPushButton(QStringLiteral("取消"), this);
    MoveTw(Command2, 2700, 1650, 1300, 450);
    for (QWidget* w : {static_cast<QWidget*>(Option1[0]), static_cast<QWidget*>(Option1[1]),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(Command2)})
        w->setFont(font);
    // With auto-default off, a button that takes focus does not become the default, so Enter does
    // not press it implicitly.
    for (QPushButton* b : {Command1, Command2}) b->setAutoDefault(false);
    // The first option starts checked, so a dialog the user leaves untouched answers 1.
    Option1[0]->setValue(true);
    setFixedSize(TwipsToPixels(4700), TwipsToPixels(2400));

    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void TestSample::Form_Load()
{
    // Setting the answer at load is what closeEvent relies on when the frame is closed.
    vm.TestSampleMode = Option1[0]->Value() ? 1 : 0;
}

void TestSample::Command1_Click()
{
    vm.TestSampleMode = Option1[0]->Value() ? 1 : 0;
    Unload();
}

void TestSample::Command2_Click()
{
    vm.TestSampleMode = 2;
    Unload();
}

// Closed through its frame: the answer set at load stands.
void TestSample::closeEvent(QCloseEvent* e)
{
    // The close is accepted and handled as an unload, leaving TestSampleMode unchanged.
    e->accept();
    Unload();
}

void TestSample::keyPressEvent(QKeyEvent* e)
{
    // Esc gives the cancel answer 2 rather than QDialog's own reject, and every other key goes on
    // to QDialog.
    if (e->key() == Qt::Key_Escape) {
        Command2_Click();
        return;
    }
    QDialog::keyPressEvent(e);
}
