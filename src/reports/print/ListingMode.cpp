#include "reports/print/ListingMode.h"

#include "reports/settings/ReportInformation.h"
#include "platform/VbControls.h"

namespace {

std::function<bool()>& Source()
{
    static std::function<bool()> source;
    return source;
}

}  // namespace

void SetListingModeSource(std::function<bool()> source)
{
    Source() = std::move(source);
    ReportInformation::Unload();
}

bool ReportListsAllRows()
{
    if (Source())
        return Source()();
    // Asking creates the dialog hidden when it does not exist: that loads the
    // stored settings and selects "全部打印".
    return ReportInformation::Get().Option2[0]->Value();
}
