// Reading the instrument configuration row and the start-up window.
#include "StateFixture.h"

#include "ConfigRows.h"
#include "support/PromptScript.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"
#include "platform/StandInFonts.h"
#include "state/InstrConfig.h"
#include "state/frmSplash.h"

#include <QCoreApplication>
#include <QProcess>
#include <QCryptographicHash>
#include <QDir>
#include <QLabel>
#include <QFile>
#include <QLockFile>
#include <random>

namespace {

const QString kConfigError = "仪器配置文件错误,已不能使用。请与厂家联系！";

// Holds the single-instance lock of name the way another running copy of
// the program holds it (same lock file, held under a live process id).
class SecondCopyHolder {
public:
    explicit SecondCopyHolder(const QString& name)
        : lock_(QDir::tempPath() + "/vyr-"
                + QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16))
                + ".lock")
    {
        lock_.setStaleLockTime(0);
        held_ = lock_.tryLock(0);
    }
    bool Held() const { return held_; }

private:
    QLockFile lock_;
    bool held_ = false;
};

// The splash under test: a wide screen, its own instance name, and the main
// window replaced by a counter.
class SplashTest : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        frmSplash::ScreenWidthOverride = 1280;
        // One name per test process: test programs may run side by side.
        frmSplash::InstanceName = QStringLiteral("VyrworkStateTest%1").arg(QCoreApplication::applicationPid());
        savedOpen_ = frmSplash::OpenMainWindow;
        frmSplash::OpenMainWindow = [this] { ++mainOpened; };
    }
    void TearDown() override
    {
        frmSplash::Unload();
        ReleaseSingleInstance();
        frmSplash::OpenMainWindow = savedOpen_;
        frmSplash::ScreenWidthOverride = 0;
        StateTest::TearDown();
    }
    // Waits for the splash's five-second clock (shortened by the time scale).
    bool WaitForHandOver()
    {
        return WaitUntil([this] { return mainOpened > 0; }, 10000) == WaitEnd::Done;
    }
    int mainOpened = 0;

private:
    std::function<void()> savedOpen_;
};

} // namespace

using ConfigRow = StateTest;

TEST_F(ConfigRow, FourChannelModelRow)
{
    SetConfigFields(ConfigDb(), {{"InstrID", 17}, {"InstrType", "M427"}, {"Channel", 4}, {"CommReadLen", 5},
                                 {"sampleauto", 0}, {"SamplerType", 5}, {"pumpno", 2}, {"zGas", 7}});
    ASSERT_TRUE(LoadInstrConfigRow());
    EXPECT_EQ(vm.InstrID, 17);
    EXPECT_EQ(vm.InstrType, "M427");
    EXPECT_EQ(vm.ChannelCount, 4);
    EXPECT_EQ(vm.CommReadLen, 5);
    EXPECT_EQ(vm.AutoSampling, vbTrue);
    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::SamplerType], 5);
    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::pumpno], 2);
    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::zGas], 7);
}

TEST_F(ConfigRow, ManualSamplingAndChannelCountZeroKept)
{
    SetConfigFields(ConfigDb(), {{"sampleauto", 1}, {"Channel", 0}});
    vm.AutoSampling = vbTrue;
    ASSERT_TRUE(LoadInstrConfigRow());
    EXPECT_EQ(vm.AutoSampling, vbFalse);
    EXPECT_EQ(vm.ChannelCount, 0);
    EXPECT_EQ(vm.InstrID, 1);  // the delivered model
    EXPECT_EQ(vm.InstrType, "M153/M154/M15E");
}

