// Tries to become the single running copy named argv[1]; exit code 0 if it
// could, 3 if another copy holds the name.
#include "platform/SingleInstance.h"
#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) return 2;
    return AcquireSingleInstance(QString::fromUtf8(argv[1])) ? 0 : 3;
}
