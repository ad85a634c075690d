// Key filters of the grid editors, the deletion of a standard point, and the
// test-position and sample-volume boxes.
#include "FileWindowFixture.h"

#include "platform/Prompt.h"
#include "platform/VbControls.h"

namespace {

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
    const Case cases[] = {
        {1, 'a', true}, {1, '-', true}, {2, 'a', false}, {2, '7', true}, {3, '.', true},
        {3, 'x', false}, {5, '.', false}, {5, '3', true},
    };
    for (const Case& c : cases) {
        f->EditCol[0] = int16_t(c.col);
        f->Text9->setText("");
        script.ResetBeeps();
        f->Text9->TypeKey(c.key);
        EXPECT_EQ(f->Text9->Text(), c.taken ? QString(QChar(c.key)) : QString()) << c.col << c.key;
        EXPECT_EQ(script.Beeps(), c.taken ? 0 : 1) << c.col << c.key;
    }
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
    f->Text4->TypeKey('.');
    EXPECT_EQ(script.Beeps(), 1);
}

TEST_F(EditorTest, SampleVolumeMustLieInTheSamplingLoop)
{
    const QString message = QString::fromUtf8("您输入的计算用样品量不正确！受采样环长度限制最大值不能超过1.6mL！");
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
