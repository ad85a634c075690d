// New, open, save, save as and the forced save on real sample files.
#include <QDir>
#include <QFile>
#include <QTest>
#include <sqlite3.h>
#include <unistd.h>

#include "support/RawSql.h"
#include "measure/StdNhset.h"
#include "measure/frmStdRepeat.h"
#include "storage/IndexForm.h"
#include "ui/results/TestSample.h"
#include "ui/results/UnBlankSet.h"
#include "FileWindowFixture.h"
#include "storage/SampleTables.h"

namespace {

// Title shared by the information prompts below.
const QString kInfo = QStringLiteral("操作提示");
// Prompt texts are matched exactly. kNotWritten ends every message about a file read only in part,
// after its list of tables.
const QString kNewWarning = QStringLiteral("新建一个方法文件，将会把目前表格中所显示的数据全部清除，原文件中的数据不受影响！");
const QString kExists = QStringLiteral("该文件已存在！如果要打开请选择<打开文件>选项。");
const QString kUntitledQuestion = QStringLiteral("您确定保存在未命名文件中吗？这样会造成数据的丢失！");
const QString kOverwrite =
    QStringLiteral("您要另存的文件名已存在，是否覆盖另存文件中原有的数据？如果是按“确定”键，否则请重输文件名。");
// The close of the message on a file that could not be read whole.
const QString kNotWritten = QStringLiteral(
    "\n在文件完整调入之前，软件不会向它写入任何数据；要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名："
    "新文件收入原文件中所有能读取的数据，并成为当前文件。");

// Changes one field of every row of a table whose ID is `id` (0: of every
// row); an invalid QVariant empties it.
void Damage(const QString& path, const QString& table, int id, const QString& field, const QVariant& v)
{
    // Walks every record from first to last and edits the field on each one whose ID matches. The
    // load-ending cases use id 0 to spoil a whole table.
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset(table);
    while (!rs->EOF_()) {
        if (id == 0 || rs->Fields("ID").Int() == id) {
            rs->Edit();
            rs->SetField(field, v);
            rs->Update();
        }
        rs->MoveNext();
    }
}


// The sample name stored for a sample row, "" when the file has none.
QString StoredSampleName(const QString& path, int id)
{
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset("SamplePara");
    // Returns the first matching row's SampleID. A missing row also gives an empty string.
    for (; !rs->EOF_(); rs->MoveNext())
        if (rs->Fields("ID").Int() == id) return rs->Fields("SampleID").TextOrEmpty();
    return QString();
}

// A sample file written by the program's own writers, channel A in use:
// samples S-1.. S-n, sample blanks B-1..B-3 (intensities 11..13) and three
// detection-limit readings (21..23).
void WriteSampleRows(frmMain* f, const QString& path, int samples)
{
    // Conditions are written first, so the file has its condition tables. Blank i gets position i
    // + 1 and intensity 11 + i, and reading i gets 21 + i, all on channel index 0.
    f->SaveAllConditions(path);
    for (int i = 0; i < samples; ++i) {
        vm.SampleID[i] = QStringLiteral("S-%1").arg(i + 1);
        vm.RepeatCount[i] = 1;
        SaveSamplePara(path, int16_t(i));
    }
    for (int i = 0; i < 3; ++i) {
        vm.BlankID[i] = QStringLiteral("B-%1").arg(i + 1);
        vm.BlankPl[i] = int16_t(i + 1);
        vm.BlankIF[0][i] = float(11 + i);
        f->SaveBlankData(path, int16_t(i));
        vm.DlIF[0][i] = float(21 + i);
        f->SaveDLResult(path, int16_t(i));
    }
}

} // namespace

// ---------------------------------------------------------------- new file

TEST_F(FileWindowTest, NewFileAsksForTheNameBeforeAnythingIsEmptied)
{
    const QString river = NewSampleFile("river.sam");
    const QString existing = NewSampleFile("lake.sam");
    MakeCurrent(river);
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");
    f->Label34[0]->setText("0.123");
    // Files in the Sample folder are counted so the end can show that no template copy was left
    // behind.
    const int files = QDir(folder->File("Sample")).entryList(QDir::Files).size();

    // Three ways out of the new-file command. Each must leave the current path, title, grid cell
    // and label as they were.
    struct Case {
        const char* what;
        int warningAnswer;
        bool dialogShown;
        QString answer;  // empty: cancelled
        bool refusal;
    };
    const Case cases[] = {
        {"warning declined", vbCancel, false, {}, false},
        {"name dialog cancelled", vbOK, true, {}, false},
        {"existing name", vbOK, true, existing, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PromptScript script;
        script.ExpectMsgBox(kNewWarning, "提示", vbOKCancel | vbExclamation, c.warningAnswer);
        if (c.dialogShown) {
            if (c.answer.isEmpty())
                script.ExpectFileDialogCancel(CommonDialogKind::Save);
            else
                script.ExpectFileDialog(CommonDialogKind::Save, c.answer);
        }
        // Only the existing-name case gets a refusal after the dialog.
        if (c.refusal) script.ExpectMsgBox(kExists, kInfo, vbOKOnly | vbInformation, vbOK);
        f->CreateDataBase_Click();
        script.Verify();
        EXPECT_EQ(vm.SampleFilePath, river);
        EXPECT_EQ(f->windowTitle(), Title(river));
        EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "S-01");
        EXPECT_EQ(f->Label34[0]->text(), "0.123");
    }
    EXPECT_EQ(QDir(folder->File("Sample")).entryList(QDir::Files).size(), files) << "nothing copied";
}

