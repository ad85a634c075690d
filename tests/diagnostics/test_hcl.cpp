// The lamp stability test: inputs, chart axes, result files and a test run.
#include <array>

#include "DiagFixture.h"
#include "diagnostics/CheckHCLForm.h"
#include "platform/Canvas.h"
#include "platform/Database.h"
#include "platform/FlexGrid.h"
#include "state/Locks.h"

namespace {
// The message and caption literals are UTF-8, so every Chinese string is converted with fromUtf8.
QString T(const char* s) { return QString::fromUtf8(s); }
const int kInfo = vbOKOnly | vbInformation;

// A result file written directly, as another copy of the program left it.
void WriteResultFile(const QString& path, const char* channel, const char* element, int points,
                     int firstId = 1) {
    // Writes one HCL_Condition row with fixed settings and `points` HCL_Data rows. Row i gets ID
    // firstId+i and Data 2000+3i, so 40 points end at 2117 and IDs 599..601 carry 2000, 2003 and
    // 2006.
    auto db = Database::Create(path,
        "CREATE TABLE HCL_Condition (Channel TEXT(2), Element TEXT(3), MainCurrent INTEGER, SubCurrent INTEGER,"
        " PMT INTEGER, MeasureTime INTEGER, MaxIF INTEGER, MeasureStandard INTEGER);"
        "CREATE TABLE HCL_Data (ID INTEGER, Data INTEGER);");
    auto c = db->OpenRecordset("HCL_Condition");
    c->AddNew();
    c->SetField("Channel", QString::fromLatin1(channel));
    c->SetField("Element", QString::fromLatin1(element));
    c->SetField("MainCurrent", 60);
    c->SetField("SubCurrent", 30);
    c->SetField("PMT", 280);
    c->SetField("MeasureTime", 7);
    c->SetField("MaxIF", 5000);
    c->SetField("MeasureStandard", 4);
    c->Update();
    auto d = db->OpenRecordset("HCL_Data");
    for (int i = 0; i < points; ++i) {
        d->AddNew();
        d->SetField("ID", firstId + i);
        d->SetField("Data", 2000 + 3 * i);
        d->Update();
    }
    db->Close();
}

// Opens the file again on its own, so the count reflects what is on disk, not what the form holds.
int Rows(const QString& path, const char* table) {
    auto db = Database::Open(path);
    return db->OpenRecordset(QString::fromLatin1(table))->RecordCount();
}
}  // namespace

class LampStability : public DiagTest {
protected:
    // The form is unloaded before the base teardown, so the next test's CheckHCLForm::Get builds a
    // fresh form.
    void TearDown() override {
        CheckHCLForm::Unload();
        DiagTest::TearDown();
    }
    CheckHCLForm& Open() {
        CheckHCLForm& f = CheckHCLForm::Get();
        f.show();
        return f;
    }
    QString Path(const char* name) { return folder->File(QString::fromLatin1(name)); }
};

// By the cases below, Text1 boxes 0 to 4 are high voltage (200-500), time (5-30), total current
// (0-200), auxiliary current (0-100) and maximum intensity (0-30000).
TEST_F(LampStability, InputCheckTakesTheFirstRangeFailureThenTheElement) {
    UseType(2);
    PromptScript script;
    CheckHCLForm& f = Open();
    f.Text1[1]->setText("40");
    f.Text1[0]->setText("100");  // also out of range, but checked after the time
    script.ExpectMsgBox(T("您输入的测量时间数据要在 5-30 之间，请重新输入。"), T("操作提示"), kInfo, vbOK);
    // Command1[0] starts a run, which validates first. Only the time message is scripted, so box 1
    // is checked before box 0 and validation stops at the first failure.
    f.Command1[0]->click();
    script.Verify();

    // Each case breaks one box and fills the others with valid values. Non-numeric and empty text
    // fail with the same range message. 201, 101 and 30001 sit one past each upper bound.
    struct Case { int box; const char* text; const char* message; };
    const Case cases[] = {
        {1, "abc", "您输入的测量时间数据要在 5-30 之间，请重新输入。"},
        {0, "", "您输入的负高压数据要在 200-500 之间，请重新输入。"},
        {2, "201", "您输入的总电流数据要在 0-200 之间，请重新输入。"},
        {3, "101", "您输入的辅阴极电流数据要在 0-100 之间，请重新输入。"},
        {4, "30001", "您输入的最大强度数据要在 0-30000 之间，请重新输入。"},
    };
    for (const Case& c : cases) {
        const char* good[5] = {"300", "5", "80", "50", "10000"};
        for (int i = 0; i < 5; ++i) f.Text1[i]->setText(QString::fromLatin1(i == c.box ? c.text : good[i]));
        script.ExpectMsgBox(T(c.message), T("操作提示"), kInfo, vbOK);
        EXPECT_FALSE(f.ValidateHCLInputs());
        script.Verify();
    }
    // All five boxes are valid and only the element is empty, so the element check is the last
    // one.
    for (int i = 0; i < 5; ++i) f.Text1[i]->setText(QString::fromLatin1(std::array{"300", "5", "80", "50", "9000"}[i]));
    f.Combo1[1]->setText(QString());
    script.ExpectMsgBox(T("请选择要检验的空芯阴极灯所对应的元素名！"), T("操作提示"), kInfo, vbOK);
    EXPECT_FALSE(f.ValidateHCLInputs());
    script.Verify();
    // MeasureTime and MaxIF already hold the new values after a failed element check, so the
    // numbers are stored before the element is checked.
    EXPECT_EQ(f.MeasureTime, 5);
    EXPECT_EQ(f.MaxIF, 9000);
}

