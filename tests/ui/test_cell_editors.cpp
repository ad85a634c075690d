// Key filters of the grid editors, the deletion of a standard point, and the
// test-position and sample-volume boxes.
#include "FileWindowFixture.h"

#include "platform/Prompt.h"
#include "platform/Values.h"
#include "ui/results/ResultGrids.h"

#include <QTest>
#include <utility>
#include "platform/VbControls.h"

namespace {

// script answers the window's prompts as set up by ExpectMsgBox or ExpectFileDialog and counts
// beeps. Verify checks that each expected prompt came.
class EditorTest : public FileWindowTest {
protected:
    PromptScript script;
};

TEST_F(EditorTest, EachSampleColumnTakesItsOwnKeys)
{
    struct Case {
        int col;
        char key;
        bool taken;
    };
    // Column 1 takes both letters and '-'. Column 2 refuses 'a' but takes '7'. Column 3 takes '.'
    // but not 'x', and column 5 refuses '.'. A refused key leaves the box empty and beeps once.
    const Case cases[] = {
        {1, 'a', true}, {1, '-', true}, {2, 'a', false}, {2, '7', true}, {3, '.', true},
        {3, 'x', false}, {5, '.', false}, {5, '3', true},
    };
    for (const Case& c : cases) {
        // Text9's key filter follows EditCol[0], the sample column being edited.
        f->EditCol[0] = int16_t(c.col);
        f->Text9->setText("");
        script.ResetBeeps();
        f->Text9->TypeKey(c.key);
        EXPECT_EQ(f->Text9->Text(), c.taken ? QString(QChar(c.key)) : QString()) << c.col << c.key;
        EXPECT_EQ(script.Beeps(), c.taken ? 0 : 1) << c.col << c.key;
    }
    // 'm' is cleared to 0 while backspace (8) passes. With one beep in all, only 'm' beeped.
    script.ResetBeeps();
    f->Combo5->setEditable(true);
    int16_t k = 'm';
    f->Combo5_KeyPress(k);
    EXPECT_EQ(k, 0);
    k = 8;
    f->Combo5_KeyPress(k);
    EXPECT_EQ(k, 8);
    EXPECT_EQ(script.Beeps(), 1);
}

TEST_F(EditorTest, AnEmptiedStandardDeletesThePointOfEveryChannelInUse)
{
    const QString file = NewSampleFile("s.sam");
    MakeCurrent(file);
    vm.ChannelOn[0] = vm.ChannelOn[1] = -1;
    FlexGrid& g = *f->MSFlexGrid1[1];
    // Both channels get standard point 5 (index 4) saved to the file, two Curve rows in all.
    // Check2 holds 9 boxes per channel, and grid column 5*j+2 is channel j's concentration.
    for (int j = 0; j < 2; ++j) {
        vm.StdConc[j][4] = 2.5f + j;
        vm.StdIF[j][4] = 100.0f;
        vm.StdUsed[j][4] = 1;
        f->Check2[9 * j + 4]->setValue(1);
        f->SaveCurve(file, uint8_t(j), 4);
        g.setTextMatrix(5, 5 * j + 2, Format(vm.StdConc[j][4], "0.000"));
    }
    ASSERT_EQ(RowCount(file, "Curve"), 2);
    const QString question = QString::fromUtf8("您确定删除第5个标准点吗？");

    // Cancel: the cell shows the kept value again.
    f->EditRow[1] = 5;
    f->EditCol[1] = 2;
    f->Text7->setText("");
    g.setTextMatrix(5, 2, "");
    script.ExpectMsgBox(question, "提示", vbOKCancel | vbExclamation, vbCancel);
    f->Text7->TypeKey(13);
    script.Verify();
    // After Cancel the kept 2.500 comes back, the file keeps both rows, and the cursor still moves
    // on to row 6.
    EXPECT_EQ(g.TextMatrix(5, 2), "2.500");
    EXPECT_EQ(RowCount(file, "Curve"), 2);
    EXPECT_EQ(g.Row(), 6);

    // OK: the point leaves both channels, their cells, ticks and rows.
    f->EditRow[1] = 5;
    f->Text7->setText("");
    script.ExpectMsgBox(question, "提示", vbOKCancel | vbExclamation, vbOK);
    f->Text7->TypeKey(13);
    script.Verify();
    for (int j = 0; j < 2; ++j) {
        EXPECT_EQ(vm.StdConc[j][4], 0.0f);
        EXPECT_EQ(vm.StdIF[j][4], 0.0f);
        EXPECT_EQ(vm.StdUsed[j][4], 0);
        EXPECT_EQ(f->Check2[9 * j + 4]->Value(), 0);
        EXPECT_EQ(g.TextMatrix(5, 5 * j + 2), "");
    }
    // Only channel 0's cell was emptied, yet the rows of both channels in use are gone.
    EXPECT_EQ(RowCount(file, "Curve"), 0);
    EXPECT_EQ(g.Row(), 6);
}

TEST_F(EditorTest, TestPositionIsHeldToTheTray)
{
    struct Case {
        uint8_t sampler;
        int16_t tray;
        const char* typed;
        const char* shown;
        int16_t position;
    };
    // Sampler 2 with tray 79: 95 is cut to 79. Sampler 7 with tray 69 keeps 254 but cuts 120 and
    // 300 to 69. Sampler 0 with tray 129 keeps 12.
    const Case cases[] = {
        {2, 79, "95", "79", 79}, {7, 69, "254", "254", 254}, {7, 69, "120", "69", 69},
        {7, 69, "300", "69", 69}, {0, 129, "12", "12", 12},
    };
    for (const Case& c : cases) {
        vm.InstrCfg[InstrCfgIndex::SamplerType] = c.sampler;
        vm.TrayPositions = c.tray;
        f->Text4->setText(c.typed);
        f->Text4->TypeKey(13);
        EXPECT_EQ(f->Text4->Text(), c.shown) << c.typed;
        EXPECT_EQ(f->TestPosition, c.position) << c.typed;
        EXPECT_EQ(f->UpDown1->Value(), c.position) << c.typed;
    }
    // The up arrow stops at the tray's top.
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    vm.TrayPositions = 180;
    f->UpDown1->setValue(180);
    f->UpDown1->ClickUp();
    EXPECT_EQ(f->UpDown1->Value(), 180);
    EXPECT_EQ(f->Text4->Text(), "180");
    script.ResetBeeps();
    // '.' is refused with one beep.
    f->Text4->TypeKey('.');
    EXPECT_EQ(script.Beeps(), 1);
}

TEST_F(EditorTest, SampleVolumeMustLieInTheSamplingLoop)
{
    const QString message = QString::fromUtf8("您输入的计算用样品量不正确！受采样环长度限制最大值不能超过1.6mL！");
    // 0, 1.7 and an empty box each raise the message and leave the text as typed. 1.6 passes, and
    // Verify finds no prompt.
    for (const char* bad : {"0", "1.7", ""}) {
        f->Text6->setText(bad);
        script.ExpectMsgBox(message, "Vyrwork", vbOKOnly, vbOK);
        f->Text6->TypeKey(13);
        script.Verify();
        EXPECT_EQ(f->Text6->Text(), bad);
    }
    f->Text6->setText("1.6");
    f->Text6->TypeKey(13);
    script.Verify();
}

} // namespace

