// Pictures of the lamp controls against the simulated instrument, for a look
// by eye (not a test):  lamp_shots <out-dir>
// The lamp grid after "重测元素灯" with an editor open, the lamp register,
// the channel-merge dialog and the window after the merge.
#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "SimHarness.h"
#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "platform/Prompt.h"
#include "state/ChannelBForm.h"
#include "state/VyrModule.h"
#include "state/frmLampHistroy.h"
#include "storage/LampMode.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"

namespace {

// Output folder taken from the command line in main before any picture is saved; every picture,
// including those taken inside the prompt handler, is written under it.
QString g_out;

void Save(QWidget& w, const QString& name) { SaveShot(w, g_out + "/" + name); }

// Answers the channel-merge dialog with "开" after taking its picture.
class MergeAnswer : public PromptHandler {
public:
    // Prints the message and answers OK to every box, so no message stops the run.
    int MsgBox(const QString& text, int, const QString&) override
    {
        std::printf("message: %s\n", qPrintable(text));
        return vbOK;
    }
    // Answers every input box with no value, the same result as a cancelled box.
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return {}; }
    // Shows the form, waits so it can paint, and saves its picture under the form's name. Any form
    // other than ChannelBForm is rejected. ChannelBForm gets its second option set and Command1
    // clicked before Accepted is returned.
    int ShowModalForm(QDialog& form, const QString& name) override
    {
        form.show();
        WaitMs(300);
        Save(form, name + ".png");
        std::printf("form: %s\n", qPrintable(name));
        if (name != "ChannelBForm") return QDialog::Rejected;
        {
            auto& b = static_cast<ChannelBForm&>(form);
            b.Option1[1]->setValue(true);
            b.Command1->click();
        }
        return QDialog::Accepted;
    }
    bool CommonDialogShow(CommonDialog&, CommonDialogKind) override { return false; }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    g_out = shots.Out();
    // The simulator is built with the same clock scale, so its timing keeps pace with the
    // program's waits.
    VyrClock::SetScale(0.05);
    vyrsim::SimHarness sim(vyrsim::Family::ThreeByte, VyrClock::Scale());
    // Points VYRWORK_COM1 at the simulator's device before the main window is created by
    // frmMain::Get.
    setenv("VYRWORK_COM1", sim.DevicePath().toLocal8Bit().constData(), 1);
    // One lamp value per channel in the simulator. Channels 0 and 1 get the same value, and
    // channels 2 and 3 each get their own.
    sim.engine().SetLampValue(0, 0x1005);
    sim.engine().SetLampValue(1, 0x1005);
    sim.engine().SetLampValue(2, 0x0004);
    sim.engine().SetLampValue(3, 0x100B);

    MergeAnswer answer;
    SetPromptHandler(&answer);
    vm.InstrID = 8;
    vm.ChannelCount = 4;
    vm.CommReadLen = 3;
    vm.InstrCfg[2] = 2;
    frmMain& f = frmMain::Get();
    vm.ComPort = 1;
    vm.LinkState = LinkOnline;  // the handshake is not pictured here
    f.setWindowState(Qt::WindowNoState);
    f.resize(1280, 900);
    f.show();
    WaitMs(300);
    // The button is enabled by hand because click() on a disabled button does nothing.
    f.cmdReElement->setEnabled(true);
    f.cmdReElement->click();
    SetLampMode(5);
    // Opens the in-place editor on row 1, column 2 and puts 95 in it for the picture. The key code
    // 13 sent below enters that value.
    f.MSFlexGrid2->ClickCell(1, 2);
    f.Text3->setText("95");
    WaitMs(300);
    Save(f, "lamps_editor_open.png");
    f.Text3->TypeKey(13);
    f.MSFlexGrid2->ClickCell(3, 1);
    WaitMs(300);
    Save(f, "lamps_element_editor.png");
    // Editors are hidden before the register is pictured.
    f.HideLampGridEditors();

    frmLampHistroy& reg = frmLampHistroy::Get();
    reg.MSFlexGrid1->setTextMatrix(1, 1, "Se");
    reg.MSFlexGrid1->ClickCell(1, 6);
    reg.show();
    WaitMs(300);
    Save(reg, "lamp_register.png");
    frmLampHistroy::Unload();

    // The merge question reaches MergeAnswer::ShowModalForm. Afterwards the handler is removed, so
    // any later prompt goes to the default handler.
    f.ChannelB_Click();
    SetPromptHandler(nullptr);
    f.SSTab1->setTab(1);
    f.SSTab2->setTab(1);
    WaitMs(300);
    Save(f, "after_merge_standards.png");
    f.SSTab1->setTab(0);
    WaitMs(300);
    Save(f, "after_merge_conditions.png");
    frmMain::Unload();
    return 0;
}
