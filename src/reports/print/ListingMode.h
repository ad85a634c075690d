#pragma once
// The listing mode of the sample reports: every measured row, or only the
// rows of the print list.
#include <functional>

// Whether the report-settings dialog has "全部打印" selected. Asked once by
// each sample report, before its first page is drawn.
//
// The report-settings dialog answers through the source it installs (asking
// it creates the dialog hidden when it does not exist). While no source is
// installed, the first question stands for creating that dialog: the stored
// report settings of the current sample file are read (when they can be;
// otherwise the settings held stay), a stored "0" header text becomes empty
// and the switches of the four fixed columns are set. The answer is
// "全部打印", as a newly created dialog gives.
bool ReportListsAllRows();

// Installs the source of the answer; an empty function restores the one
// above, as if the dialog had never been created.
void SetListingModeSource(std::function<bool()> source);
