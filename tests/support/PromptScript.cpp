/*
 * Scripts the prompts a test expects. While a PromptScript lives it is the current prompt handler.
 * Tests queue prompts with chained Expect calls. Each prompt the code shows takes the front of the
 * queue, is checked against the expected kind, text, title, flags or names, and then gets the
 * scripted answer. Unexpected or mismatched prompts record a gtest failure and return the answer
 * that does least. The destructor reports every queued prompt that was never shown, then restores
 * the earlier handler. InstallStrictPrompts sets a handler that fails on every prompt.
 */
#include "PromptScript.h"

#include "platform/Clock.h"

#include <QFileInfo>
#include <QPointer>
#include <gtest/gtest.h>

namespace {
QString KindName(CommonDialogKind k) {
    switch (k) {
    case CommonDialogKind::Open: return QStringLiteral("Open");
    case CommonDialogKind::Save: return QStringLiteral("Save");
    case CommonDialogKind::Color: return QStringLiteral("Color");
    case CommonDialogKind::Printer: return QStringLiteral("Printer");
    }
    return QString();
}

// The answer an unexpected box gets: the one that does least.
int SafeAnswer(int flags) {
    // The low three bits select the button set. For example, vbYesNoCancel is answered with
    // vbCancel and vbYesNo with vbNo.
    switch (flags & 0x7) {
    case vbOKCancel: case vbYesNoCancel: case vbRetryCancel: return vbCancel;
    case vbYesNo: return vbNo;
    case vbAbortRetryIgnore: return vbAbort;
    default: return vbOK;
    }
}
}  // namespace

PromptScript::PromptScript() {
    // The previous handler is kept as a pointer, so it must outlive this script.
    previous_ = &CurrentPromptHandler();
    SetPromptHandler(this);
}

PromptScript::~PromptScript() {
    // Prompts still queued are reported before the earlier handler is given back.
    Verify();
    // give back the handler that was in force before
    SetPromptHandler(previous_);
}

PromptScript& PromptScript::ExpectMsgBox(const QString& text, const QString& title, int flags, int answer) {
    Expected e;
    e.kind = Kind::MsgBox;
    e.text = text;
    e.title = title;
    e.flags = flags;
    e.answer = answer;
    expected_.push_back(std::move(e));
    return *this;
}

PromptScript& PromptScript::ExpectMsgBoxHeld(const QString& text, const QString& title, int flags, int answer,
                                             int holdMs) {
    ExpectMsgBox(text, title, flags, answer);
    // MsgBox waits this long before answering.
    expected_.back().holdMs = holdMs;
    return *this;
}

PromptScript& PromptScript::ExpectMsgBoxAnyFlags(const QString& text, const QString& title, int answer) {
    // A flags value of -1 skips the flag comparison, since MsgBox checks flags only when e.flags
    // >= 0.
    return ExpectMsgBox(text, title, -1, answer);
}

PromptScript& PromptScript::ExpectMsgBoxStartingWith(const QString& prefix, const QString& title, int flags,
                                                     int answer) {
    ExpectMsgBox(prefix, title, flags, answer);
    // With prefix set, the shown text only has to start with the expected text.
    expected_.back().prefix = true;
    return *this;
}

PromptScript& PromptScript::ExpectInputBox(const QString& prompt, const QString& title, const QString& answerText) {
    Expected e;
    e.kind = Kind::InputBox;
    e.text = prompt;
    e.title = title;
    e.input = answerText;
    expected_.push_back(std::move(e));
    return *this;
}

PromptScript& PromptScript::ExpectInputBoxCancel(const QString& prompt, const QString& title) {
    Expected e;
    e.kind = Kind::InputBox;
    e.text = prompt;
    e.title = title;
    expected_.push_back(std::move(e));
    return *this;
}

PromptScript& PromptScript::ExpectForm(const QString& formName, std::function<void(QDialog&)> act) {
    Expected e;
    e.kind = Kind::Form;
    e.formName = formName;
    e.formAct = std::move(act);
    expected_.push_back(std::move(e));
    return *this;
}

PromptScript& PromptScript::ExpectFileDialog(CommonDialogKind kind, std::function<bool(CommonDialog&)> act) {
    Expected e;
    e.kind = Kind::Dialog;
    e.dialogKind = kind;
    e.dialogAct = std::move(act);
    expected_.push_back(std::move(e));
    return *this;
}