namespace {

// Concentration and included flag of a stored standard point, read back from
// the file; a point without a row reads as -1.
std::pair<double, int> StoredPoint(const QString& path, int id, int ch)
{
    auto db = Database::Open(path);
    auto rs = db->OpenRecordset("Curve");
    // MoveFirst runs only when the table has rows, so an empty table goes straight to the
    // not-found answer.
    if (rs->RecordCount() > 0) rs->MoveFirst();
    while (!rs->EOF_()) {
        if (rs->Fields("ID").Raw().toInt() == id && rs->Fields("Channel").Raw().toInt() == ch)
            return {rs->Fields("STD").Raw().toDouble(), rs->Fields("YesNo").Raw().toInt()};
        rs->MoveNext();
    }
    return {-1.0, -1};
}

} // namespace

// A standard point that is already in the curve gets a corrected
// concentration typed into its cell and Enter: the curve is refitted on it
// when the point is measured, and the file keeps the corrected value.
TEST_F(EditorTest, ACorrectedConcentrationOfATickedStandardRefitsAndIsStored)
{
    // Channel A: four measured standards on the line 10 c + 1, the fourth
    // entered as 5 though its solution was 5.5; a fifth point entered, not
    // measured.
    const QString file = NewSampleFile("curve.sam");
    vm.ChannelOn[0] = -1;
    vm.ChannelOn[1] = 0;
    TickWorkingLamp();
    f->SaveAllConditions(file);
    // Intensities follow 10*truth+1, but the fourth point is entered as 5 instead of 5.5. The fit
    // is bent, so CorrR stays below 0.9999.
    const float conc[4] = {1, 2, 3, 5}, truth[4] = {1, 2, 3, 5.5f};
    for (int k = 0; k < 4; ++k) {
        vm.StdConc[0][k] = conc[k];
        vm.StdIF[0][k] = 10.0f * truth[k] + 1.0f;
        vm.StdUsed[0][k] = 1;
        vm.StdMeasured[k] = 1;
        f->SaveCurve(file, 0, int16_t(k));
    }
    // The fifth point has concentration 8 and intensity 0 and is not measured.
    vm.StdConc[0][4] = 8.0f;
    vm.StdIF[0][4] = 0.0f;
    vm.StdUsed[0][4] = 1;
    vm.StdMeasured[4] = 0;
    f->SaveCurve(file, 0, 4);
    // Another file is made current and the curve file is then opened through the file dialog, so
    // the window reads the points back from the file.
    MakeCurrent(NewSampleFile("未命名文件.sam"));
    script.ExpectFileDialog(CommonDialogKind::Open, file);
    f->LoadDataBase_Click();
    script.Verify();
    ASSERT_EQ(vm.SampleFilePath, file);
    f->SSTab1->setTab(1);   // 样品测量 › 标准测量
    f->SSTab2->setTab(1);

    FlexGrid& g = *f->MSFlexGrid1[1];
    ASSERT_EQ(g.TextMatrix(4, StdCol::Conc(0)), "5.000");
    ASSERT_EQ(f->Check2[3]->Value(), 1);
    ASSERT_LT(vm.CorrR[0], 0.9999f) << "the wrong entry bends the fit";
    // The slope and R labels are kept here so the check at the end can show that they changed.
    const QString ka = f->Label20[0]->text(), r = f->Label20[4]->text();

    struct Case {
        int row;
        const char* typed;
        float stored;
    };
    // Row 4 is measured and is corrected to 5.5. Row 5 is not measured and is changed to 9. Both
    // are stored with YesNo 1.
    const Case cases[] = {{4, "5.5", 5.5f}, {5, "9", 9.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        g.ClickCell(c.row, StdCol::Conc(0));
        ASSERT_FALSE(f->Text7->isHidden()) << "the click opens the in-place editor";
        f->Text7->selectAll();
        QTest::keyClicks(f->Text7, QString::fromLatin1(c.typed));
        QTest::keyClick(f->Text7, Qt::Key_Return);
        EXPECT_EQ(g.TextMatrix(c.row, StdCol::Conc(0)), Format(c.stored, "0.000"));
        EXPECT_EQ(vm.StdConc[0][c.row - 1], c.stored);
        EXPECT_EQ(StoredPoint(file, c.row, 0), std::make_pair(double(c.stored), 1)) << "the file keeps the entry";
    }

    // The measured point's new value gave the line through all four points.
    EXPECT_NEAR(vm.CoefA[0], 10.0f, 1e-3);
    // The points (1,11), (2,21), (3,31) and (5.5,56) lie exactly on 10c+1. R is 1, so the
    // unmeasured row 5 with intensity 0 is not in the fit.
    EXPECT_NEAR(vm.CoefB[0], 1.0f, 1e-3);
    EXPECT_NEAR(vm.CorrR[0], 1.0f, 1e-6);
    EXPECT_EQ(f->Label20[0]->text(), "10.000");
    EXPECT_EQ(f->Label20[4]->text(), "1.0000");
    EXPECT_NE(f->Label20[0]->text(), ka);
    EXPECT_NE(f->Label20[4]->text(), r);
    // Row 4 back-calculates to (56-1)/10 = 5.5, so its deviation is 0.
    EXPECT_EQ(g.TextMatrix(4, StdCol::BackCalc(0)), "5.5000");
    EXPECT_EQ(g.TextMatrix(4, StdCol::Deviation(0)), "0.0000");
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(g.TextMatrix(k + 1, StdCol::BackCalc(0)), Format(truth[k], "0.0000")) << k;
}
