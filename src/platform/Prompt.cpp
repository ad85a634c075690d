/*
 * Gives the program its prompts through a swappable handler. Every free function here asks
 * CurrentPromptHandler(), which returns the installed handler when one is set and otherwise a
 * single static handler that shows Qt dialogs. MsgBox and InputBox put in the default title before
 * the handler sees the call. ShowModalForm runs the modal-closed action after every form.
 * PopupMenu turns a QMenu into PopupItem entries, asks the handler for an index and triggers the
 * matching action.
 */
#include "platform/Prompt.h"
#include "platform/CommonDialog.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QMenu>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::Icon IconOf(int flags) {
    // Bits 0x70 hold the icon and bits 0x7 the buttons: vbYesNo + vbQuestion is 36, which gives 32
    // (Question) here and 4 (YesNo) in ButtonsOf.
    switch (flags & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

struct ButtonSpec { const char* text; int answer; };

std::vector<ButtonSpec> ButtonsOf(int flags) {
    switch (flags & 0x7) {
    case vbOKCancel: return {{"确定", vbOK}, {"取消", vbCancel}};
    case vbAbortRetryIgnore: return {{"中止", vbAbort}, {"重试", vbRetry}, {"忽略", vbIgnore}};
    case vbYesNoCancel: return {{"是", vbYes}, {"否", vbNo}, {"取消", vbCancel}};
    case vbYesNo: return {{"是", vbYes}, {"否", vbNo}};
    case vbRetryCancel: return {{"重试", vbRetry}, {"取消", vbCancel}};
    // vbOKOnly and the unnamed values 6 and 7 all give a single OK button.
    default: return {{"确定", vbOK}};
    }
}

class QtPromptHandler : public PromptHandler {
public:
    int MsgBox(const QString& text, int flags, const QString& title) override {
        QMessageBox box(IconOf(flags), title, text, QMessageBox::NoButton, QApplication::activeWindow());
        const auto specs = ButtonsOf(flags);
        std::vector<std::pair<QPushButton*, int>> buttons;
        for (const auto& b : specs) {
            // A sole button also takes the reject role, so it is the button that stands for
            // dismissing the box.
            const bool isCancel = b.answer == vbCancel || (specs.size() == 1);
            QPushButton* p = box.addButton(QString::fromUtf8(b.text),
                                           isCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole);
            buttons.emplace_back(p, b.answer);
        }
        // Bits 8-9 pick the default button: vbDefaultButton2 (256) gives index 1, while an index
        // past the buttons shown, such as button 3 on a Yes/No box, sets no default.
        const int def = (flags >> 8) & 0x3;
        if (def < int(buttons.size())) box.setDefaultButton(buttons[def].first);
        for (const auto& [p, answer] : buttons)
            if (answer == vbCancel || buttons.size() == 1) box.setEscapeButton(p);
        box.exec();
        for (const auto& [p, answer] : buttons)
            if (box.clickedButton() == p) return answer;
        // closed without a button: the Cancel answer where there is one
        for (const auto& b : specs)
            if (b.answer == vbCancel) return vbCancel;
        // Otherwise a single button answers vbOK, and a box of several buttons answers with its
        // last button, which is vbNo for Yes/No.
        return specs.size() == 1 ? vbOK : specs.back().answer;
    }

    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& def) override {
        QInputDialog dlg(QApplication::activeWindow());
        dlg.setWindowTitle(title);
        dlg.setLabelText(prompt);
        dlg.setTextValue(def);
        dlg.setOkButtonText(QStringLiteral("确定"));
        dlg.setCancelButtonText(QStringLiteral("取消"));
        // Any result other than Accepted, including closing the window, counts as Cancel.
        if (dlg.exec() != QDialog::Accepted) return std::nullopt;
        return dlg.textValue();
    }

    int ShowModalForm(QDialog& form, const QString&) override { return form.exec(); }

    bool CommonDialogShow(CommonDialog& dlg, CommonDialogKind kind) override;

    int PopupMenu(const QString& menuName, const std::vector<PopupItem>& items) override {
        QMenu menu(QApplication::activeWindow());
        menu.setObjectName(menuName);
        std::vector<QAction*> shown;
        for (const PopupItem& item : items) {
            // A caption of exactly "-" becomes a separator, the same form PopupMenu below uses to
            // report separators.
            QAction* a = item.caption == QLatin1String("-") ? menu.addSeparator() : menu.addAction(item.caption);
            a->setEnabled(item.enabled);
            if (item.checked) {
                a->setCheckable(true);
                a->setChecked(true);
            }
            shown.push_back(a);
        }
        QAction* chosen = menu.exec(QCursor::pos());
        // The index is the position in items, separators included, so it lines up with the
        // caller's action list; -1 when nothing was chosen.
        for (size_t i = 0; i < shown.size(); ++i)
            if (shown[i] == chosen) return int(i);
        return -1;
    }
};

