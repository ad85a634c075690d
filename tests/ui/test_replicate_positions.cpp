// The replicate positions dialog against a real sample file.
#include <QFile>
#include "../storage/StorageFixture.h"

#include "platform/VbControls.h"
#include "state/SamplerTable.h"
#include "support/PromptScript.h"
#include "ui/results/frmAutoSample.h"

#include <QDir>
#include <QPushButton>

namespace {

// Each test opens the dialog on grid row 3 of the main window, which is index 2 in the vm arrays.
// That sample is "Fe", with two replicates at positions 30 and 31 on a 129-position tray.
class ReplicatePositionsTest : public StorageTest {
protected:
    void SetUp() override
    {
        // Unloading the main window and resetting the module come before the storage setup, so no
        // state is left from an earlier test. A skipped test returns before vm is touched.
        frmMain::Unload();
        ResetModule();
        StorageTest::SetUp();
        if (IsSkipped()) return;
        vm.InstrCfg[InstrCfgIndex::SamplerType] = 0;  // 129 positions
        SetSamplerTable();
        // The main grid needs at least four rows so that GridRow 3 exists; the dialog writes the
        // committed position back into row 3, column 2.
        form->MSFlexGrid1[0]->setRows(21);
        vm.GridRow[0] = 3;
        vm.SampleID[2] = "Fe";
        vm.RepeatCount[2] = 2;
        vm.SamplePo[2] = 30;
        vm.RepeatPos[2][0] = 30;
        vm.RepeatPos[2][1] = 31;
    }
    void TearDown() override
    {
        frmMain::Unload();
        StorageTest::TearDown();
    }
    // The form's handler is registered before ShowModal because the modal call blocks: the script
    // runs `act` while the dialog is open, and Verify afterwards checks what was expected against
    // what was shown.
    void WithDialog(std::function<void(frmAutoSample&)> act)
    {
        script.ExpectForm("frmAutoSample", [act](QDialog& d) { act(static_cast<frmAutoSample&>(d)); });
        frmAutoSample::ShowModal();
        script.Verify();
    }
    // Types `text` into the cell (row, 2) and presses Enter.
    static void Commit(frmAutoSample& d, int row, const char* text)
    {
        // A click on column 2 opens the position editor Text1 on that row, and key 13 (Enter)
        // commits what it holds.
        d.MSFlexGrid1->ClickCell(row, 2);
        d.Text1->setText(text);
        d.Text1->TypeKey(13);
    }
    PromptScript script;
};

TEST_F(ReplicatePositionsTest, CommitsChangeTheirReplicateAndCloseHandsBackTheSamplesPosition)
{
    WithDialog([](frmAutoSample& d) {
        FlexGrid& g = *d.MSFlexGrid1;
        EXPECT_EQ(d.windowTitle(), "设置样品位置");
        EXPECT_EQ(g.Rows(), 3);
        EXPECT_EQ(g.TextMatrix(0, 2), "样品位置");
        EXPECT_EQ(g.TextMatrix(1, 0), "2-1");
        EXPECT_EQ(g.TextMatrix(2, 0), "2-2");
        EXPECT_EQ(g.TextMatrix(2, 1), "Fe");
        EXPECT_EQ(g.TextMatrix(2, 2), "31");
        // 160 is beyond the 129-position tray, so the commit clamps it to 129 and hides the
        // editor. Only replicate 2 changes; replicate 1 and the sample's position stay at 30.
        Commit(d, 2, "160");
        EXPECT_EQ(g.TextMatrix(2, 2), "129");
        EXPECT_FALSE(d.Text1->isVisible());
        EXPECT_EQ(vm.RepeatPos[2][1], 129);
        EXPECT_EQ(vm.RepeatPos[2][0], 30);
        EXPECT_EQ(vm.SamplePo[2], 30);
        Commit(d, 2, "");  // emptied: the sample's own position
        EXPECT_EQ(g.TextMatrix(2, 2), "30");
        // A commit on the replicate 1 row also moves the sample's own position, and 0 is taken as
        // typed.
        Commit(d, 1, "0");
        EXPECT_EQ(vm.SamplePo[2], 0);
        EXPECT_EQ(vm.RepeatPos[2][0], 0);
        Commit(d, 1, "44");
        d.MSFlexGrid1->ClickCell(2, 2);
        d.Text1->setText("77");  // typed, never committed
        d.cmdCancel->click();
    });
    // Replicate 2 keeps the 30 from the emptied commit. The main grid cell and Text9 both get
    // replicate 1's committed 44, while the uncommitted 77 is dropped.
    EXPECT_EQ(vm.RepeatPos[2][1], 30);
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(3, 2), "44");
    EXPECT_EQ(form->Text9->Text(), "44");
    EXPECT_FALSE(form->Text9->isVisible());
    EXPECT_TRUE(Rows("RepeatSample").empty()) << "nothing saved without the button";
}

