// The export as a whole: the workbook's frame, where it is saved, the
// workbook-name command, the busy lock and the opener.
#include "ExcelFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "platform/CommonDialog.h"

namespace {

// Every file under a folder with its bytes.
QMap<QString, QByteArray> Snapshot(const QString& dir)
{
    // Subfolders and hidden files are included. A file that cannot be opened is stored as a
    // marker, so a before-and-after comparison still notices it.
    QMap<QString, QByteArray> files;
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString p = it.next();
        QFile f(p);
        files.insert(p, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
    }
    return files;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal assertion in a void helper returns only from the helper, and the calling test keeps
    // running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST_F(ExcelExportTest, NineSheetsInTheTemporaryFolder)
{
    // The nine sheets come in a fixed order. The first eight carry their own name in B1, while the
    // curve sheet starts with channel A's block title and is the active sheet. The workbook title
    // is a fixed prefix followed by more text.
    Use({0});
    vm.ChannelElement[0] = "As";
    const auto before = Snapshot(folder->Path());
    const XlsxBook b = Export();
    EXPECT_EQ(b.Sheets(), QStringList({"仪器条件", "断续流动程序", "常规测试数据", "检出限数据", "精密度数据",
                                       "样品测量数据", "样品统计测量数据", "标准样品统计测量数据", "标准曲线参数"}));
    for (const QString& s : b.Sheets().mid(0, 8)) EXPECT_EQ(CellOf(b, s, "B1"), "text:" + s);
    EXPECT_EQ(CellOf(b, "标准曲线参数", "B1"), "text:A道：As") << "the first block's title, no sheet title";
    EXPECT_EQ(b.ActiveSheet(), "标准曲线参数");
    EXPECT_TRUE(b.Title().startsWith("Vyrwork原子荧光光度计工作数据 ")) << b.Title().toStdString();
    EXPECT_GT(b.Title().size(), QString("Vyrwork原子荧光光度计工作数据 ").size());

    // ExcelPath empty: a new file in the temporary folder, nothing else
    // written or deleted.
    ASSERT_EQ(opened.size(), 1);
    // With ExcelPath empty, the file goes into the temporary folder, the sample folder is
    // untouched, and ExcelPath stays empty afterwards.
    EXPECT_EQ(QFileInfo(opened[0]).absolutePath(), QDir(tmp->path()).absolutePath());
    EXPECT_TRUE(opened[0].endsWith(".xlsx"));
    EXPECT_EQ(Snapshot(folder->Path()), before);
    EXPECT_TRUE(vm.ExcelPath.isEmpty());

    // A second export makes another new file.
    const QString first = opened[0];
    // Export() leaves only its own path in opened. The second file gets a new name, the first one
    // stays, and the folder then holds two files.
    Export();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_NE(opened[0], first);
    EXPECT_TRUE(QFile::exists(first));
    EXPECT_EQ(QDir(tmp->path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST_F(ExcelExportTest, MainWindowDisabledWhileExporting)
{
    // The fixture records, at the moment the opener runs, whether the main window is enabled and
    // whether the busy lock is held. Both must be released once the export returns.
    EXPECT_TRUE(main->isEnabled());
    Export();
    ASSERT_EQ(enabledWhileOpening.size(), 1);
    EXPECT_FALSE(enabledWhileOpening[0]);
    EXPECT_TRUE(busyWhileOpening[0]);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(main->centralWidget()->isEnabled());
}

TEST_F(ExcelExportTest, NothingOpensTheWorkbook)
{
    // The operator is told where the file is.
    QString path;
    // The opener scripts the box itself when it is called, because the saved path is known only
    // then. Returning false makes the export report where the file was saved instead of opening
    // it.
    SetDesktopOpener([&](const QString& p) {
        path = p;
        script.ExpectMsgBox("没有找到能打开 Excel 文件的程序。测量结果已保存在：" + QDir::toNativeSeparators(p),
                            "操作提示", vbInformation, vbOK);
        return false;
    });
    main->toExcel_Click();
    script.Verify();
    ASSERT_FALSE(path.isEmpty());
    // The file written before the failed opening must still read as a valid workbook.
    EXPECT_TRUE(XlsxBook::Read(path).Ok());
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(IsBusy());
}

// Answers the workbook dialog with a name and checks its settings.
PromptScript& ExpectWorkbookDialog(PromptScript& s, const QString& answer)
{
    // Checks the save dialog's title, filter, default name and extension, and compares its Flags
    // with 34818 as a number. It then answers with the given name and accepts the dialog.
    return s.ExpectFileDialog(CommonDialogKind::Save, [answer](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "测量结果 Excel 文件名");
        EXPECT_EQ(d.Filter, "MS Excel (*.xlsx)|*.xlsx");
        EXPECT_EQ(d.FileName, "*.xlsx");
        EXPECT_EQ(d.DefaultExt, "xlsx");
        EXPECT_EQ(d.Flags, 34818);
        d.FileName = answer;
        return true;
    });
}

TEST_F(ExcelExportTest, WorkbookNameWritesXlsxAndLaterExportsRewriteIt)
{
    // A .xls name is chosen while an unrelated .xls file exists. The workbook is written as .xlsx
    // beside it, the .xls keeps its bytes, and ExcelPath remembers the .xlsx. B12 on the
    // conditions sheet holds DelaySeconds with one decimal, which shows which export wrote the
    // file.
    const QString xls = folder->File("Sample/结果.xls");
    const QString xlsx = folder->File("Sample/结果.xlsx");
    WriteFile(xls, "an old workbook of another program");
    ExpectWorkbookDialog(script, xls);
    vm.DelaySeconds = 2;
    main->ExcelasName_Click();
    script.Verify();
    ASSERT_EQ(opened, QStringList({xlsx}));
    EXPECT_EQ(vm.ExcelPath, xlsx);
    EXPECT_EQ(Bytes(xls), QByteArray("an old workbook of another program"));
    XlsxBook b = XlsxBook::Read(xlsx);
    ASSERT_TRUE(b.Ok()) << b.Error().toStdString();
    EXPECT_EQ(CellOf(b, "仪器条件", "B12"), "number:2|0.0");

    // "转换数据到 Excel" saves to the same file again.
    vm.DelaySeconds = 3;
    b = Export();
    EXPECT_EQ(opened, QStringList({xlsx}));
    EXPECT_EQ(CellOf(b, "仪器条件", "B12"), "number:3|0.0");
    // Once a name is chosen, exports write only there; the temporary folder stays empty.
    EXPECT_EQ(QDir(tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList()) << "nothing in the temporary folder";

    // After the reset of a new or opened file nothing is saved there.
    const QByteArray saved = Bytes(xlsx);
    // Form_Load clears ExcelPath, so the next export goes to a new temporary file and leaves both
    // earlier files unchanged.
    main->Form_Load();
    EXPECT_TRUE(vm.ExcelPath.isEmpty());
    Export();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_NE(opened[0], xlsx);
    EXPECT_EQ(Bytes(xlsx), saved);
    EXPECT_EQ(Bytes(xls), QByteArray("an old workbook of another program"));
}

// The toolbar's Excel button exports like the menu item.
TEST_F(ExcelExportTest, ToolbarButton6RewritesTheChosenWorkbook)
{
    const QString xlsx = folder->File("Sample/工作簿.xlsx");
    // A preset ExcelPath is all button 6 needs to write there; DelaySeconds 5 then shows in B12.
    vm.ExcelPath = xlsx;
    vm.DelaySeconds = 5;
    // Paths left by earlier calls are cleared, so only this click's opening counts.
    opened.clear();
    main->tbToolBar->Click(6);
    ASSERT_EQ(opened, QStringList({xlsx}));
    const XlsxBook b = XlsxBook::Read(xlsx);
    ASSERT_TRUE(b.Ok()) << b.Error().toStdString();
    EXPECT_EQ(CellOf(b, "仪器条件", "B12"), "number:5|0.0");
}

TEST_F(ExcelExportTest, ChosenNamesAlwaysEndInXlsx)
{
    struct Case { const char* chosen; const char* written; };
    // A name without an extension, or with another one, gets .xlsx appended, so run.2026.csv
    // becomes run.2026.csv.xlsx. A .xls ending, as in Data.XLS, is replaced by .xlsx. An .xlsx
    // ending is kept exactly as typed, whatever its case.
    const Case cases[] = {
        {"报告", "报告.xlsx"},
        {"Data.XLS", "Data.xlsx"},
        {"mixed.Xlsx", "mixed.Xlsx"},
        {"run.2026.csv", "run.2026.csv.xlsx"},
    };
    for (const Case& c : cases) {
        opened.clear();
        ExpectWorkbookDialog(script, folder->File(QString("Sample/") + c.chosen));
        main->ExcelasName_Click();
        script.Verify();
        const QString expected = folder->File(QString("Sample/") + QString::fromUtf8(c.written));
        EXPECT_EQ(opened, QStringList({expected})) << c.chosen;
        EXPECT_EQ(vm.ExcelPath, expected) << c.chosen;
        EXPECT_TRUE(XlsxBook::Read(expected).Ok()) << c.chosen;
        // When the name was changed, no file is created under the name as chosen.
        if (QString::fromUtf8(c.chosen) != QString::fromUtf8(c.written)) {
            EXPECT_FALSE(QFile::exists(folder->File(QString("Sample/") + QString::fromUtf8(c.chosen)))) << c.chosen;
        }
    }
}

TEST_F(ExcelExportTest, CancelExportsNothing)
{
    // Cancelling the dialog writes nothing in either folder, opens nothing and keeps the earlier
    // ExcelPath. The dialog's CancelError setting is still false after the call.
    vm.ExcelPath = folder->File("Sample/earlier.xlsx");
    const auto before = Snapshot(folder->Path());
    script.ExpectFileDialogCancel(CommonDialogKind::Save);
    main->ExcelasName_Click();
    script.Verify();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(vm.ExcelPath, folder->File("Sample/earlier.xlsx"));
    EXPECT_EQ(Snapshot(folder->Path()), before);
    EXPECT_EQ(QDir(tmp->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    EXPECT_FALSE(main->dlgCommonDialog->CancelError) << "the dialog's own setting is kept";
}

TEST_F(ExcelExportTest, ChangedNameOfAnExistingFileIsAskedFor)
{
    // Choosing a .xls name whose .xlsx already exists asks before replacing, with No as the
    // default button. No leaves the file and ExcelPath untouched; Yes writes the workbook and
    // opens it.
    const QString xlsx = folder->File("Sample/结果.xlsx");
    WriteFile(xlsx, "the operator's workbook");
    const QString question = QDir::toNativeSeparators(xlsx) + " 已经存在。\n要替换它吗？";
    ExpectWorkbookDialog(script, folder->File("Sample/结果.xls"));
    script.ExpectMsgBox(question, "操作提示", vbYesNo + vbExclamation + vbDefaultButton2, vbNo);
    main->ExcelasName_Click();
    script.Verify();
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Bytes(xlsx), QByteArray("the operator's workbook"));
    EXPECT_TRUE(vm.ExcelPath.isEmpty());

    ExpectWorkbookDialog(script, folder->File("Sample/结果.xls"));
    script.ExpectMsgBox(question, "操作提示", vbYesNo + vbExclamation + vbDefaultButton2, vbYes);
    main->ExcelasName_Click();
    script.Verify();
    EXPECT_EQ(opened, QStringList({xlsx}));
    EXPECT_TRUE(XlsxBook::Read(xlsx).Ok());
}

// A folder that the process cannot write: read-only permissions, and for
// root the override of file permissions dropped from the effective set.
class ReadOnlyFolder {
public:
    // Leaves owner and group read and search permission only. Root ignores permission bits through
    // CAP_DAC_OVERRIDE and CAP_DAC_READ_SEARCH, so those are cleared from the effective set. Both
    // are below 32, so only the first of the two version-3 data words changes, and dropped_
    // records whether capset worked.
    explicit ReadOnlyFolder(const QString& dir) : dir_(dir)
    {
        QFile::setPermissions(dir_, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup);
        if (geteuid() == 0) {
            hdr_.version = _LINUX_CAPABILITY_VERSION_3;
            if (syscall(SYS_capget, &hdr_, saved_) == 0) {
                __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
                reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
                dropped_ = syscall(SYS_capset, &hdr_, reduced) == 0;
            }
        }
    }
    // Restores the saved capabilities only if they were dropped, then gives the owner read, write
    // and search. That mode is not necessarily the one the folder had before.
    ~ReadOnlyFolder()
    {
        if (dropped_) syscall(SYS_capset, &hdr_, saved_);
        QFile::setPermissions(dir_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // True when a new file in the folder really cannot be made.
    bool Effective() const
    {
        // Tries to create a probe file. If it opens, the probe is removed and the lock is reported
        // as not in force.
        QFile probe(dir_ + "/probe");
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            return false;
        }
        return true;
    }

private:
    QString dir_;
    __user_cap_header_struct hdr_{};
    __user_cap_data_struct saved_[2]{};
    bool dropped_ = false;
};

TEST_F(ExcelExportTest, ReadOnlyFolderIsReportedAndTheOldFileKept)
{
    // A valid earlier workbook is copied into the folder before the lock, and ExcelPath points to
    // it. The lock's destructor undoes the lock when the test ends, including after a skip.
    const QString dir = folder->File("Sample/locked");
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString xlsx = dir + "/结果.xlsx";
    Export();
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(QFile::copy(opened[0], xlsx));
    const QByteArray old = Bytes(xlsx);
    vm.ExcelPath = xlsx;
    vm.DelaySeconds = 9;

    ReadOnlyFolder lock(dir);
    // If this process can still write the folder despite both steps, the test is skipped.
    if (!lock.Effective()) GTEST_SKIP() << "the folder stays writable for this process";
    script.ExpectMsgBox("测量结果 Excel 文件无法保存：" + QDir::toNativeSeparators(xlsx), "操作提示", vbExclamation, vbOK);
    opened.clear();
    main->toExcel_Click();
    script.Verify();
    // A failed save shows its message, opens nothing and keeps the old bytes. It adds no other
    // file to the folder, releases the window and the busy lock, and keeps ExcelPath.
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(Bytes(xlsx), old);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList({"结果.xlsx"}));
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(IsBusy());
    EXPECT_EQ(vm.ExcelPath, xlsx);
}

// A full sample file: 500 samples, four channels, three replicates each.
TEST_F(ExcelExportTest, FullSampleFile)
{
    // Grid row i+1 carries sample i, and channel ch uses columns 6+3ch to 8+3ch. Replicate k of
    // sample i has intensity i + 0.25k on every channel.
    Use({0, 1, 2, 3});
    FlexGrid& g = Grid(gkSamples);
    g.setRows(501);
    vm.GridCount[0] = 500;
    for (int i = 0; i < 500; ++i) {
        vm.SampleID[i] = QString("S%1").arg(i + 1);
        vm.RepeatCount[i] = 3;
        g.setTextMatrix(i + 1, 1, vm.SampleID[i]);
        for (int ch = 0; ch < 4; ++ch) {
            g.setTextMatrix(i + 1, 6 + 3 * ch, "0.010");
            g.setTextMatrix(i + 1, 7 + 3 * ch, QString("%1.500").arg(i));
            g.setTextMatrix(i + 1, 8 + 3 * ch, "1.250000");
            for (int k = 0; k < 3; ++k) vm.RepeatIF[ch][i][k] = float(i) + 0.25f * float(k);
        }
    }
    // The elapsed time is printed, not asserted.
    QElapsedTimer t;
    t.start();
    opened.clear();
    main->toExcel_Click();
    const qint64 ms = t.elapsed();
    ASSERT_EQ(opened.size(), 1);
    std::printf("export of 500 samples x 4 channels x 3 replicates: %lld ms, %lld bytes\n",
                static_cast<long long>(ms), static_cast<long long>(QFileInfo(opened[0]).size()));
    const XlsxBook b = XlsxBook::Read(opened[0]);
    ASSERT_TRUE(b.Ok()) << b.Error().toStdString();
    // 500 samples with 3 replicates each fill stats rows 4 to 1503, and row 1504 is empty. Row
    // 1503 is S500-3, and its K cell, channel D's intensity, is 499 + 0.25×2 = 499.5.
    EXPECT_EQ(CellOf(b, "样品统计测量数据", "A1503"), "text:S500-3");
    EXPECT_EQ(CellOf(b, "样品统计测量数据", "K1503"), "number:499.5|0.000");
    EXPECT_EQ(b.FilledInRow("样品统计测量数据", 1504), QStringList());
    // Sample sheet row = grid row + 3. Column Q is grid column 16 = 7 + 3×3, channel D's intensity
    // text 499.500.
    EXPECT_EQ(CellOf(b, "样品测量数据", "B503"), "text:S500");
    EXPECT_EQ(CellOf(b, "样品测量数据", "Q503"), "number:499.5|0.000");
}

} // namespace
