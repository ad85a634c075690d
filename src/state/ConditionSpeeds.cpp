/*
 * Copies vm.SuckSpeed into Text20[7] and vm.PushSpeed into Text20[6] of the conditions dialog,
 * skipping any box not created.
 */
#include "state/ConditionSpeeds.h"

#include "state/VyrModule.h"
#include "ui/conditions/frmCondition.h"

#include <QLineEdit>

void WriteSpeedsToConditionDialog()
{
    frmCondition& dlg = frmCondition::Get();
    if (dlg.Text20[7])
        dlg.Text20[7]->setText(QString::number(vm.SuckSpeed));
    if (dlg.Text20[6])
        dlg.Text20[6]->setText(QString::number(vm.PushSpeed));
}
