#pragma once
// Shows the default syringe speeds (vm.SuckSpeed, vm.PushSpeed) in boxes 7 and
// 6 of the conditions dialog's Text20 group; creates the dialog, hidden, the
// first time.
void WriteSpeedsToConditionDialog();
