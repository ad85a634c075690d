#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#if defined(Q_OS_UNIX)
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QLockFile>
#include <memory>
#endif

namespace {

// A file name safe on every file system, one per program name.
QString LockFileName(const QString& name)
{
    const QString key = QString::fromLatin1(
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16));
    return QStringLiteral("/vyr-") + key + QStringLiteral(".lock");
}

#if defined(Q_OS_UNIX)

// The copy of the program holds an exclusive lock on a file that every
// account may open. The system drops the lock with the process that held it,
// however that process ended, so a file left behind never blocks a start,
// whoever owns it; the file itself is never removed.
int& HeldFd()
{
    static int fd = -1;
    return fd;
}

enum class Take { Held, Taken, Unusable };

Take TakeLockFile(const QString& path)
{
    const QByteArray p = QFile::encodeName(path);
    int fd = -1;
    for (int attempt = 0; attempt < 5 && fd < 0; ++attempt) {
        // An existing file is only opened, never created over: a locked
        // file needs no write access, and another account's file in a
        // shared folder may refuse a create.
        fd = ::open(p.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0 || errno != ENOENT) break;
        fd = ::open(p.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::fchmod(fd, 0644);   // readable by the next account whatever the umask
            break;
        }
        if (errno != EEXIST) break;   // else another copy made it meanwhile: open that one
    }
    if (fd < 0) return Take::Unusable;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        HeldFd() = fd;
        return Take::Held;
    }
    const bool taken = errno == EWOULDBLOCK;
    ::close(fd);
    return taken ? Take::Taken : Take::Unusable;
}

#endif

}  // namespace

#if defined(Q_OS_UNIX)

bool AcquireSingleInstance(const QString& name)
{
    if (HeldFd() >= 0) return true;
    // One copy on the machine: the lock lives in the shared temporary folder.
    // Where that file cannot be opened or made, the account's own runtime
    // folder keeps at least one copy per account; a lock that cannot be had
    // anywhere does not keep the program from starting.
    const QString file = LockFileName(name);
    switch (TakeLockFile(QDir::tempPath() + file)) {
    case Take::Held: return true;
    case Take::Taken: return false;
    case Take::Unusable: break;
    }
    const QString own = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (own.isEmpty()) return true;
    return TakeLockFile(own + file) != Take::Taken;
}

void ReleaseSingleInstance()
{
    if (HeldFd() < 0) return;
    ::close(HeldFd());   // closing the file drops its lock
    HeldFd() = -1;
}

#else

namespace {
std::unique_ptr<QLockFile>& Held()
{
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
}  // namespace

bool AcquireSingleInstance(const QString& name)
{
    if (Held()) return true;
    auto lock = std::make_unique<QLockFile>(QDir::tempPath() + LockFileName(name));
    lock->setStaleLockTime(0);   // only a lock of a dead process is stale
    if (!lock->tryLock(0)) return false;
    Held() = std::move(lock);
    return true;
}

void ReleaseSingleInstance() { Held().reset(); }

#endif
