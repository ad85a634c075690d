#pragma once
// Opening a file with the desktop: the application the desktop associates
// with the file's kind shows it (a workbook in the spreadsheet program, the
// help file in its viewer). The program does not wait for it.
#include <QString>
#include <functional>

// True when the desktop accepted the file; false when nothing can open it.
bool OpenWithDesktop(const QString& path);

// Starts the program at path on its own, without waiting for it; false when
// it cannot be started.
bool StartProgram(const QString& path);

// Replaces what OpenWithDesktop does (tests record the paths instead of
// starting an application). An empty function restores the desktop's opener.
using DesktopOpener = std::function<bool(const QString& path)>;
void SetDesktopOpener(DesktopOpener opener);
