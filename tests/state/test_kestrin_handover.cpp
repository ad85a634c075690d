// A model chosen in Kestrin is the model Vyrwork's start-up reads.
#include "StateFixture.h"

#include "support/PromptScript.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/SingleInstance.h"
#include "selector/frmKestrin.h"
#include "state/frmSplash.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace {

// SetUp fixes the screen width and uses an instance name of its own, then swaps OpenMainWindow for
// a counter so the splash's handover can be seen without opening a main window. TearDown undoes
// these steps in reverse order.
class KestrinHandover : public StateTest {
protected:
    void SetUp() override
    {
        StateTest::SetUp();
        frmSplash::ScreenWidthOverride = 1280;
        frmSplash::InstanceName = QStringLiteral("VyrworkKestrinHandover");
        savedOpen_ = frmSplash::OpenMainWindow;
        // The lambda captures this, so savedOpen_ has to be restored in TearDown before the
        // fixture goes away, and later tests get the real opener back.
        frmSplash::OpenMainWindow = [this] { ++mainOpened; };
    }
    void TearDown() override
    {
        frmKestrin::Unload();
        frmSplash::Unload();
        // Posted deferred deletes are flushed so the unloaded forms are destroyed before the
        // single-instance hold is released.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReleaseSingleInstance();
        frmSplash::OpenMainWindow = savedOpen_;
        frmSplash::ScreenWidthOverride = 0;
        StateTest::TearDown();
    }
    // Kestrin runs from SourceDataBase, where it is installed, and confirms a model.
    void ChooseInKestrin(int group, int entry)
    {
        const QString programFolder = AppPath();
        // The program folder has to be restored before the splash opens, or start-up would read
        // its files from the selector's folder.
        SetAppPath(folder->File(QStringLiteral("SourceDataBase")));
        {
            PromptScript script;
            frmKestrin& k = frmKestrin::Get();
            k.Option1[group]->click();
            k.Combo1[group]->setCurrentIndex(entry);
            // The scripted OK answer is what lets cmdOK close Kestrin. If the answer were
            // different, Loaded would stay true and the next case would start with the selector
            // still open.
            script.ExpectMsgBox(QStringLiteral("您已经成功选择了仪器型号，是否要退出？"), QStringLiteral("提示"),
                                vbOKCancel | vbExclamation, vbOK);
            k.cmdOK->click();
            EXPECT_FALSE(frmKestrin::Loaded());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        SetAppPath(programFolder);
    }
    int mainOpened = 0;

private:
    std::function<void()> savedOpen_;
};

} // namespace

TEST_F(KestrinHandover, VyrworkStartsWithTheChosenModel)
{
    // Group selects the option button and entry the combo index. The rest is what start-up must
    // read: model name, type code, channel count, reply length, the eight InstrCfg bytes and the
    // auto-sampling flag.
    const struct {
        int group, entry;
        const char* model;
        int id, channels, readLen;
        uint8_t cfg[8];
        int16_t autoSampling;
    } cases[] = {
        {7, 1, "M428", 18, 4, 5, {0, 3, 0, 0, 2, 0, 3, 3}, vbTrue},
        {0, 1, "M361", 0, 2, 3, {1, 0, 0, 0, 1, 0, 3, 3}, vbFalse},
        {4, 0, "LC-VyrM527注射泵系列", 11, 2, 3, {0, 0, 0, 1, 1, 0, 3, 3}, vbTrue},
        {6, 1, "M435/M436/M437", 16, 4, 3, {0, 0, 5, 2, 1, 0, 3, 3}, vbTrue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        ResetModule();
        mainOpened = 0;
        ChooseInKestrin(c.group, c.entry);

        PromptScript script;
        frmSplash& splash = frmSplash::Get();
        ASSERT_TRUE(frmSplash::Loaded());
        EXPECT_EQ(splash.Label2->text(), QString::fromUtf8(c.model));
        // vm is checked only after the replaced opener has run. Any earlier read could see values
        // start-up has not filled yet.
        ASSERT_TRUE(WaitUntil([this] { return mainOpened > 0; }, 10000) == WaitEnd::Done);
        EXPECT_EQ(vm.InstrID, c.id);
        EXPECT_EQ(vm.InstrType, QString::fromUtf8(c.model));
        EXPECT_EQ(vm.ChannelCount, c.channels);
        EXPECT_EQ(vm.CommReadLen, c.readLen);
        for (int i = 0; i < 8; ++i) EXPECT_EQ(vm.InstrCfg[i], c.cfg[i]) << "InstrCfg " << i;
        EXPECT_EQ(vm.AutoSampling, c.autoSampling);
        script.Verify();
        // The same cleanup as TearDown runs here, so each case's splash starts fresh and can take
        // the single instance again.
        frmSplash::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReleaseSingleInstance();
    }
}
