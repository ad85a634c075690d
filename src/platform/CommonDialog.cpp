/*
 * Shows the common dialogs and writes the user's choices back into a CommonDialog object. Each
 * Show method passes its kind to Run, which hands the object to the current prompt handler. When
 * that handler reports Cancel, Run throws only if CancelError is set; otherwise the object's
 * properties stay as they were. ShowQtCommonDialog is a handler body built on Qt dialogs, and
 * FilterForQt converts the pipe-separated Filter property into the form Qt's file dialog expects.
 */
#include "platform/CommonDialog.h"
#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "platform/Values.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
void Run(CommonDialog& d, CommonDialogKind kind) {
    // A false return from the handler means Cancel. With CancelError false the call just returns,
    // and FileName and Color keep their previous values.
    if (!CurrentPromptHandler().CommonDialogShow(d, kind) && d.CancelError) throw VbError(cdlCancel);
}
}  // namespace

void CommonDialog::ShowOpen() { Run(*this, CommonDialogKind::Open); }
void CommonDialog::ShowSave() { Run(*this, CommonDialogKind::Save); }
void CommonDialog::ShowColor() { Run(*this, CommonDialogKind::Color); }
void CommonDialog::ShowPrinter() { Run(*this, CommonDialogKind::Printer); }

QString CommonDialog::FilterForQt() const {
    // "描述|*.sam|全部|*.*" -> "描述 (*.sam);;全部 (*.*)"
    const QStringList parts = Filter.split(u'|');
    QStringList out;
    // Entries are read in description/pattern pairs, and an unpaired trailing description is
    // dropped. For example, "Text|*.txt;*.log|All|*.*" becomes "Text (*.txt *.log);;All (*.*)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Within one Qt name filter, patterns are separated by spaces rather than semicolons.
        patterns.replace(u';', u' ');
        out << parts[i] + QStringLiteral(" (") + patterns + u')';
    }
    return out.join(QStringLiteral(";;"));
}

QPrinter& ProgramPrinter() { return SystemPrinter().Device(); }

bool PrinterAvailable() {
    // A PDF output file set on the shared printer counts as a usable printer even when no system
    // printer is installed.
    if (!SystemPrinter().OutputFile().isEmpty()) return true;
    return !PrinterCanvas::SystemPrinterNames().isEmpty();
}

// The program's own dialogs for the common dialog control.
bool ShowQtCommonDialog(CommonDialog& d, CommonDialogKind kind) {
    QWidget* parent = QApplication::activeWindow();
    switch (kind) {
    case CommonDialogKind::Open:
    case CommonDialogKind::Save: {
        QFileDialog fd(parent, d.DialogTitle);
        const bool save = kind == CommonDialogKind::Save;
        fd.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        fd.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Qt asks before overwriting by default, so that prompt is kept only when
        // cdlOFNOverwritePrompt is in Flags.
        if (!(d.Flags & cdlOFNOverwritePrompt)) fd.setOption(QFileDialog::DontConfirmOverwrite, true);
        // SkipEmptyParts makes an empty Filter produce no filters at all, so the dialog keeps Qt's
        // default of showing every file.
        const QStringList filters = d.FilterForQt().split(QStringLiteral(";;"), Qt::SkipEmptyParts);
        if (!filters.isEmpty()) {
            fd.setNameFilters(filters);
            // FilterIndex is 1-based and clamped into range. With 2 filters, 0 selects the first
            // filter and 5 selects the second.
            const int idx = qBound(1, d.FilterIndex, int(filters.size())) - 1;
            fd.selectNameFilter(filters[idx]);
        }
        if (!d.DefaultExt.isEmpty()) fd.setDefaultSuffix(d.DefaultExt);
        if (!d.InitDir.isEmpty()) fd.setDirectory(d.InitDir);
        if (!d.FileName.isEmpty()) fd.selectFile(d.FileName);
        // Cancel, or an accept with nothing selected, returns false and leaves every property
        // unchanged.
        if (fd.exec() != QDialog::Accepted || fd.selectedFiles().isEmpty()) return false;
        d.FileName = fd.selectedFiles().first();
        d.FileTitle = QFileInfo(d.FileName).fileName();
        // The chosen filter is written back as a 1-based index. If it is not one of ours,
        // FilterIndex is left unchanged.
        const int fi = filters.indexOf(fd.selectedNameFilter());
        if (fi >= 0) d.FilterIndex = fi + 1;
        return true;
    }
    case CommonDialogKind::Color: {
        // Color holds BGR, so it is converted to a QColor for the dialog and converted back on OK.
        // An invalid returned colour means Cancel.
        const QColor c = QColorDialog::getColor(BgrColor(d.Color), parent, d.DialogTitle);
        if (!c.isValid()) return false;
        d.Color = ToBgr(c);
        return true;
    }
    case CommonDialogKind::Printer: {
        // The dialog edits the program's one shared printer, so the settings chosen here carry
        // over to reports printed later. Only accept or reject is reported back.
        QPrintDialog pd(&ProgramPrinter(), parent);
        if (!d.DialogTitle.isEmpty()) pd.setWindowTitle(d.DialogTitle);
        return pd.exec() == QDialog::Accepted;
    }
    }
    // Reached only by a kind value outside the enum, which is treated as Cancel.
    return false;
}