TEST_F(FileWindowTest, NewFileCopiesTheTemplateAndResetsTheWindow)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    // The old file gets a row so it can be told apart from the new one.
    AddRow(river, "SamplePara", {{"ID", 1}, {"SampleID", "kept"}});
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");
    f->MSFlexGrid1[1]->setTextMatrix(1, 2, "1.000");
    for (QLabel* l : f->Label34) l->setText("0.500");
    TickWorkingLamp();
    // The tab, grid, labels and ElementCheckCount set here are reset by the command.
    // LegacyFileOpen, FurnaceLit and LinkState keep their values.
    f->SSTab1->setTab(1);
    f->ElementCheckCount = 3;
    vm.LegacyFileOpen = 0;
    vm.FurnaceLit = -1;
    vm.LinkState = LinkFailed;

    PromptScript script;
    script.ExpectMsgBox(kNewWarning, "提示", vbOKCancel | vbExclamation, vbOK);
    script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "新建方法文件");
        EXPECT_EQ(d.Filter, "*.sam|*.sam");
        EXPECT_EQ(d.FileName, "");
        EXPECT_EQ(QDir(d.InitDir), QDir(folder->File("Sample")));
        d.FileName = folder->File("Sample/pond");  // typed without extension
        return true;
    });
    f->CreateDataBase_Click();
    script.Verify();

    // .sam is added to the typed name, and the new file is a byte-for-byte copy of the template.
    const QString pond = Sample("pond.sam");
    EXPECT_EQ(vm.SampleFilePath, pond);
    EXPECT_EQ(f->Label31->text(), pond);
    EXPECT_EQ(f->windowTitle(), Title(pond));
    EXPECT_EQ(Bytes(pond), Bytes(SampleTemplatePath()));
    EXPECT_EQ(RowCount(river, "SamplePara"), 1) << "the old file is untouched";
    EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "");
    EXPECT_EQ(f->MSFlexGrid1[1]->TextMatrix(1, 2), "");
    for (QLabel* l : f->Label34) EXPECT_EQ(l->text(), "");
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(f->ElementCheckCount, 0);
    EXPECT_EQ(vm.LegacyFileOpen, 0);
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_EQ(vm.FurnaceLit, -1);
    // FileLoadMode is 1 after a new file and 2 after an open, as a later case shows.
    EXPECT_EQ(f->FileLoadMode, 1);
}

// --------------------------------------------------------------- open file

TEST_F(FileWindowTest, OpenOfTheCurrentFileUnderAnotherSpellingIsRefused)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");
    f->ElementCheckCount = 1;
    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "打开数据文件");
        EXPECT_EQ(d.Filter, "all files|*.*|*.sam|*.sam|*.mdb|*.mdb");
        // A path with .. and a doubled slash that names the current file is refused as already
        // open.
        d.FileName = folder->File("Sample/../Sample//river.sam");
        return true;
    });
    script.ExpectMsgBox("您要打开的文件已经打开！", kInfo, vbOKOnly | vbInformation, vbOK);
    f->LoadDataBase_Click();
    script.Verify();
    // ElementCheckCount still goes from 1 to 2 on the refused open, and the grid is not reset.
    EXPECT_EQ(f->ElementCheckCount, 2);
    EXPECT_EQ(vm.SampleFilePath, river);
    EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "S-01") << "no reset";
}

TEST_F(FileWindowTest, OpenRefusesMissingAndForeignFilesWithoutResettingTheWindow)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");

    const QString text = Sample("x.sam");
    ASSERT_TRUE(WriteTextLines(text, {"not a database"}));
    const QString other = Sample("other.sam");  // a database of something else
    Database::Create(other, "CREATE TABLE \"Things\" (\"a\" INTEGER);")->Close();

    struct Case {
        QString answer;
        QString message;
        int flags;
    };
    // Three refused answers: a missing name, a text file, and an SQLite database with none of the
    // program's tables. The first gets an information prompt; the other two get an exclamation
    // with the native path.
    const Case cases[] = {
        {Sample("gone.sam"), "您要打开的文件不存在，请重新输入文件名！", vbOKOnly | vbInformation},
        {text, "所选文件不是本软件的数据文件，不能打开：\n" + QDir::toNativeSeparators(text), vbOKOnly | vbExclamation},
        {other, "所选文件不是本软件的数据文件，不能打开：\n" + QDir::toNativeSeparators(other),
         vbOKOnly | vbExclamation},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        PromptScript script;
        script.ExpectFileDialog(CommonDialogKind::Open, c.answer);
        script.ExpectMsgBox(c.message, kInfo, c.flags, vbOK);
        f->LoadDataBase_Click();
        script.Verify();
        EXPECT_EQ(vm.SampleFilePath, river);
        EXPECT_EQ(f->windowTitle(), Title(river));
        EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "S-01");
    }
}

TEST_F(FileWindowTest, OpenLoadsTheConditionsAndResultsOfASampleFile)
{
    const QString river = NewSampleFile("river.sam");
    // The file's contents, written by the program's own writers, channel A
    // in use.
    vm.ChannelOn[0] = -1;
    vm.PmtVoltage[0] = 321;
    vm.CarrierGas = 450;
    f->SaveAllConditions(river);
    vm.SampleID[0] = "S-01";
    vm.SampleIF[0][0] = 12.5f;
    SaveSamplePara(river, 0);
    SaveSamplesMeasure(river, 0);
    vm.RepeatCount[0] = 2;
    vm.StdRepeatCount = 2;
    SaveRepeatSample(river, 0, 0);
    SaveRepeatStd(river, 0, 0);
    vm.StdConc[0][0] = 1.5f;
    f->SaveCurve(river, 0, 0);
    f->SaveBlankData(river, 0);
    f->SaveRSDResult(river, 0);
    f->SaveDLResult(river, 0);
    f->SaveSampleTest(river, 0);
    // Every table is checked to be non-empty, so the open has something to read in each.
    for (const char* table : {"Condition", "FIACondition", "MeasureCondition", "SamplePara", "SamplesMeasure",
                              "RepeatSample", "RepeatStd", "Curve", "BlankData", "RSDResult", "DLResult", "SampleTest"})
        ASSERT_GT(RowCount(river, table), 0) << table;

    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(untitled);
    TickWorkingLamp();
    f->SSTab1->setTab(2);
    // The current window holds values the open must replace or reset: PmtVoltage 260 against the
    // file's 321, tab 2, and DBFileIndex enabled.
    vm.PmtVoltage[0] = 260;
    vm.FurnaceLit = -1;
    f->DBFileIndex->setEnabled(true);
    f->ElementCheckCount = 0;

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, river);
    f->LoadDataBase_Click();
    script.Verify();

    // After the open, vm, Text8[0] and the grid come from river. The tab returns to 0, DBFileIndex
    // is disabled and ElementCheckCount goes from 0 to 1, while FurnaceLit and LinkState keep
    // their values.
    EXPECT_EQ(vm.SampleFilePath, river);
    EXPECT_EQ(f->Label31->text(), river);
    EXPECT_EQ(f->windowTitle(), Title(river));
    EXPECT_EQ(vm.PmtVoltage[0], 321);
    EXPECT_EQ(vm.CarrierGas, 450);
    EXPECT_EQ(f->Text8[0]->text(), "321");
    EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "S-01");
    EXPECT_EQ(vm.SampleIF[0][0], 12.5f);
    EXPECT_EQ(vm.StdConc[0][0], 1.5f);
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_FALSE(f->DBFileIndex->isEnabled());
    EXPECT_EQ(vm.LegacyFileOpen, 0);
    EXPECT_EQ(vm.FurnaceLit, -1);
    EXPECT_EQ(vm.LinkState, LinkFailed);
    EXPECT_EQ(f->ElementCheckCount, 1);
    EXPECT_EQ(f->FileLoadMode, 2);
}

