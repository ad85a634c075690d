#pragma once
// The conditions dialog on a fresh program folder and sample file, with the
// main window loaded (the slope-reset switch refits its curves).
#include "storage/StorageFixture.h"
#include "support/PromptScript.h"
#include "ui/conditions/frmCondition.h"

#include <QCoreApplication>

class ConditionTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        if (IsSkipped()) return;
        dropDialog();
        // No reading step unless a test makes one (the shared state keeps
        // the programme of an earlier test).
        for (uint8_t& read : vm.StepRead) read = 0;
    }
    void TearDown() override
    {
        dropDialog();
        StorageTest::TearDown();
    }
    static void dropDialog()
    {
        frmCondition::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A freshly loaded dialog on `tab` (or its design tab), filled as its
    // activation does, not shown.
    frmCondition& open(int tab = -1)
    {
        frmCondition& f = frmCondition::Get();
        if (tab >= 0) f.SSTab1->setTab(tab);
        f.Form_Activate();
        return f;
    }
    // Enter pressed in a box after its text was typed.
    static void enter(VbTextBox* box, const QString& text)
    {
        box->setText(text);
        box->TypeKey(13);
    }
    // A message box without a title of its own, OK only.
    static void expectNotice(PromptScript& s, const QString& text)
    {
        s.ExpectMsgBox(text, QStringLiteral("Vyrwork"), 0, 1);
    }
};
