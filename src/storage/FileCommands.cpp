// The file commands of the main window: new, open, save, save as and the
// forced save. They are the only places where the current sample file
// changes hands (besides start-up and the communication check); they copy
// whole files and reset and reload the window, and never write a table row.
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <exception>

#include "platform/Canvas.h"
#include "platform/CommonDialog.h"
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "measure/Traces.h"
#include "state/VyrModule.h"
#include "storage/IndexForm.h"
#include "storage/FileKinds.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

namespace {

const QString kSamFilter = QStringLiteral("*.sam|*.sam");
// Ask before replacing, existing folder only, no read-only file or folder.
constexpr int kSaveFlags = 34818;

// Puts FurnaceLit back on every way out of a command.
class KeepFurnace {
public:
    KeepFurnace() : lit_(vm.FurnaceLit) {}
    ~KeepFurnace() { vm.FurnaceLit = lit_; }
    KeepFurnace(const KeepFurnace&) = delete;
    KeepFurnace& operator=(const KeepFurnace&) = delete;
    int16_t Value() const { return lit_; }

private:
    int16_t lit_;
};

// More rounds than this and the copy is given up.
constexpr int kMostSalvageRounds = 200;

// Deletes from the file, in one transaction, the record at which each table
// of the load stopped. False (nothing deleted) when a table stopped where no
// record is known or the records cannot be deleted.
bool LeaveOutStoppedRecords(const QString& path, const UnreadTables& unread)
{
    if (unread.Tables().isEmpty()) return false;   // the load ended outside any table
    for (const UnreadTables::StoppedAt& s : unread.StoppedRecords())
        if (s.position < 0) return false;
    try {
        auto db = Database::Open(path);
        db->BeginTrans();
        for (const UnreadTables::StoppedAt& s : unread.StoppedRecords()) {
            auto rs = db->OpenRecordset(s.table);
            if (s.position >= rs->RecordCount()) throw DbError(dbeNoCurrentRecord);
            rs->MoveFirst();
            for (int i = 0; i < s.position; ++i) rs->MoveNext();
            rs->Delete();
            rs->Close();
        }
        db->CommitTrans();
        db->Close();
        return true;
    } catch (const VbError&) {
        return false;   // closing the file undid the deletes
    }
}

void WriteSaveBackup(const QString& path)
{
    const QString backup = SaveBackupCopyPath(GetFileBaseName(path));
    if (!CopyFileOver(path, backup))
        MsgBox(QStringLiteral("备份文件无法写入：\n") + QDir::toNativeSeparators(backup), vbExclamation | vbOKOnly,
               QStringLiteral("操作提示"));
}

void CopyFailed(const QString& from, const QString& to, const QString& why = QString())
{
    MsgBox(QStringLiteral("文件无法保存：") + why + QStringLiteral("\n") + QDir::toNativeSeparators(to) +
               QStringLiteral("\n当前文件仍是：\n") + QDir::toNativeSeparators(from),
           vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}

// Why a save may not write its target, as the message says it.
QString WriteBlockReason(WriteBlock block)
{
    return block == WriteBlock::File ? QStringLiteral("这个文件是只读的，软件不能写入它")
                                     : QStringLiteral("这个文件所在的文件夹不存在或不能写入");
}

} // namespace

// ------------------------------------------------------------------ helpers

bool frmMain::FileExists(const QString& FileName)
{
    // One ordinary file: no wild cards; hidden files and folders are absent.
    if (FileName.contains(u'*') || FileName.contains(u'?')) return false;
    const QFileInfo fi(FileName);
    return ::FileExists(FileName) && !fi.isHidden();
}

void frmMain::ShowCurrentFile()
{
    Label31->setText(vm.SampleFilePath);
    // A file the program may not write says so in the title until the work
    // moves to one it may.
    setWindowTitle(QStringLiteral("Vyrwork原子荧光光度计工作软件 V7.62 —— 当前打开的文件是：") + vm.SampleFilePath +
                   WriteRefusalMark(SampleFileWriteRefusal(vm.SampleFilePath)));
}

std::optional<QString> frmMain::AskSampleFileName(bool OpenDialog, const QString& Title, const QString& Filter,
                                                  const QString& InitialName, std::optional<int> Flags)
{
    CommonDialog& dlg = *dlgCommonDialog;
    dlg.DialogTitle = Title;
    dlg.Filter = Filter;
    dlg.FilterIndex = 1;
    dlg.FileName = InitialName;
    dlg.InitDir = SampleFolderPath();
    if (Flags) dlg.Flags = *Flags;
    // A cancel ends the command, whatever the dialog's cancel-error switch.
    const bool ok = CurrentPromptHandler().CommonDialogShow(
        dlg, OpenDialog ? CommonDialogKind::Open : CommonDialogKind::Save);
    if (!ok || dlg.FileName.trimmed().isEmpty()) return std::nullopt;
    QString name = dlg.FileName;
    if (!OpenDialog && QFileInfo(name).suffix().isEmpty()) name += QStringLiteral(".sam");
    return name;
}

bool frmMain::ConfirmUntitledTarget(const QString& Path)
{
    if (!SameFile(Path, UntitledSampleFilePath())) return true;
    return MsgBox(QStringLiteral("您确定保存在未命名文件中吗？这样会造成数据的丢失！"), vbOKCancel | vbExclamation,
                  QStringLiteral("提示")) == vbOK;
}

void frmMain::ClearResultDisplay()
{
    // Emptying the window when another file becomes current writes nothing:
    // the standards it unticks are neither the old file's nor the new one's.
    const int16_t clearing = ClearingTable;
    ClearingTable = -1;
    const auto restore = qScopeGuard([this, clearing] { ClearingTable = clearing; });
    for (uint8_t g = 0; g < 7; ++g) ClearResults(g);
    for (QLabel* l : Label34) l->setText(QString());
}

void frmMain::ResetWindowForFile(int16_t Mode, const QString& Path)
{
    DropGridEdits();
    FileLoadMode = Mode;
    const uint8_t link = vm.LinkState;
    Form_Load();
    vm.LinkState = link;
    // The reset empties the path; the label (and this command) kept it.
    vm.SampleFilePath = Path;
    Label31->setText(Path);
}

void frmMain::ResetWindowForOpenedFile(const QString& Path, int16_t FurnaceLit)
{
    vm.SampleFilePath = Path;
    ShowCurrentFile();
    ResetWindowForFile(2, Path);
    SSTab1->setTab(0);
    ClearResultDisplay();
    Picture2[0]->Cls();
    Picture2[1]->Cls();
    vm.FurnaceLit = FurnaceLit;
}

void frmMain::ReadSampleFileTables(const std::function<void()>& AfterConditions)
{
    RunTableLoadStages(vm.SampleFilePath, {{{}, ConditionLoads()}, {AfterConditions, DataLoads()}});
}

bool frmMain::LoadSampleFileTables(const std::function<void()>& AfterConditions)
{
    const QString path = vm.SampleFilePath;
    UnreadTables unread;
    ReadSampleFileTables(AfterConditions);
    if (!unread.Whole()) {
        ReportTablesNotRead(path, unread);
        return false;
    }
    Database::SetWriteProtected(path, false);
    ShowCurrentFile();
    ReportReadOnlyAtOpen();
    return true;
}

void frmMain::ReportTablesNotRead(const QString& Path, const UnreadTables& Unread)
{
    if (Unread.Whole()) return;
    // An older multi-file database is never written here (its index window
    // only deletes whole stored measurements); a sample file read in part is
    // left unwritten, so what the window lacks never replaces what it holds.
    const bool older = vm.LegacyFileOpen == 1 && SameFile(Path, vm.SampleFilePath);
    if (!older) Database::SetWriteProtected(Path, true);
    QString text = QStringLiteral("文件中的数据未能全部调入：\n") + QDir::toNativeSeparators(Path);
    if (!Unread.Tables().isEmpty())
        text += QStringLiteral("\n无法读取的数据表：") + Unread.Tables().join(QStringLiteral("、"));
    if (!Unread.Skipped().isEmpty())
        text += QStringLiteral("\n未读取的数据表：") + Unread.Skipped().join(QStringLiteral("、"));
    if (!older) text += QString::fromUtf8(kNotWrittenUntilLoaded);
    // the title says so from now on
    if (SameFile(Path, vm.SampleFilePath)) ShowCurrentFile();
    MsgBox(text, vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
}

// ------------------------------------------------------------------ new file

void frmMain::CreateDataBase_Click()
{
    KeepFurnace furnace;
    if (MsgBox(QStringLiteral("新建一个方法文件，将会把目前表格中所显示的数据全部清除，原文件中的数据不受影响！"),
               vbOKCancel | vbExclamation, QStringLiteral("提示")) != vbOK)
        return;

    // The name comes first: a cancelled or refused name leaves window and file
    // as they were.
    const auto answer = AskSampleFileName(false, QStringLiteral("新建方法文件"), kSamFilter, QString(), std::nullopt);
    if (!answer) return;
    const QString path = *answer;
    if (FileExists(path) || QFileInfo(path).isDir()) {
        MsgBox(QStringLiteral("该文件已存在！如果要打开请选择<打开文件>选项。"), vbInformation | vbOKOnly,
               QStringLiteral("操作提示"));
        return;
    }
    if (!CopyFileOver(SampleTemplatePath(), path)) {
        CopyFailed(vm.SampleFilePath, path);
        return;
    }

    ClearResultDisplay();
    vm.SampleFilePath = path;
    vm.LegacyFileOpen = 0;
    ShowCurrentFile();
    FileLoadMode = 1;
    SSTab1->setTab(0);
    ElementCheckCount = 0;
    ResetWindowForFile(1, path);
    ClearResultDisplay();
    Picture2[0]->Cls();
    Picture2[1]->Cls();
    vm.FurnaceLit = furnace.Value();
    IdentifyLamps();
}

// ----------------------------------------------------------------- open file

void frmMain::LoadDataBase_Click()
{
    KeepFurnace furnace;
    const auto answer = AskSampleFileName(true, QStringLiteral("打开数据文件"),
                                          QStringLiteral("all files|*.*|*.sam|*.sam|*.mdb|*.mdb"), QString(),
                                          std::nullopt);
    if (!answer) return;
    const QString path = *answer;
    if (SameFile(path, vm.SampleFilePath)) {
        MsgBox(QStringLiteral("您要打开的文件已经打开！"), vbInformation | vbOKOnly, QStringLiteral("操作提示"));
        ++ElementCheckCount;
        return;
    }
    if (!FileExists(path)) {
        MsgBox(QStringLiteral("您要打开的文件不存在，请重新输入文件名！"), vbInformation | vbOKOnly,
               QStringLiteral("操作提示"));
        return;
    }

    // Only a sample file or an older multi-file database becomes current; the
    // file is tested before anything of the window is reset.
    const SampleFileKind kind = SampleFileKindOf(path);
    if (kind == SampleFileKind::Unusable) {
        MsgBox(QStringLiteral("所选文件不是本软件的数据文件，不能打开：\n") + QDir::toNativeSeparators(path),
               vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
        return;
    }

    ++ElementCheckCount;
    ResetWindowForOpenedFile(path, furnace.Value());

    if (kind == SampleFileKind::Legacy) {
        vm.LegacyFileOpen = 1;
        DBFileIndex->setEnabled(true);
        ShowIndexFormModeless();
        return;  // the operator picks a stored measurement in the file index
    }
    vm.LegacyFileOpen = 0;
    DBFileIndex->setEnabled(false);
    LoadSampleFileTables();
}

// ---------------------------------------------------------------------- save

bool frmMain::SaveUnderChosenName(bool ProposeCurrent, bool MakeBackup, bool WindowConditions)
{
    std::optional<QString> answer;
    for (;;) {
        answer = AskSampleFileName(false, QStringLiteral("保存文件"), kSamFilter,
                                   ProposeCurrent ? vm.SampleFilePath : QString(), kSaveFlags);
        if (!answer) return false;
        if (ConfirmUntitledTarget(*answer)) break;
    }
    const QString previous = vm.SampleFilePath;
    // Under its own name the file holds everything already; a file the
    // program may not write is not saved so, and the operator is told.
    if (SameFile(*answer, previous)) return !RefuseProtectedFileWrite();
    // A sample file read in part moves to a copy without what it could not read.
    if (vm.LegacyFileOpen != 1 && Database::IsWriteProtected(previous))
        return SaveReadableCopy(previous, *answer, MakeBackup, WindowConditions);
    if (!CopyFileOver(previous, *answer)) {
        CopyFailed(previous, *answer);
        return false;
    }
    vm.SampleFilePath = *answer;
    ShowCurrentFile();
    if (MakeBackup) WriteSaveBackup(vm.SampleFilePath);
    return true;
}

bool frmMain::SaveReadableCopy(const QString& From, const QString& To, bool MakeBackup, bool WindowConditions)
{
    // A target the program may not write is told before anything is made.
    if (const WriteBlock block = WriteBlockAt(To); block != WriteBlock::None) {
        CopyFailed(From, To, WriteBlockReason(block));
        return false;
    }
    // The copy is made whole in a file of its own, new in the target's folder
    // (no file of the operator's is written or removed): the target is written
    // only with a copy that loads whole, and the original is only read. Each
    // round loads the copy into the window as the open does and leaves out the
    // records at which its tables stopped, until a load reads every table; the
    // window then holds the copy whole.
    const int16_t furnace = vm.FurnaceLit;
    const QFileInfo target(To);
    const QString work = CreateFreshFile(target.absolutePath(), target.fileName() + u'.', QStringLiteral(".part"));
    if (work.isEmpty() || !CopyFileOver(From, work)) {
        if (!work.isEmpty()) KillFile(work);
        CopyFailed(From, To);
        return false;
    }
    // The set-up in the window goes into the copy first, as the commit that
    // asked for the new file writes it into a copy of a whole file; the
    // loads then bring it back. A failure here leaves the copy's own (the
    // commit's write into the new file tells of it).
    if (WindowConditions) {
        try {
            SaveAllConditions(work);
        } catch (const std::exception&) {
        }
    }
    bool whole = false;
    QStringList notRead;   // the tables of the last load that did not read whole
    for (int round = 0; round < kMostSalvageRounds; ++round) {
        Database::SetWriteProtected(work, true);   // nothing writes the copy while it loads
        UnreadTables unread;
        ResetWindowForOpenedFile(work, furnace);
        ReadSampleFileTables();
        if (unread.Whole()) {
            whole = true;
            break;
        }
        notRead = unread.Tables() + unread.Skipped();
        Database::SetWriteProtected(work, false);
        if (!LeaveOutStoppedRecords(work, unread)) break;
    }
    Database::SetWriteProtected(work, false);
    const bool written = whole && CopyFileOver(work, To);
    KillFile(work);
    if (written) {
        Database::SetWriteProtected(To, false);
        vm.SampleFilePath = To;
        ShowCurrentFile();
        if (MakeBackup) WriteSaveBackup(To);
        return true;
    }

    // The original stays current: the window is loaded from it again (it
    // stays protected), and the operator is told.
    ResetWindowForOpenedFile(From, furnace);
    {
        UnreadTables again;
        ReadSampleFileTables();
    }
    ShowCurrentFile();
    if (whole) {
        // The copy was whole: the target could not take it.
        CopyFailed(From, To);
        return false;
    }
    MsgBox(QStringLiteral("无法为这个文件生成一个能完整调入的新文件") +
               (notRead.isEmpty() ? QString()
                                  : QStringLiteral("（数据表 ") + notRead.join(QStringLiteral("、")) +
                                        QStringLiteral(" 中无法读取的记录不能去除）")) +
               QStringLiteral("，没有保存：\n") + QDir::toNativeSeparators(To) + QStringLiteral("\n当前文件仍是：\n") +
               QDir::toNativeSeparators(From),
           vbExclamation | vbOKOnly, QStringLiteral("操作提示"));
    return false;
}

void frmMain::SaveDataBase_Click() { SaveUnderChosenName(true, true); }

void frmMain::SaveToChosenFile()
{
    ChosenFileSaveFailed = 0;
    if (!SaveUnderChosenName(false, false)) ChosenFileSaveFailed = -1;
}

// True when a copy of the current file was written under another name.
bool frmMain::SaveCopyAs()
{
    std::optional<QString> answer;
    for (;;) {
        answer = AskSampleFileName(false, QStringLiteral("另存文件"), kSamFilter, QString(), std::nullopt);
        if (!answer) return false;
        if (!ConfirmUntitledTarget(*answer)) continue;
        if (FileExists(*answer) && !SameFile(*answer, vm.SampleFilePath) &&
            MsgBox(QStringLiteral("您要另存的文件名已存在，是否覆盖另存文件中原有的数据？如果是按“确定”键，否则请重输文件名。"),
                   vbOKCancel | vbInformation, QStringLiteral("操作提示")) != vbOK)
            continue;
        break;
    }
    if (SameFile(*answer, vm.SampleFilePath)) return false;  // nothing copied
    if (!CopyFileOver(vm.SampleFilePath, *answer)) {
        MsgBox(QStringLiteral("文件无法另存：\n") + QDir::toNativeSeparators(*answer), vbExclamation | vbOKOnly,
               QStringLiteral("操作提示"));
        return false;
    }
    return true;
}

void frmMain::SaveElse_Click() { SaveCopyAs(); }