TEST_F(FileWindowTest, OpenOfAnOlderDatabaseEnablesTheIndexAndLoadsNothing)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    const QString old = Sample("old.mdb");
    // A file with an Index table of this layout opens as an older database. LegacyFileOpen becomes
    // 1, the index command is enabled, the grid is cleared and IndexForm is loaded at once.
    Database::Create(old, "CREATE TABLE \"Index\" (\"FileNo\" INTEGER, \"FileName\" TEXT(50), \"Date\" TEXT(20), "
                          "\"Element\" TEXT(10), \"LampCurrent\" TEXT(10), \"Pmt\" TEXT(10), \"Concentration\" TEXT(50));")
        ->Close();
    AddRow(old, "Index", {{"FileNo", 1}, {"FileName", "first"}, {"Date", "2009-05-12"}, {"Element", "As"},
                          {"LampCurrent", "60"}, {"Pmt", "280"}, {"Concentration", "1"}});
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, old);
    f->LoadDataBase_Click();
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, old);
    EXPECT_EQ(vm.LegacyFileOpen, 1);
    EXPECT_TRUE(f->DBFileIndex->isEnabled());
    EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "");
    EXPECT_TRUE(IndexForm::Loaded()) << "the file index is up without waiting";
    IndexForm::Unload();
}

TEST_F(FileWindowTest, OpenNamesTheFileAndTableThatCouldNotBeRead)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    // A precision reading whose values are missing.
    const QString bad = NewSampleFile("bad.sam");
    // An RSDResult row with only an ID cannot be read. The message names RSDResult and lists the
    // four tables loaded after it as unread.
    AddRow(bad, "RSDResult", {{"ID", 1}});

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, bad);
    script.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(bad) + "\n无法读取的数据表：RSDResult"
                        "\n未读取的数据表：DLResult、SampleTest、RepeatSample、RepeatStd" + kNotWritten,
                        kInfo, vbOKOnly | vbExclamation, vbOK);
    f->LoadDataBase_Click();
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, bad);

    // What the window holds never replaces what could not be read: the
    // conditions' save (leaving the tab, the shutdown) leaves the file as it was.
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    // The conditions' save to the partly read file throws VbError, and the file's bytes stay the
    // same.
    EXPECT_THROW(f->SaveAllConditions(bad), VbError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Saved under another name, the copy is the operator's to write.
    const QString copy = folder->File("Sample/copy.sam");
    PromptScript save;
    save.ExpectFileDialog(CommonDialogKind::Save, copy);
    // Saving under a new name makes the copy current, and the conditions' save into it no longer
    // throws.
    f->SaveDataBase_Click();
    save.Verify();
    EXPECT_EQ(vm.SampleFilePath, copy);
    EXPECT_NO_THROW(f->SaveAllConditions(copy));
    // Clears the write protection the partial load set on bad.
    Database::SetWriteProtected(bad, false);
}

