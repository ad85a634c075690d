// The main window's activations, its shutdown and the small view commands,
// offline, on real sample files.
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "FileWindowFixture.h"
#include "measure/Traces.h"

namespace {

const QString kInfo = QStringLiteral("操作提示");
const QString kUnsavedQuestion = QStringLiteral("未命名文件中尚有以前未保存的数据，是否需要保存？");
const QString kExitQuestion = QStringLiteral("您确定要退出当前应用程序吗？");
// The offer shown at shutdown when the current file is the untitled one.
const QString kSaveOffer = QStringLiteral("您还没有保存文件，为了您的数据安全,请按<确定>键存盘！按<取消>键退出软件！");
const QString kPreservedPrefix = QStringLiteral("未命名文件中未保存的数据已复制到：\n");

// The copies of the untitled file kept in pic.
QStringList PreservedCopies(const QString& picFolder)
{
    // Lists only plain files in pic whose names match the untitled copies' pattern.
    return QDir(picFolder).entryList({QStringLiteral("未命名文件_*.sam")}, QDir::Files);
}

} // namespace

class StartupTest : public FileWindowTest {
protected:
    void SetUp() override
    {
        FileWindowTest::SetUp();
        // A skipped fixture has no window, so the settings below are not applied.
        if (IsSkipped()) return;
        untitled = Sample("未命名文件.sam");
        vm.SampleFilePath.clear();
        // The empty path and the cleared flag make Form_Activate take its first-activation branch.
        f->FirstActivationDone = false;
    }
    // An untitled file left by an earlier run: clean mark and one sample row.
    void OldUntitled(int cancelyn, bool withSample)
    {
        NewSampleFile("未命名文件.sam");
        AddRow(untitled, "Condition", {{"apmt", 280}, {"cancelyn", cancelyn}});
        if (withSample) AddRow(untitled, "SamplePara", {{"ID", 1}, {"SampleID", "S-01"}});
        old = Bytes(untitled);
    }
    QString untitled;
    QByteArray old;
};

// ------------------------------------------------------------ first activation

TEST_F(StartupTest, FirstActivationWithoutUntitledFileCopiesTheTemplateSilently)
{
    // With no untitled file, activation copies the template without any question.
    QFile::remove(untitled);
    PromptScript script;
    f->Form_Activate();
    script.Verify();
    EXPECT_EQ(Bytes(untitled), Bytes(SampleTemplatePath()));
    EXPECT_EQ(vm.SampleFilePath, untitled);
    EXPECT_EQ(f->Label31->text(), untitled);
    EXPECT_EQ(f->windowTitle(), "Vyrwork原子荧光光度计工作软件 V7.62 —— 当前打开的文件是：" + untitled);
    // Offline: every lamp row shows None and is the committed set-up.
    ASSERT_EQ(f->MSFlexGrid2->Rows(), 3);
    for (int r = 1; r < 3; ++r) EXPECT_EQ(f->MSFlexGrid2->TextMatrix(r, 1), "None") << r;
    // Each copy equals its live value: the shown set-up counts as committed.
    for (int i = 0; i < 2; ++i) EXPECT_EQ(vm.ChannelElementCopy[i], vm.ChannelElement[i]);
    EXPECT_TRUE(PreservedCopies(folder->File("pic")).isEmpty());
}

TEST_F(StartupTest, UnsavedUntitledFileIsOfferedAndSavedUnderAName)
{
    OldUntitled(0, true);
    PromptScript script;
    script.ExpectMsgBox(kUnsavedQuestion, "Vyrwork", vbOKCancel | vbExclamation, vbOK);
    script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, "另存文件");
        d.FileName = Sample("kept.sam");
        return true;
    });
    f->Form_Activate();
    script.Verify();
    // The old untitled contents land byte for byte in the chosen file. The untitled file itself is
    // renewed from the template and becomes current.
    EXPECT_EQ(Bytes(Sample("kept.sam")), old);
    EXPECT_EQ(Bytes(untitled), Bytes(SampleTemplatePath()));
    EXPECT_EQ(f->windowTitle(), Title(untitled)) << "the renewed untitled file is current";
    EXPECT_TRUE(PreservedCopies(folder->File("pic")).isEmpty());
}

