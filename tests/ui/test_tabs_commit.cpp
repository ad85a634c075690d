// Leaving the condition tab: the working-lamp check, the element-change
// question with its new file, the conditions written into the sample file and
// the summary of the measuring tabs.
#include "FileWindowFixture.h"

#include <QLabel>
#include <functional>
#include <string>

#include "platform/Prompt.h"
#include "platform/VbControls.h"

namespace {

class CommitTest : public FileWindowTest {
protected:
    // A fresh window of type `id` with `channels` channels over file "c.sam".
    void Window(uint8_t id, int channels)
    {
        frmMain::Unload();
        vm.InstrID = id;
        vm.ChannelCount = uint8_t(channels);
        f = &frmMain::Get();
        vm.LinkState = LinkFailed;
        SetLinkState(2);
        file = NewSampleFile("c.sam");
        MakeCurrent(file);
    }
    void Lamp(int ch, const QString& element, int16_t current, bool ticked)
    {
        vm.ChannelElement[ch] = element;
        f->MSFlexGrid2->setTextMatrix(ch + 1, 1, element);
        vm.LampCurrent[ch] = current;
        f->Check1[ch]->setValue(ticked ? 1 : 0);
    }
    // Type 9 (four channels, no pairs) with four arsenic lamps, the first
    // `inUse` ticked, committed by leaving the condition tab for the standards.
    void CommitFourLamps(int inUse)
    {
        Window(9, 4);
        for (int ch = 0; ch < 4; ++ch) Lamp(ch, "As", int16_t(60 + ch), ch < inUse);
        f->ConditionsChanged = -1;
        f->SSTab1->setTab(1);
        script.Verify();
        ASSERT_EQ(f->SSTab1->Tab(), 1);
    }
    static QString FieldText(const QString& path, const QString& table, const QString& field)
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset(table);
        return rs->RecordCount() > 0 ? rs->Fields(field).Text() : QString();
    }
    PromptScript script;
    QString file;
};

TEST_F(CommitTest, MissingWorkingLampsAreRefusedAndNothingIsWritten)
{
    struct Case {
        uint8_t id;
        int channels;
        int pair;        // Option4 selected, -1 none
        int ticked;      // channel ticked, -1 none
        const char* message;
    };
    const Case cases[] = {
        {2, 2, -1, -1, "请选择工作灯！"},
        {3, 4, 1, 0, "请选择CD通道的工作灯！"},  // A ticked does not help the CD pair
        {3, 4, 0, 2, "请选择AB通道的工作灯！"},
        {9, 4, -1, -1, "请选择工作灯！"},
    };
    for (const Case& c : cases) {
        Window(c.id, c.channels);
        if (c.pair >= 0) f->Option4[c.pair]->setValue(true);
        for (int ch = 0; ch < c.channels; ++ch) Lamp(ch, "As", 60, ch == c.ticked);
        f->ConditionsChanged = -1;
        const QByteArray before = Bytes(file);
        script.ExpectMsgBox(QString::fromUtf8(c.message), "Vyrwork", vbOKOnly, vbOK);
        f->SSTab1->setTab(1);
        script.Verify();
        EXPECT_EQ(f->SSTab1->Tab(), 0) << c.message;
        EXPECT_EQ(f->ConditionsChanged, -1);
        EXPECT_EQ(Bytes(file), before) << c.message;
    }
}