// A file whose table stops at a record that cannot be read: the rows before
// it are shown, the table is named, and nothing the window holds is written
// over the rows it could not show.
TEST_F(FileWindowTest, AFileReadInPartIsNamedShowsTheRowsBeforeTheBadOneAndIsNotWritten)
{
    struct Case {
        const char* what;
        QStringList unread;                              // the tables named
        std::function<void(const QString&)> spoil;       // damages row 2 of three
        std::function<void()> shown;                     // the rows before it are shown, none after
    };
    // A cell's text; a row the grid does not have shows nothing.
    auto Shown = [](const FlexGrid* g, int r, int c) { return r < g->Rows() ? g->TextMatrix(r, c) : QString(); };
    auto samples = [this] { return f->MSFlexGrid1[0]; };
    auto blanks = [this] { return f->MSFlexGrid1[6]; };
    auto limits = [this] { return f->MSFlexGrid1[3]; };
    // Each case spoils the second of three rows, names the tables the message lists and checks the
    // grids. A unit of 11 lies beyond the unit list. An emptied BlankPl or DLResult unit, or a
    // BlankData ID moved to 12, also makes its row unreadable.
    const Case cases[] = {
        {"a unit beyond the unit list", {"SamplePara"},
         [&](const QString& p) { Damage(p, "SamplePara", 2, "unit", 11); },
         [&] {
             EXPECT_EQ(Shown(samples(), 1, 1), "S-1");
             EXPECT_EQ(Shown(samples(), 1, 4), "μg/L");
             EXPECT_EQ(Shown(samples(), 2, 1), "");
             EXPECT_EQ(Shown(samples(), 3, 1), "");
             EXPECT_EQ(vm.SampleID[2], "");
         }},
        {"a sample blank without its position", {"BlankData"},
         [&](const QString& p) { Damage(p, "BlankData", 2, "BlankPl", QVariant()); },
         [&] {
             EXPECT_EQ(Shown(blanks(), 1, 1), "B-1");
             EXPECT_EQ(Shown(blanks(), 1, 3), "11.000");
             EXPECT_EQ(Shown(blanks(), 2, 1), "");
             EXPECT_EQ(Shown(blanks(), 3, 1), "");
             EXPECT_EQ(Shown(samples(), 3, 1), "S-3") << "the tables after it are read";
         }},
        {"a detection-limit reading without its unit", {"DLResult"},
         [&](const QString& p) { Damage(p, "DLResult", 2, "unit", QVariant()); },
         [&] {
             EXPECT_EQ(Shown(limits(), 1, 2), "21.000");
             EXPECT_EQ(Shown(limits(), 2, 2), "22.000") << "shown before its unit was read";
             EXPECT_EQ(Shown(limits(), 3, 2), "");
         }},
        {"two tables", {"SamplePara", "BlankData"},
         [&](const QString& p) {
             Damage(p, "SamplePara", 2, "unit", 11);
             Damage(p, "BlankData", 2, "ID", 12);
         },
         [&] {
             EXPECT_EQ(Shown(samples(), 2, 1), "");
             EXPECT_EQ(Shown(blanks(), 1, 1), "B-1");
             EXPECT_EQ(Shown(blanks(), 3, 1), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh river file for each case: three rows of each kind, spoiled, with its bytes kept
        // for the comparison at the end.
        const QString river = NewSampleFile("river.sam");
        TickWorkingLamp();   // channel A in use
        WriteSampleRows(f, river, 3);
        c.spoil(river);
        const QByteArray before = Bytes(river);

        // The open starts from an untitled current file, so it is the open of a different file.
        const QString untitled = NewSampleFile("未命名文件.sam");
        MakeCurrent(untitled);
        PromptScript open;
        open.ExpectFileDialog(CommonDialogKind::Open, river);
        open.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(river) + "\n无法读取的数据表：" +
                              c.unread.join("、") + kNotWritten,
                          kInfo, vbOKOnly | vbExclamation, vbOK);
        f->LoadDataBase_Click();
        open.Verify();
        ASSERT_EQ(vm.SampleFilePath, river);
        c.shown();

        // The operator renames the sample of row 1: the file is not written.
        f->SSTab1->setTab(0);
        // Renaming a sample in the grid is refused by CommitGridEdit with the refusal text, so the
        // file is not written.
        samples()->ClickCell(1, 1);
        ASSERT_FALSE(f->Text9->isHidden());
        f->Text9->setText("NEW");
        const QString refusal = "当前文件未能完整调入，软件不向它写入任何数据，这次操作没有执行：\n" +
                                QDir::toNativeSeparators(river) +
                                "\n要继续工作，请用“文件”菜单中的“保存”把它保存为新的文件名：新文件收入原文件中所有能读取的数据，并成为当前文件。";
        PromptScript edit;
        edit.ExpectMsgBox(refusal, kInfo, vbOKOnly | vbExclamation, vbOK);
        EXPECT_FALSE(f->CommitGridEdit(0));
        edit.Verify();
        // Saving under its own name copies nothing and says why; the
        // conditions' save is refused.
        PromptScript save;
        // Choosing the file's own name in the save shows the same refusal.
        save.ExpectFileDialog(CommonDialogKind::Save, river);
        save.ExpectMsgBox(refusal, kInfo, vbOKOnly | vbExclamation, vbOK);
        f->SaveDataBase_Click();
        save.Verify();
        EXPECT_THROW(f->SaveAllConditions(river), VbError);
        EXPECT_EQ(Bytes(river), before);

        // Protection is cleared before removal, so the next case writes a new river.
        Database::SetWriteProtected(river, false);
        QFile::remove(river);
    }
}

// A loader that fails ends the load of the file: the table it failed in is
// named, and so is every table after it that was left unread, by the open
// command and by the day file's load alike.
TEST_F(FileWindowTest, ALoadThatEndsEarlyNamesEveryTableLeftUnread)
{
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
        QString failed;
        QStringList notRead;
    };
    // Each case spoils a table whose failure ends the load. The unread lists give the load order:
    // FIACondition, Condition, MeasureCondition, SamplePara, Curve, SamplesMeasure, BlankData,
    // RSDResult, DLResult, SampleTest, RepeatSample, RepeatStd.
    const Case cases[] = {
        {"the pump programme", [](const QString& p) { Damage(p, "FIACondition", 0, "Timer", QVariant()); },
         "FIACondition",
         {"Condition", "MeasureCondition", "SamplePara", "Curve", "SamplesMeasure", "BlankData", "RSDResult",
          "DLResult", "SampleTest", "RepeatSample", "RepeatStd"}},
        {"the instrument conditions", [](const QString& p) { Damage(p, "Condition", 0, "CarryGas", QVariant()); },
         "Condition",
         {"MeasureCondition", "SamplePara", "Curve", "SamplesMeasure", "BlankData", "RSDResult", "DLResult",
          "SampleTest", "RepeatSample", "RepeatStd"}},
        {"a sample result", [](const QString& p) { Damage(p, "SamplesMeasure", 1, "aIF", QVariant()); },
         "SamplesMeasure", {"BlankData", "RSDResult", "DLResult", "SampleTest", "RepeatSample", "RepeatStd"}},
    };
    for (const Case& c : cases) {
        // The same spoiled contents are opened by the open command and by OpenDayFile. The day
        // file lives at the path for today's date.
        for (const bool dayFile : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (dayFile ? ", the day file" : ", the open command"));
            const QString path = dayFile ? DaySampleFilePath(QDate::currentDate()) : Sample("river.sam");
            ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), path));
            TickWorkingLamp();
            f->SaveAllConditions(path);
            vm.SampleID[0] = "S-1";
            vm.RepeatCount[0] = 1;
            SaveSamplePara(path, 0);
            vm.SampleIF[0][0] = 12.5f;
            SaveSamplesMeasure(path, 0);
            vm.BlankID[0] = "B-1";
            vm.BlankPl[0] = 1;
            f->SaveBlankData(path, 0);
            // The IDs are cleared after the writes, so the checks below show whether the load read
            // those tables back.
            vm.SampleID[0].clear();
            vm.BlankID[0].clear();
            c.spoil(path);

            PromptScript script;
            // Only the open command shows a file dialog.
            if (!dayFile) script.ExpectFileDialog(CommonDialogKind::Open, path);
            script.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(path) + "\n无法读取的数据表：" +
                                    c.failed + "\n未读取的数据表：" + c.notRead.join("、") + kNotWritten,
                                kInfo, vbOKOnly | vbExclamation, vbOK);
            if (dayFile) {
                // SampleFilePath is emptied so the path check after the load passes only if the
                // day file became current.
                vm.SampleFilePath.clear();
                f->OpenDayFile();
            } else {
                MakeCurrent(NewSampleFile("未命名文件.sam"));
                f->LoadDataBase_Click();
            }
            script.Verify();
            EXPECT_EQ(vm.SampleFilePath, path);
            // The partial load write-protects the file in both routes.
            EXPECT_TRUE(Database::IsWriteProtected(path));
            // The tables named as unread were not read.
            EXPECT_EQ(vm.SampleID[0], c.notRead.contains("SamplePara") ? "" : "S-1");
            // BlankData is unread in every case, so BlankID[0] stays empty. SampleID[0] returns
            // only in the SamplesMeasure case, where SamplePara was read.
            EXPECT_EQ(vm.BlankID[0], "");

            Database::SetWriteProtected(path, false);
            QFile::remove(path);
        }
    }
}