QtPromptHandler& QtHandler() {
    static QtPromptHandler h;
    return h;
}
// Set by SetPromptHandler and never deleted here, so whoever installs a handler keeps it alive
// while it is installed.
PromptHandler* g_handler = nullptr;

}  // namespace

// Defined in CommonDialog.cpp: the Qt dialogs of the common dialog control.
bool ShowQtCommonDialog(CommonDialog& dlg, CommonDialogKind kind);

bool QtPromptHandler::CommonDialogShow(CommonDialog& dlg, CommonDialogKind kind) {
    return ShowQtCommonDialog(dlg, kind);
}

PromptHandler& CurrentPromptHandler() { return g_handler ? *g_handler : QtHandler(); }
void SetPromptHandler(PromptHandler* handler) { g_handler = handler; }

int MsgBox(const QString& text, int flags, const QString& title) {
    return CurrentPromptHandler().MsgBox(text, flags,
                                         title.isEmpty() ? QString::fromUtf8(kDefaultMsgBoxTitle) : title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& def) {
    const auto r = CurrentPromptHandler().InputBox(
        prompt, title.isEmpty() ? QString::fromUtf8(kDefaultMsgBoxTitle) : title, def);
    // A cancelled box comes back as an empty string, so callers cannot tell Cancel from an empty
    // entry.
    return r ? *r : QString();
}

namespace {
std::function<void()>& ModalFormClosedAction() {
    static std::function<void()> action;
    return action;
}
}  // namespace

void SetModalFormClosedAction(std::function<void()> action) { ModalFormClosedAction() = std::move(action); }

int ShowModalForm(QDialog& form, const QString& formName) {
    const int result = CurrentPromptHandler().ShowModalForm(form, formName);
    // The action runs after the handler returns, whichever handler showed the form.
    if (const auto action = ModalFormClosedAction()) action();
    return result;
}

void PromptHandler::Beep() { QApplication::beep(); }

void Beep() { CurrentPromptHandler().Beep(); }

int PromptHandler::PopupMenu(const QString&, const std::vector<PopupItem>&) { return -1; }

QAction* PopupMenu(QMenu& menu) {
    // The menu's own opening handler (it may enable or hide items) runs
    // before the items are read, as when the menu itself opens.
    Q_EMIT menu.aboutToShow();
    std::vector<QAction*> actions;
    std::vector<PopupItem> items;
    // Hidden actions are left out of both lists, so items and actions share indices.
    for (QAction* a : menu.actions()) {
        if (!a->isVisible()) continue;
        PopupItem item;
        item.caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        // Separators are reported as disabled, so choosing one is refused below.
        item.enabled = a->isEnabled() && !a->isSeparator();
        item.checked = a->isCheckable() && a->isChecked();
        actions.push_back(a);
        items.push_back(item);
    }
    const int i = CurrentPromptHandler().PopupMenu(menu.objectName(), items);
    Q_EMIT menu.aboutToHide();
    // The answer is checked against the list size and the enabled flag, because a script may
    // return any number; a refused choice triggers nothing.
    if (i < 0 || i >= int(actions.size()) || !items[size_t(i)].enabled) return nullptr;
    QAction* chosen = actions[size_t(i)];
    chosen->trigger();
    return chosen;
}