TEST_F(ReplicatePositionsTest, SaveWritesOneRecordPerReplicate)
{
    WithDialog([this](frmAutoSample& d) {
        // A changed position must be committed before the save, or it would not reach the records.
        Commit(d, 2, "55");
        d.CmdSave->click();
        EXPECT_TRUE(d.isVisible());
        d.CmdSave->click();  // written again: still one record each
        const auto reps = Rows("RepeatSample");
        ASSERT_EQ(reps.size(), 2u);
        // The records come in replicate order, and ID 3 is the grid row of the sample the dialog
        // was opened on.
        EXPECT_EQ(reps[0]["repeatpo"].toInt(), 30);
        EXPECT_EQ(reps[1]["repeatpo"].toInt(), 55);
        EXPECT_EQ(reps[1]["ID"].toInt(), 3);
        d.close();
    });
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(3, 2), "") << "the close box writes nothing back";
}

TEST_F(ReplicatePositionsTest, RowWithoutANameOpensNoEditorAndCloseDoesNothing)
{
    // With no sample name the replicate labels are empty, and the cancel button leaves the dialog
    // open, so only the close box ends it.
    vm.SampleID[2].clear();
    WithDialog([](frmAutoSample& d) {
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 0), "");
        d.cmdCancel->click();
        EXPECT_TRUE(d.isVisible());
        d.close();
    });
    vm.SampleID[2] = "One";
    vm.RepeatCount[2] = 1;
    // With a single replicate the grid has one data row and an empty position cell. A commit still
    // moves the sample's position, but the save writes no replicate records.
    WithDialog([this](frmAutoSample& d) {
        EXPECT_EQ(d.MSFlexGrid1->Rows(), 2);
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 2), "");
        Commit(d, 1, "12");
        EXPECT_EQ(vm.SamplePo[2], 12);
        d.CmdSave->click();
        EXPECT_TRUE(Rows("RepeatSample").empty());
        d.cmdCancel->click();
    });
}

// A file that refuses writes: "保存样品位置" tells it once, naming the file;
// the positions typed stay in the dialog and the arrays, the file is byte for
// byte as it was, and "关闭" still hands the position back.
TEST_F(ReplicatePositionsTest, FailedSaveIsToldOnceAndKeepsThePositions)
{
    // The original bytes are kept so the file can be restored before Rows reads it on the last
    // lines, and before the fixture tears down.
    const QByteArray before = FileBytes();
    // Damaged behind the program's back: still there and writable, so the
    // command starts, and its first write fails.
    const QByteArray damaged("no sample file");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
    }
    script.ExpectForm("frmAutoSample", [](QDialog& dlg) {
        auto& d = static_cast<frmAutoSample&>(dlg);
        Commit(d, 1, "40");
        Commit(d, 2, "55");
        d.CmdSave->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(1, 2), "40");
        EXPECT_EQ(d.MSFlexGrid1->TextMatrix(2, 2), "55");
        d.cmdCancel->click();
    });
    // The message box is expected after the form because it is shown from inside the dialog, while
    // the form's handler is still running.
    script.ExpectMsgBox("样品位置没有保存到样品文件：\n" + QDir::toNativeSeparators(file), "操作提示", vbExclamation,
                        vbOK);
    frmAutoSample::ShowModal();
    script.Verify();
    EXPECT_EQ(FileBytes(), damaged);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(before);
    }
    EXPECT_TRUE(Rows("RepeatSample").empty());
    // Committing 40 on replicate 1 also moved the sample's position. Even though the save failed,
    // the cancel handed 40 back to the main grid.
    EXPECT_EQ(vm.RepeatPos[2][0], 40);
    EXPECT_EQ(vm.RepeatPos[2][1], 55);
    EXPECT_EQ(vm.SamplePo[2], 40);
    EXPECT_EQ(form->MSFlexGrid1[0]->TextMatrix(3, 2), "40");
}

} // namespace
