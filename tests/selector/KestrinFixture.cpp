/*
 * Runs each Kestrin test in its own temporary program folder. SetUp points the application path at
 * that folder, and tests build the database there and drive the window through its controls.
 * TearDown unloads the window, runs its deferred deletion and then restores the earlier path.
 */
#include "KestrinFixture.h"

#include "platform/Files.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QComboBox>
#include <QPushButton>

namespace kestrintest {

void KestrinTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    previousAppPath = AppPath();
    SetAppPath(dir.path());
}

void KestrinTest::TearDown() {
    frmKestrin::Unload();
    Flush();
    SetAppPath(previousAppPath);
}

QString KestrinTest::DbPath() const { return dir.filePath(QStringLiteral("仪器配置.mdb")); }

void KestrinTest::MakeDb(const std::vector<std::vector<QVariant>>& rows) {
    ASSERT_TRUE(CreateDb(DbPath(), StandardSchema()));
    for (const auto& r : rows) ASSERT_TRUE(InsertRow(DbPath(), r));
}

frmKestrin& KestrinTest::Open() {
    frmKestrin& f = frmKestrin::Get();
    f.show();
    return f;
}

void KestrinTest::Choose(int group, int entry) {
    frmKestrin& f = frmKestrin::Get();
    f.Option1[group]->click();
    f.Combo1[group]->setCurrentIndex(entry);
}

void KestrinTest::Confirm(int answer) {
    // The answer is queued before the click because the closing question is asked during the click
    // itself.
    script.ExpectMsgBox(kDoneQuestion, kTitle, kDoneFlags, answer);
    frmKestrin::Get().cmdOK->click();
}

void KestrinTest::Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace kestrintest
