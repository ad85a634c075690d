// The mercury-trap settings dialog with its file, and the cooling countdown.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <vector>

#include "link/DisplayS.h"
#include "link/MercuryTrap.h"
#include "link/frmHgPast.h"
#include "platform/Clock.h"
#include "platform/VbControls.h"
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "ui/main/frmMain.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// The message the dialog is expected to show when a confirmed value is out of range; the range
// test expects it with kNoTitle as caption and vbOKOnly without an icon flag.
const QString kRange = QStringLiteral("参数设置超出限定范围，请重新输入！");
// Caption expected with the range message; the other warnings in these tests use a different
// caption together with vbExclamation.
const QString kNoTitle = QStringLiteral("Vyrwork");

using Values = std::array<int, 13>;

// Collects the thirteen trap settings from the shared module in the settings file's order: trap
// mode, sample pump speed and seconds, wash pump speed and seconds, read seconds, delay seconds,
// wait mode, cooling time, manual wait seconds, then the three stage gas flows. Comparing it
// against a Values literal checks every setting in one assertion.
Values Settings() {
    return {vm.HgTrapMode,        vm.HgSamplePumpSpeed, vm.HgSamplePumpSeconds, vm.HgWashPumpSpeed,
            vm.HgWashPumpSeconds, vm.HgReadSeconds,     vm.HgDelaySeconds,      vm.HgWaitMode,
            vm.CoolingTime,       vm.HgManualWaitSeconds, vm.HgStageGas[0],     vm.HgStageGas[1],
            vm.HgStageGas[2]};
}

// Writes a Values array back into vm, narrowing the two mode entries to uint8_t and the rest to
// int16_t. Tests use it to seed a known state, so they can tell which settings a read or a cancel
// left untouched.
void SetSettings(const Values& v) {
    vm.HgTrapMode = uint8_t(v[0]);
    vm.HgSamplePumpSpeed = int16_t(v[1]);
    vm.HgSamplePumpSeconds = int16_t(v[2]);
    vm.HgWashPumpSpeed = int16_t(v[3]);
    vm.HgWashPumpSeconds = int16_t(v[4]);
    vm.HgReadSeconds = int16_t(v[5]);
    vm.HgDelaySeconds = int16_t(v[6]);
    vm.HgWaitMode = uint8_t(v[7]);
    vm.CoolingTime = int16_t(v[8]);
    vm.HgManualWaitSeconds = int16_t(v[9]);
    // Entries 10 to 12 are the three stage gas flows, which the file keeps comma-separated on its
    // last line.
    for (int i = 0; i < 3; ++i) vm.HgStageGas[i] = int16_t(v[10 + i]);
}

// Each test gets a fresh program folder, a reset module with its defaults, the main window, and
// main conditions of read 10 s and delay 1 s. Confirming the trap settings can then be checked for
// whether it replaced them.
class TrapSettingsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        // The module is reset before its defaults apply, so state from an earlier test cannot
        // survive into this one.
        ResetModule();
        InitModuleDefaults();
        // The window first: its start-up sets a pump programme of its own.
        frmMain& f = frmMain::Get();
        // A pump programme long enough for any reading and delay the tests set.
        vm.StepCount = 2;
        vm.StepTime[0] = 10;
        vm.StepTime[1] = 200;
        // These main-window fields mirror read 10 and delay 1; Label9[0] holds 11, their sum,
        // which the confirm test later expects to become 15 for 12 + 3.
        f.Text8[5]->setText(QStringLiteral("10"));
        f.Text8[6]->setText(QStringLiteral("1"));
        f.Label15[0]->setText(QStringLiteral("1"));
        f.Label9[0]->setText(QStringLiteral("11"));
        vm.ReadSeconds = 10;
        vm.DelaySeconds = 1;
    }
    // The module is reset again so settings stored by this test do not leak into the next fixture.
    void TearDown() override {
        ResetModule();
        ProgramFolderTest::TearDown();
    }
    // The settings file sits in the program folder, not the working directory; the first test
    // moves the working directory away to prove this.
    QString File() const { return folder->File(QStringLiteral("HgPastSet.txt")); }
    // ASSERT_TRUE in a void helper returns only from the helper, so the calling test keeps running
    // after a failed open.
    void WriteFile(const QByteArray& bytes) const {
        QFile f(File());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray FileBytes() const {
        QFile f(File());
        // Gives an empty array when the file is missing, so a missing file and an empty one
        // compare equal.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Opens the dialog through the one-instance lifecycle; act works it.
    static void Open(PromptScript& s, std::function<void(frmHgPast&)> act) {
        // act runs when the prompt script sees the form named frmHgPast being shown; the
        // static_cast relies on that name belonging to this dialog type.
        s.ExpectForm(QStringLiteral("frmHgPast"), [act](QDialog& d) { act(static_cast<frmHgPast&>(d)); });
    }
    // The dialog is modal, so Open must register its action before Show is called.
    static void Show() { frmHgPast::ShowModal(); }
};

// The operator's entry of the acceptance example.
void EnterExample(frmHgPast& d) {
    d.Option1[1]->setValue(true);
    d.Option2[1]->setValue(true);
    const char* const texts[8] = {"90", "45", "110", "25", "12", "3", "40", "8"};
    for (int i = 0; i < 8; ++i) d.Text1[i]->setText(QString::fromLatin1(texts[i]));
    // The three Text2 boxes are the stage gas flows, which end up as the file's comma-separated
    // last line.
    d.Text2[0]->setText(QStringLiteral("250"));
    d.Text2[1]->setText(QStringLiteral("100"));
    d.Text2[2]->setText(QStringLiteral("500"));
}

}  // namespace