// Only labels containing '.' are compared, which leaves out "100%". The default MeasureTime of 10
// gives eleven labels 1.0 apart. MeasureTime 5 gives 0.5 apart, so the span is split into ten
// steps of MeasureTime/10.
TEST_F(LampStability, TimeAxisLabelsFollowTheDuration) {
    UseType(2);
    CheckHCLForm& f = Open();
    auto labels = [&] {
        QStringList out;
        for (const QString& t : f.Picture1->Texts())
            if (t.contains('.')) out << t;
        return out;
    };
    EXPECT_EQ(labels(), QStringList({"0.0", "1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "9.0", "10.0"}));
    f.MeasureTime = 5;
    f.Picture1_Paint();
    EXPECT_EQ(labels(), QStringList({"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0", "3.5", "4.0", "4.5", "5.0"}));
    EXPECT_TRUE(f.Picture1->Texts().contains("100%"));
}

TEST_F(LampStability, FileOpenedSavedUnderANewNameAndOpenedAgainKeepsEverything) {
    UseType(2);
    const QString first = Path("lamp40.mdb"), second = Path("copy.mdb");
    WriteResultFile(first, "C", "Hg", 40);
    PromptScript script;
    CheckHCLForm& f = Open();
    script.ExpectFileDialog(CommonDialogKind::Open, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, T("打开空芯阴极灯检验结果"));
        EXPECT_EQ(d.Filter, "MS Access Database (*.mdb)|*.mdb");
        d.FileName = first;
        return true;
    });
    // Command1[3] opens and Command1[2] saves. The open and save dialogs use different filter
    // strings, and the test checks both.
    f.Command1[3]->click();
    // Text1 comes back as PMT, MeasureTime, MainCurrent, SubCurrent, MaxIF, matching the box order
    // above. Grid row i, column 1 holds point i's Data, and row 41 stays empty after 40 points.
    auto check = [&](CheckHCLForm& g, const QString& path) {
        EXPECT_EQ(g.windowTitle(), T("空芯阴极灯检验 - ") + path);
        EXPECT_EQ(g.Combo1[0]->Text(), "C");
        EXPECT_EQ(g.Combo1[1]->Text(), "Hg");
        QStringList boxes;
        for (auto* t : g.Text1) boxes << t->Text();
        EXPECT_EQ(boxes, QStringList({"280", "7", "60", "30", "5000"}));
        EXPECT_EQ(g.MeasureStandard, 4);
        EXPECT_EQ(g.PointCount, 40);
        EXPECT_EQ(g.MSFlexGrid1->TextMatrix(1, 1), "2000");
        EXPECT_EQ(g.MSFlexGrid1->TextMatrix(40, 1), "2117");
        EXPECT_EQ(g.MSFlexGrid1->TextMatrix(41, 1), "");
    };
    check(f, first);

    script.ExpectFileDialog(CommonDialogKind::Save, [&](CommonDialog& d) {
        EXPECT_EQ(d.DialogTitle, T("保存空芯阴极灯检验结果"));
        EXPECT_EQ(d.Filter, "MS Access (*.mdb)|*.mdb");
        d.FileName = second;
        return true;
    });
    f.Command1[2]->click();
    script.Verify();
    EXPECT_EQ(Rows(second, "HCL_Data"), 40);

    // Reopening from a fresh form shows that everything in check comes from the saved file and not
    // from the earlier form's state.
    CheckHCLForm::Unload();
    CheckHCLForm& g = Open();
    script.ExpectFileDialog(CommonDialogKind::Open, second);
    g.Command1[3]->click();
    check(g, second);
}

// IDs 599, 600 and 601 load up to ID 600: PointCount is 600 and the grid has 601 rows. Grid row
// 600 holds the Data of ID 600 (2003), so the ID picks the row. Channel "E" stops loading before
// any data: the channel combo keeps "A" and no points are read.
TEST_F(LampStability, OpeningStopsAtAnIdOrChannelOutsideTheList) {
    UseType(2);
    const QString badId = Path("badid.mdb"), badChannel = Path("badch.mdb");
    WriteResultFile(badId, "A", "As", 3, 599);   // IDs 599, 600, 601
    WriteResultFile(badChannel, "E", "As", 3);
    PromptScript script;
    CheckHCLForm& f = Open();
    script.ExpectFileDialog(CommonDialogKind::Open, badId);
    f.Command1[3]->click();
    EXPECT_EQ(f.PointCount, 600);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(600, 1), "2003");
    EXPECT_EQ(f.MSFlexGrid1->Rows(), 601);

    CheckHCLForm::Unload();
    CheckHCLForm& g = Open();
    script.ExpectFileDialog(CommonDialogKind::Open, badChannel);
    g.Command1[3]->click();
    EXPECT_EQ(g.Combo1[0]->Text(), "A");
    EXPECT_EQ(g.PointCount, 0);
}

