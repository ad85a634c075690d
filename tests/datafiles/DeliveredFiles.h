#pragma once
// The databases of the built program folder and writable copies of them.
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

inline const QString kProgramDir = QStringLiteral(VYR_PROGRAM_DIR);
inline const QString kConfigDb = kProgramDir + QStringLiteral("/SourceDataBase/仪器配置.mdb");
inline const QString kTemplateDb = kProgramDir + QStringLiteral("/SourceDataBase/VyrM426.mdb");

// A writable copy of a delivered database in `dir`; empty if the copy failed.
inline QString CopyOf(const QTemporaryDir& dir, const QString& from)
{
    const QString to = dir.filePath(QFileInfo(from).fileName());
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return {};
    QFile(to).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return to;
}
