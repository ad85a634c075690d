#pragma once
// An older multi-file database built from data/legacy-schema.sql with the
// host tool vyr-mkdata, made the current file of the main window as the
// open command leaves it (LegacyFileOpen 1, path in SampleFilePath and in
// the file label).
#include "StorageFixture.h"
#include "storage/IndexForm.h"

#include <QCoreApplication>
#include <QProcess>

class LegacyTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        older = folder->File(QStringLiteral("Sample/older.mdb"));
        ASSERT_EQ(QProcess::execute(QStringLiteral(VYR_MKDATA_TOOL),
                                    {QStringLiteral(VYR_LEGACY_SCHEMA), older}), 0);
        vm.SampleFilePath = older;
        form->Label31->setText(older);
        vm.LegacyFileOpen = 1;
        vm.LegacyFileNo = -1;
        vm.LegacyFileElement[0].clear();
        vm.LegacyFileElement[1].clear();
        form->StoredLoadCount = 0;
        form->FileLoadState = 0;
    }
    void TearDown() override
    {
        IndexForm::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        vm.LegacyFileOpen = 0;
        vm.InstrID = 1;
        // Row counts survive the window's reset; the next test starts without ours.
        for (int16_t& n : vm.GridCount) n = 0;
        StorageTest::TearDown();
    }

    void Add(const QString& table, const Row& fields) const { AddRow(table, fields, older); }
    std::vector<Row> OlderRows(const QString& table) const { return Rows(table, older); }
    QByteArray OlderBytes() const
    {
        QFile f(older);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    QString older;
};
