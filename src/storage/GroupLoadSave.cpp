// Saving all conditions, loading all conditions and all data of a file.
#include "platform/Values.h"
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

void frmMain::RunTableLoads(const QString& Path, std::initializer_list<TableLoadStep> Steps)
{
    const SampleFileScope oneConnection(Path);
    for (const TableLoadStep& s : Steps) {
        try {
            (this->*s.Load)(Path);
        } catch (const VbError&) {
            UnreadTables::Note(QString::fromLatin1(s.Table));
            throw;
        }
    }
}

void frmMain::LoadAllConditions()
{
    RunTableLoads(vm.SampleFilePath, {{"FIACondition", &frmMain::LoadFIACondition},
                                      {"Condition", &frmMain::LoadCondition},
                                      {"MeasureCondition", &frmMain::LoadMeasureCondition}});
}

void frmMain::LoadAllData()
{
    RunTableLoads(vm.SampleFilePath, {{"SamplePara", &frmMain::LoadSamplePara},
                                      {"Curve", &frmMain::LoadCurve},
                                      {"SamplesMeasure", &frmMain::LoadSamplesMeasure},
                                      {"RSDResult", &frmMain::LoadRSDResult},
                                      {"DLResult", &frmMain::LoadDLResult},
                                      {"SampleTest", &frmMain::LoadSampleTest},
                                      {"RepeatSample", &frmMain::LoadRepeatSample},
                                      {"RepeatStd", &frmMain::LoadRepeatStd}});
}
