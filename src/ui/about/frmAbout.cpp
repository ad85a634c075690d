/*
 * Builds a fixed-size about dialog whose widgets are placed in twips through MoveTw: a framed
 * contact block, the title and version, an etched rule, a notice and two buttons. Both OK and Esc
 * end in Unload, and OK calls accept first. The system-information button first looks up the
 * tool's path in the machine registry. Failing that, it tries a second registry location joined
 * with MSINFO32.EXE, and it shows a message when neither starts.
 */
#include "ui/about/frmAbout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#ifdef Q_OS_WIN
#endif

#include "platform/DesktopOpen.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Registry.h"
#include "platform/Values.h"
#include "platform/VbControls.h"

namespace {

QLabel* Label(QWidget* parent, const QString& text, int left, int top, int width, int height)
{
    auto* l = new QLabel(text, parent);
    MoveTw(l, left, top, width, height);
    return l;
}

// The line spans the dialog's width inside a 120-twip margin. Two calls 15 twips apart, grey then
// white, draw an etched line.
QFrame* Rule(QWidget* parent, int top, const QColor& colour)
{
    auto* line = new QFrame(parent);
    MoveTw(line, 120, top, 6630, 15);
    line->setAutoFillBackground(true);
    QPalette p = line->palette();
    p.setColor(QPalette::Window, colour);
    line->setPalette(p);
    return line;
}

QFont Song(double pt, bool bold = false)
{
    QFont f(QStringLiteral("宋体"));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}

} // namespace

frmAbout::frmAbout()
{
    setObjectName("frmAbout");
    setWindowTitle(QStringLiteral("关于 Vyr"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(TwipsToPixels(6870), TwipsToPixels(3585));

    auto* frame = new QFrame(this);
    frame->setObjectName("Frame1");
    frame->setFrameShape(QFrame::Box);
    MoveTw(frame, 120, 120, 2160, 2100);
    auto* picture = new QLabel(frame);
    picture->setObjectName("Picture1");
    picture->setPixmap(windowIcon().pixmap(32, 32));
    MoveTw(picture, 840, 120, 480, 480);
    const char* contact[6] = {"技术支持：", "请与供货单位联系", "电话：", "（见随机文件）", "传真：", "（见随机文件）"};
    // Six lines sit 210 twips apart from top 720, the last at 1770, inside the frame.
    for (int i = 0; i < 6; ++i) lblContact[i] = Label(frame, QString::fromUtf8(contact[i]), 120, 720 + 210 * i, 1920, 210);

    lblTitle = Label(this, QStringLiteral("Vyrwork原子荧光光度计工作软件"), 2400, 180, 4350, 780);
    lblTitle->setWordWrap(true);
    lblTitle->setObjectName("lblTitle");
    lblTitle->setFont(Song(14.25, true));
    lblVersion = Label(this, QStringLiteral("版本：7.62"), 2400, 1080, 4320, 300);
    lblVersion->setObjectName("lblVersion");
    lblVersion->setFont(Song(10.5));

    Rule(this, 2340, QColor(128, 128, 128));
    Rule(this, 2355, QColor(255, 255, 255));

    lblDisclaimer = Label(this, QStringLiteral("警告：本程序受著作权法保护，未经许可不得复制或分发。"), 120, 2520, 4560, 900);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);
    QPalette dark = lblDisclaimer->palette();
    dark.setColor(QPalette::WindowText, QColor(128, 0, 0));
    lblDisclaimer->setPalette(dark);

    cmdOK = new QPushButton(QStringLiteral("确定"), this);
    cmdOK->setObjectName("cmdOK");
    MoveTw(cmdOK, 5280, 2580, 1260, 345);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("系统信息(&S)..."), this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    MoveTw(cmdSysInfo, 5280, 3030, 1260, 345);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdSysInfo, &QPushButton::clicked, this, [this] { cmdSysInfo_Click(); });
    // Esc closes the box as "确定" does.
    connect(this, &QDialog::rejected, this, [] { Unload(); });
}

void frmAbout::Form_Load() {}

void frmAbout::cmdOK_Click()
{
    accept();
    Unload();
}

void frmAbout::cmdSysInfo_Click() { StartSysInfo(); }

void frmAbout::StartSysInfo()
{
    QString path;
    if (GetKeyValue(kHKeyLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"), QStringLiteral("PATH"), path) &&
        StartProgram(path))
        return;
    QString folder;
    if (GetKeyValue(kHKeyLocalMachine, QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location"), QStringLiteral("MSINFO"), folder)) {
        const QString tool = folder + QStringLiteral("\\MSINFO32.EXE");
        // The folder value gets the tool name appended, and the file must exist before it is
        // started.
        if (FileExists(tool) && StartProgram(tool)) return;
    }
    MsgBox(QStringLiteral("此时系统信息不可用"), vbOKOnly, QString());
}

bool frmAbout::GetKeyValue(intptr_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    // KeyVal is cleared first, so any false return leaves it empty.
    KeyVal.clear();
    // Only the local-machine root is read; any other root gives false.
    if (KeyRoot != kHKeyLocalMachine) return false;
    return ReadMachineKey(KeyName, SubKeyRef, KeyVal);
}