PromptScript& PromptScript::ExpectFileDialog(CommonDialogKind kind, const QString& fileName) {
    // Accepts the dialog with the given path, and the file name alone as FileTitle.
    return ExpectFileDialog(kind, [fileName](CommonDialog& d) {
        d.FileName = fileName;
        d.FileTitle = QFileInfo(fileName).fileName();
        return true;
    });
}

PromptScript& PromptScript::ExpectFileDialogCancel(CommonDialogKind kind) {
    return ExpectFileDialog(kind, [](CommonDialog&) { return false; });
}

PromptScript& PromptScript::ExpectPopup(const QString& menuName, const QString& answerCaption) {
    Expected e;
    e.kind = Kind::Popup;
    // formName holds the menu name and text holds the caption to choose.
    e.formName = menuName;
    e.text = answerCaption;
    expected_.push_back(std::move(e));
    return *this;
}

PromptScript& PromptScript::ExpectPopup(const QStringList& captions, const QString& answerCaption) {
    // An empty menu name skips the name check, so only the captions are compared.
    return ExpectPopup(QString(), captions, answerCaption);
}

PromptScript& PromptScript::ExpectPopup(const QString& menuName, const QStringList& captions,
                                        const QString& answerCaption) {
    Expected e;
    e.kind = Kind::Popup;
    e.formName = menuName;
    e.captions = captions;
    e.text = answerCaption;
    expected_.push_back(std::move(e));
    return *this;
}

QString PromptScript::Describe(const Expected& e) {
    switch (e.kind) {
    case Kind::MsgBox: return QStringLiteral("MsgBox[%1] %2").arg(e.title, e.text);
    case Kind::InputBox: return QStringLiteral("InputBox[%1] %2").arg(e.title, e.text);
    case Kind::Form: return QStringLiteral("Form ") + e.formName;
    case Kind::Dialog: return KindName(e.dialogKind);
    case Kind::Popup:
        return QStringLiteral("Popup ") + (e.formName.isEmpty() ? e.captions.join(u'|') : e.formName);
    }
    return QString();
}

void PromptScript::Verify() {
    for (const Expected& e : expected_)
        ADD_FAILURE() << "Expected prompt never shown: " << Describe(e).toStdString();
    expected_.clear();
}

bool PromptScript::takeNext(Kind kind, const QString& shown, Expected& out) {
    // Every shown prompt is logged in seen_, including unexpected ones.
    seen_ << shown;
    if (expected_.empty()) {
        ADD_FAILURE() << "Unexpected prompt: " << shown.toStdString();
        return false;
    }
    Expected& front = expected_.front();
    // Prompts must arrive in script order. On a kind mismatch the front entry stays queued, so
    // Verify reports it later as never shown.
    if (front.kind != kind) {
        ADD_FAILURE() << "Unexpected prompt: " << shown.toStdString()
                      << "\n  expected: " << Describe(front).toStdString();
        return false;
    }
    out = std::move(front);
    expected_.pop_front();
    return true;
}

int PromptScript::MsgBox(const QString& text, int flags, const QString& title) {
    Expected e;
    const QString shown = QStringLiteral("MsgBox[%1] %2").arg(title, text);
    if (!takeNext(Kind::MsgBox, shown, e)) return SafeAnswer(flags);
    bool ok = true;
    const bool textOk = e.prefix ? text.startsWith(e.text) : e.text == text;
    if (!textOk || e.title != title) {
        ADD_FAILURE() << "Message box differs.\n  shown:    [" << title.toStdString() << "] " << text.toStdString()
                      << "\n  expected: [" << e.title.toStdString() << "] " << e.text.toStdString();
        ok = false;
    }
    if (e.flags >= 0 && e.flags != flags) {
        ADD_FAILURE() << "Message box \"" << text.toStdString() << "\" shown with flags " << flags
                      << ", expected " << e.flags;
        ok = false;
    }
    // The hold also applies after a mismatch.
    if (e.holdMs > 0) WaitMs(e.holdMs);
    // Any mismatch returns the least-acting answer instead of the scripted one.
    return ok ? e.answer : SafeAnswer(flags);
}

std::optional<QString> PromptScript::InputBox(const QString& prompt, const QString& title, const QString& def) {
    Expected e;
    const QString shown = QStringLiteral("InputBox[%1] %2").arg(title, prompt);
    if (!takeNext(Kind::InputBox, shown, e)) return std::nullopt;
    if (e.text != prompt || e.title != title) {
        ADD_FAILURE() << "Input box differs.\n  shown:    [" << title.toStdString() << "] " << prompt.toStdString()
                      << "\n  expected: [" << e.title.toStdString() << "] " << e.text.toStdString();
        return std::nullopt;
    }
    return e.input;
}

