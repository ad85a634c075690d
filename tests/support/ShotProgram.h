#pragma once
// The start the picture programs share: the output folder named by their
// first argument (made when missing) and a program folder of their own, and
// saving a widget's picture with a line saying where it went.
#include "support/ProgramFolder.h"

#include <QString>

class QWidget;

class ShotProgram {
public:
    // After a missing argument or a program folder that could not be made,
    // Ok() is false, the reason is printed, and main returns ExitCode().
    ShotProgram(int argc, char** argv);
    bool Ok() const { return exitCode_ == 0; }
    int ExitCode() const { return exitCode_; }
    const QString& Out() const { return out_; }
    ProgramFolder& Folder() { return folder_; }

private:
    int exitCode_ = 0;
    QString out_;
    ProgramFolder folder_;
};

// Saves w's picture to `file` and prints "wrote <file>" or "failed <file>".
bool SaveShot(QWidget& w, const QString& file);
