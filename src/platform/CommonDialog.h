#pragma once
// The common dialog control: open, save, colour and printer set-up.
// One object with properties that stay set between uses (the original kept a
// single control on the main window and other forms borrowed it), so a
// CancelError set by one caller is still set for the next.
#include <QString>
#include <cstdint>

class QPrinter;

// Flags (add them up).
enum : int {
    cdlOFNReadOnly = 0x1, cdlOFNOverwritePrompt = 0x2, cdlOFNHideReadOnly = 0x4,
    cdlOFNNoChangeDir = 0x8, cdlOFNPathMustExist = 0x800, cdlOFNFileMustExist = 0x1000,
    cdlOFNCreatePrompt = 0x2000,
    cdlCCRGBInit = 0x1, cdlCCFullOpen = 0x2,
};
// Error number thrown on Cancel when CancelError is true.
constexpr int cdlCancel = 32755;

class CommonDialog {
public:
    QString FileName;      // full path chosen (in: initial name)
    QString FileTitle;     // name without folder, set on OK
    QString Filter;        // "描述|*.sam|All|*.*"
    int FilterIndex = 1;   // 1-based
    QString DialogTitle;
    QString InitDir;
    QString DefaultExt;    // without dot ("sam")
    int32_t Color = 0;     // BGR
    bool CancelError = false;
    int Flags = 0;
    // Each throws VbError(cdlCancel) on Cancel when CancelError is true,
    // else returns leaving FileName/Color as they were.
    void ShowOpen();
    void ShowSave();
    void ShowColor();
    void ShowPrinter();
    // Patterns of the filter entry at FilterIndex ("*.sam;*.mdb" -> list)
    QString FilterForQt() const;   // Qt's "desc (*.sam);;..." form
};

// The device of the program's one printer (SystemPrinter() of Canvas.h): the
// printer set-up works on it and printed reports draw on it. When its output
// file is set, output goes to that PDF file (tests, machines without a printer).
QPrinter& ProgramPrinter();
// True if a printer can be used (a system printer is installed or output goes
// to a PDF file).
bool PrinterAvailable();