// 保存 under a new name of a file that could not be read whole writes a copy
// without the records that could not be read, every readable record after
// them included, and moves the work to it: the window shows the copy whole,
// an edit goes into the copy, and the copy opens again without a word. The
// original keeps its bytes, its unreadable records with them.
TEST_F(FileWindowTest, SavingAFileReadInPartUnderANewNameMovesTheWorkToAWholeCopy)
{
    auto samples = [this] { return f->MSFlexGrid1[0]; };
    auto blanks = [this] { return f->MSFlexGrid1[6]; };
    auto limits = [this] { return f->MSFlexGrid1[3]; };
    auto Shown = [](const FlexGrid* g, int r, int c) { return r < g->Rows() ? g->TextMatrix(r, c) : QString(); };
    // Every readable sample row (row 1 aside: the test renames it).
    auto samplesShown = [&](int bad) {
        // samplesShown(0) expects every row 2 to 12. A bad row number expects that row empty.
        for (int r = 2; r <= 12; ++r) EXPECT_EQ(Shown(samples(), r, 1), r == bad ? "" : QStringLiteral("S-%1").arg(r)) << r;
    };
    struct Case {
        const char* what;
        std::function<void(const QString&)> spoil;
        QString named;                   // the message's tables
        QString table;                   // the table that loses its bad record
        int recordsLeft;                 // its records in the copy
        std::function<void()> shownWhole;
    };
    // recordsLeft traces what the copy keeps. Twelve sample rows less the bad one leave 11, and
    // three blank or detection-limit rows less one leave 2. Every Condition row was spoiled (id
    // 0), so none remain.
    const Case cases[] = {
        {"a sample row with a unit beyond the unit list",
         [](const QString& p) { Damage(p, "SamplePara", 10, "unit", 11); }, "\n无法读取的数据表：SamplePara",
         "SamplePara", 11,
         [&] {
             samplesShown(10);
             EXPECT_EQ(Shown(samples(), 11, 4), "μg/L");
             EXPECT_EQ(vm.SampleID[11], "S-12");
         }},
        {"a sample blank without its position",
         [](const QString& p) { Damage(p, "BlankData", 2, "BlankPl", QVariant()); }, "\n无法读取的数据表：BlankData",
         "BlankData", 2,
         [&] {
             samplesShown(0);
             EXPECT_EQ(Shown(blanks(), 1, 1), "B-1");
             EXPECT_EQ(Shown(blanks(), 2, 1), "");
             EXPECT_EQ(Shown(blanks(), 3, 1), "B-3");
             EXPECT_EQ(Shown(blanks(), 3, 3), "13.000");
         }},
        {"a detection-limit reading without its unit",
         [](const QString& p) { Damage(p, "DLResult", 2, "unit", QVariant()); }, "\n无法读取的数据表：DLResult",
         "DLResult", 2,
         [&] {
             samplesShown(0);
             EXPECT_EQ(Shown(limits(), 1, 2), "21.000");
             EXPECT_EQ(Shown(limits(), 2, 2), "");
             EXPECT_EQ(Shown(limits(), 3, 2), "23.000");
         }},
        {"instrument conditions that cannot be read, which end the load",
         [](const QString& p) { Damage(p, "Condition", 0, "CarryGas", QVariant()); },
         "\n无法读取的数据表：Condition\n未读取的数据表：MeasureCondition、SamplePara、Curve、SamplesMeasure、BlankData、"
         "RSDResult、DLResult、SampleTest、RepeatSample、RepeatStd",
         "Condition", 0,
         [&] {
             // The copy has no instrument conditions (the window keeps its
             // start values, no channel in use); every other table is read.
             samplesShown(0);
             EXPECT_EQ(Shown(blanks(), 3, 1), "B-3");
             EXPECT_EQ(vm.DlIF[0][2], 23.0f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString river = NewSampleFile("river.sam");
        TickWorkingLamp();
        WriteSampleRows(f, river, 12);
        c.spoil(river);
        const QByteArray before = Bytes(river);

        const QString untitled = NewSampleFile("未命名文件.sam");
        MakeCurrent(untitled);
        PromptScript open;
        open.ExpectFileDialog(CommonDialogKind::Open, river);
        open.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(river) + c.named + kNotWritten, kInfo,
                          vbOKOnly | vbExclamation, vbOK);
        f->LoadDataBase_Click();
        open.Verify();
        // Opening the spoiled file write-protects it before the save.
        ASSERT_TRUE(Database::IsWriteProtected(river));

        // 文件 › 保存 under a new name.
        const QString copy = Sample("river-2.sam");
        PromptScript save;
        save.ExpectFileDialog(CommonDialogKind::Save, copy);
        f->SaveDataBase_Click();
        save.Verify();
        EXPECT_EQ(vm.SampleFilePath, copy);
        EXPECT_EQ(f->Label31->text(), copy);
        EXPECT_EQ(f->windowTitle(), Title(copy));
        EXPECT_FALSE(Database::IsWriteProtected(copy));
        EXPECT_EQ(RowCount(copy, c.table), c.recordsLeft) << "the unreadable record is left out";
        EXPECT_EQ(RowCount(copy, "SamplePara"), c.table == "SamplePara" ? 11 : 12);
        // No .part file is left behind, and the backup at Pic("river-2.mdb") holds the same bytes
        // as the copy.
        EXPECT_FALSE(QFile::exists(copy + ".part"));
        EXPECT_EQ(Bytes(Pic("river-2.mdb")), Bytes(copy)) << "the backup of the save";
        EXPECT_EQ(samples()->TextMatrix(1, 1), "S-1");
        c.shownWhole();

        // The operator renames sample 1 in the grid's editor, Enter by key.
        samples()->ClickCell(1, 1);
        ASSERT_FALSE(f->Text9->isHidden());
        f->Text9->setText(QString());
        QTest::keyClicks(f->Text9, "NEW");
        QTest::keyClick(f->Text9, Qt::Key_Return);
        EXPECT_EQ(StoredSampleName(copy, 1), "NEW") << "the edit is stored in the copy";
        EXPECT_EQ(Bytes(river), before) << "the original is untouched";
        EXPECT_TRUE(Database::IsWriteProtected(river));

        // Another file opened, then the copy again: it loads whole, without a word.
        PromptScript reopen;
        reopen.ExpectFileDialog(CommonDialogKind::Open, untitled);
        reopen.ExpectFileDialog(CommonDialogKind::Open, copy);
        f->LoadDataBase_Click();
        ASSERT_EQ(vm.SampleFilePath, untitled);
        ASSERT_EQ(samples()->TextMatrix(1, 1), "") << "the window starts afresh";
        f->LoadDataBase_Click();
        reopen.Verify();
        EXPECT_EQ(vm.SampleFilePath, copy);
        EXPECT_FALSE(Database::IsWriteProtected(copy));
        EXPECT_EQ(samples()->TextMatrix(1, 1), "NEW");
        c.shownWhole();

        Database::SetWriteProtected(river, false);
        // All three files are removed so each case starts without river-2 and its backup.
        for (const QString& p : {river, copy, Pic("river-2.mdb")}) QFile::remove(p);
    }
}

// A table that fails where no record is to blame (a field the file lacks)
// cannot be made whole by leaving records out: nothing is saved, the file
// stays current, protected and untouched, and the operator is told.
TEST_F(FileWindowTest, ACopyThatCannotBeMadeWholeIsNotSaved)
{
    const QString river = NewSampleFile("river.sam");
    TickWorkingLamp();
    f->SaveAllConditions(river);
    vm.SampleID[0] = "S-1";
    vm.RepeatCount[0] = 1;
    SaveSamplePara(river, 0);
    vm.BlankID[0] = "B-1";
    vm.BlankPl[0] = 1;
    f->SaveBlankData(river, 0);
    // Dropping the unit column makes SamplePara fail with no single record to blame.
    RawExec(river, "ALTER TABLE \"SamplePara\" DROP COLUMN \"unit\";");
    const QByteArray before = Bytes(river);

    MakeCurrent(NewSampleFile("未命名文件.sam"));
    PromptScript open;
    open.ExpectFileDialog(CommonDialogKind::Open, river);
    open.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(river) + "\n无法读取的数据表：SamplePara" +
                          kNotWritten,
                      kInfo, vbOKOnly | vbExclamation, vbOK);
    f->LoadDataBase_Click();
    open.Verify();

    const QString copy = Sample("river-2.sam");
    PromptScript save;
    save.ExpectFileDialog(CommonDialogKind::Save, copy);
    // The save is refused with a message naming the table and both paths. No copy, .part file or
    // backup appears, and the original stays current, protected and byte-identical.
    save.ExpectMsgBox("无法为这个文件生成一个能完整调入的新文件（数据表 SamplePara 中无法读取的记录不能去除），没有保存：\n" +
                          QDir::toNativeSeparators(copy) + "\n当前文件仍是：\n" + QDir::toNativeSeparators(river),
                      kInfo, vbOKOnly | vbExclamation, vbOK);
    f->SaveDataBase_Click();
    save.Verify();
    EXPECT_EQ(vm.SampleFilePath, river);
    EXPECT_EQ(f->Label31->text(), river);
    EXPECT_TRUE(Database::IsWriteProtected(river));
    EXPECT_FALSE(QFile::exists(copy));
    EXPECT_FALSE(QFile::exists(copy + ".part"));
    EXPECT_FALSE(QFile::exists(Pic("river-2.mdb")));
    EXPECT_EQ(Bytes(river), before);
    EXPECT_EQ(f->MSFlexGrid1[6]->TextMatrix(1, 1), "B-1") << "the window shows the file again";
    Database::SetWriteProtected(river, false);
}

// -------------------------------------------------------------------- save

TEST_F(FileWindowTest, SaveToANewNameMakesItCurrentAndWritesTheBackup)
{
    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(untitled);
    AddRow(untitled, "SamplePara", {{"ID", 1}, {"SampleID", "S-01"}});
    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "保存文件");
        EXPECT_EQ(d.FileName, untitled);
        // The save dialog opens on the current file's name with Flags 34818.
        EXPECT_EQ(d.Flags, 34818);
        d.FileName = Sample("river.sam");
        return true;
    });
    f->SaveDataBase_Click();
    script.Verify();
    const QString river = Sample("river.sam");
    EXPECT_EQ(vm.SampleFilePath, river);
    EXPECT_EQ(f->Label31->text(), river);
    EXPECT_EQ(f->windowTitle(), Title(river));
    EXPECT_EQ(RowCount(river, "SamplePara"), 1);
    // A save to a new name also writes a byte-identical backup named after it with .mdb under Pic.
    EXPECT_EQ(Bytes(Pic("river.mdb")), Bytes(river));
}

