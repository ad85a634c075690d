#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLockFile>
#include <memory>

namespace {
std::unique_ptr<QLockFile>& Held() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
}  // namespace

bool AcquireSingleInstance(const QString& name) {
    if (Held()) return true;
    // a file name safe on every file system, one per program name
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    auto lock = std::make_unique<QLockFile>(QDir::tempPath() + QStringLiteral("/vyr-") + key + QStringLiteral(".lock"));
    lock->setStaleLockTime(0);   // only a lock of a dead process is stale
    if (!lock->tryLock(0)) return false;
    Held() = std::move(lock);
    return true;
}

void ReleaseSingleInstance() { Held().reset(); }
