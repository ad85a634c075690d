/*
 * Shows the modal dialog for a failed handshake, kept as a single instance that Get creates on
 * demand and Unload destroys. "确定" sets RetryRequested and accepts; "取消" calls SetLinkState(2) and
 * rejects.
 */
#include "link/frmLoad.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "state/Locks.h"

namespace {
// Owns the one dialog. Loaded checks it without creating the dialog.
frmLoad* g_instance = nullptr;
}

frmLoad& frmLoad::Get() {
    if (!g_instance) g_instance = new frmLoad();
    return *g_instance;
}
bool frmLoad::Loaded() { return g_instance != nullptr; }
void frmLoad::Unload() {
    // After Unload, the next Get builds a fresh dialog with RetryRequested back to false.
    delete g_instance;
    g_instance = nullptr;
}

frmLoad::frmLoad() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName("frmLoad");
    setWindowTitle(QStringLiteral("登陆提示"));
    setModal(true);

    Frame1 = new QGroupBox(this);
    Label1 = new QLabel(QStringLiteral("计算机和仪器主机握手通讯失败！"), Frame1);
    QFont bold = Label1->font();
    bold.setBold(true);
    bold.setPointSize(12);
    Label1->setFont(bold);
    Label1->setStyleSheet("color: #000080;");
    Label2 = new QLabel(QStringLiteral("要进入软件联机状态，请先打开仪器主机电源，然后按下<确定>按钮！"), Frame1);
    Label3 = new QLabel(QStringLiteral("要进入软件脱机状态，按下<取消>按钮即可！"), Frame1);
    // Plain text keeps the angle brackets in "<确定>" and "<取消>" from being read as rich-text
    // markup.
    for (QLabel* l : {Label2, Label3}) l->setTextFormat(Qt::PlainText);
    auto* fl = new QVBoxLayout(Frame1);
    fl->addWidget(Label1);
    fl->addSpacing(8);
    fl->addWidget(Label2);
    fl->addWidget(Label3);

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdCancel = new QPushButton(QStringLiteral("取消"), this);
    cmdOK->setDefault(true);
    auto* bl = new QHBoxLayout;
    bl->addStretch();
    bl->addWidget(cmdOK);
    bl->addWidget(cmdCancel);
    bl->addStretch();
    auto* main = new QVBoxLayout(this);
    main->addWidget(Frame1);
    main->addLayout(bl);
    setFixedSize(sizeHint());

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void frmLoad::cmdOK_Click() {
    RetryRequested = true;
    accept();
}

void frmLoad::cmdCancel_Click() {
    // The link state is set before reject(), so it is already in place when the caller resumes.
    SetLinkState(2);
    reject();
}
