#pragma once
// Each test gets its own program folder, the main window and the shared
// state at its start values, with channels A and B in use.
#include "state/VyrModule.h"
#include "support/ProgramFolder.h"
#include "ui/main/frmMain.h"

#include <gtest/gtest.h>

class MeasureTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (IsSkipped())
            return;
        form = &frmMain::Get();
        InitModuleDefaults();
        vm.ChannelCount = 2;
        vm.ChannelOn[0] = -1;
        vm.ChannelOn[1] = -1;
        vm.ChannelOn[2] = 0;
        vm.ChannelOn[3] = 0;
        ResetStandards();
    }
    static void ResetStandards()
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
    static void Std(int ch, int k, float conc, float intensity, bool used = true,
                    bool measured = true)
    {
        vm.StdConc[ch][k] = conc;
        vm.StdIF[ch][k] = intensity;
        vm.StdUsed[ch][k] = used ? 1 : 0;
        vm.StdMeasured[k] = measured ? 1 : 0;
    }
    frmMain* form = nullptr;
};