int PromptScript::ShowModalForm(QDialog& form, const QString& formName) {
    Expected e;
    if (!takeNext(Kind::Form, QStringLiteral("Form ") + formName, e)) return QDialog::Rejected;
    if (e.formName != formName) {
        ADD_FAILURE() << "Form " << formName.toStdString() << " shown, expected " << e.formName.toStdString();
        return QDialog::Rejected;
    }
    QPointer<QDialog> guard(&form);   // the handler may unload (delete) the form
    // Starts as Rejected, so a handler that sets nothing yields Rejected.
    form.setResult(QDialog::Rejected);
    form.show();                      // a modal form is visible while its handler works
    if (e.formAct) e.formAct(form);
    // If the handler deleted the form, the result is Rejected.
    if (!guard) return QDialog::Rejected;
    // A form still open is closed with whatever result the handler set.
    if (form.isVisible()) form.done(form.result());
    return form.result();
}

bool PromptScript::CommonDialogShow(CommonDialog& dlg, CommonDialogKind kind) {
    Expected e;
    if (!takeNext(Kind::Dialog, KindName(kind), e)) return false;
    if (e.dialogKind != kind) {
        ADD_FAILURE() << "Common dialog " << KindName(kind).toStdString() << " shown, expected "
                      << KindName(e.dialogKind).toStdString();
        return false;
    }
    // Without an action, the dialog counts as accepted.
    return e.dialogAct ? e.dialogAct(dlg) : true;
}

int PromptScript::PopupMenu(const QString& menuName, const std::vector<PopupItem>& items) {
    QStringList captions;
    for (const PopupItem& item : items) captions << item.caption;
    // Stored before the checks, so a test can inspect the items even after a failure.
    lastPopup_ = items;
    Expected e;
    if (!takeNext(Kind::Popup, QStringLiteral("Popup ") + menuName, e)) return -1;
    if (!e.formName.isEmpty() && e.formName != menuName) {
        ADD_FAILURE() << "Popup " << menuName.toStdString() << " shown, expected " << e.formName.toStdString();
        return -1;
    }
    if (!e.captions.isEmpty() && e.captions != captions) {
        ADD_FAILURE() << "Popup " << menuName.toStdString() << " shows " << captions.join(u'|').toStdString()
                      << ", expected " << e.captions.join(u'|').toStdString();
        return -1;
    }
    // An empty answer caption dismisses the menu without a choice.
    if (e.text.isEmpty()) return -1;
    // Returns the index of the first enabled item with that caption; a disabled match is reported
    // as not found.
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].caption == e.text && items[i].enabled) return int(i);
    ADD_FAILURE() << "Popup " << menuName.toStdString() << " has no enabled item \"" << e.text.toStdString()
                  << "\"; it shows " << captions.join(u'|').toStdString();
    return -1;
}

namespace {
// Records a failure for every prompt and returns the same least-acting answers as the script does.
class StrictPromptHandler : public PromptHandler {
public:
    int MsgBox(const QString& text, int flags, const QString& title) override {
        ADD_FAILURE() << "Prompt shown without a script: MsgBox[" << title.toStdString() << "] " << text.toStdString();
        return SafeAnswer(flags);
    }
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString&) override {
        ADD_FAILURE() << "Prompt shown without a script: InputBox[" << title.toStdString() << "] " << prompt.toStdString();
        return std::nullopt;
    }
    int ShowModalForm(QDialog&, const QString& formName) override {
        ADD_FAILURE() << "Prompt shown without a script: Form " << formName.toStdString();
        return QDialog::Rejected;
    }
    bool CommonDialogShow(CommonDialog&, CommonDialogKind kind) override {
        ADD_FAILURE() << "Prompt shown without a script: " << KindName(kind).toStdString();
        return false;
    }
    void Beep() override {}  // a beep is no prompt: silent in tests
    int PopupMenu(const QString& menuName, const std::vector<PopupItem>&) override {
        ADD_FAILURE() << "Prompt shown without a script: Popup " << menuName.toStdString();
        return -1;
    }
};
}  // namespace

void InstallStrictPrompts() {
    // Static, so the installed pointer stays valid across all tests; calling this again reinstalls
    // the same object.
    static StrictPromptHandler strict;
    SetPromptHandler(&strict);
}
