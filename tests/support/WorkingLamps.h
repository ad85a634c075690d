#pragma once
// The operator's set-up of the condition tab as the runs and reports expect
// it: the first `count` working lamps ticked (which puts those channels in
// use; each needs an element) and committed, so that leaving the condition
// tab commits it again without a question.
#include "state/VyrModule.h"
#include "storage/LampMode.h"
#include "ui/main/frmMain.h"

inline void CommitWorkingLamps(frmMain& f, int count)
{
    for (int ch = 0; ch < 4; ++ch) f.Check1[ch]->setValue(ch < count ? 1 : 0);
    for (int ch = 0; ch < 4; ++ch) vm.ChannelElementCopy[ch] = vm.ChannelElement[ch];
    f.SavedLampMode = GetLampMode();
    f.ConditionsChanged = 0;
}
