/*
 * Tests PromptScript, which answers message boxes, input boxes, modal forms, common dialogs and
 * popup menus from a list of expectations in the order shown, and records a line per prompt in
 * Seen. A prompt that is unexpected or differs from the script raises a non-fatal test failure and
 * gets the cautious answer (Cancel, No, empty text or no menu item) instead of waiting.
 * Expectations still unmet when the script is destroyed also fail. CommonDialog tests check
 * CancelError, filters, colour and printer setup. Two on-screen tests drop the handler and drive
 * the real Qt widgets from a zero-delay timer, then reinstall the strict handler.
 */
#include "platform/Canvas.h"
#include "platform/CommonDialog.h"
#include "platform/Prompt.h"
#include "platform/Values.h"
#include "support/PromptScript.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

TEST(PromptScript, AnswersMessageBoxesInOrderWithTheirExactTextAndTitle) {
    PromptScript script;
    // Expectations are matched in order, each by text, title and flags, and each returns its
    // scripted answer.
    script.ExpectMsgBox(QStringLiteral("仪器无载气，不能进行测量！"), QStringLiteral("Vyrwork"), vbOKOnly, vbOK)
        .ExpectMsgBox(QStringLiteral("是否保存？"), QStringLiteral("提示"), vbYesNo + vbQuestion, vbNo);
    // With no title given, the box takes the program's title, which the script expects here.
    EXPECT_EQ(MsgBox(QStringLiteral("仪器无载气，不能进行测量！")), vbOK) << "no title gives the program's title";
    EXPECT_EQ(MsgBox(QStringLiteral("是否保存？"), vbYesNo + vbQuestion, QStringLiteral("提示")), vbNo);
    EXPECT_EQ(script.Pending(), 0);
    // Each entry in Seen reads "MsgBox[title] text".
    EXPECT_EQ(script.Seen(), (QStringList{QStringLiteral("MsgBox[Vyrwork] 仪器无载气，不能进行测量！"),
                                          QStringLiteral("MsgBox[提示] 是否保存？")}));
}

TEST(PromptScript, UnexpectedOrDifferentPromptFailsTheTestAndGetsTheSafeAnswer) {
    PromptScript script;
    int answer = 0;
    // With nothing expected, the box gets Cancel.
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("覆盖?"), vbOKCancel, QStringLiteral("提示")),
                            "Unexpected prompt: MsgBox[提示] 覆盖?");
    EXPECT_EQ(answer, vbCancel);

    script.ExpectMsgBox(QStringLiteral("删除?"), QStringLiteral("提示"), vbYesNo, vbYes);
    // A box whose text differs gets No, never the scripted Yes.
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("删除吗?"), vbYesNo, QStringLiteral("提示")),
                            "Message box differs");
    EXPECT_EQ(answer, vbNo) << "a box that differs from the script is not answered Yes";

    script.ExpectMsgBox(QStringLiteral("继续?"), QStringLiteral("提示"), vbYesNo + vbQuestion, vbYes);
    // The flags differ only in the icon part: vbYesNo with vbExclamation against vbYesNo with
    // vbQuestion, whose sums the message quotes.
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("继续?"), vbYesNo + vbExclamation, QStringLiteral("提示")),
                            "shown with flags 52, expected 36");
    EXPECT_EQ(answer, vbNo);

    QString typed = QStringLiteral("x");
    // An unexpected input box returns an empty string, replacing the "x" set before.
    EXPECT_NONFATAL_FAILURE(typed = InputBox(QStringLiteral("输入"), QStringLiteral("提示")), "Unexpected prompt");
    EXPECT_EQ(typed, QString());
}

TEST(PromptScript, WithoutAScriptAPromptFailsInsteadOfWaiting) {
    int answer = 0;
    // Even without a PromptScript, the strict handler fails the test and answers No instead of
    // blocking on a modal box.
    EXPECT_NONFATAL_FAILURE(answer = MsgBox(QStringLiteral("是否退出?"), vbYesNo, QStringLiteral("操作提示")),
                            "Prompt shown without a script: MsgBox[操作提示] 是否退出?");
    EXPECT_EQ(answer, vbNo);
    QDialog form;
    EXPECT_NONFATAL_FAILURE(ShowModalForm(form, QStringLiteral("frmCondition")), "Form frmCondition");
}