TEST_F(FileWindowTest, SaveUnderTheCurrentNameCopiesNothing)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Save, river);
    f->SaveDataBase_Click();
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, river);
    // Choosing the current name writes no backup.
    EXPECT_FALSE(QFile::exists(Pic("river.mdb")));
}

TEST_F(FileWindowTest, SaveToTheUntitledNameAsksAndCancelShowsTheDialogAgain)
{
    const QString river = NewSampleFile("river.sam");
    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(river);
    AddRow(river, "SamplePara", {{"ID", 1}, {"SampleID", "S-01"}});
    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Save, untitled);
    // Picking the untitled name asks first. Cancel brings the dialog back, and OK then saves
    // river's row into the untitled file.
    script.ExpectMsgBox(kUntitledQuestion, "提示", vbOKCancel | vbExclamation, vbCancel);
    script.ExpectFileDialog(CommonDialogKind::Save, untitled);
    script.ExpectMsgBox(kUntitledQuestion, "提示", vbOKCancel | vbExclamation, vbOK);
    f->SaveDataBase_Click();
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, untitled);
    EXPECT_EQ(RowCount(untitled, "SamplePara"), 1);
}

TEST_F(FileWindowTest, SaveThatCannotWriteKeepsTheOldFileCurrent)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    // One target is in a missing folder and one in a folder made read-only. The second is skipped
    // under root, which can still write there.
    QStringList targets = {folder->File("nowhere/x.sam")};
    const QString locked = folder->File("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    if (geteuid() != 0) targets << locked + "/x.sam";  // root writes into read-only folders
    for (const QString& target : targets) {
        SCOPED_TRACE(target.toStdString());
        PromptScript script;
        script.ExpectFileDialog(CommonDialogKind::Save, target);
        script.ExpectMsgBox("文件无法保存：\n" + QDir::toNativeSeparators(target) + "\n当前文件仍是：\n" +
                                QDir::toNativeSeparators(river),
                            kInfo, vbOKOnly | vbExclamation, vbOK);
        f->SaveDataBase_Click();
        script.Verify();
        EXPECT_EQ(vm.SampleFilePath, river);
        EXPECT_EQ(f->windowTitle(), Title(river));
        EXPECT_FALSE(QFile::exists(target));
    }
    // Write permission is restored so the folder can be removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FileWindowTest, SaveAsOntoAnExistingFileAsksAndKeepsTheCurrentFile)
{
    const QString river = NewSampleFile("river.sam");
    const QString lake = NewSampleFile("lake.sam");
    MakeCurrent(river);
    AddRow(river, "SamplePara", {{"ID", 1}, {"SampleID", "S-01"}});

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "另存文件");
        EXPECT_EQ(d.FileName, "");
        d.FileName = lake;
        return true;
    });
    // Save as onto lake asks to overwrite. Cancel returns to the dialog, and OK copies river's
    // bytes onto lake. River stays current, and neither name gets a backup.
    script.ExpectMsgBox(kOverwrite, kInfo, vbOKCancel | vbInformation, vbCancel);
    script.ExpectFileDialog(CommonDialogKind::Save, lake);
    script.ExpectMsgBox(kOverwrite, kInfo, vbOKCancel | vbInformation, vbOK);
    f->SaveElse_Click();
    script.Verify();
    EXPECT_EQ(Bytes(lake), Bytes(river));
    EXPECT_EQ(vm.SampleFilePath, river);
    EXPECT_EQ(f->windowTitle(), Title(river));
    EXPECT_FALSE(QFile::exists(Pic("lake.mdb")));
    EXPECT_FALSE(QFile::exists(Pic("river.mdb")));
}

