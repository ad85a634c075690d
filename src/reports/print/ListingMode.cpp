#include "reports/print/ListingMode.h"

#include "state/VyrModule.h"
#include "storage/ReportSettingsTable.h"

#include <exception>

namespace {

struct Mode {
    std::function<bool()> source;
    bool settingsRead = false;   // the stand-in for the dialog has been created
};

Mode& State()
{
    static Mode mode;
    return mode;
}

}  // namespace

void SetListingModeSource(std::function<bool()> source)
{
    State().source = std::move(source);
    State().settingsRead = false;
}

bool ReportListsAllRows()
{
    Mode& m = State();
    if (m.source)
        return m.source();
    if (!m.settingsRead) {
        m.settingsRead = true;
        try {
            LoadReportSettings(vm.SampleFilePath);
        } catch (const std::exception&) {
            // A file without readable settings prints with the settings held.
        }
        for (int i = 0; i <= 11; ++i)
            if (vm.ReportInfo[i] == QLatin1String("0"))
                vm.ReportInfo[i].clear();
        for (int i = 0; i <= 3; ++i)
            vm.ReportColumns[i] = 1;
    }
    return true;
}
