// A sample file the program may not write: read in part, read-only to this
// process, or deleted while it is current. Every command that would write it
// refuses before it acts, says why and what to do, and leaves the cell, the
// file and the trace folder as they were; the title shows the state. An
// error that still escapes an event handler is told and the program goes on.
#include <QDir>
#include <QMap>
#include <QTabBar>
#include <QTest>
#include <functional>
#include <memory>

#include "FileWindowFixture.h"
#include "platform/Application.h"
#include "platform/Prompt.h"
#include "support/GridClick.h"
#include "support/RawSql.h"
#include "support/ReadOnlyFile.h"
#include "ui/results/ResultGrids.h"

namespace {

const QString kTitleBox = QStringLiteral("操作提示");
const QString kWayOn = QStringLiteral(
    "要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名：新文件收入原文件中所有能读取的数据，并成为当前文件。");

QString ReadInPartText(const QString& path)
{
    return "当前文件未能完整调入，软件不向它写入任何数据，这次操作没有执行：\n" + QDir::toNativeSeparators(path) + "\n" + kWayOn;
}
QString ReadOnlyText(const QString& path)
{
    return "当前文件是只读的，软件不能向它写入数据，这次操作没有执行：\n" + QDir::toNativeSeparators(path) + "\n" + kWayOn;
}
QString MissingText(const QString& path)
{
    return "当前文件已不存在（被删除或移走），这次操作没有执行：\n" + QDir::toNativeSeparators(path) +
           "\n要继续工作，请用“文件”菜单中的“打开”或“新建”选定一个样品文件。";
}

}  // namespace

class ProtectedFileTest : public FileWindowTest {
protected:
    // river.sam with three named samples (the second with the unit given),
    // channel A in use, opened through File > Open from the untitled file.
    // Damage() may spoil it before the open; the open's messages are the
    // test's to expect.
    QString MakeRiver() { return MakeSampleFile("river.sam", "S-"); }
    // The same file under `name`, its samples named `prefix` 1..3 at the
    // positions 11..13, the second measured `rowTwoRepeats` times.
    QString MakeSampleFile(const QString& name, const QString& prefix, int rowTwoRepeats = 1)
    {
        const QString path = NewSampleFile(name);
        TickWorkingLamp();
        f->SaveAllConditions(path);
        for (int i = 0; i < 3; ++i) {
            vm.SampleID[i] = prefix + QString::number(i + 1);
            vm.SamplePo[i] = int16_t(11 + i);
            vm.RepeatCount[i] = uint8_t(i == 1 ? rowTwoRepeats : 1);
            SaveSamplePara(path, int16_t(i));
        }
        for (int i = 0; i < 3; ++i) vm.SampleID[i].clear();
        return path;
    }
    // File > Open of path from the untitled file, through the menu; the
    // script expects the file dialog first (ExpectOpen), then what the open
    // tells.
    void Open()
    {
        MakeCurrent(NewSampleFile("未命名文件.sam"));
        f->LoadDataBase->trigger();
    }
    static void ExpectOpen(PromptScript& script, const QString& path)
    {
        script.ExpectFileDialog(CommonDialogKind::Open, path);
    }
    // Spoils the unit of sample row 3 (a unit beyond the list): the file is
    // read in part, rows 1 and 2 shown.
    static void SpoilRowThree(const QString& path)
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset("SamplePara");
        for (; !rs->EOF_(); rs->MoveNext()) {
            if (rs->Fields("ID").Int() != 3) continue;
            rs->Edit();
            rs->SetField("unit", 11);
            rs->Update();
        }
    }
    FlexGrid* Samples() { return f->MSFlexGrid1[gkSamples]; }

    // Opens the editor on (r, 1) with a real click and types a name.
    void TypeName(int r, const QString& name)
    {
        ClickCell(r, 1);
        ASSERT_FALSE(f->Text9->isHidden());
        f->Text9->setText(QString());
        QTest::keyClicks(f->Text9, name);
    }
    void ClickCell(int r, int c) { MouseClickCell(*Samples(), r, c); }
    // Shows the window on the sample page; leaving the condition page
    // commits the conditions, which a file that may not be written does not
    // take: `refusal` is then told once.
    void ShowWindow(const QString& refusal = QString())
    {
        PromptScript commit;
        if (!refusal.isEmpty()) commit.ExpectMsgBox(refusal, kTitleBox, vbOKOnly | vbExclamation, vbOK);
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(f));
        f->SSTab1->setTab(0);
        f->SSTab1->setTab(1);
        f->SSTab2->setTab(2);
        commit.Verify();
    }
};

