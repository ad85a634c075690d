// New, open, save, save as and the forced save on real sample files.
#include <QDir>
#include <QFile>
#include <unistd.h>

#include "measure/StdNhset.h"
#include "measure/frmStdRepeat.h"
#include "storage/IndexForm.h"
#include "ui/results/TestSample.h"
#include "ui/results/UnBlankSet.h"
#include "FileWindowFixture.h"
#include "storage/SampleTables.h"

namespace {

const QString kInfo = QStringLiteral("操作提示");
const QString kNewWarning = QStringLiteral("新建一个方法文件，将会把目前表格中所显示的数据全部清除，原文件中的数据不受影响！");
const QString kExists = QStringLiteral("该文件已存在！如果要打开请选择<打开文件>选项。");
const QString kUntitledQuestion = QStringLiteral("您确定保存在未命名文件中吗？这样会造成数据的丢失！");
const QString kOverwrite =
    QStringLiteral("您要另存的文件名已存在，是否覆盖另存文件中原有的数据？如果是按“确定”键，否则请重输文件名。");

} // namespace

// ---------------------------------------------------------------- new file

TEST_F(FileWindowTest, NewFileAsksForTheNameBeforeAnythingIsEmptied)
{
    const QString river = NewSampleFile("river.sam");
    const QString existing = NewSampleFile("lake.sam");
    MakeCurrent(river);
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");
    f->Label34[0]->setText("0.123");
    const int files = QDir(folder->File("Sample")).entryList(QDir::Files).size();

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
    AddRow(river, "SamplePara", {{"ID", 1}, {"SampleID", "kept"}});
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "S-01");
    f->MSFlexGrid1[1]->setTextMatrix(1, 2, "1.000");
    for (QLabel* l : f->Label34) l->setText("0.500");
    TickWorkingLamp();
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
        d.FileName = folder->File("Sample/../Sample//river.sam");
        return true;
    });
    script.ExpectMsgBox("您要打开的文件已经打开！", kInfo, vbOKOnly | vbInformation, vbOK);
    f->LoadDataBase_Click();
    script.Verify();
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
    for (const char* table : {"Condition", "FIACondition", "MeasureCondition", "SamplePara", "SamplesMeasure",
                              "RepeatSample", "RepeatStd", "Curve", "BlankData", "RSDResult", "DLResult", "SampleTest"})
        ASSERT_GT(RowCount(river, table), 0) << table;

    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(untitled);
    TickWorkingLamp();
    f->SSTab1->setTab(2);
    vm.PmtVoltage[0] = 260;
    vm.FurnaceLit = -1;
    f->DBFileIndex->setEnabled(true);
    f->ElementCheckCount = 0;

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, river);
    f->LoadDataBase_Click();
    script.Verify();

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
    Database::Create(old, "CREATE TABLE \"Index\" (\"FileNo\" INTEGER, \"FileName\" TEXT(50));")->Close();
    AddRow(old, "Index", {{"FileNo", 1}, {"FileName", "first"}});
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
    AddRow(bad, "RSDResult", {{"ID", 1}});

    PromptScript script;
    script.ExpectFileDialog(CommonDialogKind::Open, bad);
    script.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(bad) + "\n无法读取的数据表：RSDResult"
                        "\n在文件完整调入之前，软件不会向它写入任何数据；要继续工作，请把它另存为其他文件。",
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
    EXPECT_THROW(f->SaveAllConditions(bad), VbError);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();

    // Saved under another name, the copy is the operator's to write.
    const QString copy = folder->File("Sample/copy.sam");
    PromptScript save;
    save.ExpectFileDialog(CommonDialogKind::Save, copy);
    f->SaveDataBase_Click();
    save.Verify();
    EXPECT_EQ(vm.SampleFilePath, copy);
    EXPECT_NO_THROW(f->SaveAllConditions(copy));
    Database::SetWriteProtected(bad, false);
}