TEST(PromptScript, ExpectedPromptThatNeverCameFailsTheTest) {
    // The script's destructor reports any expectation that was never used.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript script;
            script.ExpectMsgBox(QStringLiteral("完成"), QStringLiteral("操作提示"), vbOKOnly, vbOK);
        },
        "Expected prompt never shown: MsgBox[操作提示] 完成");
}

TEST(PromptScript, InputBoxGivesTheTypedTextOrEmptyOnCancel) {
    PromptScript script;
    script.ExpectInputBox(QStringLiteral("请输入文件号"), QStringLiteral("提示"), QStringLiteral("12"))
        .ExpectInputBoxCancel(QStringLiteral("请输入文件号"), QStringLiteral("提示"));
    EXPECT_EQ(InputBox(QStringLiteral("请输入文件号"), QStringLiteral("提示"), QStringLiteral("1")), QStringLiteral("12"));
    // A cancelled input box returns an empty string, not the default "1".
    EXPECT_EQ(InputBox(QStringLiteral("请输入文件号"), QStringLiteral("提示"), QStringLiteral("1")), QString());
}

TEST(PromptScript, OwnModalFormIsWorkedByTheScriptAndCanDeleteItself) {
    PromptScript script;
    QDialog form;
    auto* check = new QCheckBox(&form);
    auto* ok = new QPushButton(QStringLiteral("确定"), &form);
    QObject::connect(ok, &QPushButton::clicked, &form, &QDialog::accept);
    // The callback runs while the form is visible. Clicking the button accepts the dialog, so
    // ShowModalForm returns Accepted and the form ends hidden.
    script.ExpectForm(QStringLiteral("frmPort"), [](QDialog& f) {
        EXPECT_TRUE(f.isVisible()) << "the form is shown while the script works it";
        f.findChild<QCheckBox*>()->setChecked(true);
        f.findChild<QPushButton*>()->click();
    });
    EXPECT_EQ(ShowModalForm(form, QStringLiteral("frmPort")), QDialog::Accepted);
    EXPECT_TRUE(check->isChecked());
    EXPECT_FALSE(form.isVisible());

    // a form that unloads itself while being worked
    auto* self = new QDialog;
    // A form deleted by its own callback must not be touched afterwards, and the call returns
    // Rejected.
    script.ExpectForm(QStringLiteral("frmLoad"), [](QDialog& f) { delete &f; });
    EXPECT_EQ(ShowModalForm(*self, QStringLiteral("frmLoad")), QDialog::Rejected);
}

TEST(CommonDialog, CancelRaisesTheCancelErrorOnlyWhenAskedAndTheSettingSticks) {
    PromptScript script;
    CommonDialog cd;
    cd.FileName = QStringLiteral("old.sam");
    script.ExpectFileDialogCancel(CommonDialogKind::Open);
    // CancelError is false at first, so Cancel raises nothing and keeps the old FileName.
    EXPECT_NO_THROW(cd.ShowOpen());
    EXPECT_EQ(cd.FileName, QStringLiteral("old.sam")) << "Cancel leaves the file name";

    cd.CancelError = true;
    script.ExpectFileDialog(CommonDialogKind::Save, QStringLiteral("/tmp/新文件.sam"));
    cd.ShowSave();
    EXPECT_EQ(cd.FileName, QStringLiteral("/tmp/新文件.sam"));
    // FileTitle is only the name part of the chosen path.
    EXPECT_EQ(cd.FileTitle, QStringLiteral("新文件.sam"));

    // another user of the same control still has CancelError set
    script.ExpectFileDialogCancel(CommonDialogKind::Color);
    try {
        cd.ShowColor();
        ADD_FAILURE() << "Cancel with CancelError did not raise";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number, cdlCancel);
    }
    script.ExpectFileDialog(CommonDialogKind::Color, [](CommonDialog& d) {
        EXPECT_EQ(d.Color, 0);
        d.Color = RGB(255, 0, 0);
        return true;
    });
    cd.ShowColor();
    // RGB puts red in the low byte, so RGB(255, 0, 0) reads back as 0x0000FF.
    EXPECT_EQ(cd.Color, 0x0000FF);
}

