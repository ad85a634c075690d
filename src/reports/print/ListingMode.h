#pragma once
// The listing mode of the sample reports: every measured row, or only the
// rows of the print list.
#include <functional>

// Whether the report-settings dialog has "全部打印" selected. Asked once by
// each sample report, before its first page is drawn.
//
// The answer is the report settings dialog's choice; asking creates the
// dialog hidden when it does not exist, which reads the stored report
// settings of the current sample file, turns a stored "0" header text into an
// empty one, sets the switches of the four fixed columns and selects
// "全部打印".
bool ReportListsAllRows();

// Installs another source of the answer (tests); an empty function restores
// the dialog's. Either way an existing dialog is discarded, so the next
// question creates it anew.
void SetListingModeSource(std::function<bool()> source);
