/*
 * Takes the output folder from the first argument and creates it, and records a nonzero exit code
 * for a missing argument or a failed program folder. SaveShot grabs a widget's rendered pixels
 * into a file.
 */
#include "support/ShotProgram.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <cstdio>

ShotProgram::ShotProgram(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s out-dir\n", argv[0]);
        exitCode_ = 2;
        return;
    }
    out_ = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out_);
    if (!folder_.Ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(folder_.Error()));
        exitCode_ = 1;
    }
}

bool SaveShot(QWidget& w, const QString& file)
{
    const bool ok = w.grab().save(file);
    std::printf("%s %s\n", ok ? "wrote" : "failed", qPrintable(file));
    return ok;
}
