#pragma once
// Qt's own dialogs (open, save, print, colour) and the standard buttons speak
// Chinese like the rest of the program: Qt's Chinese translation is installed
// at start.
#include <QString>

// The folder of Qt's translations on this system.
QString QtTranslationsDir();

// Loads Qt's Chinese translation (qtbase_zh_CN.qm) from `dir` and installs it
// in the running application, replacing one installed before. Returns false,
// and leaves the texts as they were, when the file is missing or unreadable:
// the program then runs with Qt's English texts.
bool InstallQtTranslation(const QString& dir = QtTranslationsDir());

// Takes the translation installed above out again (Qt's English texts).
void RemoveQtTranslation();