TEST_F(ConfigRow, FaultyRowChangesNothing)
{
    struct Case {
        const char* what;
        std::map<QString, QVariant> fields;
    };
    const Case cases[] = {
        {"pumpno empty", {{"InstrID", 17}, {"Channel", 4}, {"pumpno", QVariant()}}},
        {"zGas empty", {{"InstrID", 17}, {"sampleauto", 1}, {"zGas", QVariant()}}},
        {"model text empty", {{"InstrID", 17}, {"InstrType", QVariant()}}},
    };
    for (const Case& c : cases) {
        ResetModule();
        ProgramFolder fresh;
        ASSERT_TRUE(fresh.Ok());
        SetConfigFields(fresh.File("SourceDataBase/仪器配置.mdb"), c.fields);
        vm.InstrID = 9;
        vm.ChannelCount = 2;
        vm.InstrCfg[InstrCfgIndex::sampleauto] = 7;
        vm.AutoSampling = vbFalse;
        QString why;
        EXPECT_FALSE(LoadInstrConfigRow(&why)) << c.what;
        EXPECT_FALSE(why.isEmpty()) << c.what;
        EXPECT_EQ(vm.InstrID, 9) << c.what;
        EXPECT_EQ(vm.ChannelCount, 2) << c.what;
        EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::sampleauto], 7) << c.what;
        EXPECT_EQ(vm.AutoSampling, vbFalse) << c.what;
        EXPECT_TRUE(vm.InstrType.isEmpty()) << c.what;
    }
}

TEST_F(ConfigRow, MissingDatabaseOrTable)
{
    ASSERT_TRUE(KillFile(ConfigDb()));
    EXPECT_FALSE(LoadInstrConfigRow());
    EXPECT_EQ(vm.InstrID, 0);
}

TEST_F(SplashTest, ShowsTheModelAndHandsOverAfterFiveSeconds)
{
    SetConfigFields(ConfigDb(), {{"InstrID", 17}, {"InstrType", "M427"}, {"Channel", 4}, {"CommReadLen", 5}});
    PromptScript script;
    const qint64 start = VyrClock::NowMs();
    frmSplash& splash = frmSplash::Get();
    ASSERT_TRUE(frmSplash::Loaded());
    EXPECT_EQ(splash.Label2->text(), "M427");
    EXPECT_FALSE(splash.lblCompanyProduct->isHidden());
    EXPECT_EQ(splash.Label2Left(), 4035);
    EXPECT_TRUE(splash.Timer1->Enabled);
    EXPECT_EQ(splash.Timer1->Interval, 5000);
    EXPECT_EQ(vm.ChannelCount, 4);
    EXPECT_EQ(mainOpened, 0);

    ASSERT_TRUE(WaitForHandOver());
    EXPECT_GE(VyrClock::NowMs() - start, 4900);  // program time
    EXPECT_EQ(mainOpened, 1);
    EXPECT_FALSE(frmSplash::Loaded());
    EXPECT_EQ(vm.InstrID, 17);
    EXPECT_EQ(vm.CommReadLen, 5);
    script.Verify();
}

// With the program's stand-in fonts the longest model texts show whole in
// the model label, at both of its places.
TEST_F(SplashTest, LongestModelTextsFitTheModelLabel)
{
    InstallStandInFonts();
    struct Case {
        int id;
        const char* model;
    };
    const Case cases[] = {{1, "M153/M154/M15E"}, {0, "M145/M146/M147E"}, {8, "M418/M417/T系列"},
                          {9, "M413/M414/T系列"}, {12, "M368"}, {13, "M527/M528/M529"}};
    PromptScript script;
    for (const Case& c : cases) {
        SetConfigFields(ConfigDb(), {{"InstrID", c.id}, {"InstrType", c.model}});
        frmSplash& splash = frmSplash::Get();
        EXPECT_EQ(splash.Label2->text(), c.model);
        EXPECT_LE(splash.Label2->fontMetrics().horizontalAdvance(splash.Label2->text()),
                  splash.Label2->contentsRect().width())
            << c.model;
        EXPECT_LE(splash.Label2->x() + splash.Label2->width(), splash.width()) << c.model;
        EXPECT_LE(splash.lblCompanyProduct->fontMetrics().horizontalAdvance("Vyrwork-"),
                  splash.lblCompanyProduct->contentsRect().width());
        frmSplash::Unload();
        ReleaseSingleInstance();
    }
}

