// The digestion parameters dialog against a real sample file.
#include <QFile>
#include "../storage/StorageFixture.h"

#include "platform/VbControls.h"
#include "support/PromptScript.h"
#include "ui/results/frmSampleRo.h"

#include <QDir>
#include <QPushButton>

namespace {

// These are the indexes of the three entry boxes in Text1.
enum { Weight = 0, Dilution = 1, Volume = 2 };

class DigestionTest : public StorageTest {
protected:
    void SetUp() override
    {
        frmMain::Unload();
        ResetModule();
        StorageTest::SetUp();
        if (IsSkipped()) return;
        // The grid needs rows past 4 so that a range ending at row 4 exists.
        Samples().setRows(21);
        // Channel A: intensity = 50 x concentration.
        vm.CurveType[0] = 0;
        vm.CoefA[0] = 50.0f;
        vm.CoefB[0] = 0.0f;
        vm.StdUnit = 0;
        // Rows 2 and 3 get the same readings: intensity 100 on channel A and none on channel B, so
        // column 11 can only come out as 0.
        for (int row : {2, 3}) {
            const int r = row - 1;
            vm.SampleID[r] = QString("S%1").arg(row);
            Samples().setTextMatrix(row, 1, vm.SampleID[r]);
            Samples().setTextMatrix(row, 3, "old");
            Samples().setTextMatrix(row, 7, "100.000");
            Samples().setTextMatrix(row, 8, "9.000000");
            Samples().setTextMatrix(row, 10, "0");
            Samples().setTextMatrix(row, 11, "9.000000");
            vm.SampleIF[0][r] = 100.0f;
            vm.SampleCy[r] = 2.0f;
            vm.SampleX[r] = 1.0f;
            vm.SampleVolume[r] = 0.0f;  // shows as 1 in every box
            vm.AutoXSrate[r] = 2.0f;
            vm.SampleUnit[r] = 0;
        }
        Samples().setTextMatrix(4, 3, "none");  // no sample ID: left alone
        // Row 2 has an automatic re-dilution of 2 and row 3 has 1, so the same entries give the
        // two rows different shown volumes and concentrations.
        vm.AutoXSrate[2] = 1.0f;  // row 3 without automatic re-dilution
        // The dialog starts on row 2.
        vm.GridRow[0] = 2;
    }
    void TearDown() override
    {
        frmMain::Unload();
        StorageTest::TearDown();
    }
    FlexGrid& Samples() { return *form->MSFlexGrid1[0]; }
    // `act` runs inside the modal dialog. `then` runs before the dialog opens, so any message it
    // expects is queued ahead of the ones the dialog raises.
    void WithDialog(std::function<void(frmSampleRo&)> act, std::function<void()> then = {})
    {
        script.ExpectForm("frmSampleRo", [act](QDialog& d) { act(static_cast<frmSampleRo&>(d)); });
        if (then) then();
        frmSampleRo::ShowModal();
        script.Verify();
    }
    PromptScript script;
};

TEST_F(DigestionTest, RangeGetsCoefficientFactorAndConcentrations)
{
    WithDialog([](frmSampleRo& d) {
        EXPECT_EQ(d.windowTitle(), "样品溶样参数设置");
        for (int i : {Weight, Dilution, Volume}) EXPECT_EQ(d.Text1[i]->Text(), "1.00000") << i;
        EXPECT_EQ(d.Text1[4]->Text(), "2");
        // The range start box takes the starting row, 2.
        EXPECT_EQ(d.Text2[0]->Text(), "2");
        d.Text1[Weight]->setText("1");
        d.Text1[Volume]->setText("10");
        d.Text1[Dilution]->setText("5");
        // The range runs from row 2 to row 4; row 4 has no sample ID, so it is skipped.
        d.Text2[1]->setText("4");
        d.Command1->click();
    });
    // Column 3 shows weight / (volume x dilution x re-dilution). For row 2 that is 1 / (10 x 5 x
    // 2), shown as 1.0000/100.000; for row 3 it is 1 / (10 x 5 x 1), shown as 1.0000/50.000.
    EXPECT_EQ(Samples().TextMatrix(2, 3).toStdString(), "1.0000/100.000");
    // The coefficient leaves re-dilution out: 1 / (10 x 5) = 0.02. The weight goes to SampleCy,
    // the dilution to SampleX and the volume to SampleVolume.
    EXPECT_FLOAT_EQ(vm.SampleCoef[1], 0.02f);
    EXPECT_FLOAT_EQ(vm.SampleCy[1], 1.0f);
    EXPECT_FLOAT_EQ(vm.SampleX[1], 5.0f);
    EXPECT_FLOAT_EQ(vm.SampleVolume[1], 10.0f);
    // 100 / 50 = 2, divided by 0.02 / 2.
    EXPECT_EQ(Samples().TextMatrix(2, 8).toStdString(), "200.000000");
    EXPECT_FLOAT_EQ(vm.SampleConc[0][1], 200.0f);
    EXPECT_EQ(Samples().TextMatrix(2, 11), "0.000000") << "a zero intensity gives 0";
    EXPECT_EQ(Samples().TextMatrix(3, 3), "1.0000/50.000");
    // Row 3 has a re-dilution of 1, so its concentration is 2 / 0.02 = 100.
    EXPECT_EQ(Samples().TextMatrix(3, 8), "100.000000");
    EXPECT_EQ(Samples().TextMatrix(4, 3), "none");
    // The cell editor is refilled with six decimals and hidden.
    EXPECT_EQ(form->Text9->Text(), "0.010000");
    EXPECT_FALSE(form->Text9->isVisible());
    // One parameter row and one result row are written for each of rows 2 and 3.
    EXPECT_EQ(Rows("SamplePara").size(), 2u);
    const auto results = Rows("SamplesMeasure");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_FLOAT_EQ(results[0]["aConc"].toFloat(), 200.0f);
}

TEST_F(DigestionTest, WrongEntriesChangeNoRow)
{
    struct Case { int box; const char* text; const char* message; };
    const Case cases[] = {
        {Weight, "", "取样量不能为空！"},
        {Dilution, "", "再稀释倍数不能为空！"},
        {Volume, "", "溶样体积不能为空！"},
        {Volume, "0", "请正确输入样品再稀释倍数和溶样体积两项！"},
        {Weight, "0", "取样量不能为0，请重新输入！"},
    };
    // Each case expects its message, checks that the dialog stays open after OK, and then closes
    // it with Cancel.
    for (const Case& c : cases) {
        WithDialog(
            [&](frmSampleRo& d) {
                d.Text1[c.box]->setText(c.text);
                d.Command1->click();
                EXPECT_TRUE(d.isVisible());
                d.Command2->click();
            },
            [&] { script.ExpectMsgBox(QString::fromUtf8(c.message), "Vyrwork", vbOKOnly, vbOK); });
        // After every refusal, row 2 keeps its shown coefficient and concentration.
        EXPECT_EQ(Samples().TextMatrix(2, 3), "old") << c.message;
        EXPECT_EQ(Samples().TextMatrix(2, 8), "9.000000");
        EXPECT_FLOAT_EQ(vm.SampleCy[1], 1.0f) << "only the load's 1 for an unset volume";
    }
    // A refused entry writes nothing to the file.
    EXPECT_TRUE(Rows("SamplePara").empty());
    EXPECT_TRUE(Rows("SamplesMeasure").empty());
}

TEST_F(DigestionTest, RangeBoxesHeldToOneToFiveHundred)
{
    WithDialog([](frmSampleRo& d) {
        d.Text2[0]->setText("600");
        // A value above 500 is cut to 500 as it is set, and an empty box becomes 1.
        EXPECT_EQ(d.Text2[0]->Text(), "500");
        d.Text2[1]->setText("");
        EXPECT_EQ(d.Text2[1]->Text(), "1");
        // A letter key is refused and leaves the text as it was.
        d.Text2[1]->TypeKey('x');
        EXPECT_EQ(d.Text2[1]->Text(), "1");
        d.Command2->click();
    });
    // Only the refused letter beeps; the two clamps make no sound.
    EXPECT_EQ(script.Beeps(), 1);
}

// A file that refuses writes: one message naming the file, the dialog open
// for another try, the file byte for byte as it was. The row it stopped at
// shows its new coefficient with concentrations worked out from it; the rows
// after it are not touched.
TEST_F(DigestionTest, FailedWriteIsToldOnceAndStopsAtThatRow)
{
    // The bytes are taken before the damage so the file can be put back and read afterwards.
    const QByteArray before = FileBytes();
    // The editor is given text that a successful command would replace, to show that a failure
    // does not refill it.
    form->Text9->setText("typed");
    // Damaged behind the program's back: still there and writable, so the
    // command starts, and its first write fails.
    const QByteArray damaged("no sample file");
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(damaged);
    }
    WithDialog(
        [](frmSampleRo& d) {
            d.Text1[Weight]->setText("1");
            d.Text1[Volume]->setText("10");
            d.Text1[Dilution]->setText("5");
            d.Text2[1]->setText("4");
            d.Command1->click();
            // Unlike the copy command, a failed write here leaves the dialog open.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.Text1[Dilution]->Text(), "5") << "the entries stay for another try";
            d.Command2->click();
        },
        [&] {
            script.ExpectMsgBox("样品参数没有保存到样品文件：\n" + QDir::toNativeSeparators(file), "操作提示",
                                vbExclamation, vbOK);
        });
    // The damaged bytes are neither written to nor replaced.
    EXPECT_EQ(FileBytes(), damaged);
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(before);
    }
    // Setup stored no rows, so empty tables show that nothing was written.
    EXPECT_TRUE(Rows("SamplePara").empty());
    EXPECT_TRUE(Rows("SamplesMeasure").empty());

    EXPECT_EQ(Samples().TextMatrix(2, 3), "1.0000/100.000");
    EXPECT_FLOAT_EQ(vm.SampleCoef[1], 0.02f);
    // 100 / 50 = 2, divided by 0.02 / 2: the concentration follows the coefficient shown.
    EXPECT_EQ(Samples().TextMatrix(2, 8), "200.000000");
    EXPECT_FLOAT_EQ(vm.SampleConc[0][1], 200.0f);
    // Row 3 keeps its old text and its SampleCy of 2, which shows that processing stopped at row
    // 2.
    EXPECT_EQ(Samples().TextMatrix(3, 3), "old");
    EXPECT_EQ(Samples().TextMatrix(3, 8), "9.000000");
    EXPECT_FLOAT_EQ(vm.SampleCy[2], 2.0f);
    EXPECT_EQ(form->Text9->Text(), "typed") << "the cell editor is left alone";
}

} // namespace