TEST(CommonDialog, FilterTurnsIntoQtNameFilters) {
    CommonDialog cd;
    cd.Filter = QStringLiteral("样品文件(*.sam)|*.sam|数据库|*.mdb;*.sam|所有文件|*.*");
    // Each "description|pattern" pair becomes "description (patterns)". Semicolons between
    // patterns become spaces, and pairs are joined with ";;".
    EXPECT_EQ(cd.FilterForQt(),
              QStringLiteral("样品文件(*.sam) (*.sam);;数据库 (*.mdb *.sam);;所有文件 (*.*)"));
}

// The program's own message box: Chinese buttons, the caller's title, the answer of the button pressed.
TEST(MsgBoxOnScreen, ShowsChineseButtonsAndReturnsTheButtonPressed) {
    // A null handler makes MsgBox show its own dialog. The Restore destructor reinstalls the
    // strict handler even when the test ends early.
    SetPromptHandler(nullptr);   // the program's own dialogs for this test
    struct Restore { ~Restore() { InstallStrictPrompts(); } } restore;
    struct Case { int flags; const char* press; int expected; QStringList buttons; } cases[] = {
        {vbYesNo + vbQuestion, "否", vbNo, {QStringLiteral("是"), QStringLiteral("否")}},
        {vbOKCancel + vbExclamation, "确定", vbOK, {QStringLiteral("确定"), QStringLiteral("取消")}},
        {vbOKOnly, "确定", vbOK, {QStringLiteral("确定")}},
        {vbYesNoCancel, "取消", vbCancel, {QStringLiteral("是"), QStringLiteral("否"), QStringLiteral("取消")}},
    };
    for (const Case& c : cases) {
        QString title, text;
        QStringList buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The zero-delay timer fires once the modal box runs its event loop. It records the box,
        // presses the wanted button, and otherwise rejects so the test cannot hang. The ASSERT
        // leaves only the lambda.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            for (QAbstractButton* b : box->buttons()) buttons << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QString::fromUtf8(c.press)) { b->click(); return; }
            box->reject();
        });
        // The OK-only case passes an empty title to check that the program's own title is used.
        EXPECT_EQ(MsgBox(QStringLiteral("文件已存在"), c.flags, c.flags == vbOKOnly ? QString() : QStringLiteral("操作提示")),
                  c.expected);
        EXPECT_EQ(title, c.flags == vbOKOnly ? QStringLiteral("Vyrwork") : QStringLiteral("操作提示"));
        EXPECT_EQ(text, QStringLiteral("文件已存在"));
        // Buttons are compared sorted, so their order on screen does not matter.
        buttons.sort();
        QStringList want = c.buttons;
        want.sort();
        EXPECT_EQ(buttons, want);
        // The 0x70 mask keeps only the icon part of the flags.
        if ((c.flags & 0x70) == vbQuestion) {
            EXPECT_EQ(icon, QMessageBox::Question);
        }
    }
}

TEST(CommonDialog, PrinterSetUpWorksOnThePrinterTheReportsUse) {
    PromptScript script;
    CommonDialog cd;
    const QString saved = SystemPrinter().OutputFile();
    script.ExpectFileDialog(CommonDialogKind::Printer, [](CommonDialog&) {
        // The callback changes the output file on ProgramPrinter. SystemPrinter is expected to see
        // that change after ShowPrinter.
        ProgramPrinter().setOutputFileName(QStringLiteral("/tmp/vyr-report.pdf"));
        return true;
    });
    cd.ShowPrinter();
    EXPECT_EQ(SystemPrinter().OutputFile(), QStringLiteral("/tmp/vyr-report.pdf"));
    EXPECT_TRUE(PrinterAvailable());
    // The saved output file is restored for later tests.
    SystemPrinter().SetOutputFile(saved);
}

