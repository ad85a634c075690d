// The batch sample parameters dialog against a real sample file.
#include <QFile>
#include "../storage/StorageFixture.h"

#include "platform/VbControls.h"
#include "state/SamplerTable.h"
#include "support/PromptScript.h"
#include "ui/results/ResultGrids.h"
#include "ui/results/frmSampleID.h"
#include "ui/results/frmSampleRo.h"

#include <QPushButton>

namespace {

// Indices into the dialog's Text4 boxes, named by what each box holds in these tests.
enum { Count = 0, StartNo = 1, Width = 2, Replicates = 3, Position = 4, Weight = 5, Volume = 6, StartRow = 7 };

// Each test starts with a square 129-position tray, "Soil" as the last batch name and a 21-row
// main sample grid with no names in it.
class SampleBatchTest : public StorageTest {
protected:
    void SetUp() override
    {
        // A fresh main window and shared state: no rows left by another test.
        frmMain::Unload();
        ResetModule();
        StorageTest::SetUp();
        if (IsSkipped()) return;
        vm.InstrCfg[InstrCfgIndex::SamplerType] = 0;  // square tray, 129 positions
        SetSamplerTable();
        vm.LastBatchName = "Soil";
        Samples().setRows(21);
    }
    // Row r+1 of this grid shows array index r; row 0 is the header.
    FlexGrid& Samples() { return *form->MSFlexGrid1[0]; }
    // Message boxes the dialog shows are expected in `then`, after the form.
    void WithDialog(std::function<void(frmSampleID&)> act, std::function<void()> then = {})
    {
        // Expectations queue in order: the form first, then any message boxes from `then`, which
        // the dialog raises while the form's handler runs.
        script.ExpectForm("frmSampleID", [act](QDialog& d) { act(static_cast<frmSampleID&>(d)); });
        if (then) then();
        frmSampleID::ShowModal();
        script.Verify();
    }
    // Sets the boxes given (index, text) and clicks "确定(&E)".
    static void Apply(frmSampleID& d, std::initializer_list<std::pair<int, const char*>> boxes, const char* name = nullptr)
    {
        // The boxes are set in the order given, then the name when one is passed. A nullptr leaves
        // the name box as the dialog filled it, while "" empties it.
        for (auto& [i, t] : boxes) d.Text4[i]->setText(QString::fromUtf8(t));
        if (name) d.Text3->setText(QString::fromUtf8(name));
        d.Command1->click();
    }
    void TearDown() override
    {
        frmMain::Unload();
        StorageTest::TearDown();
    }
    PromptScript script;
};

TEST_F(SampleBatchTest, DefaultsFollowTheTable)
{
    WithDialog([](frmSampleID& d) {
        EXPECT_EQ(d.windowTitle(), "样品参数设置");
        EXPECT_EQ(d.Text4[StartRow]->Text(), "1");
        EXPECT_EQ(d.Text4[StartNo]->Text(), "1");
        EXPECT_EQ(d.Text4[Position]->Text(), "15");  // SamplerPos(5) of this tray
        EXPECT_EQ(d.Text3->Text(), "Soil");
        EXPECT_EQ(d.Combo1->ListCount(), 9);
        // The count box caps what is typed at 500 as soon as it is set, and the width box lifts 0
        // to 1.
        d.Text4[Count]->setText("600");
        EXPECT_EQ(d.Text4[Count]->Text(), "500");
        d.Text4[Width]->setText("0");
        EXPECT_EQ(d.Text4[Width]->Text(), "1");
        d.Command2->click();
    });
    // With indices 0 to 9 named, the first free row is 11. The start row and start number follow
    // it, and the position moves on by the ten rows, from 15 to 25.
    for (int i = 0; i < 10; ++i) vm.SampleID[i] = QString("S%1").arg(i);
    WithDialog([](frmSampleID& d) {
        EXPECT_EQ(d.Text4[StartRow]->Text(), "11");
        EXPECT_EQ(d.Text4[StartNo]->Text(), "11");
        EXPECT_EQ(d.Text4[Position]->Text(), "25");
        d.Command2->click();
    });
    // Command2 closes without filling: row 11 stays empty and the last batch name is unchanged.
    EXPECT_EQ(vm.SampleID[10], "");
    EXPECT_EQ(vm.LastBatchName, "Soil");
}

TEST_F(SampleBatchTest, WrongEntriesAreRefusedAndNothingIsFilled)
{
    struct Case { int box; const char* text; const char* message; const char* left; };
    // `left` is what the box holds after the refusal. Start rows out of range are pulled to 500 or
    // 1; the other entries are left as typed.
    const Case cases[] = {
        {StartRow, "", "样品起始行不能为空！", ""},
        {StartRow, "700", "样品起始行最大值不能超过500！", "500"},
        {StartRow, "0", "样品起始行输入最小值为1！", "1"},
        {Weight, "", "输入的溶样系数不能为空！", ""},
        {Volume, "0", "输入的溶样系数不正确！", "0"},
        {Weight, "0", "输入的溶样系数不正确！", "0"},
    };
    // Each case opens a fresh dialog, so one refused entry cannot affect the next case.
    for (const Case& c : cases) {
        WithDialog(
            [&](frmSampleID& d) {
                Apply(d, {{c.box, c.text}}, "A");
                EXPECT_EQ(d.Text4[c.box]->Text(), QString::fromUtf8(c.left));
                EXPECT_TRUE(d.isVisible());
            },
            [&] { script.ExpectMsgBox(QString::fromUtf8(c.message), "Vyrwork", vbOKOnly, vbOK); });
    }
    WithDialog(
        [](frmSampleID& d) {
            // First, start row 2 plus 499 samples goes past 500 and is refused. Second, with a
            // valid range, the empty name is refused. The dialog stays open through both.
            Apply(d, {{StartRow, "2"}, {Count, "499"}}, "A");
            Apply(d, {{StartRow, "1"}, {Count, "3"}}, "");
        },
        [&] {
            script.ExpectMsgBox("样品起始行+样品个数最大值不能超过500！", "Vyrwork", vbOKOnly, vbOK);
            script.ExpectMsgBox("输入的样品名称不能为空！", "Vyrwork", vbOKOnly, vbOK);
        });
    // After every refusal nothing reaches the file, the arrays or the last batch name.
    EXPECT_TRUE(Rows("SamplePara").empty());
    EXPECT_EQ(vm.SampleID[0], "");
    EXPECT_EQ(vm.LastBatchName, "Soil");
}

TEST_F(SampleBatchTest, BatchFillsArraysGridAndFile)
{
    vm.SampleX[1] = 5.0f;  // an earlier re-dilution of row 2
    WithDialog([](frmSampleID& d) {
        // List index 2 becomes SampleUnit 2 for each row, and the unit column shows UnitText[2].
        d.Combo1->setListIndex(2);
        Apply(d, {{Count, "3"}, {StartNo, "98"}, {Width, "2"}, {Position, "30"}, {Replicates, "3"},
                  {Weight, "5"}, {Volume, "25"}}, "A");
    });
    // Start number 98 with width 2 gives A98 and A99. Width only pads, so 100 keeps its three
    // digits.
    const char* ids[3] = {"A98", "A99", "A100"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(vm.SampleID[r], ids[r]);
        EXPECT_EQ(Samples().TextMatrix(r + 1, 0), QString::number(r + 1));
        EXPECT_EQ(Samples().TextMatrix(r + 1, 1), ids[r]);
        EXPECT_EQ(Samples().TextMatrix(r + 1, 2), QString::number(30 + r));
        EXPECT_EQ(Samples().TextMatrix(r + 1, 3), "5.000/25.000");
        EXPECT_EQ(Samples().TextMatrix(r + 1, 4), vm.UnitText[2]);
        EXPECT_EQ(Samples().TextMatrix(r + 1, 5), "3");
        // The coefficient is weight over volume, 5 / 25 = 0.2. The position rises by one per row
        // from 30, and the stale re-dilution of index 1 is reset to 1.
        EXPECT_FLOAT_EQ(vm.SampleCoef[r], 0.2f);
        EXPECT_FLOAT_EQ(vm.SampleCy[r], 5.0f);
        EXPECT_FLOAT_EQ(vm.SampleVolume[r], 25.0f);
        EXPECT_FLOAT_EQ(vm.SampleX[r], 1.0f) << "no re-dilution left behind";
        EXPECT_EQ(vm.SampleUnit[r], 2);
        EXPECT_EQ(vm.SamplePo[r], 30 + r);
    }
    EXPECT_EQ(vm.LastBatchName, "A");
    const auto para = Rows("SamplePara");
    ASSERT_EQ(para.size(), 3u);
    // SamplePara IDs are 1-based grid rows, so index 2 has ID 3.
    EXPECT_EQ(para[2]["ID"].toInt(), 3);
    const auto reps = Rows("RepeatSample");
    // Three replicates for each of three samples give nine records. Each replicate sits at its
    // sample's position, 29 + ID, so ID 1 is at 30.
    ASSERT_EQ(reps.size(), 9u);
    for (const Row& rep : reps) {
        const int id = rep["ID"].toInt();
        EXPECT_EQ(rep["repeatpo"].toInt(), 29 + id);
    }
    // The first sample's three replicates come first, numbered 0 to 2.
    EXPECT_EQ(reps[0]["RepeatNo"].toInt(), 0);
    EXPECT_EQ(reps[2]["RepeatNo"].toInt(), 2);
}

TEST_F(SampleBatchTest, NumberingChoices)
{
    struct Case { const char* startNo; const char* width; int ticked; const char* first; const char* second; };
    const Case cases[] = {
        {"7", "3", 1, "S007", "S008"}, {"12", "1", 1, "S12", "S13"},
        {"", "1", 1, "S0", "S1"},  // an empty start number numbers from 0
        {"12", "1", 0, "S", "S"},
    };
    for (const Case& c : cases) {
        WithDialog([&](frmSampleID& d) {
            // A ticked Check1[0] appends the number zero-padded to the width, so "7" at width 3
            // gives S007. Unticked, every row gets the bare name.
            d.Check1[0]->setValue(c.ticked);
            Apply(d, {{StartRow, "1"}, {Count, "2"}, {StartNo, c.startNo}, {Width, c.width}}, "S");
        });
        EXPECT_EQ(vm.SampleID[0], c.first) << c.startNo;
        EXPECT_EQ(vm.SampleID[1], c.second);
    }
}

// From position 128 on a 129-position tray, rows at 128 and 129 fit and the third would need 130.
TEST_F(SampleBatchTest, BatchPassingTheTrayStopsAfterTheRowsThatFit)
{
    vm.SampleID[2] = "old";
    Samples().setTextMatrix(3, 1, "old");
    WithDialog(
        [](frmSampleID& d) {
            Apply(d, {{StartRow, "1"}, {Count, "3"}, {Position, "128"}, {StartNo, "1"}}, "T");
            EXPECT_TRUE(d.isVisible());
        },
        [&] { script.ExpectMsgBox("这批样品将会超出样品盘的最大位置，请重新设置！", "Vyrwork", vbOKOnly, vbOK); });
    // The rows that fit are filled and saved before the message. Row 3 keeps "old", and the last
    // batch name is not updated because the batch did not finish.
    EXPECT_EQ(vm.SampleID[0], "T1");
    EXPECT_EQ(vm.SampleID[1], "T2");
    EXPECT_EQ(vm.SampleID[2], "old");
    EXPECT_EQ(Samples().TextMatrix(3, 1), "old");
    EXPECT_EQ(Rows("SamplePara").size(), 2u);
    EXPECT_EQ(vm.LastBatchName, "Soil");
}

TEST_F(SampleBatchTest, FillingFromRowOneOverNamedRowsIsConfirmedFirst)
{
    vm.SampleID[2] = "kept";
    Samples().setTextMatrix(3, 1, "kept");
    // Start row 5 is asked for, but row 1 has no name, so the dialog offers to fill from row 1
    // instead and warns that named row 3 would be overwritten.
    const QString question = "第1行没有样品名称，这批样品将从第1行开始填写，第3行已有的样品参数将被覆盖。是否继续？";
    WithDialog([](frmSampleID& d) { Apply(d, {{StartRow, "5"}, {Count, "3"}}, "Q"); },
               [&] { script.ExpectMsgBox(question, "提示", vbOKCancel + vbQuestion, vbCancel); });
    // Cancel fills nothing: row 5 stays empty as well, and nothing is saved.
    EXPECT_EQ(vm.SampleID[0], "");
    EXPECT_EQ(vm.SampleID[2], "kept");
    EXPECT_EQ(vm.SampleID[4], "");
    EXPECT_TRUE(Rows("SamplePara").empty());

    WithDialog([](frmSampleID& d) { Apply(d, {{StartRow, "5"}, {Count, "3"}, {StartNo, "1"}}, "Q"); },
               [&] { script.ExpectMsgBox(question, "提示", vbOKCancel + vbQuestion, vbOK); });
    // OK fills rows 1 to 3, overwriting "kept" with Q3.
    EXPECT_EQ(vm.SampleID[0], "Q1");
    EXPECT_EQ(vm.SampleID[2], "Q3");
    EXPECT_EQ(Rows("SamplePara").size(), 3u);
}

TEST_F(SampleBatchTest, FailedWriteIsToldOnceAndStopsTheBatch)
{
    // A file damaged behind the program's back: there and writable, so the
    // batch starts, and its first write fails.
    vm.SampleFilePath = folder->File("Sample/damaged.sam");
    {
        QFile out(vm.SampleFilePath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("no sample file");
    }
    WithDialog(
        [](frmSampleID& d) {
            Apply(d, {{StartRow, "1"}, {Count, "3"}, {StartNo, "1"}}, "F");
            EXPECT_TRUE(d.isVisible());
        },
        [&] {
            script.ExpectMsgBox("样品参数没有保存到样品文件：\n" + QDir::toNativeSeparators(vm.SampleFilePath),
                                "操作提示", vbExclamation, vbOK);
        });
    // The first row reaches the arrays before its write fails. The batch then stops, so F2 is
    // never filled and the last batch name stays "Soil".
    EXPECT_EQ(vm.SampleID[0], "F1");
    EXPECT_EQ(vm.SampleID[1], "");
    EXPECT_EQ(vm.LastBatchName, "Soil");
}

} // namespace

namespace {

TEST_F(SampleBatchTest, BatchAfterARedilutionLeavesWeightOverVolume)
{
    vm.SampleID[0] = "R";
    Samples().setTextMatrix(1, 1, "R");
    vm.AutoXSrate[0] = 1.0f;
    vm.GridRow[0] = 1;
    // The re-dilution dialog with 1, 5 and 10 leaves a re-dilution of 5 and a coefficient of 0.02,
    // which is 1 / (5 × 10).
    script.ExpectForm("frmSampleRo", [](QDialog& d) {
        auto& f = static_cast<frmSampleRo&>(d);
        f.Text1[0]->setText("1");
        f.Text1[1]->setText("5");
        f.Text1[2]->setText("10");
        f.Command1->click();
    });
    frmSampleRo::ShowModal();
    script.Verify();
    EXPECT_FLOAT_EQ(vm.SampleX[0], 5.0f);
    EXPECT_FLOAT_EQ(vm.SampleCoef[0], 0.02f);

    WithDialog([](frmSampleID& d) {
        Apply(d, {{StartRow, "1"}, {Count, "1"}, {StartNo, "1"}, {Weight, "3"}, {Volume, "12"}}, "R");
    });
    EXPECT_EQ(Samples().TextMatrix(1, 3), "3.000/12.000");
    // The batch coefficient is 3 / 12 = 0.25, with no re-dilution factor applied.
    EXPECT_FLOAT_EQ(vm.SampleCoef[0], 0.25f);
    // What a commit of the m/V cell recomputes: weight / (re-dilution x volume).
    EXPECT_FLOAT_EQ(vm.SampleCy[0] / (vm.SampleX[0] * vm.SampleVolume[0]), 0.25f);
}

} // namespace