TEST_F(CommitTest, CommitWritesTheSetUpAndBuildsTheSummary)
{
    Window(3, 4);
    f->Option4[0]->setValue(true);
    Lamp(0, "As", 60, true);
    Lamp(1, "Sb", 80, true);
    Lamp(2, "Cd", 80, false);
    Lamp(3, "Hg", 80, false);
    vm.PmtVoltage[0] = 380;
    vm.CarrierGas = 400;
    vm.StepTime[2] = 14;
    f->ConditionsChanged = -1;
    f->SSTab1->setTab(1);
    script.Verify();
    ASSERT_EQ(f->SSTab1->Tab(), 1);

    const int top = HeightTw(f->SSTab1) - 310;
    struct Expect {
        QLabel* label;
        const char* text;
        int left;
    };
    const Expect expect[] = {
        {f->Label45[0], "负高压：380", 6840}, {f->Label47[0], "载气：400", 8160},
        {f->Label21[0], "A道：As", 10800},   {f->Label46[0], "灯电流：60", 11640},
        {f->Label21[1], "B道：Sb", 13000},   {f->Label46[1], "灯电流：80", 13840},
        {f->Label33[1], "B道(Sb)空白：", 9480}, {f->Label14[0], "A道(As)空白：", 5280},
    };
    for (const Expect& e : expect) {
        EXPECT_EQ(e.label->text(), QString::fromUtf8(e.text));
        EXPECT_EQ(LeftTw(e.label), e.left) << e.text;
    }
    EXPECT_EQ(TopTw(f->Label45[0]), top);
    EXPECT_EQ(TopTw(f->Label21[0]), top);
    EXPECT_EQ(LeftTw(f->Label42[1]), 10680);
    EXPECT_TRUE(f->Label21[2]->isHidden());
    EXPECT_EQ(f->ConditionsChanged, 0);
    EXPECT_EQ(vm.ChannelElementCopy[1], "Sb");

    EXPECT_EQ(FieldText(file, "Condition", "aElement"), "As");
    EXPECT_EQ(FieldText(file, "Condition", "bElement"), "Sb");
    EXPECT_EQ(FieldText(file, "Condition", "apmt"), "380");
    EXPECT_EQ(FieldText(file, "Condition", "CarryGas"), "400");
    {
        auto db = Database::Open(file);
        auto rs = db->OpenRecordset("FIACondition");
        EXPECT_GT(rs->RecordCount(), 2);
        EXPECT_EQ(RowCount(file, "MeasureCondition"), 1);
    }
    // Offline on the sample tab: only the sample set-up button works.
    EXPECT_FALSE(f->btMeasure[0]->isEnabled());
    EXPECT_TRUE(f->btSample->isEnabled());
}

// Three or four channels in use on a four-channel type without pairs: the
// element and lamp-current labels stand in two rows of two, the third and
// fourth under the first and second, beside the condition summary; the
// standard-blank labels stay clear of the page's button.
TEST_F(CommitTest, ThreeOrFourChannelsStandInTwoRows)
{
    for (int inUse : {3, 4}) {
        CommitFourLamps(inUse);
        if (HasFatalFailure()) return;
        const int top = HeightTw(f->SSTab1) - 310;
        const struct {
            int left, top;
        } place[4] = {{10800, top - 240}, {13000, top - 240}, {10800, top}, {13000, top}};
        QList<QLabel*> shown = {f->Label45[0], f->Label47[0], f->Label48[0]};
        for (int ch = 0; ch < inUse; ++ch) {
            EXPECT_EQ(LeftTw(f->Label21[ch]), place[ch].left) << inUse << " in use, channel " << ch;
            EXPECT_EQ(TopTw(f->Label21[ch]), place[ch].top) << inUse << " in use, channel " << ch;
            EXPECT_EQ(LeftTw(f->Label46[ch]), place[ch].left + 840) << inUse << " in use, channel " << ch;
            shown << f->Label21[ch] << f->Label46[ch];
        }
        if (inUse == 3) {
            EXPECT_TRUE(f->Label21[3]->isHidden());
        }
        // Where each text is drawn: from the label's left, as wide as its text.
        auto drawn = [](QLabel* l) {
            return QRect(l->geometry().topLeft(), QSize(l->fontMetrics().horizontalAdvance(l->text()), l->fontMetrics().height()));
        };
        for (int a = 0; a < shown.size(); ++a)
            for (int b = a + 1; b < shown.size(); ++b)
                EXPECT_FALSE(drawn(shown[a]).intersects(drawn(shown[b])))
                    << inUse << " in use: \"" << shown[a]->text().toStdString() << "\" covers \""
                    << shown[b]->text().toStdString() << "\"";
        for (int ch = 0; ch < inUse; ++ch) {
            EXPECT_EQ(LeftTw(f->Label14[ch]), 5280 + 3000 * ch);
            EXPECT_FALSE(f->CmdStdNh->geometry().intersects(f->Label14[ch]->geometry())) << ch;
            EXPECT_FALSE(f->CmdStdNh->geometry().intersects(f->Label40[ch]->geometry())) << ch;
        }
    }
}