TEST_F(LampStability, MissingFileAndRefusedElementChangeNothing) {
    UseType(2);
    const QString kept = Path("kept.mdb");
    WriteResultFile(kept, "A", "As", 12);
    PromptScript script;
    CheckHCLForm& f = Open();
    // A missing file only brings up the message. No form field is checked afterwards, the test
    // relies on the scripted prompts.
    script.ExpectFileDialog(CommonDialogKind::Open, Path("nothere.mdb"));
    script.ExpectMsgBox(T("您要打开的数据库不存在，请重新输入文件名。"), T("操作提示"), kInfo, vbOK);
    f.Command1[3]->click();
    script.Verify();

    // With the element "None", saving is refused after the file has been chosen. The existing file
    // keeps its 12 data rows and its single condition row.
    f.Element = "None";
    script.ExpectFileDialog(CommonDialogKind::Save, kept);
    script.ExpectMsgBox(T("元素名“None”不能保存，请先选择要检验的空芯阴极灯所对应的元素名！"), T("操作提示"), kInfo, vbOK);
    f.Command1[2]->click();
    script.Verify();
    EXPECT_EQ(Rows(kept, "HCL_Data"), 12);
    EXPECT_EQ(Rows(kept, "HCL_Condition"), 1);
}

// 70000 cannot be written to Data, so the save fails after the overwrite was confirmed. The test
// requires the old file to keep its 12 rows and the title to stay without a path.
TEST_F(LampStability, FailedSaveLeavesTheOldFileWhole) {
    UseType(2);
    const QString kept = Path("locked.mdb");
    WriteResultFile(kept, "A", "As", 12);
    PromptScript script;
    CheckHCLForm& f = Open();
    f.Element = "Se";
    f.PointCount = 2;
    f.MSFlexGrid1->setTextMatrix(1, 1, "100");
    f.MSFlexGrid1->setTextMatrix(2, 1, "70000");  // does not fit the Data field
    script.ExpectFileDialog(CommonDialogKind::Save, kept);
    script.ExpectMsgBox(T("您输入的文件名已存在，确定要覆盖原有数据吗？"), T("操作提示"), vbOKCancel | vbInformation, vbOK);
    script.ExpectMsgBox(T("检验结果没有保存：文件不能写入。原有文件保持不变！"), T("操作提示"), vbOKOnly | vbExclamation, vbOK);
    f.Command1[2]->click();
    script.Verify();
    EXPECT_EQ(Rows(kept, "HCL_Data"), 12);
    EXPECT_EQ(f.windowTitle(), T("空心阴极灯检测"));
}