TEST_F(StartupTest, UnsavedUntitledFileDiscardedOnCancel)
{
    OldUntitled(0, true);
    PromptScript script;
    script.ExpectMsgBox(kUnsavedQuestion, "Vyrwork", vbOKCancel | vbExclamation, vbCancel);
    f->Form_Activate();
    script.Verify();
    // Cancel renews the untitled file without keeping any copy in pic.
    EXPECT_EQ(Bytes(untitled), Bytes(SampleTemplatePath()));
    EXPECT_TRUE(PreservedCopies(folder->File("pic")).isEmpty());
}

TEST_F(StartupTest, WorkNotKnowinglyDiscardedIsKeptInPic)
{
    struct Case {
        const char* what;
        int cancelyn;
        bool asked;
    };
    // OK and then Cancel in the save dialog; or marked clean by a shutdown
    // while it still held sample rows (no question at all).
    const Case cases[] = {{"save dialog cancelled", 0, true}, {"marked clean with rows", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Copies from the previous case are removed so that exactly one new copy can be counted.
        for (const QString& p : PreservedCopies(folder->File("pic"))) QFile::remove(folder->File("pic/" + p));
        vm.SampleFilePath.clear();
        f->FirstActivationDone = false;
        OldUntitled(c.cancelyn, true);

        PromptScript script;
        if (c.asked) {
            script.ExpectMsgBox(kUnsavedQuestion, "Vyrwork", vbOKCancel | vbExclamation, vbOK);
            script.ExpectFileDialogCancel(CommonDialogKind::Save);
        }
        // The message ends with the copy's path, known only afterwards, so here only its start is
        // matched; the full text is checked below.
        script.ExpectMsgBoxStartingWith(kPreservedPrefix, kInfo, vbOKOnly | vbInformation, vbOK);
        f->Form_Activate();
        script.Verify();

        const QStringList kept = PreservedCopies(folder->File("pic"));
        ASSERT_EQ(kept.size(), 1);
        const QString keptPath = folder->File("pic/" + kept[0]);
        EXPECT_EQ(Bytes(keptPath), old);
        // Seen() records each message box as its title in brackets followed by its text.
        EXPECT_EQ(script.Seen().last(), "MsgBox[操作提示] " + kPreservedPrefix + QDir::toNativeSeparators(keptPath));
        EXPECT_EQ(Bytes(untitled), Bytes(SampleTemplatePath()));
    }
}

TEST_F(StartupTest, CleanUntitledFileWithoutSamplesIsRenewedSilently)
{
    OldUntitled(1, false);
    PromptScript script;
    f->Form_Activate();
    script.Verify();
    EXPECT_EQ(Bytes(untitled), Bytes(SampleTemplatePath()));
    EXPECT_TRUE(PreservedCopies(folder->File("pic")).isEmpty());
}

TEST_F(StartupTest, MissingTemplateIsReported)
{
    QFile::remove(untitled);
    // With neither the untitled file nor the template present, activation reports that the
    // untitled file cannot be created.
    QFile::remove(SampleTemplatePath());
    PromptScript script;
    script.ExpectMsgBox("未命名文件无法建立，请检查样品文件夹和模板文件：\n" + QDir::toNativeSeparators(untitled), kInfo,
                        vbOKOnly | vbExclamation, vbOK);
    f->Form_Activate();
    script.Verify();
}

TEST_F(StartupTest, LaterActivationsTouchNoFile)
{
    const QString river = NewSampleFile("river.sam");
    OldUntitled(0, true);
    MakeCurrent(river);
    // The timer is enabled and ReplyTimedOut set to -1 so that the activation is seen to stop the
    // one and reset the other.
    f->Timer1.setEnabled(true);
    vm.ReplyTimedOut = -1;
    PromptScript script;  // no question: the untitled file is not renewed again
    f->Form_Activate();
    EXPECT_EQ(f->windowTitle(), Title(river));
    EXPECT_EQ(f->Label31->text(), river);
    EXPECT_FALSE(bool(f->Timer1.Enabled));
    EXPECT_EQ(vm.ReplyTimedOut, 0);

    // Inside a file command's reset the path is empty for a moment and the
    // label holds the file: the activation keeps both as they are.
    vm.SampleFilePath.clear();
    f->Form_Activate();
    EXPECT_EQ(vm.SampleFilePath, "");
    EXPECT_EQ(f->Label31->text(), river);
    script.Verify();
    // The untitled file still holds its old bytes: no later activation renews it.
    EXPECT_EQ(Bytes(untitled), old);
}

TEST_F(StartupTest, ClosingAModalFormActivatesTheShownWindow)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    f->show();
    QCoreApplication::processEvents();
    // A changed title and a running timer make the activation caused by the dialog's closing
    // visible.
    f->setWindowTitle("something else");
    f->Timer1.setEnabled(true);
    PromptScript script;
    script.ExpectForm("frmCondition", [&](QDialog&) {
        // The dialog's own opening shows the tray of the sampler type (2:
        // rectangular) over the hidden pictures.
        EXPECT_TRUE(frmCondition::Get().Image2->isHidden());
        EXPECT_FALSE(frmCondition::Get().Image3->isHidden());
        EXPECT_EQ(frmCondition::Get().SSTab1->Tab(), 3);
    });
    f->menuAutoSam_Click();
    script.Verify();
    // Once the dialog has closed, both pictures are shown. The window's title is restored and its
    // timer stopped by the activation.
    EXPECT_FALSE(frmCondition::Get().Image2->isHidden());
    EXPECT_FALSE(frmCondition::Get().Image3->isHidden());
    EXPECT_EQ(f->windowTitle(), Title(river));
    EXPECT_FALSE(bool(f->Timer1.Enabled));
    f->hide();
}

