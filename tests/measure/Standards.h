#pragma once
// The standards table of the shared state, cleared and filled one standard
// at a time.
#include "state/VyrModule.h"

// No standard in any slot of any channel, none measured.
inline void ResetStandards()
{
    for (int ch = 0; ch < 4; ++ch)
        for (int k = 0; k < 10; ++k) {
            vm.StdConc[ch][k] = 0;
            vm.StdIF[ch][k] = 0;
            vm.StdUsed[ch][k] = 0;
        }
    for (int k = 0; k < 10; ++k)
        vm.StdMeasured[k] = 0;
}

// One standard of channel `ch` in slot k.
inline void Std(int ch, int k, float conc, float intensity, bool used = true, bool measured = true)
{
    vm.StdConc[ch][k] = conc;
    vm.StdIF[ch][k] = intensity;
    vm.StdUsed[ch][k] = used ? 1 : 0;
    vm.StdMeasured[k] = measured ? 1 : 0;
}
