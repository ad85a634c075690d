#pragma once
// Each test starts from a fresh program folder and the shared state as at
// program start.
#include "support/ProgramFolder.h"
#include "state/VyrModule.h"

#include <QString>

class StateTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        ResetModule();
    }
    void TearDown() override
    {
        ResetModule();
        ProgramFolderTest::TearDown();
    }
    QString ConfigDb() const { return folder->File("SourceDataBase/仪器配置.mdb"); }
};
