// Tries to become the single running copy named argv[1]; exit code 0 if it
// could, 3 if another copy holds the name. With argv[2], a number of
// milliseconds, a copy that got the name prints "held" and keeps running that
// long before it ends, so that a test can start a second copy meanwhile.
// With VYR_PROBE_UID set (and the rights to do so) the copy runs under that
// account, as a copy started by another user would.
#include "platform/SingleInstance.h"
#include <QCoreApplication>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    if (const char* uid = std::getenv("VYR_PROBE_UID")) {
        const auto id = static_cast<uid_t>(std::atol(uid));
        if (setgid(id) != 0 || setuid(id) != 0) return 4;
    }
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    if (!AcquireSingleInstance(QString::fromUtf8(argv[1]))) return 3;
    if (argc > 2) {
        std::printf("held\n");
        std::fflush(stdout);
        QThread::msleep(static_cast<unsigned long>(std::atol(argv[2])));
        ReleaseSingleInstance();
    }
    return 0;
}
