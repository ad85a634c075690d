#pragma once
// Each test gets its own program folder, the main window and the shared
// state at its start values, with channels A and B in use.
#include "Standards.h"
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
    frmMain* form = nullptr;
};
