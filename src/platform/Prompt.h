#pragma once
// Message boxes, input boxes and the program's own modal forms, through one
// seam: in the program they are Qt dialogs; a test installs a PromptHandler
// (tests/support/PromptScript.h) that answers them instead.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDialog;
class QAction;
class QMenu;
class CommonDialog;

// Buttons, icons and default button of MsgBox (add them up).
enum : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3,
    vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
};
// Answers.
enum : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Title shown when a caller gives none.
inline constexpr const char* kDefaultMsgBoxTitle = "Vyrwork";

// The four kinds of the common dialog.
enum class CommonDialogKind { Open, Save, Color, Printer };

// One entry of a popup menu as the handler is shown it.
struct PopupItem {
    QString caption;              // "-" for a separator
    bool enabled = true;
    bool checked = false;
};

// What answers prompts. The program's handler shows Qt dialogs; a test's
// handler answers from its script.
class PromptHandler {
public:
    virtual ~PromptHandler() = default;
    // Returns one of vbOK..vbNo.
    virtual int MsgBox(const QString& text, int flags, const QString& title) = 0;
    // nullopt when the user cancels.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& def) = 0;
    // Runs the modal form; returns the dialog's result code.
    virtual int ShowModalForm(QDialog& form, const QString& formName) = 0;
    // Fills dlg (FileName, Color, ...) and returns true, or returns false for Cancel.
    virtual bool CommonDialogShow(CommonDialog& dlg, CommonDialogKind kind) = 0;
    // The bell of a refused key or entry. The program's handler sounds it; a
    // test's handler counts it (a beep is never a failure).
    virtual void Beep();
    // Shows a popup menu at the mouse pointer; returns the index of the item
    // chosen in `items`, or -1 when the menu is dismissed. menuName is the
    // menu's object name. The program's handler shows a menu; a test's
    // handler answers from its script. The base handler chooses nothing.
    virtual int PopupMenu(const QString& menuName, const std::vector<PopupItem>& items);
};

// The handler in use; the Qt one unless a test has installed its own.
// Installing nullptr restores the Qt handler.
PromptHandler& CurrentPromptHandler();
void SetPromptHandler(PromptHandler* handler);

// title empty -> kDefaultMsgBoxTitle: a handler (and so a test script) always
// sees the title shown, "Vyrwork" for a box without a title. Buttons read "确定", "取消", "是", "否",
// "中止", "重试", "忽略".
int MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = QString());
// Returns the text entered, "" on Cancel (as the original did). An empty title
// shows kDefaultMsgBoxTitle.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& def = QString());
// Shows one of the program's own forms modally (frmX.Show vbModal); returns
// when the form is hidden or closed. formName is the form's class name.
int ShowModalForm(QDialog& form, const QString& formName);
// Sounds the bell through the handler in use.
void Beep();
// Pops up a menu of the program (its visible items, in order) through the
// handler in use and, when an enabled item is chosen, runs that item's
// command (triggers it) before returning, as the original's PopupMenu did.
// The menu's aboutToShow handlers run before its items are read, its
// aboutToHide handlers when the choice is made.
// Returns the chosen item, nullptr when none was chosen.
QAction* PopupMenu(QMenu& menu);
// Run each time one of the program's own modal forms has closed (the main
// window is then activated again). Empty: nothing runs.
void SetModalFormClosedAction(std::function<void()> action);
