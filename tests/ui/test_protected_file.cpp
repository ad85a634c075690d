// A sample file the program may not write: read in part, read-only to this
// process, or deleted while it is current. Every command that would write it
// refuses before it acts, says why and what to do, and leaves the cell, the
// file and the trace folder as they were; the title shows the state. An
// error that still escapes an event handler is told and the program goes on.
#include <QDir>
#include <QTest>

#include "FileWindowFixture.h"
#include "platform/Application.h"
#include "platform/Prompt.h"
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
    QString MakeRiver()
    {
        const QString river = NewSampleFile("river.sam");
        TickWorkingLamp();
        f->SaveAllConditions(river);
        for (int i = 0; i < 3; ++i) {
            vm.SampleID[i] = QStringLiteral("S-%1").arg(i + 1);
            vm.RepeatCount[i] = 1;
            SaveSamplePara(river, int16_t(i));
        }
        for (int i = 0; i < 3; ++i) vm.SampleID[i].clear();
        return river;
    }
    // File > Open of path from the untitled file; the script expects the
    // file dialog first (ExpectOpen), then what the open tells.
    void Open()
    {
        MakeCurrent(NewSampleFile("未命名文件.sam"));
        f->LoadDataBase_Click();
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
    void ClickCell(int r, int c)
    {
        FlexGrid& g = *Samples();
        const QRect cell = g.visualRect(g.model()->index(r - 1, c));
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, cell.center());
    }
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
