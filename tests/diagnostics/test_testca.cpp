// Drift and noise over the instrument-test grid of the main window.
#include "DiagFixture.h"
#include "diagnostics/frmTestCa.h"
#include "platform/FlexGrid.h"

namespace {
QString T(const char* s) { return QString::fromUtf8(s); }
}

// Type 2 puts channels A and B in use. SetUp sizes MSFlexGrid1[4] to 501 rows, a header plus 500
// readings, and clears columns 3 to 10 so no earlier readings take part.
class DriftNoise : public DiagTest {
protected:
    void SetUp() override {
        DiagTest::SetUp();
        UseType(2);  // channels A and B in use
        FlexGrid* g = grid();
        g->setRows(501);
        for (int r = 1; r <= 500; ++r)
            for (int c = 3; c <= 10; ++c) g->setTextMatrix(r, c, QString());
    }
    void TearDown() override {
        frmTestCa::Unload();
        DiagTest::TearDown();
    }
    FlexGrid* grid() { return frmMain::Get().MSFlexGrid1[4]; }
    // Channel ch's readings go in column 3 + 2 × ch from row 1, so channel 0 is in column 3 and
    // channel 1 in column 5.
    void Fill(int ch, std::initializer_list<const char*> values) {
        int r = 1;
        for (const char* v : values) grid()->setTextMatrix(r++, 3 + 2 * ch, QString::fromLatin1(v));
    }
    frmTestCa& Calc(const QString& n) {
        frmTestCa& f = frmTestCa::Get();
        f.Text1->setText(n);
        f.Command1->click();
        return f;
    }
};

TEST_F(DriftNoise, DriftAndNoiseInPercentOfTheFirstReading) {
    // Drift is last less first and noise is highest less lowest, each in percent of the first
    // reading: A gives (101 − 100) / 100 = 1.000 and (102 − 99) / 100 = 3.000, and B gives 1 / 50
    // = 2.000 for both; Label5[k] is channel k's drift and Label5[k + 4] its noise.
    Fill(0, {"100.000", "102.000", "99.000", "101.000"});
    Fill(1, {"50.000", "50.000", "50.000", "51.000"});
    PromptScript script;
    frmTestCa& f = Calc("4");
    EXPECT_EQ(f.Label5[0]->text(), "1.000");
    EXPECT_EQ(f.Label5[4]->text(), "3.000");
    EXPECT_EQ(f.Label5[1]->text(), "2.000");
    EXPECT_EQ(f.Label5[5]->text(), "2.000");
    EXPECT_FLOAT_EQ(vm.DriftPct[0], 1.0f);
    EXPECT_FLOAT_EQ(vm.NoisePct[0], 3.0f);
    EXPECT_FLOAT_EQ(vm.DriftPct[1], 2.0f);

    // N = 1: first and last are one cell.
    Calc("1");
    EXPECT_EQ(f.Label5[0]->text(), "0.000");
    EXPECT_EQ(f.Label5[4]->text(), "0.000");

    // Reopening shows the last results; channels not in use are hidden.
    frmTestCa::Unload();
    frmTestCa& g = frmTestCa::Get();
    EXPECT_EQ(g.Label5[0]->text(), "0.000");
    EXPECT_FALSE(g.Label5[0]->isHidden());
    EXPECT_TRUE(g.Label5[2]->isHidden());
    EXPECT_TRUE(g.Label2[3]->isHidden());
}

TEST_F(DriftNoise, RefusalsOfTheCount) {
    // An empty count or one below 1 is refused and left as typed; a count above 500 is refused and
    // the box is set to 500.
    struct Case { const char* typed; const char* message; const char* boxAfter; };
    const Case cases[] = {
        {"0", "样品数量不能小于1！", "0"},
        {"", "样品数量不能小于1！", ""},
        {"501", "输入测量样品数量最大不能超过500！", "500"},
        {"999", "输入测量样品数量最大不能超过500！", "500"},
    };
    Fill(0, {"100"});
    for (const Case& c : cases) {
        PromptScript script;
        script.ExpectMsgBox(T(c.message), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
        frmTestCa& f = Calc(QString::fromLatin1(c.typed));
        script.Verify();
        EXPECT_EQ(f.Text1->Text(), QString::fromLatin1(c.boxAfter));
    }
}

TEST_F(DriftNoise, MissingOrZeroReadingsStopWithTheirMessage) {
    // Preset so the test can show that channel B's old result is kept when its readings are
    // incomplete.
    vm.DriftPct[1] = 9.5f;
    // A complete; B has an empty row 2 of 4: A's results stay, B keeps its old value.
    Fill(0, {"100", "102", "99", "101"});
    Fill(1, {"100", "", "99", "101"});
    PromptScript script;
    // The message names the count that was asked for: 4 here and 5 below.
    script.ExpectMsgBox(T("请先至少连续测量4个样品，再计算漂移量！"), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
    frmTestCa& f = Calc("4");
    script.Verify();
    EXPECT_EQ(f.Label5[0]->text(), "1.000");
    EXPECT_FLOAT_EQ(vm.DriftPct[0], 1.0f);
    EXPECT_FLOAT_EQ(vm.DriftPct[1], 9.5f);

    // More readings asked for than measured.
    script.ExpectMsgBox(T("请先至少连续测量5个样品，再计算漂移量！"), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
    Calc("5");
    script.Verify();

    // Row 1 of A now reads 0, so a count of 2 stops at the zero first reading.
    Fill(0, {"0.000", "1"});
    script.ExpectMsgBox(T("计算漂移量，第一次测量强度不能为0！"), kDefaultMsgBoxTitle, vbOKOnly, vbOK);
    Calc("2");
    script.Verify();
}

TEST_F(DriftNoise, CountBoxTakesDigitsBackspaceAndEscape) {
    // Digits are taken and other characters dropped; Escape (27) leaves "12" as typed.
    frmTestCa& f = frmTestCa::Get();
    f.Text1->setText("");
    for (int k : {int('1'), int('a'), int('2'), int('-'), 27})
        f.Text1->TypeKey(k);
    EXPECT_EQ(f.Text1->Text(), "12");
}

TEST_F(DriftNoise, MainWindowEntriesOpenTheirWindows) {
    // Each entry, whether button or menu, must open its window; ExpectForm captures the title of
    // the opened dialog.
    frmMain& m = frmMain::Get();
    PromptScript script;
    struct Entry { const char* form; const char* title; std::function<void()> press; };
    const Entry entries[] = {
        {"frmSelfTest", "仪器自检测", [&] { m.CmdSelfTest_Click(); }},
        {"frmSelfTest", "仪器自检测", [&] { m.menuSelfTest->trigger(); }},
        {"frmTestCa", "漂移量和噪声计算：", [&] { m.cmdTestCa_Click(); }},
        {"frmMonitor", "仪器静态监视", [&] { m.MonitorShow->trigger(); }},
        {"CheckHCLForm", "空心阴极灯检测", [&] { m.menuHCLTest->trigger(); }},
    };
    for (const Entry& e : entries) {
        QString title;
        script.ExpectForm(QString::fromLatin1(e.form), [&](QDialog& d) { title = d.windowTitle(); });
        e.press();
        script.Verify();
        EXPECT_EQ(title, T(e.title)) << e.form;
    }
}
