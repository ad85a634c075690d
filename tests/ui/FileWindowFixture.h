#pragma once
// The main window over a fresh program folder, offline, with a named sample
// file current, for the tests of start-up, shutdown and the file commands.
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include "platform/Database.h"
#include "platform/Files.h"
#include "platform/FlexGrid.h"
#include "platform/ProgramEnd.h"
#include "state/Locks.h"
#include "state/VyrModule.h"
#include "storage/SampleFile.h"
#include "storage/SampleTables.h"
#include "support/ProgramFolder.h"
#include "support/PromptScript.h"
#include "ui/conditions/frmCondition.h"
#include "ui/main/frmMain.h"

class FileWindowTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        if (IsSkipped()) return;
        frmMain::Unload();
        frmCondition::Unload();
        vm.InstrID = 2;
        vm.ChannelCount = 2;
        vm.InstrCfg[2] = 2;
        vm.LegacyFileOpen = 0;
        f = &frmMain::Get();
        vm.LinkState = LinkFailed;  // offline: nothing is sent
        SetLinkState(2);
        SetEndProgramAction([this] { ++ends; });
    }
    void TearDown() override
    {
        SetEndProgramAction({});
        frmMain::Unload();
        frmCondition::Unload();
        ProgramFolderTest::TearDown();
    }

    QString Sample(const QString& name) const { return folder->File("Sample/" + name); }
    QString Pic(const QString& name) const { return folder->File("pic/" + name); }

    // A copy of the template under Sample/.
    QString NewSampleFile(const QString& name) const
    {
        const QString p = Sample(name);
        EXPECT_TRUE(CopyFileOver(SampleTemplatePath(), p));
        return p;
    }

    // Makes path the current file (as a file command would have).
    void MakeCurrent(const QString& path)
    {
        vm.SampleFilePath = path;
        f->ShowCurrentFile();
        f->FirstActivationDone = true;
    }

    // Channel A with a lamp and ticked as working lamp, so that the
    // condition tab can be left.
    void TickWorkingLamp()
    {
        vm.ChannelElement[0] = "As";
        f->Check1[0]->setValue(1);
    }

    static void AddRow(const QString& path, const QString& table, const QMap<QString, QVariant>& fields)
    {
        auto db = Database::Open(path);
        auto rs = db->OpenRecordset(table);
        rs->AddNew();
        for (auto it = fields.begin(); it != fields.end(); ++it) rs->SetField(it.key(), it.value());
        rs->Update();
    }

    static int RowCount(const QString& path, const QString& table)
    {
        auto db = Database::Open(path);
        return db->OpenRecordset(table)->RecordCount();
    }

    static QByteArray Bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString Title(const QString& path)
    {
        return QStringLiteral("Vyrwork原子荧光光度计工作软件 V7.62 —— 当前打开的文件是：") + path;
    }

    frmMain* f = nullptr;
    int ends = 0;
};