// The edit of a sample name on each kind of file: committed by Enter or by a
// click on another cell, delivered by Qt. Nothing is written; the cell keeps
// what the file has; one message says why and how to go on.
TEST_F(ProtectedFileTest, AnEditOnAFileThatMayNotBeWrittenIsRefusedAndTheCellKeepsTheFilesText)
{
    enum class Kind { ReadInPart, ReadOnly, Deleted };
    enum class Commit { Enter, ClickElsewhere };
    for (Kind kind : {Kind::ReadInPart, Kind::ReadOnly, Kind::Deleted}) {
        for (Commit commit : {Commit::Enter, Commit::ClickElsewhere}) {
            SCOPED_TRACE(int(kind) * 10 + int(commit));
            const QString river = MakeRiver();
            std::unique_ptr<ReadOnlyFile> readOnly;
            PromptScript open;
            ExpectOpen(open, river);
            QString refusal, mark;
            switch (kind) {
            case Kind::ReadInPart:
                SpoilRowThree(river);
                open.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(river) +
                                      "\n无法读取的数据表：SamplePara\n在文件完整调入之前，软件不会向它写入任何数据；" + kWayOn,
                                  kTitleBox, vbOKOnly | vbExclamation, vbOK);
                refusal = ReadInPartText(river);
                mark = "（未完整调入，只读）";
                break;
            case Kind::ReadOnly:
                readOnly = std::make_unique<ReadOnlyFile>(river);
                ASSERT_TRUE(readOnly->Ok());
                open.ExpectMsgBox("打开的文件是只读的（文件完好，数据已全部调入），软件不能向它写入任何数据：\n" +
                                      QDir::toNativeSeparators(river) + "\n" + kWayOn,
                                  kTitleBox, vbOKOnly | vbExclamation, vbOK);
                refusal = ReadOnlyText(river);
                mark = "（只读）";
                break;
            case Kind::Deleted:
                refusal = MissingText(river);
                mark = "（文件已不存在）";
                break;
            }
            const QByteArray before = Bytes(river);
            Open();
            open.Verify();
            ASSERT_EQ(vm.SampleFilePath, river);
            if (kind != Kind::Deleted) {
                EXPECT_EQ(f->windowTitle(), Title(river) + mark);
            }
            ShowWindow(kind == Kind::Deleted ? QString() : refusal);
            const QString shown = Samples()->TextMatrix(1, 1);
            EXPECT_EQ(shown, "S-1");
            if (kind == Kind::Deleted) {
                ASSERT_TRUE(QFile::remove(river));
            }

            PromptScript edit;
            edit.ExpectMsgBox(refusal, kTitleBox, vbOKOnly | vbExclamation, vbOK);
            TypeName(1, "NEW");
            if (commit == Commit::Enter) QTest::keyClick(f->Text9, Qt::Key_Return);
            else ClickCell(2, 2);
            edit.Verify();

            EXPECT_EQ(Samples()->TextMatrix(1, 1), "S-1") << "the cell keeps what the file has";
            EXPECT_EQ(vm.SampleID[0], "S-1");
            EXPECT_EQ(f->windowTitle(), Title(river) + mark);
            if (kind == Kind::Deleted) {
                EXPECT_FALSE(QFile::exists(river)) << "nothing made the file anew";
            } else {
                EXPECT_EQ(Bytes(river), before);
            }
            readOnly.reset();
            Database::SetWriteProtected(river, false);
            QFile::remove(river);
            f->hide();
        }
    }
}

