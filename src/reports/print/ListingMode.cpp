#include "reports/print/ListingMode.h"

#include "state/VyrModule.h"
#include "storage/ReportSettingsTable.h"

#include <exception>

namespace {
std::function<bool()>& Source()
{
    static std::function<bool()> source;
    return source;
}
}  // namespace

void SetListingModeSource(std::function<bool()> source) { Source() = std::move(source); }

bool ReportListsAllRows()
{
    if (Source())
        return Source()();
    try {
        LoadReportSettings(vm.SampleFilePath);
    } catch (const std::exception&) {
        // A file without readable settings prints with the settings held.
    }
    for (int i = 0; i <= 3; ++i)
        vm.ReportColumns[i] = 1;
    return true;
}