TEST_F(StartupTest, SmallViewCommands)
{
    TickWorkingLamp();
    f->SSTab1->setTab(1);
    f->menuCondition_Click();
    // The condition command switches the tab back to 0.
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    // Models without an autosampler open nothing.
    vm.InstrID = 0;
    PromptScript script;
    f->menuAutoSam_Click();
    script.Verify();
}

// -------------------------------------------------------------------- shutdown

TEST_F(FileWindowTest, ShutdownWithANamedFileMarksTheUntitledFileAndAsks)
{
    const QString river = NewSampleFile("river.sam");
    const QString untitled = NewSampleFile("未命名文件.sam");
    // Two Condition rows: shutdown marks only the last one, setting apmt 333 and cancelyn 1, and
    // leaves the first as it is.
    AddRow(untitled, "Condition", {{"apmt", 0}, {"cancelyn", 0}});
    AddRow(untitled, "Condition", {{"apmt", 280}, {"cancelyn", 0}});
    MakeCurrent(river);
    vm.PmtVoltage[0] = 333;
    vm.CarrierGas = 510;

    PromptScript script;
    script.ExpectMsgBox(kExitQuestion, kInfo, vbOKCancel | vbInformation, vbCancel);
    // Cancel gives cancel = -1 and no end. The conditions are saved and the daily copy made before
    // the question all the same.
    int16_t cancel = 0;
    f->Form_Unload(cancel);
    script.Verify();
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(ends, 0);

    // The daily copy is named from the file's base name plus the day of the month, with .mdb, in
    // pic.
    const QString daily = Pic("river" + QString::number(QDate::currentDate().day()) + ".mdb");
    EXPECT_EQ(Bytes(daily), Bytes(river));
    auto db = Database::Open(river);
    auto cond = db->OpenRecordset("Condition");
    // The current conditions are written into river's single Condition record, apmt taking
    // PmtVoltage[0].
    ASSERT_EQ(cond->RecordCount(), 1) << "the conditions were saved";
    cond->MoveFirst();
    EXPECT_EQ(cond->Fields("apmt").Int(), 333);
    db->Close();
    auto u = Database::Open(untitled);
    auto rs = u->OpenRecordset("Condition");
    ASSERT_EQ(rs->RecordCount(), 2);
    rs->MoveFirst();
    EXPECT_EQ(rs->Fields("apmt").Int(), 0);
    EXPECT_EQ(rs->Fields("cancelyn").Int(), 0);
    rs->MoveNext();
    EXPECT_EQ(rs->Fields("apmt").Int(), 333);
    EXPECT_EQ(rs->Fields("cancelyn").Int(), 1);
}

TEST_F(FileWindowTest, ShutdownConfirmedEndsTheProgramAndClosesThePort)
{
    const QString river = NewSampleFile("river.sam");
    NewSampleFile("未命名文件.sam");
    MakeCurrent(river);
    f->show();
    PromptScript script;
    script.ExpectMsgBox(kExitQuestion, kInfo, vbOKCancel | vbInformation, vbOK);
    f->Exit_Click();
    script.Verify();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->isVisible());
    // Confirming ends the program once, hides the window and closes the port.
    EXPECT_FALSE(f->MSComm1.PortOpen());
}