// The commands that write to the current file besides the grid editors,
// each on a file read in part: one message each, the file untouched.
TEST_F(ProtectedFileTest, EveryWritingCommandRefusesAReadInPartFileBeforeItActs)
{
    const QString river = MakeRiver();
    SpoilRowThree(river);
    PromptScript open;
    ExpectOpen(open, river);
    open.ExpectMsgBoxStartingWith("文件中的数据未能全部调入：", kTitleBox, vbOKOnly | vbExclamation, vbOK);
    Open();
    open.Verify();
    const QByteArray before = Bytes(river);
    ShowWindow(ReadInPartText(river));
    Samples()->ClickCell(1, 0);   // row 1 marked for the row commands

    const std::pair<const char*, std::function<void()>> commands[] = {
        {"recalculate", [&] { f->btRC_Click(); }},
        {"restore", [&] { f->btReturn_Click(); }},
        {"delete for the time", [&] { f->menuDelete_Click(); }},
        {"delete for good", [&] { f->menuDeleteC_Click(); }},
        {"insert a row", [&] { f->menuInsert_Click(); }},
        {"clear the table", [&] { f->ClearCurrentTable(); }},
        {"tick a standard", [&] { f->Check2[0]->setValue(f->Check2[0]->Value() == 1 ? 0 : 1); }},
        {"measure the samples", [&] { f->MeasureSamples(); }},
        {"measure the standards", [&] { f->MeasureStdCurve(); }},
        {"save under its own name", [&] { f->SaveDataBase_Click(); }},
    };
    for (const auto& [what, run] : commands) {
        SCOPED_TRACE(what);
        const int ticked = f->Check2[0]->Value();
        PromptScript script;
        if (std::string(what) == "save under its own name") script.ExpectFileDialog(CommonDialogKind::Save, river);
        script.ExpectMsgBox(ReadInPartText(river), kTitleBox, vbOKOnly | vbExclamation, vbOK);
        run();
        script.Verify();
        EXPECT_EQ(f->Check2[0]->Value(), ticked) << "a tick the file cannot take is taken back";
        EXPECT_EQ(Bytes(river), before);
        EXPECT_EQ(vm.SampleFilePath, river);
    }
}

// An error no handler catches, escaping from Enter in the sample editor
// (the file was replaced by one that is no database after it was opened):
// told with the file, the program goes on, the file keeps its bytes.
TEST_F(ProtectedFileTest, AnErrorEscapingTheEditorsEnterIsToldAndTheProgramGoesOn)
{
    const QString river = MakeRiver();
    PromptScript open;
    ExpectOpen(open, river);
    Open();
    open.Verify();
    ShowWindow();
    {
        QFile file(river);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray(4096, 'x'));
    }
    const QByteArray before = Bytes(river);
    const int escaped = VyrApplication::EscapedErrors();

    PromptScript edit;
    edit.ExpectMsgBox("数据文件已损坏或不是本软件的数据文件，无法读取，操作没有完成：\n" + QDir::toNativeSeparators(river),
                      kTitleBox, vbOKOnly | vbExclamation, vbOK);
    TypeName(2, "NEW");
    QTest::keyClick(f->Text9, Qt::Key_Return);
    edit.Verify();
    EXPECT_EQ(VyrApplication::EscapedErrors(), escaped + 1);
    EXPECT_EQ(Bytes(river), before);

    // The window still answers: the next click opens the editor again.
    ClickCell(1, 1);
    EXPECT_FALSE(f->Text9->isHidden());
}

