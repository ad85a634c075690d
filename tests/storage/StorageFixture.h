#pragma once
// Each test gets its own program folder, the main window, the shared state at
// its start values and a fresh sample file copied from the delivered template.
#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "support/ProgramFolder.h"
#include "ui/main/frmMain.h"

#include <QFile>
#include <QMap>
#include <QVariant>
#include <gtest/gtest.h>
#include <vector>

using Row = QMap<QString, QVariant>;

// Per-channel field names of the sample file, written out as the file has
// them (channel D's intensity is "dif").
inline const QString kIFField[4] = {"aIF", "bIF", "cIF", "dif"};
inline const QString kConcField[4] = {"aConc", "bConc", "cConc", "dConc"};
inline const QString kRSDField[4] = {"aRSD", "bRSD", "cRSD", "dRSD"};
inline const QString kBlankField[4] = {"ablank", "bblank", "cblank", "dblank"};
inline const QString kDLField[4] = {"aDL", "bDL", "cDL", "dDL"};

class StorageTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (IsSkipped()) return;
        form = &frmMain::Get();
        // Kept by the window's reset, so set here for every test.
        vm.InstrID = 1;
        vm.LegacyFileOpen = 0;
        InitModuleDefaults();
        vm.ChannelCount = 2;
        for (int ch = 0; ch < 4; ++ch) vm.ChannelOn[ch] = ch < 2 ? vbTrue : vbFalse;
        file = folder->File(QStringLiteral("Sample/test.sam"));
        ASSERT_TRUE(CopyFileOver(SampleTemplatePath(), file));
        vm.SampleFilePath = file;
    }

    // Every row of a table in stored order, field name -> raw value.
    std::vector<Row> Rows(const QString& table, const QString& path = QString()) const
    {
        std::vector<Row> out;
        auto db = Database::Open(path.isEmpty() ? file : path);
        auto rs = db->OpenRecordset(table);
        const QStringList names = rs->FieldNames();
        if (rs->RecordCount() > 0) rs->MoveFirst();
        while (!rs->EOF_()) {
            Row r;
            for (const QString& n : names) r.insert(n, rs->Fields(n).Raw());
            out.push_back(r);
            rs->MoveNext();
        }
        return out;
    }

    // Appends one row with the given fields (others Null or their default).
    void AddRow(const QString& table, const Row& fields, const QString& path = QString()) const
    {
        auto db = Database::Open(path.isEmpty() ? file : path);
        auto rs = db->OpenRecordset(table);
        rs->AddNew();
        for (auto it = fields.begin(); it != fields.end(); ++it) rs->SetField(it.key(), it.value());
        rs->Update();
    }

    QByteArray FileBytes() const
    {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    frmMain* form = nullptr;
    QString file;
};
