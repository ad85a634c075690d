#pragma once
#include <QString>
// True if this is the only running copy of the program called name; false if
// another running copy holds it (App.PrevInstance). The hold lasts until the
// process ends or ReleaseSingleInstance() is called.
bool AcquireSingleInstance(const QString& name);
void ReleaseSingleInstance();