TEST_F(FileWindowTest, ForcedSaveReportsCancelAndSuccess)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    {
        PromptScript script;
        // A cancelled dialog sets ChosenFileSaveFailed to -1 and keeps the file. A chosen name
        // sets it to 0, copies the file there and makes it current, without a backup.
        script.ExpectFileDialogCancel(CommonDialogKind::Save);
        f->SaveToChosenFile();
        script.Verify();
        EXPECT_EQ(f->ChosenFileSaveFailed, -1);
        EXPECT_EQ(vm.SampleFilePath, river);
    }
    {
        PromptScript script;
        script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
            EXPECT_EQ(d.DialogTitle, "保存文件");
            EXPECT_EQ(d.FileName, "");
            d.FileName = Sample("brook.sam");
            return true;
        });
        f->SaveToChosenFile();
        script.Verify();
        EXPECT_EQ(f->ChosenFileSaveFailed, 0);
        EXPECT_EQ(vm.SampleFilePath, Sample("brook.sam"));
        EXPECT_EQ(f->windowTitle(), Title(Sample("brook.sam")));
        EXPECT_EQ(Bytes(Sample("brook.sam")), Bytes(river));
        EXPECT_FALSE(QFile::exists(Pic("brook.mdb")));
    }
}

TEST_F(FileWindowTest, FileExistsFindsOnlyOrdinaryFiles)
{
    NewSampleFile("river.sam");
    ASSERT_TRUE(WriteTextLines(Sample(".hidden.sam"), {"x"}));
    struct Case {
        QString path;
        bool exists;
    };
    // Only river.sam counts. A dot-prefixed name, wildcard patterns, a folder and a missing name
    // all give false.
    const Case cases[] = {
        {Sample("river.sam"), true}, {Sample(".hidden.sam"), false}, {Sample("*.sam"), false},
        {Sample("riv?r.sam"), false}, {folder->File("Sample"), false}, {Sample("gone.sam"), false},
    };
    for (const Case& c : cases) EXPECT_EQ(f->FileExists(c.path), c.exists) << c.path.toStdString();
}

// ------------------------------------------- procedures no command reaches

TEST_F(FileWindowTest, NewFileFromTemplateReplacesAnExistingFileOnlyAfterTheQuestion)
{
    const QString lake = NewSampleFile("lake.sam");
    AddRow(lake, "SamplePara", {{"ID", 1}, {"SampleID", "S-01"}});
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    // Cancel on the overwrite question, then OK. After the OK, lake is a template copy with no
    // SamplePara rows and is current.
    const QString question = QStringLiteral("您要打开的文件已存在，是否需要覆盖原来的文件？");
    for (int answer : {vbCancel, vbOK}) {
        PromptScript script;
        script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
            EXPECT_EQ(d.DialogTitle, "保存文件");
            EXPECT_EQ(d.FileName, "*.sam");
            d.FileName = lake;
            return true;
        });
        script.ExpectMsgBox(question, kInfo, vbOKCancel | vbInformation, answer);
        f->NewFileFromTemplate();
        script.Verify();
    }
    EXPECT_EQ(vm.SampleFilePath, lake);
    EXPECT_EQ(f->windowTitle(), Title(lake));
    EXPECT_EQ(RowCount(lake, "SamplePara"), 0);
}

