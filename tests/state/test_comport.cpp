// The serial port setting: comport.txt and the port dialog.
#include "StateFixture.h"

#include "support/PromptScript.h"
#include "platform/Files.h"
#include "state/ComPortSetting.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>

namespace {

void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // A fatal assertion here returns only from this helper, so the calling test goes on with
    // whatever file is there.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

QByteArray ReadRaw(const QString& path)
{
    QFile f(path);
    // The marker text makes a missing file fail any comparison with expected content, including
    // empty content.
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

} // namespace

using ComPortSetting = StateTest;

TEST_F(ComPortSetting, LastLineOfTheFileGivesThePort)
{
    struct Case {
        QByteArray content;
        int expected;
    };
    // Only the last line decides. A trailing empty line or non-numeric text gives 0, 2.5 rounds to
    // the even 2, and values outside a byte, such as 300 or -1, give port 1.
    const Case cases[] = {
        {"2\r\n", 2},
        {"3\r\n\r\n", 0},       // the last line counts, and it is empty
        {" 4\r\n", 4},
        {"COM2\r\n", 0},
        {"1\r\n3\r\n", 3},
        {"4", 4},                // no line end
        {"2.5\n", 2},            // halves to even
        {"", 0},                 // empty file
        {"300\r\n", 1},          // no byte: first port
        {"-1\r\n", 1},
    };
    for (const Case& c : cases) {
        WriteRaw(folder->File("comport.txt"), c.content);
        // Starting from 99 shows that every case writes the port, including the cases that give 0.
        vm.ComPort = 99;
        LoadComPortSetting();
        EXPECT_EQ(vm.ComPort, c.expected) << c.content.toStdString();
    }
}

TEST_F(ComPortSetting, MissingFileGivesPortOneAndDefaultsGoOn)
{
    ASSERT_TRUE(KillFile(folder->File("comport.txt")));
    vm.ComPort = 3;
    // InitModuleDefaults reads the port as one of its steps. A missing file yields port 1 and does
    // not stop the steps that follow.
    InitModuleDefaults();
    EXPECT_EQ(vm.ComPort, 1);
    EXPECT_EQ(vm.CarrierGas, 300);  // the later steps ran
}

TEST_F(ComPortSetting, DialogPreselectsTheCurrentPortOnly)
{
    for (int port : {0, 1, 2, 4, 5, 255}) {
        vm.ComPort = static_cast<uint8_t>(port);
        SetupCom& dlg = SetupCom::Get();
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dlg.Option1[i]->isChecked(), i == port - 1) << "port " << port << " option " << i;
        SetupCom::Unload();
    }
}

TEST_F(ComPortSetting, OkWritesExactlyOneLine)
{
    // The file has three lines, and saving must replace all of them with the single chosen port.
    WriteRaw(folder->File("comport.txt"), "1\r\n\r\n7\r\n");
    vm.ComPort = 1;
    PromptScript script;
    script.ExpectForm("SetupCom", [](QDialog& f) {
        auto& dlg = static_cast<SetupCom&>(f);
        EXPECT_EQ(dlg.windowTitle(), "通讯串行口设置");
        // Option 2 picks port 3.
        dlg.Option1[2]->setChecked(true);
        dlg.OKButton->click();
    });
    SetupCom::ShowModal();
    script.Verify();
    EXPECT_EQ(vm.ComPort, 3);
    EXPECT_EQ(ReadRaw(folder->File("comport.txt")), QByteArray("3\r\n"));
    EXPECT_FALSE(SetupCom::Loaded());
    // Reading the written file back gives the same port.
    LoadComPortSetting();
    EXPECT_EQ(vm.ComPort, 3);
}

TEST_F(ComPortSetting, OkWithNothingSelectedKeepsThePortAndWritesIt)
{
    vm.ComPort = 9;  // read from a damaged file
    PromptScript script;
    // Port 9 has no option, so nothing is checked and OK keeps the current port.
    script.ExpectForm("SetupCom", [](QDialog& f) { static_cast<SetupCom&>(f).OKButton->click(); });
    SetupCom::ShowModal();
    EXPECT_EQ(vm.ComPort, 9);
    EXPECT_EQ(ReadRaw(folder->File("comport.txt")), QByteArray("9\r\n"));
}

TEST_F(ComPortSetting, CancelChangesNothing)
{
    WriteRaw(folder->File("comport.txt"), "2\r\n");
    vm.ComPort = 2;
    PromptScript script;
    script.ExpectForm("SetupCom", [](QDialog& f) {
        auto& dlg = static_cast<SetupCom&>(f);
        // Option 3 would pick port 4, but Cancel discards the choice.
        dlg.Option1[3]->setChecked(true);
        dlg.CancelButton->click();
    });
    SetupCom::ShowModal();
    EXPECT_EQ(vm.ComPort, 2);
    EXPECT_EQ(ReadRaw(folder->File("comport.txt")), QByteArray("2\r\n"));
}

TEST_F(ComPortSetting, UnwritableFileIsReported)
{
    // A folder where the file should be: it cannot be written.
    ASSERT_TRUE(KillFile(folder->File("comport.txt")));
    ASSERT_TRUE(EnsureDir(folder->File("comport.txt")));
    vm.ComPort = 1;
    PromptScript script;
    script.ExpectForm("SetupCom", [](QDialog& f) {
        auto& dlg = static_cast<SetupCom&>(f);
        // Option 1 picks port 2, which is kept in memory even though the save fails.
        dlg.Option1[1]->setChecked(true);
        dlg.OKButton->click();
    });
    // The failed write brings exactly this warning, answered with OK.
    script.ExpectMsgBox("串口设置无法保存到文件 comport.txt，下次启动时将不再有效！", "操作提示", vbExclamation, vbOK);
    SetupCom::ShowModal();
    script.Verify();
    EXPECT_EQ(vm.ComPort, 2);  // in use until the program ends
}