// ---- Confirming and the file --------------------------------------------------------------

TEST_F(TrapSettingsTest, ConfirmWritesElevenLinesIntoTheProgramFolder) {
    // The dialog runs with an unrelated temporary folder as the working directory, so the checks
    // below show the file goes to the program folder and nothing lands in the working directory.
    QTemporaryDir elsewhere;
    const QString savedCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    {
        PromptScript script;
        Open(script, [](frmHgPast& d) {
            EnterExample(d);
            // Command1 confirms. The block scope verifies and destroys this script before the
            // working directory is restored.
            d.Command1->click();
        });
        Show();
        script.Verify();
    }
    QDir::setCurrent(savedCwd);
    EXPECT_FALSE(frmHgPast::Loaded());
    EXPECT_EQ(FileBytes(), QByteArray("1\r\n90\r\n45\r\n110\r\n25\r\n12\r\n3\r\n1\r\n40\r\n8\r\n250,100,500\r\n"));
    EXPECT_FALSE(QFile::exists(elsewhere.filePath(QStringLiteral("HgPastSet.txt"))));
    EXPECT_EQ(Settings(), (Values{1, 90, 45, 110, 25, 12, 3, 1, 40, 8, 250, 100, 500}));

    // The trap's times become the main conditions.
    frmMain& f = frmMain::Get();
    // With the trap on, its read and delay times (12 and 3) replace the main conditions; Label9[0]
    // shows 15, their sum.
    EXPECT_EQ(vm.ReadSeconds, 12);
    EXPECT_FLOAT_EQ(vm.DelaySeconds, 3.0f);
    EXPECT_EQ(f.Text8[5]->text(), QStringLiteral("12"));
    EXPECT_EQ(f.Text8[6]->text(), QStringLiteral("3"));
    EXPECT_EQ(f.Label15[0]->text(), QStringLiteral("3"));
    EXPECT_EQ(f.Label9[0]->text(), QStringLiteral("15"));

    // After a restart of the settings the dialog shows the file again.
    SetSettings({0, 0, 0, 0, 0, 0, 0, 0, 60, 0, 0, 0, 0});
    PromptScript script;
    Open(script, [](frmHgPast& d) {
        EXPECT_TRUE(d.Option1[1]->Value());
        EXPECT_TRUE(d.Option2[1]->Value());
        EXPECT_TRUE(d.Frame2->isEnabled());
        EXPECT_TRUE(d.Text1[7]->isEnabled());
        const char* const texts[8] = {"90", "45", "110", "25", "12", "3", "40", "8"};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(d.Text1[i]->text(), QString::fromLatin1(texts[i])) << i;
        EXPECT_EQ(d.Text2[0]->text(), QStringLiteral("250"));
        EXPECT_EQ(d.Text2[2]->text(), QStringLiteral("500"));
        // The spin box beside the middle flow box holds the same value as its text.
        EXPECT_EQ(d.UpDown1[1]->Value(), 100);
        d.Command2->click();
    });
    Show();
    script.Verify();
}