// A file whose table stops at a record that cannot be read: the rows before
// it are shown, the table is named, and nothing the window holds is written
// over the rows it could not show.
TEST_F(FileWindowTest, AFileReadInPartIsNamedShowsTheRowsBeforeTheBadOneAndIsNotWritten)
{
    // Changes one field of the row with this ID (an invalid QVariant: empty).
    auto damage = [](const QString& path, const QString& table, int id, const QString& field, const QVariant& v) {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset(table);
        while (!rs->EOF_()) {
            if (rs->Fields("ID").Int() == id) {
                rs->Edit();
                rs->SetField(field, v);
                rs->Update();
            }
            rs->MoveNext();
        }
    };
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
    const Case cases[] = {
        {"a unit beyond the unit list", {"SamplePara"},
         [&](const QString& p) { damage(p, "SamplePara", 2, "unit", 11); },
         [&] {
             EXPECT_EQ(Shown(samples(), 1, 1), "S-1");
             EXPECT_EQ(Shown(samples(), 1, 4), "μg/L");
             EXPECT_EQ(Shown(samples(), 2, 1), "");
             EXPECT_EQ(Shown(samples(), 3, 1), "");
             EXPECT_EQ(vm.SampleID[2], "");
         }},
        {"a sample blank without its position", {"BlankData"},
         [&](const QString& p) { damage(p, "BlankData", 2, "BlankPl", QVariant()); },
         [&] {
             EXPECT_EQ(Shown(blanks(), 1, 1), "B-1");
             EXPECT_EQ(Shown(blanks(), 1, 3), "11.000");
             EXPECT_EQ(Shown(blanks(), 2, 1), "");
             EXPECT_EQ(Shown(blanks(), 3, 1), "");
             EXPECT_EQ(Shown(samples(), 3, 1), "S-3") << "the tables after it are read";
         }},
        {"a detection-limit reading without its unit", {"DLResult"},
         [&](const QString& p) { damage(p, "DLResult", 2, "unit", QVariant()); },
         [&] {
             EXPECT_EQ(Shown(limits(), 1, 2), "21.000");
             EXPECT_EQ(Shown(limits(), 2, 2), "22.000") << "shown before its unit was read";
             EXPECT_EQ(Shown(limits(), 3, 2), "");
         }},
        {"two tables", {"SamplePara", "BlankData"},
         [&](const QString& p) {
             damage(p, "SamplePara", 2, "unit", 11);
             damage(p, "BlankData", 2, "ID", 12);
         },
         [&] {
             EXPECT_EQ(Shown(samples(), 2, 1), "");
             EXPECT_EQ(Shown(blanks(), 1, 1), "B-1");
             EXPECT_EQ(Shown(blanks(), 3, 1), "");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString river = NewSampleFile("river.sam");
        TickWorkingLamp();   // channel A in use
        f->SaveAllConditions(river);
        for (int i = 0; i < 3; ++i) {
            vm.SampleID[i] = QStringLiteral("S-%1").arg(i + 1);
            vm.RepeatCount[i] = 1;
            SaveSamplePara(river, int16_t(i));
            vm.BlankID[i] = QStringLiteral("B-%1").arg(i + 1);
            vm.BlankPl[i] = int16_t(i + 1);
            vm.BlankIF[0][i] = float(11 + i);
            f->SaveBlankData(river, int16_t(i));
            vm.DlIF[0][i] = float(21 + i);
            f->SaveDLResult(river, int16_t(i));
        }
        c.spoil(river);
        const QByteArray before = Bytes(river);

        const QString untitled = NewSampleFile("未命名文件.sam");
        MakeCurrent(untitled);
        PromptScript open;
        open.ExpectFileDialog(CommonDialogKind::Open, river);
        open.ExpectMsgBox("文件中的数据未能全部调入：\n" + QDir::toNativeSeparators(river) + "\n无法读取的数据表：" +
                              c.unread.join("、") +
                              "\n在文件完整调入之前，软件不会向它写入任何数据；要继续工作，请把它另存为其他文件。",
                          kInfo, vbOKOnly | vbExclamation, vbOK);
        f->LoadDataBase_Click();
        open.Verify();
        ASSERT_EQ(vm.SampleFilePath, river);
        c.shown();

        // The operator renames the sample of row 1: the file is not written.
        f->SSTab1->setTab(0);
        samples()->ClickCell(1, 1);
        ASSERT_FALSE(f->Text9->isHidden());
        f->Text9->setText("NEW");
        EXPECT_THROW(f->CommitGridEdit(0), VbError);
        // Saving under its own name copies nothing; the conditions' save is refused.
        PromptScript save;
        save.ExpectFileDialog(CommonDialogKind::Save, river);
        f->SaveDataBase_Click();
        save.Verify();
        EXPECT_THROW(f->SaveAllConditions(river), VbError);
        EXPECT_EQ(Bytes(river), before);

        Database::SetWriteProtected(river, false);
        QFile::remove(river);
    }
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
    StdNhset::Get();
    UnBlankSet::Get();
    TestSample::Get();

    frmMain::Unload();
    EXPECT_FALSE(frmStdRepeat::Loaded());
    EXPECT_FALSE(StdNhset::Loaded());
    EXPECT_FALSE(UnBlankSet::Loaded());
    EXPECT_FALSE(TestSample::Loaded());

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
    vm.StdConc[0][1] = 3.0f;
    vm.StdUsed[0][1] = 1;
    f->SaveCurve(river, 0, 1);

    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(untitled);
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
    EXPECT_EQ(Bytes(river), riverBefore);
    EXPECT_EQ(Bytes(untitled), untitledBefore);
    EXPECT_EQ(vm.StdConc[0][1], 3.0f);
    EXPECT_EQ(f->MSFlexGrid1[1]->TextMatrix(2, 2), "3.000");
    EXPECT_EQ(f->Check2[1]->Value(), 1);
    EXPECT_EQ(f->Check2[2]->Value(), 0) << "river has no third point";
}
