/*
 * Takes every write permission bit off a file for the object's life and, when the process runs as
 * root, also clears CAP_DAC_OVERRIDE and CAP_FOWNER from the effective capability set through raw
 * capget/capset calls. The destructor restores the saved effective sets and adds owner write back.
 * Ok() is true only when each step succeeded.
 */
#include "support/ReadOnlyFile.h"

#include <QFile>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <cerrno>

namespace {
bool GetCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &head, data) == 0;
}
bool SetCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct head{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &head, data) == 0;
}
// Both capabilities are numbered below 32, so they sit in the first of the two capability words.
constexpr unsigned kOverrides = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_FOWNER);
}  // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path) : path_(path)
{
    const auto perms = QFile::permissions(path);
    if (!QFile::setPermissions(path, perms & ~(QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup |
                                                QFile::WriteOther)))
        return;
    if (geteuid() == 0) {
        __user_cap_data_struct data[2]{};
        if (!GetCaps(data)) return;
        // Both words are saved so that the destructor can restore exactly the effective sets found
        // here.
        savedEffective_[0] = data[0].effective;
        savedEffective_[1] = data[1].effective;
        data[0].effective &= ~kOverrides;
        if (!SetCaps(data)) return;
        droppedCaps_ = true;
    }
    ok_ = true;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (droppedCaps_) {
        __user_cap_data_struct data[2]{};
        if (GetCaps(data)) {
            data[0].effective = savedEffective_[0];
            data[1].effective = savedEffective_[1];
            SetCaps(data);
        }
    }
    // This runs even after an early return in the constructor, so owner write comes back after a
    // partial failure too.
    QFile::setPermissions(path_, QFile::permissions(path_) | QFile::WriteOwner | QFile::WriteUser);
}