// Each case writes a file, seeds every setting with 7, then opens and cancels the dialog. A
// remaining 7 marks a setting that was not read; from the first bad value on, nothing further is
// taken from the file.
TEST_F(TrapSettingsTest, ReadingStopsAtTheFirstValueThatDoesNotFitAndSaysWhatWasNotRead) {
    const Values before{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7};
    // unread: the settings the operator is told were not read ("" for none).
    struct Case { const char* what; QByteArray file; Values want; const char* unread; };
    const Case cases[] = {
        {"eleven lines", "1\r\n90\r\n45\r\n110\r\n25\r\n12\r\n3\r\n1\r\n40\r\n8\r\n250,100,500\r\n",
         {1, 90, 45, 110, 25, 12, 3, 1, 40, 8, 250, 100, 500}, ""},
        {"thirteen on one line", "1,90,45,110,25,12,3,1,40,8,250,100,500\r\n",
         {1, 90, 45, 110, 25, 12, 3, 1, 40, 8, 250, 100, 500}, ""},
        {"line feeds only", "0\n90\n45\n110\n25\n12\n3\n0\n40\n8\n150,250,600\n",
         {0, 90, 45, 110, 25, 12, 3, 0, 40, 8, 150, 250, 600}, ""},
        {"cut after line 4", "1\r\n90\r\n45\r\n110\r\n", {1, 90, 45, 110, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         "清洗泵转时间、读数时间、延迟时间、自动方式/手动方式、冷却时间、手动等待时间、"
         "捕集阶段载气流量、释放阶段载气流量、冷却阶段载气流量"},
        {"first value 2", "2\r\n90\r\n45\r\n", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         "汞捕集装置选择、进样泵速、进样泵转时间、清洗泵速、清洗泵转时间、读数时间、延迟时间、"
         "自动方式/手动方式、冷却时间、手动等待时间、捕集阶段载气流量、释放阶段载气流量、冷却阶段载气流量"},
        {"eighth value 5", "1\r\n90\r\n45\r\n110\r\n25\r\n12\r\n3\r\n5\r\n40\r\n8\r\n250,100,500\r\n",
         {1, 90, 45, 110, 25, 12, 3, 7, 7, 7, 7, 7, 7},
         "自动方式/手动方式、冷却时间、手动等待时间、捕集阶段载气流量、释放阶段载气流量、冷却阶段载气流量"},
        {"last flow missing", "1\r\n90\r\n45\r\n110\r\n25\r\n12\r\n3\r\n1\r\n40\r\n8\r\n250,100\r\n",
         {1, 90, 45, 110, 25, 12, 3, 1, 40, 8, 250, 100, 7}, "冷却阶段载气流量"},
        {"beyond a 16-bit value", "1\r\n40000\r\n45\r\n", {1, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         "进样泵速、进样泵转时间、清洗泵速、清洗泵转时间、读数时间、延迟时间、自动方式/手动方式、冷却时间、"
         "手动等待时间、捕集阶段载气流量、释放阶段载气流量、冷却阶段载气流量"},
        {"not a number", "1\r\n90\r\nabc\r\n", {1, 90, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7},
         "进样泵转时间、清洗泵速、清洗泵转时间、读数时间、延迟时间、自动方式/手动方式、冷却时间、"
         "手动等待时间、捕集阶段载气流量、释放阶段载气流量、冷却阶段载气流量"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(c.file);
        SetSettings(before);
        PromptScript script;
        // A warning is expected only when something went unread: the file path in native
        // separators, followed by the unread settings.
        if (*c.unread)
            script.ExpectMsgBox(QStringLiteral("汞捕集装置的设定文件无法完整读取：\n") +
                                    QDir::toNativeSeparators(File()) +
                                    QStringLiteral("\n以下设定未能从文件读入，显示的是软件当前的值：\n") +
                                    QString::fromUtf8(c.unread),
                                QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
        Open(script, [](frmHgPast& d) { d.Command2->click(); });
        Show();
        script.Verify();
        EXPECT_EQ(Settings(), c.want);
        // The file must be byte-for-byte unchanged: the dialog read it, and cancelling wrote
        // nothing back.
        EXPECT_EQ(FileBytes(), c.file) << "cancelling writes nothing";
    }
}

TEST_F(TrapSettingsTest, OpeningShowsTheSettingsWithTheBoxRules) {
    // No file at the first opening: trap off, automatic mode, cooling 60.
    {
        PromptScript script;
        Open(script, [](frmHgPast& d) {
            EXPECT_TRUE(d.Option1[0]->Value());
            // With the trap off (Option1[0]), all three setting frames are disabled.
            for (QGroupBox* frame : {d.Frame2, d.Frame3, d.Frame4}) EXPECT_FALSE(frame->isEnabled());
            EXPECT_TRUE(d.Option2[0]->Value());
            // The automatic option is shown selected but disabled, and the manual wait box stays
            // disabled until manual mode is picked.
            EXPECT_FALSE(d.Option2[0]->isEnabled()) << "manual mode only can be chosen";
            EXPECT_FALSE(d.Text1[7]->isEnabled());
            EXPECT_EQ(d.Text1[6]->text(), QStringLiteral("60"));
            EXPECT_EQ(d.Text2[0]->text(), QStringLiteral("0"));
            // Switching the trap on enables the settings; manual mode the waiting time.
            d.Option1[1]->setValue(true);
            EXPECT_TRUE(d.Frame4->isEnabled());
            d.Option2[1]->setValue(true);
            EXPECT_TRUE(d.Text1[7]->isEnabled());
            d.Command2->click();
        });
        Show();
        script.Verify();
    }
    // A flow above the spin boxes' range shows as 600.
    WriteFile("1\r\n0\r\n0\r\n0\r\n0\r\n5\r\n0\r\n1\r\n60\r\n0\r\n150,750,600\r\n");
    PromptScript script;
    Open(script, [](frmHgPast& d) {
        EXPECT_EQ(d.Text2[0]->text(), QStringLiteral("150"));
        EXPECT_EQ(d.Text2[1]->text(), QStringLiteral("600"));
        EXPECT_EQ(d.UpDown1[1]->Value(), 600);
        d.Command2->click();
    });
    Show();
    script.Verify();
    EXPECT_EQ(vm.HgStageGas[1], 750) << "the file's value stays until a confirmation";
}

TEST_F(TrapSettingsTest, GasBoxesAndKeys) {
    PromptScript script;
    Open(script, [&script](frmHgPast& d) {
        d.Option1[1]->setValue(true);
        d.Text2[0]->clear();
        // Typing 700 into the cleared flow box leaves 600 in the text and moves its spin box to
        // 600.
        for (char ch : {'7', '0', '0'}) d.Text2[0]->TypeKey(ch);
        EXPECT_EQ(d.Text2[0]->text(), QStringLiteral("600"));
        EXPECT_EQ(d.UpDown1[0]->Value(), 600);
        // An emptied flow box shows 0, and one click up on the third spin box gives 100 in its
        // box.
        d.Text2[1]->setText(QString());
        EXPECT_EQ(d.Text2[1]->text(), QStringLiteral("0"));
        d.UpDown1[2]->ClickUp();
        EXPECT_EQ(d.Text2[2]->text(), QStringLiteral("100"));

        // Digits and Backspace only; any other key, Enter too, is dropped with a beep.
        script.ResetBeeps();
        d.Text1[0]->setText(QStringLiteral("1"));
        // 'a', Enter (13), '.' and '-' each beep and leave "1"; '2' is appended, Backspace (8)
        // removes it, and 'x' in a flow box makes the fifth beep.
        for (int key : {int('a'), 13, int('.'), int('-')}) d.Text1[0]->TypeKey(key);
        d.Text1[0]->TypeKey('2');
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("12"));
        d.Text1[0]->TypeKey(8);
        EXPECT_EQ(d.Text1[0]->text(), QStringLiteral("1"));
        d.Text2[1]->TypeKey('x');
        EXPECT_EQ(script.Beeps(), 5);
        // At most three characters; two for the delay and the manual wait.
        for (char ch : {'1', '2', '3', '4'}) d.Text1[5]->TypeKey(ch);
        EXPECT_EQ(d.Text1[5]->text().size(), 2);
        d.Command2->click();
    });
    Show();
    script.Verify();
}

TEST_F(TrapSettingsTest, OutOfRangeStoresNothingAndStaysOpen) {
    struct Case { int box; const char* text; };
    // Each case puts one box just past its limit, for example the delay box (5) at 51 against 50
    // and the manual wait box (7) at 61. Confirming must show the range message, keep the dialog
    // open, and store nothing in vm or the file.
    const Case cases[] = {{5, "51"}, {7, "61"}, {4, "151"}, {0, "151"}, {2, "999"}, {1, "256"}, {3, "256"}, {6, "201"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        const Values before = Settings();
        PromptScript script;
        Open(script, [&c](frmHgPast& d) {
            EnterExample(d);
            d.Text1[c.box]->setText(QString::fromLatin1(c.text));
            d.Command1->click();
            EXPECT_TRUE(d.isVisible());
            d.Text1[c.box]->setText(QStringLiteral("0"));
            d.Command2->click();
        });
        script.ExpectMsgBox(kRange, kNoTitle, vbOKOnly, vbOK);
        Show();
        script.Verify();
        EXPECT_EQ(Settings(), before);
        EXPECT_FALSE(QFile::exists(File()));
    }
    // The limits themselves are accepted; an emptied box counts as 0.
    PromptScript script;
    Open(script, [](frmHgPast& d) {
        EnterExample(d);
        const char* const limits[8] = {"150", "255", "150", "255", "150", "50", "200", ""};
        for (int i = 0; i < 8; ++i) d.Text1[i]->setText(QString::fromLatin1(limits[i]));
        d.Command1->click();
    });
    Show();
    script.Verify();
    EXPECT_EQ(FileBytes(), QByteArray("1\r\n150\r\n255\r\n150\r\n255\r\n150\r\n50\r\n1\r\n200\r\n0\r\n250,100,500\r\n"));
}

// With the trap off, confirming still writes the file and stores HgReadSeconds 12. The main read,
// the delay and Label9[0] keep 10, 1 and 11.
TEST_F(TrapSettingsTest, TrapOffLeavesTheMainConditions) {
    PromptScript script;
    Open(script, [](frmHgPast& d) {
        EnterExample(d);
        d.Option1[0]->setValue(true);
        d.Command1->click();
    });
    Show();
    script.Verify();
    EXPECT_EQ(FileBytes(), QByteArray("0\r\n90\r\n45\r\n110\r\n25\r\n12\r\n3\r\n1\r\n40\r\n8\r\n250,100,500\r\n"));
    EXPECT_EQ(vm.HgTrapMode, 0);
    EXPECT_EQ(vm.HgReadSeconds, 12);
    frmMain& f = frmMain::Get();
    EXPECT_EQ(vm.ReadSeconds, 10);
    EXPECT_FLOAT_EQ(vm.DelaySeconds, 1.0f);
    EXPECT_EQ(f.Text8[5]->text(), QStringLiteral("10"));
    EXPECT_EQ(f.Text8[6]->text(), QStringLiteral("1"));
    EXPECT_EQ(f.Label9[0]->text(), QStringLiteral("11"));
}

TEST_F(TrapSettingsTest, FileThatCannotBeWrittenIsNamedAndTheSettingsApply) {
    // A directory at the file's path makes the write fail. The warning names the path, yet the
    // dialog closes and the settings and main read time still take effect.
    ASSERT_TRUE(QDir().mkpath(File()));  // a folder where the file should be
    PromptScript script;
    Open(script, [](frmHgPast& d) {
        EnterExample(d);
        d.Command1->click();
    });
    script.ExpectMsgBox(QStringLiteral("汞捕集装置的设定无法写入文件“%1”，新的设定只在本次运行中有效！").arg(File()),
                        QStringLiteral("操作提示"), vbOKOnly | vbExclamation, vbOK);
    Show();
    script.Verify();
    EXPECT_FALSE(frmHgPast::Loaded());
    EXPECT_EQ(Settings(), (Values{1, 90, 45, 110, 25, 12, 3, 1, 40, 8, 250, 100, 500}));
    EXPECT_EQ(vm.ReadSeconds, 12);
}

// Closing the window behaves like cancelling: the module keeps trap mode 0 and read 0, and no file
// appears.
TEST_F(TrapSettingsTest, ClosingTheWindowStoresNothing) {
    PromptScript script;
    Open(script, [](frmHgPast& d) {
        EnterExample(d);
        d.close();
    });
    Show();
    script.Verify();
    EXPECT_EQ(vm.HgTrapMode, 0);
    EXPECT_EQ(vm.HgReadSeconds, 0);
    EXPECT_FALSE(QFile::exists(File()));
    EXPECT_FALSE(frmHgPast::Loaded());
}

// ---- Cooling countdown ------------------------------------------------------------------

namespace {

// One observed countdown display: the label text and the VyrClock time at which it was read.
struct Tick { QString text; qint64 atMs; };

// Runs the countdown; `act` may work the window once its first tick is seen.
std::vector<Tick> RunCountdown(std::function<void(DisplayS&, const std::vector<Tick>&)> act = {},
                               qint64* startMs = nullptr) {
    std::vector<Tick> ticks;
    if (startMs) *startMs = VyrClock::NowMs();
    PromptScript script;
    script.ExpectForm(QStringLiteral("DisplayS"), [&](QDialog& d) {
        auto& w = static_cast<DisplayS&>(d);
        // The QPointer notices when the dialog is destroyed, so neither the timer slot nor the
        // wait condition touches a deleted window.
        QPointer<QDialog> guard(&d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("冷却倒计时(秒)"));
        // The first entry is the text shown before the timer has fired at all.
        ticks.push_back({w.Label1[0]->text(), VyrClock::NowMs()});
        // Each timer tick records the label, then hands act the whole list seen so far while the
        // window still exists.
        QObject::connect(&w.Timer1, &VbTimer::Timer, &w, [&] {
            ticks.push_back({w.Label1[0]->text(), VyrClock::NowMs()});
            if (act && guard) act(w, ticks);
        });
        // Waits up to 400000 ms for the window to be destroyed or hidden; ending any other way
        // fails the expectation below.
        const WaitEnd end = WaitUntil([&] { return !guard || !guard->isVisible(); }, 400000);
        EXPECT_EQ(end, WaitEnd::Done) << "the window closes by itself";
    });
    ShowCoolingCountdown();
    script.Verify();
    EXPECT_FALSE(DisplayS::Loaded());
    return ticks;
}

}  // namespace

TEST_F(TrapSettingsTest, CountdownCountsDownAndCloses) {
    VyrClock::SetScale(0.05);
    // A cooling time of 7 yields eight texts, 07 down to 00, each padded to three characters with
    // a leading space.
    vm.CoolingTime = 7;
    qint64 start = 0;
    const std::vector<Tick> ticks = RunCountdown({}, &start);
    std::vector<QString> texts;
    for (const auto& t : ticks) texts.push_back(t.text);
    EXPECT_EQ(texts, (std::vector<QString>{" 07", " 06", " 05", " 04", " 03", " 02", " 01", " 00"}));
    // A second apart: tick k comes k seconds after the window was asked for (the
    // timer keeps its period; the clock reads in steps of 20 program ms here).
    for (size_t k = 1; k < ticks.size(); ++k) EXPECT_GE(ticks[k].atMs - start, qint64(k) * 1000 - 20) << k;
}

TEST_F(TrapSettingsTest, CountdownAboveOneHundredAndTheCloseBox) {
    // 130 needs all three characters, so no pad is added. Closing at the third tick leaves exactly
    // 130, 129 and 128; CountText pads only values below 100.
    vm.CoolingTime = 130;
    const std::vector<Tick> ticks = RunCountdown([](DisplayS& w, const std::vector<Tick>& seen) {
        if (seen.size() == 3) w.close();  // the operator ends the cooling early
    });
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_EQ(ticks[0].text, QStringLiteral("130"));
    EXPECT_EQ(ticks[1].text, QStringLiteral("129"));
    EXPECT_EQ(ticks[2].text, QStringLiteral("128"));
    EXPECT_EQ(DisplayS::CountText(100), QStringLiteral("100"));
    EXPECT_EQ(DisplayS::CountText(99), QStringLiteral(" 99"));
}

TEST_F(TrapSettingsTest, CountdownWithoutCoolingTimeClosesAtOnce) {
    // A zero or negative cooling time closes the window before the timer ever fires, leaving only
    // the initial text.
    for (int16_t t : {0, -4}) {
        SCOPED_TRACE(t);
        vm.CoolingTime = t;
        const std::vector<Tick> ticks = RunCountdown();
        EXPECT_EQ(ticks.size(), 1u) << "closed before its first tick";
    }
}