TEST_F(FileWindowTest, RelabelFileNameRenamesEveryMatchingRow)
{
    const QString old = Sample("old.mdb");
    Database::Create(old, "CREATE TABLE \"Index\" (\"FileNo\" INTEGER, \"FileName\" TEXT(50));"
                          "CREATE TABLE \"Summary\" (\"FileNo\" INTEGER, \"FileName\" TEXT(50));"
                          "CREATE TABLE \"Other\" (\"a\" INTEGER);")
        ->Close();
    AddRow(old, "Index", {{"FileNo", 1}, {"FileName", "lake"}});
    AddRow(old, "Index", {{"FileNo", 2}, {"FileName", "river"}});
    AddRow(old, "Summary", {{"FileNo", 1}, {"FileName", "lake"}});
    MakeCurrent(old);
    // Renames FileName lake to pond in both Index and Summary. The row naming river keeps its
    // name.
    f->RelabelFileName("pond", "lake");
    auto db = Database::Open(old);
    for (const char* table : {"Index", "Summary"}) {
        auto rs = db->OpenRecordset(table);
        rs->MoveFirst();
        EXPECT_EQ(rs->Fields("FileName").Text(), "pond") << table;
    }
    auto rs = db->OpenRecordset("Index");
    rs->MoveLast();
    EXPECT_EQ(rs->Fields("FileName").Text(), "river");
}

// ------------------------------------------------ the window loaded anew

// The forms that belong to the main window go with it: the window loaded
// again gets its own, and a file opens in it as after a fresh start.
TEST_F(FileWindowTest, AWindowLoadedAgainOpensFilesWithFormsOfItsOwn)
{
    const QString river = NewSampleFile("river.sam");
    const QString lake = NewSampleFile("lake.sam");
    vm.StdRepeatCount = 2;
    vm.StdRepIF[0][0][0] = 12.5f;
    // Lake gets a replicate-standard value of 12.5, which the open in the new window must load.
    SaveRepeatStd(lake, 0, 0);
    MakeCurrent(NewSampleFile("未命名文件.sam"));
    {
        PromptScript script;
        script.ExpectFileDialog(CommonDialogKind::Open, river);
        f->LoadDataBase_Click();
        script.Verify();
    }
    ASSERT_EQ(vm.SampleFilePath, river);
    ASSERT_TRUE(frmStdRepeat::Loaded()) << "the open fills the standards replicate window";
    // Three more forms are loaded so that unloading the main window can be seen to unload them
    // too.
    StdNhset::Get();
    UnBlankSet::Get();
    TestSample::Get();

    frmMain::Unload();
    EXPECT_FALSE(frmStdRepeat::Loaded());
    EXPECT_FALSE(StdNhset::Loaded());
    EXPECT_FALSE(UnBlankSet::Loaded());
    EXPECT_FALSE(TestSample::Loaded());

    // f now points at the new window, since the old one was unloaded. Link state and
    // FirstActivationDone are set before its first open.
    f = &frmMain::Get();
    vm.LinkState = LinkFailed;
    SetLinkState(2);
    f->FirstActivationDone = true;
    {
        PromptScript script;
        script.ExpectFileDialog(CommonDialogKind::Open, lake);
        f->LoadDataBase_Click();
        script.Verify();
    }
    EXPECT_EQ(vm.SampleFilePath, lake);
    EXPECT_EQ(vm.StdRepIF[0][0][0], 12.5f);
    ASSERT_TRUE(frmStdRepeat::Loaded());
    // The forms this open loads have the new window as parent.
    EXPECT_EQ(frmStdRepeat::Get().parentWidget(), f);
    EXPECT_EQ(StdNhset::Get().parentWidget(), f);
}

// Opening another file empties the standards table of the window; points
// entered but not measured are unticked there. That is no edit of either
// file: the file that was current and the file opened keep their bytes.
TEST_F(FileWindowTest, OpeningAFileWritesNeitherToItNorToTheFileBefore)
{
    const QString river = NewSampleFile("river.sam");
    vm.ChannelOn[0] = -1;
    TickWorkingLamp();
    f->SaveAllConditions(river);
    // River holds one standard point, index 1, at 3.0.
    vm.StdConc[0][1] = 3.0f;
    vm.StdUsed[0][1] = 1;
    f->SaveCurve(river, 0, 1);

    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(untitled);
    // With nothing measured, ticking points 1 and 2 stores them in the untitled file as two Curve
    // rows.
    vm.GridCount[1] = 0;   // nothing measured yet
    vm.StdConc[0][1] = 7.0f;
    vm.StdConc[0][2] = 9.0f;
    f->Check2[1]->setValue(1);   // entered and ticked: stored in the current file
    f->Check2[2]->setValue(1);
    ASSERT_EQ(RowCount(untitled, "Curve"), 2);
    const QByteArray riverBefore = Bytes(river), untitledBefore = Bytes(untitled);

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, river);
    f->LoadDataBase_Click();
    script.Verify();
    ASSERT_EQ(vm.SampleFilePath, river);
    // Opening river changes neither file's bytes, though the standards and their ticks are reset
    // from river.
    EXPECT_EQ(Bytes(river), riverBefore);
    EXPECT_EQ(Bytes(untitled), untitledBefore);
    EXPECT_EQ(vm.StdConc[0][1], 3.0f);
    EXPECT_EQ(f->MSFlexGrid1[1]->TextMatrix(2, 2), "3.000");
    EXPECT_EQ(f->Check2[1]->Value(), 1);
    EXPECT_EQ(f->Check2[2]->Value(), 0) << "river has no third point";
}