// What a commit laid out along the bottom of the measuring tabs stays where it
// is when the window is laid out again: a resize, a splitter drag or the
// replicate pane shown and hidden. Only the current-file line follows the
// height of the tab control.
TEST_F(CommitTest, LayoutAfterACommitKeepsTheChannelRows)
{
    for (int inUse : {2, 3, 4}) {
        CommitFourLamps(inUse);
        if (HasFatalFailure()) return;

        QList<QLabel*> summary;
        for (int c = 0; c < 2; ++c) summary << f->Label45[c] << f->Label47[c] << f->Label48[c];
        for (int i = 0; i < 8; ++i) summary << f->Label21[i] << f->Label46[i];
        QList<QPoint> committed;
        for (QLabel* l : summary) committed << QPoint(LeftTw(l), TopTw(l));

        const struct {
            const char* what;
            std::function<void()> act;
        } layouts[] = {
            {"resize", [&] { f->Form_Resize(); }},
            {"replicate pane shown", [&] { f->Show_Hide_Repeat_Click(); }},
            {"splitter dragged",
             [&] {
                 f->ImageY_MouseDown(1, 0, 0, 0);
                 f->ImageY_MouseMove(1, 0, 0, -900);
                 f->ImageY_MouseUp(1, 0, 0, -900);
             }},
            {"replicate pane hidden", [&] { f->Show_Hide_Repeat_Click(); }},
        };
        for (const auto& layout : layouts) {
            layout.act();
            for (int n = 0; n < summary.size(); ++n) {
                const std::string why = std::to_string(inUse) + " in use, after " + layout.what + ": \"" +
                                        summary[n]->text().toStdString() + "\"";
                EXPECT_EQ(LeftTw(summary[n]), committed[n].x()) << why;
                EXPECT_EQ(TopTw(summary[n]), committed[n].y()) << why;
            }
            EXPECT_EQ(TopTw(f->Label31), HeightTw(f->SSTab1) - 310) << layout.what;
            EXPECT_EQ(TopTw(f->Label26), HeightTw(f->SSTab1) - 310) << layout.what;
        }
        // Channel C still under A and D under B.
        if (inUse > 2) {
            EXPECT_EQ(LeftTw(f->Label21[2]), LeftTw(f->Label21[0]));
            EXPECT_EQ(TopTw(f->Label21[2]), TopTw(f->Label21[0]) + 240);
        }
    }
}

TEST_F(CommitTest, ChangedElementsAskFromTheSecondCommitOfANewFile)
{
    Window(2, 2);
    Lamp(0, "As", 60, true);
    Lamp(1, "Sb", 60, false);
    f->ElementCheckCount = 0;  // as after the new-file command
    f->ConditionsChanged = -1;
    f->SSTab1->setTab(1);      // the first commit adopts the set-up
    script.Verify();
    f->SSTab1->setTab(0);

    const QString question = QString::fromUtf8("通道元素发生了变化，是否要清除所有数据?如果清除请按<确定>，并输入新文件名！");
    const QByteArray committed = Bytes(file);

    // Cancel: committed elements back, nothing saved, asked again next time.
    Lamp(0, "Hg", 60, true);
    f->ConditionsChanged = -1;
    script.ExpectMsgBox(question, "提示", vbOKCancel | vbExclamation, vbCancel);
    f->SSTab1->setTab(1);
    script.Verify();
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(vm.ChannelElement[0], "As");
    EXPECT_EQ(f->MSFlexGrid2->TextMatrix(1, 1), "As");
    EXPECT_EQ(Bytes(file), committed);

    // OK and then the save dialog cancelled ends as Cancel does.
    Lamp(0, "Hg", 60, true);
    f->ConditionsChanged = -1;
    f->Label34[0]->setText("0.123");
    script.ExpectMsgBox(question, "提示", vbOKCancel | vbExclamation, vbOK)
        .ExpectFileDialogCancel(CommonDialogKind::Save);
    f->SSTab1->setTab(1);
    script.Verify();
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(vm.ChannelElement[0], "As");
    EXPECT_EQ(f->Label34[0]->text(), "0.123");
    EXPECT_EQ(Bytes(file), committed);

    // OK and a new name: old results stay in the old file, the new one is emptied.
    AddRow(file, "SamplePara", {{"ID", 1}, {"SampleID", "river 1"}});
    const QByteArray old = Bytes(file);
    const QString fresh = Sample("fresh.sam");
    Lamp(0, "Hg", 60, true);
    f->ConditionsChanged = -1;
    f->MSFlexGrid1[0]->setTextMatrix(1, 1, "river 1");
    script.ExpectMsgBox(question, "提示", vbOKCancel | vbExclamation, vbOK)
        .ExpectFileDialog(CommonDialogKind::Save, fresh);
    f->SSTab1->setTab(1);
    script.Verify();
    EXPECT_EQ(vm.SampleFilePath, fresh);
    EXPECT_EQ(f->SSTab1->Tab(), 0);
    EXPECT_EQ(f->Label34[0]->text(), "");
    EXPECT_EQ(f->MSFlexGrid1[0]->TextMatrix(1, 1), "");
    EXPECT_EQ(Bytes(file), old);
    for (const char* table : {"Curve", "DLResult", "RSDResult", "SamplesMeasure", "SamplePara",
                              "SampleCondition", "SampleTest", "RepeatSample"})
        EXPECT_EQ(RowCount(fresh, table), 0) << table;
    EXPECT_EQ(FieldText(fresh, "Condition", "aElement"), "Hg");
    EXPECT_EQ(f->ConditionsChanged, 0);
}

