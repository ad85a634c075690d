// Saving all conditions, loading all conditions and all data of a file.
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "ui/main/frmMain.h"

#include <exception>

void frmMain::SaveAllConditions(const QString& FileName)
{
    // An older multi-file database keeps its own conditions: nothing is saved.
    if (vm.LegacyFileOpen == 1) return;
    // Each table is written even when one before it failed; the first failure
    // is then passed on.
    std::exception_ptr first;
    auto attempt = [&](auto&& write) {
        try {
            write();
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    };
    attempt([&] { SaveCondition(FileName); });
    attempt([&] { SaveFIACondition(FileName); });
    attempt([&] { SaveMeasureCondition(FileName); });
    if (first) std::rethrow_exception(first);
}

void frmMain::LoadAllConditions()
{
    const QString path = vm.SampleFilePath;
    const SampleFileScope oneConnection(path);
    LoadFIACondition(path);
    LoadCondition(path);
    LoadMeasureCondition(path);
}

void frmMain::LoadAllData()
{
    const QString path = vm.SampleFilePath;
    const SampleFileScope oneConnection(path);
    LoadSamplePara(path);
    LoadCurve(path);
    LoadSamplesMeasure(path);
    LoadRSDResult(path);
    LoadDLResult(path);
    LoadSampleTest(path);
    LoadRepeatSample(path);
    LoadRepeatStd(path);
}