// The way on from a read-only file, as its message names it: File > Save
// under a new name writes a writable copy that becomes current; edits go
// there, and the read-only file keeps its bytes.
TEST_F(ProtectedFileTest, SavingAReadOnlyFileUnderANewNameMovesTheWorkToAWritableCopy)
{
    const QString river = MakeRiver();
    const QString copy = Sample("river-2.sam");
    auto readOnly = std::make_unique<ReadOnlyFile>(river);
    ASSERT_TRUE(readOnly->Ok());
    const QByteArray before = Bytes(river);
    PromptScript open;
    ExpectOpen(open, river);
    open.ExpectMsgBoxStartingWith("打开的文件是只读的", kTitleBox, vbOKOnly | vbExclamation, vbOK);
    Open();
    open.Verify();
    ShowWindow(ReadOnlyText(river));

    PromptScript save;
    save.ExpectFileDialog(CommonDialogKind::Save, copy);
    f->SaveDataBase_Click();
    save.Verify();
    EXPECT_EQ(vm.SampleFilePath, copy);
    EXPECT_EQ(f->windowTitle(), Title(copy)) << "no mark: the copy may be written";

    PromptScript edit;   // nothing to tell
    TypeName(1, "NEW");
    QTest::keyClick(f->Text9, Qt::Key_Return);
    edit.Verify();
    EXPECT_EQ(Samples()->TextMatrix(1, 1), "NEW");
    auto db = Database::Open(copy);
    auto rs = db->OpenRecordset("SamplePara");
    ASSERT_GE(rs->RecordCount(), 1);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("SampleID").Text(), "NEW");
    EXPECT_EQ(Bytes(river), before);
    readOnly.reset();
}

// ------------------------------------------------ 保存 of a file read in part

namespace {

// Every file of a folder with its bytes.
QMap<QString, QByteArray> FolderFiles(const QString& dir)
{
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(dir + "/" + name);
        files[name] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
    }
    return files;
}

void ExpectSameFiles(const QMap<QString, QByteArray>& now, const QMap<QString, QByteArray>& before)
{
    EXPECT_EQ(now.keys(), before.keys());
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_TRUE(now.value(it.key()) == it.value()) << it.key().toStdString() << " changed";
}

// Every row of a table as the engine stores it, one line each.
QStringList StoredRows(const QString& path, const char* table)
{
    QStringList rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return {"(no database)"};
    }
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QByteArray("SELECT * FROM \"") + table + "\" ORDER BY rowid";
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList fields;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                const auto* text = sqlite3_column_text(st, i);
                fields << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QStringLiteral("NULL"));
            }
            rows << fields.join('|');
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

void DropUnitColumn(const QString& path) { RawExec(path, "ALTER TABLE \"SamplePara\" DROP COLUMN \"unit\";"); }

const QString kReadInPartAtOpen = QStringLiteral("文件中的数据未能全部调入：");

}  // namespace

