// Temporary definitions of functions another part of the program provides.
#include "reports/print/SampleReports.h"
#include "state/VyrModule.h"

void PrintSampleReport()
{
    if (vm.ReportMultiElement != 0) {
        PrintSampleReportMulti();
        return;
    }
    if (vm.PrintChannel != 0) {
        const int16_t ch = int16_t(vm.PrintChannel - 1);
        PrintSampleReportSingle(ch);
        return;
    }
    for (int16_t ch = 0; ch < 4; ++ch)
        if (vm.ChannelOn[ch] == -1)
            PrintSampleReportSingle(ch);
}