TEST_F(SplashTest, ProductLabelByModel)
{
    struct Case {
        int id;
        const char* model;
        bool productShown;
        int label2Left;
    };
    const Case cases[] = {
        {12, "M368", true, 4035}, {12, "M527", false, 2700}, {11, "M416", true, 4035},
        {14, "M000", false, 2700}, {10, "", false, 2700},   {9, "M364", true, 4035},
        {15, "M431", true, 4035},
    };
    PromptScript script;  // no prompt expected
    for (const Case& c : cases) {
        SetConfigFields(ConfigDb(), {{"InstrID", c.id}, {"InstrType", c.model}});
        frmSplash& splash = frmSplash::Get();
        EXPECT_EQ(!splash.lblCompanyProduct->isHidden(), c.productShown) << c.id << " " << c.model;
        EXPECT_EQ(splash.Label2Left(), c.label2Left) << c.id << " " << c.model;
        EXPECT_EQ(splash.Label2->text(), c.model);
        frmSplash::Unload();
        ReleaseSingleInstance();
    }
}

TEST_F(SplashTest, EmptyConfigurationTableFallsBackToTypeTwo)
{
    EmptyConfigTable(ConfigDb());
    PromptScript script;
    script.ExpectMsgBox(kConfigError, "操作提示", vbExclamation, vbOK);
    script.ExpectMsgBox("仪器配置文件出错！", "Vyrwork", vbOKOnly, vbOK);  // no title of its own
    frmSplash& splash = frmSplash::Get();
    ASSERT_TRUE(frmSplash::Loaded());
    EXPECT_EQ(splash.Label2->text(), "");
    EXPECT_TRUE(splash.Timer1->Enabled);
    script.Verify();

    script.ExpectMsgBox(kConfigError, "操作提示", vbExclamation, vbOK);
    ASSERT_TRUE(WaitForHandOver());
    script.Verify();
    EXPECT_EQ(vm.InstrID, 2);
    EXPECT_EQ(vm.ChannelCount, 2);
    EXPECT_EQ(vm.CommReadLen, 3);
    EXPECT_EQ(vm.AutoSampling, vbFalse);
    EXPECT_EQ(vm.InstrCfg[InstrCfgIndex::sampleauto], 0);
    EXPECT_EQ(script.Seen().size(), 3);
}