class SaveReadInPartTest : public ProtectedFileTest {
protected:
    // river.sam, spoiled by `spoil`, opened through the menu: it is read in part.
    QString OpenRiverReadInPart(const std::function<void(const QString&)>& spoil)
    {
        const QString river = MakeRiver();
        spoil(river);
        PromptScript open;
        ExpectOpen(open, river);
        open.ExpectMsgBoxStartingWith(kReadInPartAtOpen, kTitleBox, vbOKOnly | vbExclamation, vbOK);
        Open();
        open.Verify();
        EXPECT_EQ(vm.SampleFilePath, river);
        EXPECT_TRUE(Database::IsWriteProtected(river));
        return river;
    }
    void Clean(const QStringList& paths)
    {
        for (const QString& p : paths) {
            Database::SetWriteProtected(p, false);
            if (QFileInfo(p).isDir()) QDir(p).removeRecursively();
            else QFile::remove(p);
        }
    }
    static void ClickTab(SSTab* tabs, int index)
    {
        QTabBar* bar = tabs->Bar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // Types an element into the open element box of the lamp grid, in place
    // of the cell's text.
    void TypeElement(const QString& element)
    {
        for (int n = 0; n < 8 && !f->Combo1->currentText().isEmpty(); ++n)
            QTest::keyClick(f->Combo1, Qt::Key_Backspace);
        ASSERT_EQ(f->Combo1->currentText(), "");
        QTest::keyClicks(f->Combo1, element);
    }
    void ClickLampCell(int r, int c) { MouseClickCell(*f->MSFlexGrid2, r, c); }
};

// The copy is built in a file of its own: a file of the operator's beside
// the target, under the name the copy once took or the name of its journal,
// keeps its bytes whether the save succeeds or is refused, and the folder
// holds nothing more afterwards than the saved file.
TEST_F(SaveReadInPartTest, FilesBesideTheTargetAreNeitherWrittenNorRemoved)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
        bool saved;
    };
    const Case cases[] = {
        {"a copy that loads whole", [this](const QString& p) { SpoilRowThree(p); }, true},
        {"a copy that cannot be made whole", DropUnitColumn, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString river = OpenRiverReadInPart(c.spoil);
        const QString copy = Sample("river-2.sam");
        for (const char* mine : {"river-2.sam.part", "river-2.sam.part-journal"}) {
            QFile file(Sample(mine));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("the operator's own ") + mine);
        }
        const auto before = FolderFiles(SampleFolderPath());

        PromptScript save;
        save.ExpectFileDialog(CommonDialogKind::Save, copy);
        if (!c.saved)
            save.ExpectMsgBox("无法为这个文件生成一个能完整调入的新文件（数据表 SamplePara 中无法读取的记录不能去除），没有保存：\n" +
                                  QDir::toNativeSeparators(copy) + "\n当前文件仍是：\n" + QDir::toNativeSeparators(river),
                              kTitleBox, vbOKOnly | vbExclamation, vbOK);
        f->SaveDataBase->trigger();
        save.Verify();

        auto after = FolderFiles(SampleFolderPath());
        EXPECT_EQ(vm.SampleFilePath, c.saved ? copy : river);
        EXPECT_EQ(after.contains("river-2.sam"), c.saved);
        after.remove("river-2.sam");
        ExpectSameFiles(after, before);
        Clean({river, copy, Sample("river-2.sam.part"), Sample("river-2.sam.part-journal"), Pic("river-2.mdb")});
    }
}

