// Pictures of the sample dialogs for a look by eye:
//   sampledialogs_shots <out-dir>
// The batch parameters, the sample blank definitions and the blank choice
// with a parallel mean.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "platform/Clock.h"
#include "platform/FlexGrid.h"
#include "state/SamplerTable.h"
#include "state/VyrModule.h"
#include "support/ShotProgram.h"
#include "ui/main/frmMain.h"
#include "ui/results/UnBlankSelect.h"
#include "ui/results/UnBlankSet.h"
#include "ui/results/frmSampleID.h"

namespace {
// Shows the widget, waits 200 ms so it paints, and saves it as out/name.png. The widget is hidden
// again, and the result of the save is returned.
bool Shot(QWidget& w, const char* name, const QString& out)
{
    w.show();
    WaitMs(200);
    const QString file = QString("%1/%2.png").arg(out, QString::fromLatin1(name));
    const bool ok = SaveShot(w, file);
    w.hide();
    return ok;
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    InitModuleDefaults();
    vm.InstrID = 1;
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 7;
    // Runs after the sampler type is set to 7, so the table is built for that sampler.
    SetSamplerTable();
    vm.LastBatchName = "土壤";
    // ok collects every result. Later calls are written as Shot(...) && ok, so each picture is
    // still taken after an earlier one failed.
    bool ok = Shot(frmSampleID::Get(), "frmSampleID", out);
    frmSampleID::Unload();

    // Three blank definitions with three readings each. Channel 0 has two close readings and one
    // far one, and channel 1 has three spread readings.
    vm.BlankID[0] = "平行A";
    vm.BlankPl[0] = 40;
    vm.BlankID[1] = "平行B";
    vm.BlankPl[1] = 41;
    vm.BlankID[2] = "试剂空白";
    vm.BlankPl[2] = 42;
    vm.BlankRepeat = 3;
    vm.BlankIF[0][0] = 5.1204f;
    vm.BlankIF[0][1] = 5.1236f;
    vm.BlankIF[0][2] = 7.65432f;
    vm.BlankIF[1][0] = 2.5f;
    vm.BlankIF[1][1] = 2.7f;
    vm.BlankIF[1][2] = 3.1f;
    frmMain::Get();  // its load resets the channels
    // The two channels are set again because the load of frmMain undid the earlier settings.
    vm.ChannelCount = 2;
    vm.ChannelOn[0] = vm.ChannelOn[1] = vbTrue;
    ok = Shot(UnBlankSet::Get(), "UnBlankSet", out) && ok;
    UnBlankSet::Unload();
    // Called before Get, so the dialog opens with the parallel mean already chosen.
    UnBlankSelect::PreselectParallelMean();
    ok = Shot(UnBlankSelect::Get(), "UnBlankSelect", out) && ok;
    UnBlankSelect::Unload();
    return ok ? 0 : 1;
}
