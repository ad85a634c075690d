/*
 * Reads one string value under HKEY_LOCAL_MACHINE through QSettings on Windows; on other systems
 * every read returns false.
 */
#include "platform/Registry.h"

#ifdef Q_OS_WIN
#include <QSettings>
#endif

bool ReadMachineKey(const QString& KeyName, const QString& ValueName, QString& Value)
{
    Value.clear();
#ifdef Q_OS_WIN
    QSettings key(QStringLiteral("HKEY_LOCAL_MACHINE\\") + KeyName, QSettings::NativeFormat);
    const QVariant v = key.value(ValueName);
    if (!v.isValid()) return false;
    // Keeps the text before the first NUL character, which is the first string of a multi-string
    // value.
    Value = v.toString().section(QChar(0), 0, 0);
    return true;
#else
    Q_UNUSED(KeyName);
    Q_UNUSED(ValueName);
    return false;
#endif
}
