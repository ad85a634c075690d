#pragma once
// A test's script of the prompts it expects, in order, with their answers.
// While a PromptScript lives it answers every message box, input box, own
// modal form and common dialog of the program. A prompt that does not match
// the next expected one fails the test (with its text and title) and gets a
// safe answer (Cancel / No / OK); an expected prompt that never came fails
// the test at Verify() or when the script is destroyed.
#include "platform/CommonDialog.h"
#include "platform/Prompt.h"
#include <QDialog>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

class PromptScript : public PromptHandler {
public:
    PromptScript();
    ~PromptScript() override;
    PromptScript(const PromptScript&) = delete;
    PromptScript& operator=(const PromptScript&) = delete;

    // Exact text, title and flags (buttons + icon + default button) expected.
    // A box shown without a title of its own has the title "Vyrwork".
    PromptScript& ExpectMsgBox(const QString& text, const QString& title, int flags, int answer);
    // The same box left open for holdMs program ms before it is answered:
    // the program's events (its timers, its clock) run meanwhile, as they do
    // under a real modal box, and prompts shown meanwhile match the
    // expectations after this one.
    PromptScript& ExpectMsgBoxHeld(const QString& text, const QString& title, int flags, int answer, int holdMs);
    // Text and title only; flags not checked.
    PromptScript& ExpectMsgBoxAnyFlags(const QString& text, const QString& title, int answer);
    // A text that starts with `prefix` (for a text naming a file the program
    // names from the clock); the test then checks the whole text in Seen().
    PromptScript& ExpectMsgBoxStartingWith(const QString& prefix, const QString& title, int flags, int answer);
    // The answer is what the user types; std::nullopt-like Cancel via ExpectInputBoxCancel.
    PromptScript& ExpectInputBox(const QString& prompt, const QString& title, const QString& answerText);
    PromptScript& ExpectInputBoxCancel(const QString& prompt, const QString& title);
    // The handler acts on the form (sets controls, clicks buttons). If the
    // form is still visible afterwards it is closed with its current result
    // (Rejected unless a button set another). Prompts the form shows while it
    // is worked are matched against the expectations after this one.
    PromptScript& ExpectForm(const QString& formName, std::function<void(QDialog&)> act = {});
    // The handler may check the dialog's properties and fill FileName/Color;
    // it returns true for OK, false for Cancel.
    PromptScript& ExpectFileDialog(CommonDialogKind kind, std::function<bool(CommonDialog&)> act);
    // Shorthands: answer with a file name (OK) or cancel.
    PromptScript& ExpectFileDialog(CommonDialogKind kind, const QString& fileName);
    PromptScript& ExpectFileDialogCancel(CommonDialogKind kind);

    // A popup menu with this object name; the answer is the caption of the
    // item chosen ("" dismisses the menu). A caption the menu does not show
    // enabled fails the test and chooses nothing.
    PromptScript& ExpectPopup(const QString& menuName, const QString& answerCaption);
    // The same, checking the captions shown in order ("-" for a separator)
    // instead of the menu's name.
    PromptScript& ExpectPopup(const QStringList& captions, const QString& answerCaption);
    // Both: the menu's name and the captions it shows in order.
    PromptScript& ExpectPopup(const QString& menuName, const QStringList& captions, const QString& answerCaption);

    // Fails the test for every expected prompt still pending; clears them.
    void Verify();
    // Every prompt shown so far, one line each: "MsgBox[title] text",
    // "InputBox[title] prompt", "Form frmX", "Open"/"Save"/"Color"/"Printer",
    // "Popup name".
    QStringList Seen() const { return seen_; }
    int Pending() const { return static_cast<int>(expected_.size()); }
    // The items (captions and states) of the last popup menu shown.
    const std::vector<PopupItem>& LastPopup() const { return lastPopup_; }
    // Beeps sounded while the script was installed (never in Seen()).
    int Beeps() const { return beeps_; }
    void ResetBeeps() { beeps_ = 0; }

    // PromptHandler
    int MsgBox(const QString& text, int flags, const QString& title) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& def) override;
    int ShowModalForm(QDialog& form, const QString& formName) override;
    bool CommonDialogShow(CommonDialog& dlg, CommonDialogKind kind) override;
    void Beep() override { ++beeps_; }
    int PopupMenu(const QString& menuName, const std::vector<PopupItem>& items) override;

private:
    enum class Kind { MsgBox, InputBox, Form, Dialog, Popup };
    struct Expected {
        Kind kind = Kind::MsgBox;
        QString text, title;
        int flags = -1;            // -1: not checked
        bool prefix = false;       // text is a prefix of the shown text
        int answer = 0;
        int holdMs = 0;
        std::optional<QString> input;
        QString formName;
        std::function<void(QDialog&)> formAct;
        CommonDialogKind dialogKind = CommonDialogKind::Open;
        std::function<bool(CommonDialog&)> dialogAct;
        QStringList captions;      // popup: captions expected, when given
    };
    static QString Describe(const Expected& e);
    bool takeNext(Kind kind, const QString& shown, Expected& out);

    std::deque<Expected> expected_;
    QStringList seen_;
    std::vector<PopupItem> lastPopup_;
    PromptHandler* previous_ = nullptr;
    int beeps_ = 0;
};

// Installed by the shared test main: outside a PromptScript every prompt
// fails the test with its text (and gets the safe answer) instead of waiting
// for a click that never comes.
void InstallStrictPrompts();