// A configuration file that is no database at all, with one of the two
// failure boxes left open while the splash's five seconds pass: the
// hand-over waits for the box, the splash is freed only afterwards, and the
// program goes on with the main window, as when the boxes are answered at once.
TEST_F(SplashTest, BoxLeftOpenPastTheClockStillHandsOverOnce)
{
    struct Case {
        const char* name;
        bool randomBytes;
        bool holdFirst;
    };
    const Case cases[] = {
        {"random bytes, first box held", true, true},
        {"random bytes, second box held", true, false},
        {"empty file, first box held", false, true},
        {"empty file, second box held", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes;
        if (c.randomBytes) {
            std::mt19937 rng(11);
            for (int i = 0; i < 4096; ++i) bytes.append(static_cast<char>(rng() & 0xFF));
        }
        ASSERT_TRUE(QFile::remove(ConfigDb()));
        QFile f(ConfigDb());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        ResetModule();
        mainOpened = 0;

        PromptScript script;
        const int hold = 7000;  // program ms, past the splash's 5000
        if (c.holdFirst) {
            script.ExpectMsgBoxHeld(kConfigError, "操作提示", vbExclamation, vbOK, hold);
            script.ExpectMsgBox("仪器配置文件出错！", "Vyrwork", vbOKOnly, vbOK);
        } else {
            script.ExpectMsgBox(kConfigError, "操作提示", vbExclamation, vbOK);
            script.ExpectMsgBoxHeld("仪器配置文件出错！", "Vyrwork", vbOKOnly, vbOK, hold);
        }
        ASSERT_TRUE(frmSplash::Start());  // the program runs on
        EXPECT_FALSE(frmSplash::StartRefused());
        script.Verify();
        ASSERT_TRUE(frmSplash::Loaded());
        EXPECT_EQ(frmSplash::Get().Label2->text(), "");
        EXPECT_TRUE(frmSplash::Get().isVisible());

        script.ExpectMsgBox(kConfigError, "操作提示", vbExclamation, vbOK);  // the second read
        ASSERT_TRUE(WaitForHandOver());
        script.Verify();
        EXPECT_FALSE(frmSplash::Loaded());
        EXPECT_EQ(vm.InstrID, 2);
        EXPECT_EQ(vm.ChannelCount, 2);
        EXPECT_EQ(vm.CommReadLen, 3);
        // The freed splash is not touched again, and the main window is not opened twice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WaitMs(6000);
        EXPECT_EQ(mainOpened, 1);
        EXPECT_EQ(script.Seen().size(), 3);
        ReleaseSingleInstance();
    }
}

TEST_F(SplashTest, SecondRunningCopyIsRefused)
{
    ASSERT_TRUE(AcquireSingleInstance(frmSplash::InstanceName + "Other"));  // unrelated name: no effect
    ReleaseSingleInstance();
    SecondCopyHolder holder(frmSplash::InstanceName);
    ASSERT_TRUE(holder.Held());
    PromptScript script;
    script.ExpectMsgBox("软件已经打开！若要重新进入，请先关闭软件！", "提示", vbOKOnly | vbExclamation, vbOK);
    EXPECT_FALSE(frmSplash::Start());  // the program ends
    script.Verify();
    EXPECT_FALSE(frmSplash::Loaded());
    WaitMs(10000);  // twice the splash's five seconds
    EXPECT_EQ(mainOpened, 0);
}

TEST_F(SplashTest, AnotherRunningProcessAndTheSplashRefuseEachOther)
{
    // A copy running in a process of its own keeps this one from starting.
    {
        QProcess other;
        other.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {frmSplash::InstanceName, QStringLiteral("60000")});
        ASSERT_TRUE(other.waitForReadyRead(20000)) << "the other copy did not start";
        ASSERT_EQ(other.readLine().trimmed(), "held");
        PromptScript script;
        script.ExpectMsgBox("软件已经打开！若要重新进入，请先关闭软件！", "提示", vbOKOnly | vbExclamation, vbOK);
        frmSplash::Get();
        script.Verify();
        EXPECT_FALSE(frmSplash::Loaded());
        other.kill();
        other.waitForFinished(20000);
    }
    // Once it has ended, this copy starts and in turn refuses a new process.
    PromptScript script;
    frmSplash::Get();
    ASSERT_TRUE(frmSplash::Loaded());
    QProcess second;
    second.start(QStringLiteral(SINGLE_INSTANCE_PROBE), {frmSplash::InstanceName});
    ASSERT_TRUE(second.waitForFinished(20000));
    EXPECT_EQ(second.exitCode(), 3) << "a second running copy must be refused";
}

TEST_F(SplashTest, NarrowScreenIsRefused)
{
    frmSplash::ScreenWidthOverride = 1023;
    PromptScript script;
    script.ExpectMsgBox("请先将计算机的分辨率调整到 1024 X 768 ！", "操作提示", vbExclamation, vbOK);
    EXPECT_FALSE(frmSplash::Start());  // the program ends
    script.Verify();
    EXPECT_FALSE(frmSplash::Loaded());
    EXPECT_EQ(vm.InstrID, 0);  // nothing read
    WaitMs(10000);  // twice the splash's five seconds
    EXPECT_EQ(mainOpened, 0);
}