TEST_F(CommitTest, UnknownSampleMenuCommitsAndBringsTheSampleGrid)
{
    Window(2, 2);
    Lamp(0, "Se", 70, true);
    Lamp(1, "Sb", 60, false);
    f->ConditionsChanged = -1;
    f->SSTab2->setTab(0);
    SetLinkState(0);  // the analysis menu works online
    // The sample list is empty: the run itself refuses after the commit.
    script.ExpectMsgBox(QString::fromUtf8("请先输入“样品标识”等信息再进行测量！"), "Vyrwork", vbOKOnly, vbOK);
    f->menuSample->trigger();
    script.Verify();
    EXPECT_EQ(f->SSTab1->Tab(), 1);
    EXPECT_EQ(f->SSTab2->Tab(), 2);
    EXPECT_EQ(f->ConditionsChanged, 0);
    EXPECT_EQ(FieldText(file, "Condition", "aElement"), "Se");
    EXPECT_EQ(f->Label21[0]->text(), QString::fromUtf8("A道：Se"));
}

// The standard-point boxes and the calibration options of the standards tab.
class OptionsTest : public CommitTest {
protected:
    // The include flag of the Curve row of channel ch and point id, -1 without one.
    static int CurveFlag(const QString& path, int ch, int id)
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset("Curve");
        for (; !rs->EOF_(); rs->MoveNext())
            if (rs->Fields("Channel").Int() == ch && rs->Fields("ID").Int() == id) return rs->Fields("YesNo").Int() != 0;
        return -1;
    }
};

TEST_F(OptionsTest, AnUnmeasuredPointIsStoredWithoutARefit)
{
    Window(9, 4);
    vm.StdMeasured[4] = 0;
    vm.CoefA[2] = 12.5f;
    f->Check2[22]->setValue(1);
    f->Check2[22]->setValue(0);  // channel C, standard 5
    EXPECT_EQ(vm.StdUsed[2][4], 0);
    EXPECT_EQ(CurveFlag(file, 2, 5), 0);
    EXPECT_FLOAT_EQ(vm.CoefA[2], 12.5f);

    struct Case {
        const char* why;
        uint8_t legacy;
        int16_t clearing;
    };
    for (const Case& c : {Case{"older database", 1, 0}, Case{"table being emptied", 0, -1}}) {
        vm.LegacyFileOpen = c.legacy;
        f->ClearingTable = c.clearing;
        const QByteArray before = Bytes(file);
        f->Check2[22]->setValue(1);
        EXPECT_EQ(vm.StdUsed[2][4], 1) << c.why;
        EXPECT_EQ(Bytes(file), before) << c.why;
        f->Check2[22]->setValue(0);
    }
}

TEST_F(OptionsTest, MethodUnitsAndBlankKind)
{
    Window(2, 2);
    f->Option7[1]->setValue(true);
    EXPECT_EQ(vm.CalibMethod, 1);
    f->Option7[0]->setValue(true);
    EXPECT_EQ(vm.CalibMethod, 0);

    f->Combo3->setListIndex(1);
    EXPECT_EQ(vm.StdUnit, 1);

    f->Combo6->setListIndex(1);  // "ng"
    EXPECT_FALSE(f->Text6->isHidden());
    EXPECT_FALSE(f->Label50[1]->isHidden());
    f->Text6->setText("0.5");
    f->Combo6->setListIndex(0);
    EXPECT_TRUE(f->Text6->isHidden());
    EXPECT_EQ(f->Text6->Text(), "0.5");

    f->MSFlexGrid1[6]->setTextMatrix(1, 1, "blank 1");
    f->Option2[1]->setValue(true);
    EXPECT_EQ(f->MSFlexGrid1[6]->TextMatrix(1, 1), "blank 1");
    f->Option2[0]->setValue(true);
    EXPECT_EQ(f->MSFlexGrid1[6]->TextMatrix(1, 1), "");
}

} // namespace