TEST(PromptScript, BeepsAreCountedBetweenPromptsAndNeverFailOrShowInSeen) {
    PromptScript script;
    script.ExpectMsgBox(QStringLiteral("范围?"), QStringLiteral("提示"), vbOKOnly, vbOK);
    Beep();
    MsgBox(QStringLiteral("范围?"), vbOKOnly, QStringLiteral("提示"));
    Beep();
    EXPECT_EQ(script.Beeps(), 2);
    // Beeps are only counted. They add nothing to Seen and never fail the test.
    EXPECT_EQ(script.Seen(), QStringList{QStringLiteral("MsgBox[提示] 范围?")});
    script.ResetBeeps();
    EXPECT_EQ(script.Beeps(), 0);
}

// A popup menu: the handler sees the visible items in order and the chosen
// item's command runs before PopupMenu returns; a dismissed menu, a disabled
// item or a menu that differs from the script runs nothing.
TEST(PromptScript, PopupMenuRunsTheChosenItemOnly) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("loads"));
    QAction* load = menu.addAction(QStringLiteral("调入数据文件"));
    menu.addSeparator();
    // Hidden items are left out of the captions the script sees, and the separator appears as "-".
    QAction* hidden = menu.addAction(QStringLiteral("隐藏"));
    hidden->setVisible(false);
    QAction* del = menu.addAction(QStringLiteral("删除文件"));
    QStringList ran;
    QObject::connect(load, &QAction::triggered, [&] { ran << QStringLiteral("load"); });
    QObject::connect(del, &QAction::triggered, [&] { ran << QStringLiteral("delete"); });

    PromptScript script;
    // The first expectation matches by captions and chooses an item. The second matches by the
    // menu's object name, and an empty choice means the menu is dismissed.
    script.ExpectPopup(QStringList{QStringLiteral("调入数据文件"), QStringLiteral("-"), QStringLiteral("删除文件")},
                       QStringLiteral("删除文件"))
        .ExpectPopup(QStringLiteral("loads"), QString());
    EXPECT_EQ(PopupMenu(menu), del);
    EXPECT_EQ(ran, QStringList{QStringLiteral("delete")});
    EXPECT_EQ(PopupMenu(menu), nullptr) << "dismissed";
    EXPECT_EQ(ran, QStringList{QStringLiteral("delete")});
    // Seen names a popup by its object name in both cases.
    EXPECT_EQ(script.Seen(), (QStringList{QStringLiteral("Popup loads"), QStringLiteral("Popup loads")}));

    del->setEnabled(false);
    script.ExpectPopup(QStringLiteral("loads"), QStringLiteral("删除文件"));
    QAction* chosen = load;
    // A disabled item cannot be chosen. The call fails the test and returns no action, so no
    // command runs.
    EXPECT_NONFATAL_FAILURE(chosen = PopupMenu(menu), "no enabled item \"删除文件\"");
    EXPECT_EQ(chosen, nullptr);

    script.ExpectPopup(QStringLiteral("VKBlank"), QStringLiteral("调入数据文件"));
    EXPECT_NONFATAL_FAILURE(chosen = PopupMenu(menu), "Popup loads shown, expected VKBlank");
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(ran, QStringList{QStringLiteral("delete")});

    // The inner script expects a popup that is never shown, so its destructor fails the test.
    EXPECT_NONFATAL_FAILURE(
        {
            PromptScript inner;
            inner.ExpectPopup(QStringLiteral("loads"), QStringLiteral("调入数据文件"));
        },
        "Expected prompt never shown: Popup loads");
}

