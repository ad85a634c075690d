// Numbered sample copies against a real sample file.
#include <QFile>
#include "../storage/StorageFixture.h"

#include "platform/VbControls.h"
#include "state/SamplerTable.h"
#include "support/PromptScript.h"
#include "storage/SampleTables.h"
#include "ui/results/frmAutoID.h"

#include <QDir>
#include <QPushButton>

namespace {

class SampleCopiesTest : public StorageTest {
protected:
    void SetUp() override
    {
        // A fresh main window and shared state: no rows left by another test.
        frmMain::Unload();
        ResetModule();
        StorageTest::SetUp();
        if (IsSkipped()) return;
        vm.InstrCfg[InstrCfgIndex::SamplerType] = 4;  // 159 positions, samples from 15
        SetSamplerTable();
    }
    FlexGrid& Samples() { return *form->MSFlexGrid1[0]; }
    // Source places a sample on grid row `row` (1-based) and fills array slot row - 1, which is
    // the numbering every assertion uses. The grid grows to row + 1 rows so the row exists, and
    // the row is made current so the copy command starts from it. The coefficient 0.1234567 has
    // more digits than the grid shows, so the copies can be checked for the rounded value.
    void Source(int row, const QString& id)
    {
        const int r = row - 1;
        if (Samples().Rows() <= row) Samples().setRows(row + 1);
        vm.SampleID[r] = id;
        vm.SampleCoef[r] = 0.1234567f;
        vm.SampleCy[r] = 2.0f;
        vm.SampleX[r] = 3.0f;
        vm.SampleVolume[r] = 50.0f;
        vm.SampleUnit[r] = 1;
        vm.RepeatCount[r] = 2;
        Samples().setTextMatrix(row, 1, id);
        Samples().setRow(row);
    }
    // Answers the count dialog with `count` and presses OK. The dialog must be expected before the
    // menu command opens it modally, and Verify then checks that the scripted steps were met.
    void Copies(const char* count)
    {
        script.ExpectForm("frmAutoID", [count](QDialog& d) {
            auto& f = static_cast<frmAutoID&>(d);
            EXPECT_EQ(f.windowTitle(), "样品批量输入");
            f.Text1->setText(count);
            f.Command1->click();
        });
        form->menuAutoID_Click();
        script.Verify();
    }
    void TearDown() override
    {
        frmMain::Unload();
        StorageTest::TearDown();
    }
    PromptScript script;
};

TEST_F(SampleCopiesTest, CopiesFollowRowNumbersAroundTheTray)
{
    // Three copies from row 144 fill rows 144 to 146, so with header row 0 the grid needs 147
    // rows. The source row itself takes the first name, P3-1.
    Source(144, "P3");
    Copies("3");
    EXPECT_EQ(Samples().Rows(), 147);
    const char* ids[3] = {"P3-1", "P3-2", "P3-3"};
    for (int e = 0; e < 3; ++e) {
        EXPECT_EQ(vm.SampleID[143 + e], ids[e]);
        EXPECT_EQ(Samples().TextMatrix(144 + e, 1), ids[e]);
    }
    EXPECT_EQ(form->Text9->Text(), "P3-1");
    // With positions counted from 15, row 145 lands on 14 + 145 = 159. Row 146 runs past the last
    // of the 159 positions and wraps to 1.
    EXPECT_EQ(vm.SamplePo[144], 159);
    EXPECT_EQ(vm.SamplePo[145], 1);
    EXPECT_EQ(Samples().TextMatrix(146, 2), "1");
    // Copies carry the coefficient as it is shown, to six digits, so 0.1234567 becomes 0.123457 in
    // both the grid and the array.
    EXPECT_EQ(Samples().TextMatrix(145, 3), "0.123457");
    EXPECT_FLOAT_EQ(vm.SampleCoef[145], 0.123457f);
    EXPECT_FLOAT_EQ(vm.SampleX[145], 3.0f);
    EXPECT_FLOAT_EQ(vm.SampleVolume[145], 50.0f);
    EXPECT_EQ(Samples().TextMatrix(146, 4), vm.UnitText[1]);
    EXPECT_EQ(Samples().TextMatrix(146, 5), "2");
    // Both repeats of row 146 follow it onto position 1.
    EXPECT_EQ(vm.RepeatPos[145][0], 1);
    EXPECT_EQ(vm.RepeatPos[145][1], 1);
    const auto para = Rows("SamplePara");
    // One SamplePara row is written per copy, the first with ID 144, which is the source row; no
    // repeat rows are written.
    ASSERT_EQ(para.size(), 3u);
    EXPECT_EQ(para[0]["ID"].toInt(), 144);
    EXPECT_TRUE(Rows("RepeatSample").empty());
}

TEST_F(SampleCopiesTest, WrongCountsAreRefused)
{
    struct Case { int row; const char* count; };
    // 500 copies from row 2 are refused, yet the next test accepts 500 from row 1. So the limit
    // applies to the last row reached (501 against 500), not to the count alone.
    for (Case c : {Case{1, "0"}, Case{1, ""}, Case{2, "500"}, Case{1, "501"}}) {
        Source(c.row, "S");
        script.ExpectForm("frmAutoID", [c](QDialog& d) {
            auto& f = static_cast<frmAutoID&>(d);
            f.Text1->setText(c.count);
            f.Command1->click();
            // After a refused count the dialog stays open for another entry.
            EXPECT_TRUE(f.isVisible());
        });
        script.ExpectMsgBox("您输入的个数不正确！", "Vyrwork", vbOKOnly, vbOK);
        form->menuAutoID_Click();
        script.Verify();
        EXPECT_EQ(vm.SampleID[c.row - 1], "S") << c.count;
    }
    EXPECT_TRUE(Rows("SamplePara").empty());
}

TEST_F(SampleCopiesTest, OneCopyOnlyMarksTheRowAndShortensTheGrid)
{
    Samples().setRows(21);
    // An empty source name still copies: one copy is named "-1", and the grid shrinks from 21 rows
    // to 6 because row 5 is the last sample.
    Source(5, "");
    Copies("1");
    EXPECT_EQ(vm.SampleID[4], "-1");
    EXPECT_EQ(Samples().Rows(), 6);
    // The grid already has 6 rows, so it does not grow here; 500 copies from row 1 end on row 500,
    // the largest count that is accepted.
    Source(1, "Z");
    Copies("500");
    EXPECT_EQ(vm.SampleID[499], "Z-500");
}

// A file that refuses writes: the row being written keeps its new name in
// the arrays and the grid, the file stays byte for byte as it was, one
// message names the file, and the series stops there with the dialog closed.
TEST_F(SampleCopiesTest, FailedWriteIsToldOnceAndStopsTheSeries)
{
    Samples().setRows(21);
    Source(5, "P3");
    Samples().setTextMatrix(6, 1, "next");
    vm.SampleID[5] = "next";
    // Rows 5 and 6 are saved under their old names, P3 and next, so the file can later show that
    // nothing new was written.
    SaveSamplePara(file, 4);
    SaveSamplePara(file, 5);
    // This value is set only in memory after the save, to show that the row after the failed one
    // keeps its position.
    vm.SamplePo[5] = 77;
    const QByteArray before = FileBytes();
    // Damaged behind the program's back: still there and writable, so the
    // command starts, and its first write fails.
    const QByteArray damaged("no sample file");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
    }
    script.ExpectForm("frmAutoID", [](QDialog& d) {
        auto& f = static_cast<frmAutoID&>(d);
        f.Text1->setText("3");
        f.Command1->click();
        // Unlike a refused count, a failed write closes the dialog.
        EXPECT_FALSE(f.isVisible());
    });
    script.ExpectMsgBox("样品参数没有保存到样品文件：\n" + QDir::toNativeSeparators(file), "操作提示", vbExclamation,
                        vbOK);
    form->menuAutoID_Click();
    script.Verify();
    EXPECT_FALSE(frmAutoID::Loaded());
    // The damaged bytes stay exactly as they were: the command neither writes to the file nor
    // rebuilds it.
    EXPECT_EQ(FileBytes(), damaged);
    {
        // The saved bytes are put back so that the stored rows can be read.
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(before);
    }

    // The first copy is renamed in memory and in the grid before its write fails, and it keeps the
    // source's other values.
    EXPECT_EQ(vm.SampleID[4], "P3-1");
    EXPECT_EQ(Samples().TextMatrix(5, 1), "P3-1");
    EXPECT_FLOAT_EQ(vm.SampleCoef[4], 0.1234567f);
    EXPECT_EQ(vm.RepeatCount[4], 2);
    EXPECT_EQ(vm.SampleID[5], "next") << "rows after the failed one are not touched";
    EXPECT_EQ(Samples().TextMatrix(6, 1), "next");
    EXPECT_EQ(vm.SamplePo[5], 77);
    const auto para = Rows("SamplePara");
    // Only the two rows saved before the command are in the file, and they still have their old
    // names.
    ASSERT_EQ(para.size(), 2u);
    EXPECT_EQ(para[0]["SampleID"].toString(), "P3");
    EXPECT_EQ(para[1]["SampleID"].toString(), "next");
}

} // namespace
