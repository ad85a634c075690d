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

namespace {

// Every table of the steps from First on (and what their loaders also read)
// is noted as not read.
void NoteNotRead(frmMain::TableLoads Steps, size_t First)
{
    for (size_t i = First; i < Steps.size(); ++i) {
        UnreadTables::NoteSkipped(QString::fromLatin1(Steps[i].Table));
        if (Steps[i].AlsoReads) UnreadTables::NoteSkipped(QString::fromLatin1(Steps[i].AlsoReads));
    }
}

constexpr frmMain::TableLoadStep kConditionLoads[] = {
    {"FIACondition", &frmMain::LoadFIACondition},
    {"Condition", &frmMain::LoadCondition},
    {"MeasureCondition", &frmMain::LoadMeasureCondition},
};

constexpr frmMain::TableLoadStep kDataLoads[] = {
    {"SamplePara", &frmMain::LoadSamplePara},
    {"Curve", &frmMain::LoadCurve},
    {"SamplesMeasure", &frmMain::LoadSamplesMeasure, "BlankData"},
    {"RSDResult", &frmMain::LoadRSDResult},
    {"DLResult", &frmMain::LoadDLResult},
    {"SampleTest", &frmMain::LoadSampleTest},
    {"RepeatSample", &frmMain::LoadRepeatSample},
    {"RepeatStd", &frmMain::LoadRepeatStd},
};

}  // namespace

frmMain::TableLoads frmMain::ConditionLoads() { return kConditionLoads; }
frmMain::TableLoads frmMain::DataLoads() { return kDataLoads; }

void frmMain::RunTableLoads(const QString& Path, TableLoads Steps)
{
    const SampleFileScope oneConnection(Path);
    for (size_t i = 0; i < Steps.size(); ++i) {
        const TableLoadStep& s = Steps[i];
        try {
            (this->*s.Load)(Path);
        } catch (const VbError&) {
            UnreadTables::Note(QString::fromLatin1(s.Table));
            if (s.AlsoReads) UnreadTables::NoteSkipped(QString::fromLatin1(s.AlsoReads));
            NoteNotRead(Steps, i + 1);
            throw;
        }
    }
}

bool frmMain::RunTableLoadStages(const QString& Path, std::initializer_list<TableLoadStage> Stages)
{
    const SampleFileScope oneConnection(Path);
    bool failed = false;
    for (const TableLoadStage& stage : Stages) {
        if (failed) {
            NoteNotRead(stage.Steps, 0);
            continue;
        }
        try {
            if (stage.First) stage.First();
        } catch (const VbError&) {
            failed = true;
            NoteNotRead(stage.Steps, 0);
            continue;
        }
        try {
            RunTableLoads(Path, stage.Steps);
        } catch (const VbError&) {
            failed = true;   // noted by the run
        }
    }
    return !failed;
}

void frmMain::LoadAllConditions() { RunTableLoads(vm.SampleFilePath, ConditionLoads()); }

void frmMain::LoadAllData() { RunTableLoads(vm.SampleFilePath, DataLoads()); }