// A target the program may not write is told at once, with the reason, and
// nothing changes: the original stays current, read in part, and no file is
// made or changed. A target that passes that check and still cannot be
// replaced is told as a save that could not be written.
TEST_F(SaveReadInPartTest, ATargetThatCannotBeWrittenIsToldAsSuch)
{
    const QString locked = folder->File("locked");
    struct Case {
        const char* what;
        QString target;
        QString reason;        // "" for the plain message
        std::function<std::unique_ptr<ReadOnlyFile>()> make;
    };
    const Case cases[] = {
        {"an existing file that is read-only", Sample("lake.sam"), "这个文件是只读的，软件不能写入它",
         [this] {
             NewSampleFile("lake.sam");
             return std::make_unique<ReadOnlyFile>(Sample("lake.sam"));
         }},
        {"a folder that cannot be written", locked + "/lake.sam", "这个文件所在的文件夹不存在或不能写入",
         [&] {
             EXPECT_TRUE(QDir().mkpath(locked));
             return std::make_unique<ReadOnlyFile>(locked);
         }},
        {"a folder standing under the target's name", Sample("lake.sam"), "",
         [this] {
             EXPECT_TRUE(QDir().mkpath(Sample("lake.sam")));
             return std::unique_ptr<ReadOnlyFile>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString river = OpenRiverReadInPart([this](const QString& p) { SpoilRowThree(p); });
        const QByteArray riverBytes = Bytes(river);
        auto readOnly = c.make();
        if (readOnly) {
            ASSERT_TRUE(readOnly->Ok());
        }
        const auto sampleBefore = FolderFiles(SampleFolderPath());
        const auto targetFolderBefore = FolderFiles(QFileInfo(c.target).absolutePath());
        const auto picBefore = FolderFiles(PicFolderPath());

        PromptScript save;
        save.ExpectFileDialog(CommonDialogKind::Save, c.target);
        save.ExpectMsgBox("文件无法保存：" + c.reason + "\n" + QDir::toNativeSeparators(c.target) + "\n当前文件仍是：\n" +
                              QDir::toNativeSeparators(river),
                          kTitleBox, vbOKOnly | vbExclamation, vbOK);
        f->SaveDataBase->trigger();
        save.Verify();
        readOnly.reset();

        EXPECT_EQ(vm.SampleFilePath, river);
        EXPECT_EQ(f->windowTitle(), Title(river) + "（未完整调入，只读）");
        EXPECT_TRUE(Database::IsWriteProtected(river));
        EXPECT_EQ(Samples()->TextMatrix(2, 1), "S-2") << "the window shows the original";
        EXPECT_EQ(Bytes(river), riverBytes);
        ExpectSameFiles(FolderFiles(SampleFolderPath()), sampleBefore);
        ExpectSameFiles(FolderFiles(QFileInfo(c.target).absolutePath()), targetFolderBefore);
        ExpectSameFiles(FolderFiles(PicFolderPath()), picBefore);
        Clean({river, Sample("lake.sam"), locked});
    }
}

// A change of element that asks for a new file, on a file read in part:
// the new file, made from the readable part, holds the set-up the operator
// chose, and so does the window, as after the same change on a whole file.
TEST_F(SaveReadInPartTest, AChangedElementGoesIntoTheNewFile)
{
    const QString river = OpenRiverReadInPart([this](const QString& p) { SpoilRowThree(p); });
    const QByteArray riverBytes = Bytes(river);
    ShowWindow(ReadInPartText(river));   // the condition tab left once
    ClickTab(f->SSTab1, 0);
    ASSERT_EQ(f->SSTab1->Tab(), 0);
    ASSERT_EQ(f->MSFlexGrid2->TextMatrix(1, 1), "As");

    // Channel A's element chosen in the lamp grid: Hg and Enter.
    ClickLampCell(1, 1);
    ASSERT_FALSE(f->Combo1->isHidden());
    TypeElement("Hg");
    QTest::keyClick(f->Combo1, Qt::Key_Return);
    ASSERT_EQ(vm.ChannelElement[0], "Hg");
    const int16_t current = vm.LampCurrent[0], carrier = vm.CarrierGas;

    const QString copy = Sample("river-2.sam");
    PromptScript commit;
    commit.ExpectMsgBox("通道元素发生了变化，是否要清除所有数据?如果清除请按<确定>，并输入新文件名！", "提示",
                        vbOKCancel | vbExclamation, vbOK);
    commit.ExpectFileDialog(CommonDialogKind::Save, copy);
    ClickTab(f->SSTab1, 1);
    commit.Verify();

    EXPECT_EQ(vm.SampleFilePath, copy);
    EXPECT_EQ(f->windowTitle(), Title(copy));
    EXPECT_EQ(vm.ChannelElement[0], "Hg");
    EXPECT_EQ(f->MSFlexGrid2->TextMatrix(1, 1), "Hg");
    EXPECT_EQ(f->Label21[0]->text(), "A道：Hg");
    EXPECT_EQ(f->FileLoadMode, 0) << "the grids are laid out: the next change of element asks again";
    const QStringList stored = StoredRows(copy, "Condition");
    ASSERT_EQ(stored.size(), 1);
    auto db = Database::Open(copy);
    auto rs = db->OpenRecordset("Condition");
    EXPECT_EQ(rs->Fields("aElement").Text(), "Hg");
    EXPECT_EQ(rs->Fields("azCurrent").Int(), current);
    EXPECT_EQ(rs->Fields("CarryGas").Int(), carrier);
    rs->Close();
    db->Close();
    EXPECT_EQ(StoredRows(copy, "SamplePara"), QStringList()) << "the data cleared, as asked";
    EXPECT_EQ(Bytes(river), riverBytes);

    // Opened again, the new file loads whole with the chosen element.
    PromptScript reopen;
    reopen.ExpectFileDialog(CommonDialogKind::Open, river);
    reopen.ExpectMsgBoxStartingWith(kReadInPartAtOpen, kTitleBox, vbOKOnly | vbExclamation, vbOK);
    reopen.ExpectFileDialog(CommonDialogKind::Open, copy);
    f->LoadDataBase->trigger();
    EXPECT_EQ(vm.ChannelElement[0], "As");
    f->LoadDataBase->trigger();
    reopen.Verify();
    EXPECT_EQ(vm.ChannelElement[0], "Hg");
    EXPECT_FALSE(Database::IsWriteProtected(copy));
    Clean({river, copy, Pic("river-2.mdb")});
}

// An editor left open over a grid cell when the window is loaded from
// another file closes without committing: a later click on another cell
// writes nothing into the file now current.
TEST_F(SaveReadInPartTest, AnEditorLeftOpenIsNotCommittedIntoTheNextFile)
{
    enum class Command { Open, SaveReadInPart };
    enum class Editor { SamplePosition, SampleRepeats, LampElement };
    struct Case {
        const char* what;
        Command command;
        Editor editor;
    };
    const Case cases[] = {
        {"a position cell, then another file opened", Command::Open, Editor::SamplePosition},
        {"a replicate cell, then another file opened", Command::Open, Editor::SampleRepeats},
        {"a lamp element, then another file opened", Command::Open, Editor::LampElement},
        {"a position cell, then a file read in part saved under a new name", Command::SaveReadInPart,
         Editor::SamplePosition},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString river;
        if (c.command == Command::Open) {
            river = MakeRiver();
            PromptScript open;
            ExpectOpen(open, river);
            Open();
            open.Verify();
            ShowWindow();
        } else {
            river = OpenRiverReadInPart([this](const QString& p) { SpoilRowThree(p); });
            ShowWindow(ReadInPartText(river));
        }
        const QString next = c.command == Command::Open ? MakeSampleFile("lake.sam", "L-", 2) : Sample("river-2.sam");

        // The editor opened by a click, nothing typed (or, on the lamp grid,
        // an element typed without Enter).
        if (c.editor == Editor::LampElement) {
            ClickTab(f->SSTab1, 0);
            ClickLampCell(1, 1);
            ASSERT_FALSE(f->Combo1->isHidden());
            TypeElement("Hg");
        } else {
            ClickCell(2, c.editor == Editor::SamplePosition ? 2 : 5);
            ASSERT_FALSE(f->Text9->isHidden());
        }

        PromptScript command;
        if (c.command == Command::Open) {
            command.ExpectFileDialog(CommonDialogKind::Open, next);
            f->LoadDataBase->trigger();
        } else {
            command.ExpectFileDialog(CommonDialogKind::Save, next);
            f->SaveDataBase->trigger();
        }
        command.Verify();
        ASSERT_EQ(vm.SampleFilePath, next);
        EXPECT_EQ(f->EditOpen[gkSamples], 0);
        EXPECT_EQ(f->LampEditOpen, 0);
        EXPECT_TRUE(f->Text9->isHidden());
        EXPECT_TRUE(f->Combo1->isHidden());
        const QStringList samples = StoredRows(next, "SamplePara");
        const QStringList conditions = StoredRows(next, "Condition");

        // A click on another cell of the same grid.
        if (c.editor == Editor::LampElement) {
            ClickLampCell(2, 1);
            EXPECT_EQ(vm.ChannelElement[0], "As");
            EXPECT_EQ(f->MSFlexGrid2->TextMatrix(1, 1), "As");
            f->HideLampGridEditors();
            ClickTab(f->SSTab1, 1);   // the commit writes what the window holds
            EXPECT_EQ(StoredRows(next, "Condition"), conditions);
        } else {
            // The window shows the condition page after the load; the click
            // reaches the sample grid behind it as Qt delivers it.
            ClickCell(1, 1);
            EXPECT_EQ(StoredRows(next, "SamplePara"), samples) << "nothing of the old file's edit is stored";
        }
        f->hide();
        Clean({river, next, Pic("river-2.mdb")});
    }
}