TEST_F(FileWindowTest, MinimizedWindowIsNotClosed)
{
    const QString river = NewSampleFile("river.sam");
    NewSampleFile("未命名文件.sam");
    MakeCurrent(river);
    f->setWindowState(Qt::WindowMinimized);
    PromptScript script;
    script.ExpectMsgBox("仪器应用程序的窗口在最小化状态下，不能退出。请恢复到正常状态！", kInfo, vbOKOnly | vbInformation,
                        vbOK);
    int16_t cancel = 0;
    f->Form_Unload(cancel);
    script.Verify();
    EXPECT_EQ(cancel, -1);
    EXPECT_EQ(ends, 0);
    // The refusal comes after the daily copy has been made.
    EXPECT_TRUE(QFile::exists(Pic("river" + QString::number(QDate::currentDate().day()) + ".mdb")));
}

TEST_F(FileWindowTest, ShutdownWithTheUntitledFileOffersTheSave)
{
    const QString untitled = NewSampleFile("未命名文件.sam");
    MakeCurrent(untitled);
    AddRow(untitled, "SamplePara", {{"ID", 1}, {"SampleID", "S-01"}});
    f->show();
    PromptScript script;
    script.ExpectMsgBox(kSaveOffer, kInfo, vbOKCancel | vbInformation, vbOK);
    script.ExpectFileDialog(CommonDialogKind::Save, Sample("brook.sam"));
    f->close();
    script.Verify();
    // Saving under a name does not end the program: the file is written to brook.sam and to
    // brook.mdb in pic, and brook.sam becomes current.
    EXPECT_TRUE(f->isVisible()) << "the window stays";
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(vm.SampleFilePath, Sample("brook.sam"));
    EXPECT_EQ(RowCount(Sample("brook.sam"), "SamplePara"), 1);
    EXPECT_EQ(RowCount(Pic("brook.mdb"), "SamplePara"), 1);

    // Cancel leaves the untitled file's mark alone and the exit question comes.
    MakeCurrent(untitled);
    PromptScript again;
    again.ExpectMsgBox(kSaveOffer, kInfo, vbOKCancel | vbInformation, vbCancel);
    again.ExpectMsgBox(kExitQuestion, kInfo, vbOKCancel | vbInformation, vbOK);
    f->close();
    again.Verify();
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(f->isVisible());
}

TEST_F(FileWindowTest, CloseRequestDuringARunOrHandshakeIsRefused)
{
    const QString river = NewSampleFile("river.sam");
    MakeCurrent(river);
    f->show();
    const QString refusal = QStringLiteral("仪器正在工作，请等待当前操作结束或停止测量后再退出软件！");
    for (int lock = 0; lock < 2; ++lock) {
        SCOPED_TRACE(lock == 0 ? "run lock" : "busy lock");
        // SetLinkState(1) sets the run lock and SetBusy(1) the busy lock; each alone must make a
        // close refused.
        if (lock == 0) SetLinkState(1); else SetBusy(1);
        PromptScript script;
        script.ExpectMsgBox(refusal, kInfo, vbOKOnly | vbInformation, vbOK);
        f->close();
        script.Verify();
        // The lock is released before the next case so that only the other lock can cause its
        // refusal.
        if (lock == 0) SetLinkState(2); else SetBusy(0);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(ends, 0);
        // The refusal comes before any shutdown step, so no daily copy exists.
        EXPECT_FALSE(QFile::exists(Pic("river" + QString::number(QDate::currentDate().day()) + ".mdb")))
            << "nothing of the shutdown ran";
    }
}

TEST_F(FileWindowTest, ShutdownFailuresAreReportedAndTheQuestionStillComes)
{
    const QString gone = Sample("gone.sam");
    // gone.sam is never created, and the untitled file is removed too, so saving the conditions
    // fails.
    MakeCurrent(gone);  // deleted behind the program's back
    QFile::remove(Sample("未命名文件.sam"));
    const QString daily = Pic("gone" + QString::number(QDate::currentDate().day()) + ".mdb");
    PromptScript script;
    script.ExpectMsgBox("测量条件无法保存到当前文件：\n" + QDir::toNativeSeparators(gone), kInfo, vbOKOnly | vbExclamation,
                        vbOK);
    script.ExpectMsgBox(kExitQuestion, kInfo, vbOKCancel | vbInformation, vbCancel);
    int16_t cancel = 0;
    f->Form_Unload(cancel);
    script.Verify();
    EXPECT_EQ(cancel, -1);
    // No daily copy is made of a file that is not there, and the exit question is still asked
    // after the failure notice.
    EXPECT_FALSE(QFile::exists(daily)) << "no backup copy of a file that is not there";
}
