#pragma once
// The machine's registry, read only: a value under HKEY_LOCAL_MACHINE. Only
// Windows has one; elsewhere every read finds nothing.
#include <QString>

// The value ValueName of key KeyName (its first string when it holds
// several); false, with Value empty, when the key or value is missing.
bool ReadMachineKey(const QString& KeyName, const QString& ValueName, QString& Value);
