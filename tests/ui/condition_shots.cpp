// Pictures of the conditions dialog's tabs for a look by eye:
//   condition_shots <out-dir>
// Tabs 0 to 4 of a four-channel model with an autosampler, the flow-injection
// tab of type 8 and the sequential-injection tab of type 16.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cstdio>

#include "platform/Clock.h"
#include "support/ShotProgram.h"
#include "state/VyrModule.h"
#include "ui/conditions/frmCondition.h"

namespace {
bool Shot(frmCondition& f, int tab, const QString& out)
{
    f.SSTab1->setTab(tab);
    f.show();
    WaitMs(200);
    const QString name = QString("%1/condition_t%2_tab%3.png").arg(out).arg(vm.InstrID).arg(tab);
    return SaveShot(f, name);
}
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ShotProgram shots(argc, argv);
    if (!shots.Ok())
        return shots.ExitCode();
    const QString out = shots.Out();
    bool ok = true;
    InitModuleDefaults();
    vm.InstrID = 3;
    vm.ChannelCount = 4;
    vm.InstrCfg[InstrCfgIndex::SamplerType] = 5;
    vm.SamplerPos[1] = 254;
    vm.StepCount = 3;
    for (int tab : {0, 1, 2, 3, 4}) ok = Shot(frmCondition::Get(), tab, out) && ok;
    frmCondition::Unload();
    vm.InstrID = 8;
    ok = Shot(frmCondition::Get(), 5, out) && ok;
    frmCondition::Unload();
    vm.InstrID = 16;
    ok = Shot(frmCondition::Get(), 6, out) && ok;
    frmCondition::Unload();
    return ok ? 0 : 1;
}
