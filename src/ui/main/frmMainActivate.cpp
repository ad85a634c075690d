// Activation of the main window and the communication check: the handshake,
// the lamps, the untitled working file renewed at the program's start, the
// day's sample file, and the current file shown in the label and title bar.
#include <QDateTime>
#include <QDir>
#include <QSignalBlocker>
#include <optional>

#include "link/Link.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/FileKinds.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"

namespace {

// Counts the activations in progress (one may run inside another, when a
// dialog closes during the handshake).
class Depth {
public:
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    Depth(const Depth&) = delete;
    Depth& operator=(const Depth&) = delete;

private:
    int& d_;
};

// The untitled file's clean mark; nullopt when it cannot be read.
std::optional<int16_t> UntitledCleanMark(const QString& path)
{
    try {
        return ReadCleanMark(path);
    } catch (const VbError&) {
        return std::nullopt;
    }
}

} // namespace

void frmMain::Form_Activate()
{
    Depth depth(ActivationDepth);

    // 1. Every activation: the reply clocks stop (a reply wait keeps its own
    // deadline) and the file label is refreshed below.
    const QString shownFile = Label31->text();
    Label31->setText(QString());
    Timer3.setEnabled(false);
    Timer1.setEnabled(false);
    vm.ReplyTimedOut = 0;

    // 2. The handshake, only while the link was never tried.
    if (vm.LinkState == LinkUnknown) {
        SetBusy(1);
        OpenInstrumentPort();
        SetBusy(0);
    }

    // 3. Once per program run, in the outermost activation: an activation
    // during a file command's reset (path emptied for the moment) or inside
    // the handshake's own dialog leaves the files alone.
    if (!FirstActivationDone && ActivationDepth == 1 && vm.SampleFilePath.isEmpty()) {
        FirstActivationDone = true;
        if (vm.LinkState == LinkOnline) {
            IdentifyLamps();
        } else {
            for (int r = 1; r < MSFlexGrid2->Rows(); ++r) {
                MSFlexGrid2->setTextMatrix(r, 1, QStringLiteral("None"));
                LampEditRow = int16_t(r);
                LampEditCol = 1;
                {
                    QSignalBlocker block(Combo1);
                    Combo1->setListIndex(-1);
                }
                Combo1->setListIndex(0);  // runs the editor's click handling
            }
        }
        for (int i = 0; i < vm.ChannelCount && i < kChannels; ++i) vm.ChannelElementCopy[i] = vm.ChannelElement[i];
        StatusBar1->setPanelText(8, QString());
        RenewUntitledFile();
    }

    // 4. The current file in the label and the title bar. During a file
    // command's reset the path is empty for a moment; the label keeps it.
    if (vm.SampleFilePath.isEmpty())
        Label31->setText(shownFile);
    else
        ShowCurrentFile();
}

void frmMain::RenewUntitledFile()
{
    const QString path = UntitledSampleFilePath();
    vm.SampleFilePath = path;

    // Work in the old untitled file is kept unless the operator saved it or
    // knowingly discarded it.
    bool settled = false;
    const std::optional<int16_t> mark = UntitledCleanMark(path);
    if (mark && *mark != 1) {
        if (MsgBox(QStringLiteral("未命名文件中尚有以前未保存的数据，是否需要保存？"), vbOKCancel | vbExclamation,
                   QString()) == vbOK)
            settled = SaveCopyAs();
        else
            settled = true;
    }
    if (!settled && ::FileExists(path) && SampleFileHoldsData(path)) {
        const QString keep = PicFolderPath() + QStringLiteral("/未命名文件_") +
                             QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")) +
                             QStringLiteral(".sam");
        if (!EnsureDir(PicFolderPath()) || !CopyFileOver(path, keep)) {
            MsgBox(QStringLiteral("未命名文件中的数据无法备份，未命名文件保持不变：\n") + QDir::toNativeSeparators(path),
                   vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
            return;
        }
        MsgBox(QStringLiteral("未命名文件中未保存的数据已复制到：\n") + QDir::toNativeSeparators(keep),
               vbInformation | vbOKOnly, QStringLiteral("操作提示"));
    }

    if (FileExists(path)) KillFile(path);
    vm.SampleFilePath = path;
    if (!CopyFileOver(SampleTemplatePath(), path))
        MsgBox(QStringLiteral("未命名文件无法建立，请检查样品文件夹和模板文件：\n") + QDir::toNativeSeparators(path),
               vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}

// ------------------------------------------------------- communication check

void frmMain::menuRs232Test_Click()
{
    vm.LinkState = LinkUnknown;
    SetBusy(1);
    OpenInstrumentPort();
    SetBusy(0);
    if (vm.LinkState < LinkOnline) {
        SetLinkState(2);
        return;
    }
    MsgBox(QStringLiteral("仪器通讯检测成功，软件自动进入联机画面！"), vbOKOnly, QString());
    SetLinkState(0);
    IdentifyLamps();
    for (int i = 0; i < vm.ChannelCount && i < kChannels; ++i) vm.ChannelElementCopy[i] = vm.ChannelElement[i];
    if (vm.SampleFilePath.isEmpty() && !FirstActivationDone) OpenDayFile();
    Label31->setText(vm.SampleFilePath);
}

void frmMain::OpenDayFile()
{
    // The day file is the current file from now on: the start-up's renewal of
    // the untitled file is then left out.
    FirstActivationDone = true;
    StatusBar1->setPanelText(8, QString());
    const QString path = DaySampleFilePath(QDate::currentDate());
    vm.SampleFilePath = path;
    if (FileExists(path)) {
        LoadSampleFileTables([this] { SSTab1_Click(0); });
    } else if (!CopyFileOver(SampleTemplatePath(), path)) {
        MsgBox(QStringLiteral("当日数据文件无法建立：\n") + QDir::toNativeSeparators(path), vbExclamation | vbOKOnly,
               QStringLiteral("操作提示"));
    }
}