TEST_F(LampStability, RunTakesTwentyPointsAMinuteFromTheLampSignal) {
    // Type 17 uses four-byte frames; at scale 0.04 a 3 s gap takes 120 ms of real time.
    Online(17, 0.04);  // four-byte: replies well inside their time-out on a loaded machine
    std::vector<uint16_t> series;
    for (int i = 0; i < 100; ++i) series.push_back(static_cast<uint16_t>(1000 + i));
    engine().Diagnostics().SetLampSeries(0, series);
    PromptScript script;
    CheckHCLForm& f = Open();
    f.Text1[1]->setText("5");
    f.Combo1[1]->setText("As");
    bool lockedDuring = false, closeRefused = false;
    // Runs after the first point, while Stop is enabled. During a run only Stop is usable, and
    // close leaves the form visible.
    When([&] { return f.PointCount >= 1 && f.Command1[1]->isEnabled(); }, [&] {
        lockedDuring = !f.Command1[0]->isEnabled() && f.Command1[1]->isEnabled() && !f.Command1[2]->isEnabled() &&
                       !f.Command1[3]->isEnabled() && !f.CancelButton->isEnabled();
        f.close();
        closeRefused = f.isVisible();
    });
    f.Command1[0]->click();

    EXPECT_TRUE(lockedDuring);
    EXPECT_TRUE(closeRefused);
    // MeasureTime 5 at twenty points a minute gives 5 × 20 = 100 points, one command-12 exchange
    // each.
    EXPECT_EQ(f.PointCount, 100);
    EXPECT_EQ(HeardCmd(12).size(), 100);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(1, 1), "1000");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(100, 1), "1099");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(101, 1), "");
    // Points 3 s apart.
    const auto log = engine().Log();
    QList<qint64> times;
    // atMs is the simulator's own time, so the 3000 ms gaps are checked on the simulated clock and
    // not in real time.
    for (const auto& fr : log)
        if (static_cast<uint8_t>(fr.bytes[0]) == 12) times << fr.atMs;
    EXPECT_GE(times[1] - times[0], 3000);
    EXPECT_GE(times.last() - times.first(), 99 * 3000);
    int traced = 0;
    // One line is drawn per point in colour 0x0000C0, so 100 points give 100 trace lines.
    for (const CanvasOp& op : f.Picture1->Ops())
        if (op.kind == CanvasOp::Line && op.color == 0x0000C0) ++traced;
    EXPECT_EQ(traced, 100);
    const QStringList texts = f.Picture1->Texts();
    for (const char* s : {"测量通道：A", "测量元素：As", "平均值：1049.5", "最大值：1099", "最小值：1000", "漂移：99",
                          "噪声：29.0"})
        EXPECT_TRUE(texts.contains(T(s))) << s;
    // After the run Start and Cancel are enabled again and Stop is disabled.
    EXPECT_TRUE(f.Command1[0]->isEnabled());
    EXPECT_FALSE(f.Command1[1]->isEnabled());
    EXPECT_TRUE(f.CancelButton->isEnabled());
}

TEST_F(LampStability, StoppedRunKeepsItsPointsThroughSaveAndOpen) {
    Online(2);
    // A series with one value yields 1500 for every point.
    engine().Diagnostics().SetLampSeries(0, {1500});
    PromptScript script;
    CheckHCLForm& f = Open();
    f.Text1[1]->setText("5");
    f.Combo1[1]->setText("Sb");
    // Stops the run after ten points; the saved and reopened file must then keep exactly those
    // ten, along with the element and the time.
    When([&] { return f.PointCount >= 10; }, [&] { f.Command1[1]->click(); });
    f.Command1[0]->click();
    ASSERT_EQ(f.PointCount, 10);
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(10, 1), "1500");
    EXPECT_EQ(f.MSFlexGrid1->TextMatrix(11, 1), "");

    const QString path = Path("ten.mdb");
    script.ExpectFileDialog(CommonDialogKind::Save, path);
    f.Command1[2]->click();
    CheckHCLForm::Unload();
    CheckHCLForm& g = Open();
    script.ExpectFileDialog(CommonDialogKind::Open, path);
    g.Command1[3]->click();
    script.Verify();
    EXPECT_EQ(g.PointCount, 10);
    EXPECT_EQ(g.MSFlexGrid1->TextMatrix(1, 1), "1500");
    EXPECT_EQ(g.MSFlexGrid1->TextMatrix(10, 1), "1500");
    EXPECT_EQ(g.Combo1[1]->Text(), "Sb");
    EXPECT_EQ(g.Text1[1]->Text(), "5");
}
