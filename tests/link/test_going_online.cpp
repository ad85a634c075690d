// Going online at start-up and by the communication check, against the
// simulated instrument: lamps identified, the committed set-up, the day file.
#include <QDate>
#include <QFile>

#include "LinkFixture.h"
#include "link/Link.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/Values.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"

namespace {

// Every communication check in this file ends with this success notice.
const QString kOnline = QStringLiteral("仪器通讯检测成功，软件自动进入联机画面！");

// Reads a whole file, or returns an empty array if the file cannot be opened, so file contents can
// be compared byte for byte.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class GoingOnlineTest : public LinkTest {
protected:
    // Each test starts before the first activation, with no current sample file and an empty file
    // label. A skipped fixture returns before touching the main form.
    void SetUp() override
    {
        LinkTest::SetUp();
        if (IsSkipped()) return;
        f = &frmMain::Get();
        f->FirstActivationDone = false;
        vm.SampleFilePath.clear();
        f->Label31->setText(QString());
    }
    // The lamp queries of channels A and B were heard, and the grid and the
    // committed set-up hold the identified elements.
    void ExpectLampsIdentified()
    {
        const QList<QByteArray> heard = Heard();
        EXPECT_TRUE(heard.contains(vec::F({20, 240, 240})));
        EXPECT_TRUE(heard.contains(vec::F({21, 240, 240})));
        for (int ch = 0; ch < 2; ++ch) {
            // For each channel, the committed copy must equal the live element, and grid row ch +
            // 1 must show it in column 1.
            EXPECT_EQ(vm.ChannelElementCopy[ch], vm.ChannelElement[ch]) << ch;
            EXPECT_EQ(f->MSFlexGrid2->TextMatrix(ch + 1, 1), vm.ChannelElement[ch]) << ch;
        }
    }
    frmMain* f = nullptr;
};

// The first activation goes online and identifies the lamps. It then makes the untitled file
// current as a byte copy of the template.
TEST_F(GoingOnlineTest, FirstActivationOnlineIdentifiesTheLampsBeforeTheUntitledFile)
{
    vm.LinkState = LinkUnknown;
    PromptScript script;
    f->Form_Activate();
    script.Verify();
    EXPECT_EQ(vm.LinkState, LinkOnline);
    ExpectLampsIdentified();
    const QString untitled = UntitledSampleFilePath();
    EXPECT_EQ(vm.SampleFilePath, untitled);
    EXPECT_EQ(Bytes(untitled), Bytes(SampleTemplatePath()));

    // A later activation sends nothing and touches no file.
    const size_t frames = engine().LogSize();
    f->Form_Activate();
    WaitMs(50);
    EXPECT_EQ(engine().LogSize(), frames);
}

TEST_F(GoingOnlineTest, CommunicationCheckWhileOfflineKeepsTheCurrentFile)
{
    const QString river = folder->File("Sample/river.sam");
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), river));
    vm.SampleFilePath = river;
    f->ShowCurrentFile();
    // The test starts offline after the first activation, with river.sam current. SetLinkState(2)
    // puts the window in its offline state.
    f->FirstActivationDone = true;
    vm.LinkState = LinkFailed;
    SetLinkState(2);

    PromptScript script;
    script.ExpectMsgBox(kOnline, "Vyrwork", vbOKOnly, vbOK);
    // The check comes online on the first port and must leave the current file and its label
    // unchanged.
    f->menuRs232Test_Click();
    script.Verify();
    EXPECT_EQ(vm.LinkState, LinkOnline);
    EXPECT_EQ(f->StatusBar1->PanelText(2), "YES-COM1");
    EXPECT_EQ(vm.SampleFilePath, river);
    EXPECT_EQ(f->Label31->text(), river);
    for (int ch = 0; ch < 2; ++ch) EXPECT_EQ(vm.ChannelElementCopy[ch], vm.ChannelElement[ch]) << ch;
}

TEST_F(GoingOnlineTest, CommunicationCheckIdentifiesTheLamps)
{
    vm.SampleFilePath = folder->File("Sample/river.sam");
    f->FirstActivationDone = true;
    PromptScript script;
    script.ExpectMsgBox(kOnline, "Vyrwork", vbOKOnly, vbOK);
    f->menuRs232Test_Click();
    script.Verify();
    ExpectLampsIdentified();
}

TEST_F(GoingOnlineTest, CommunicationCheckBeforeAnyFileMakesTheDayFileCurrent)
{
    // The day file is named after today's date, in yyyy-MM-dd form, under Sample.
    const QString day = folder->File("Sample/" + QDate::currentDate().toString("yyyy-MM-dd") + ".sam");
    struct Case {
        const char* what;
        bool present;
    };
    for (const Case c : {Case{"absent: copied from the template", false}, Case{"present: loaded", true}}) {
        SCOPED_TRACE(c.what);
        QFile::remove(day);
        f->FirstActivationDone = false;
        vm.SampleFilePath.clear();
        if (c.present) {
            ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), day));
            // The present case saves 345 and D-01 into the day file, then puts 300 and an empty
            // cell back in memory. After the check, those values can only have come from loading
            // the file.
            vm.PmtVoltage[0] = 345;
            f->SaveAllConditions(day);
            vm.SampleID[0] = "D-01";
            f->MSFlexGrid1[0]->setTextMatrix(1, 1, QString());
            SaveSamplePara(day, 0);
            vm.PmtVoltage[0] = 300;
        }
        PromptScript script;
        script.ExpectMsgBox(kOnline, "Vyrwork", vbOKOnly, vbOK);
        f->menuRs232Test_Click();
        script.Verify();
        EXPECT_EQ(vm.SampleFilePath, day);
        EXPECT_EQ(f->Label31->text(), day);
        if (c.present) {
            EXPECT_EQ(vm.PmtVoltage[0], 345);
            EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "D-01");
        } else {
            EXPECT_EQ(Bytes(day), Bytes(SampleTemplatePath()));
        }
        // The start-up then leaves the untitled file alone.
        EXPECT_TRUE(f->FirstActivationDone);
    }
}

// The new-file warning is confirmed and pond.sam is chosen. The link stays online and the lamp
// queries are sent again; only frames after the count taken beforehand are examined.
TEST_F(GoingOnlineTest, NewFileKeepsTheLinkAndIdentifiesTheLampsAgain)
{
    const QString river = folder->File("Sample/river.sam");
    ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), river));
    vm.SampleFilePath = river;
    f->FirstActivationDone = true;
    PromptScript script;
    OpenInstrumentPort();
    ASSERT_EQ(vm.LinkState, LinkOnline);
    const int before = Heard().size();

    script.ExpectMsgBox(QStringLiteral("新建一个方法文件，将会把目前表格中所显示的数据全部清除，原文件中的数据不受影响！"), "提示",
                        vbOKCancel | vbExclamation, vbOK);
    script.ExpectFileDialog(CommonDialogKind::Save, folder->File("Sample/pond.sam"));
    f->CreateDataBase_Click();
    script.Verify();
    EXPECT_EQ(vm.LinkState, LinkOnline);
    EXPECT_EQ(vm.SampleFilePath, folder->File("Sample/pond.sam"));
    const QList<QByteArray> after = Heard().mid(before);
    EXPECT_TRUE(after.contains(vec::F({20, 240, 240})));
    EXPECT_TRUE(after.contains(vec::F({21, 240, 240})));
}