// The menu's opening handler sets its items up before they are read (as a
// menu's own Click ran before it opened); its closing handler runs after the
// choice, before the chosen command. Name and captions are both checked.
TEST(PromptScript, PopupMenuRunsItsOpeningHandlerFirst) {
    QMenu menu;
    menu.setObjectName(QStringLiteral("PrintSample"));
    QAction* all = menu.addAction(QStringLiteral("全部打印"));
    QAction* a = menu.addAction(QStringLiteral("打印A道"));
    QAction* b = menu.addAction(QStringLiteral("打印B道"));
    QStringList ran;
    // The opening handler disables B each time the menu opens, before the script reads the items.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        ran << QStringLiteral("open");
        b->setEnabled(false);
    });
    QObject::connect(&menu, &QMenu::aboutToHide, [&] { ran << QStringLiteral("close"); });
    QObject::connect(a, &QAction::triggered, [&] { ran << QStringLiteral("A"); });
    const QStringList captions{QStringLiteral("全部打印"), QStringLiteral("打印A道"), QStringLiteral("打印B道")};

    PromptScript script;
    script.ExpectPopup(QStringLiteral("PrintSample"), captions, QStringLiteral("打印A道"));
    EXPECT_EQ(PopupMenu(menu), a);
    // The closing handler runs after the choice is made but before the chosen item's command.
    EXPECT_EQ(ran, (QStringList{QStringLiteral("open"), QStringLiteral("close"), QStringLiteral("A")}));
    // LastPopup holds the states of the three items from the last popup.
    ASSERT_EQ(script.LastPopup().size(), 3u);
    EXPECT_TRUE(script.LastPopup()[0].enabled);
    EXPECT_FALSE(script.LastPopup()[2].enabled) << "read before the opening handler ran";

    // Disabled by the opening handler, so it cannot be chosen.
    script.ExpectPopup(QStringLiteral("PrintSample"), captions, QStringLiteral("打印B道"));
    QAction* chosen = all;
    EXPECT_NONFATAL_FAILURE(chosen = PopupMenu(menu), "no enabled item \"打印B道\"");
    EXPECT_EQ(chosen, nullptr);

    // The right captions under another menu's name are not the menu expected.
    script.ExpectPopup(QStringLiteral("VKBlank"), captions, QStringLiteral("全部打印"));
    EXPECT_NONFATAL_FAILURE(chosen = PopupMenu(menu), "Popup PrintSample shown, expected VKBlank");
    EXPECT_EQ(chosen, nullptr);
    // Of all the popups above, only the first ran a command.
    EXPECT_EQ(ran.count(QStringLiteral("A")), 1);
}

// The program's own popup menu: shown with the items' captions and states,
// the chosen one's command run.
TEST(PopupOnScreen, ShowsTheItemsAndRunsTheOnePicked) {
    SetPromptHandler(nullptr);
    struct Restore { ~Restore() { InstallStrictPrompts(); } } restore;
    QMenu menu;
    menu.setObjectName(QStringLiteral("loads"));
    QAction* load = menu.addAction(QStringLiteral("调入数据文件"));
    menu.addSeparator();
    QAction* del = menu.addAction(QStringLiteral("删除文件"));
    del->setEnabled(false);
    int loads = 0;
    QObject::connect(load, &QAction::triggered, [&] { ++loads; });
    QStringList shown;
    QList<bool> enabled;
    // The timer reads the shown menu, records each caption or "-" with its enabled state, then
    // activates the first item and presses Return.
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions()) {
            shown << (a->isSeparator() ? QStringLiteral("-") : a->text());
            enabled << a->isEnabled();
        }
        popup->setActiveAction(popup->actions().first());
        QTest::keyClick(popup, Qt::Key_Return);
    });
    EXPECT_EQ(PopupMenu(menu), load);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("调入数据文件"), QStringLiteral("-"), QStringLiteral("删除文件")}));
    // The separator and the disabled item are both listed as not enabled, and only the load
    // command ran.
    EXPECT_EQ(enabled, (QList<bool>{true, false, false}));
}
