// Commands of the file index: showing it from the file menu, loading the
// picked stored measurement into the main window, deleting it from the file.
#include "platform/Canvas.h"
#include "platform/Prompt.h"
#include "state/VyrModule.h"
#include "storage/IndexForm.h"
#include "storage/LegacyFile.h"
#include "storage/SampleFile.h"
#include "ui/main/frmMain.h"

void frmMain::DBFileIndex_Click()
{
    // A window already up without waiting (after the open command) cannot be
    // shown modally as well: it comes to the front instead.
    if (IndexForm::Loaded() && IndexForm::Get().isVisible()) {
        ShowIndexFormModeless();
        return;
    }
    IndexForm::ShowModal();
}

void frmMain::LoadAll_Click()
{
    DropGridEdits();
    if (StoredLoadCount > 0) {
        // A later load starts from an empty window; the furnace counts as not lit.
        FileLoadState = 2;
        const uint8_t link = vm.LinkState;
        Form_Load();
        vm.LinkState = link;
        SSTab1->setTab(0);
        Picture2[0]->Cls();
        Picture2[1]->Cls();
        for (uint8_t grid = 0; grid <= 6; ++grid) ClearResults(grid);
        for (QLabel* label : Label34) label->setText(QString());
        vm.SampleFilePath = Label31->text();
    }

    if (vm.ChannelElement[0] != vm.LegacyFileElement[0] || vm.ChannelElement[1] != vm.LegacyFileElement[1]) {
        if (MsgBox(QStringLiteral("调出文件的元素和仪器所插的元素灯不一致，是否继续？"), vbOKCancel + vbExclamation,
                   QStringLiteral("提示")) != vbOK)
            return;
        for (int ch = 0; ch < 2; ++ch) {
            vm.ChannelElement[ch] = vm.LegacyFileElement[ch];
            const QString& e = vm.ChannelElement[ch];
            if (!e.isEmpty() && e != QLatin1String("None")) vm.ChannelOn[ch] = vbTrue;
        }
    }

    ++StoredLoadCount;
    const QString path = vm.SampleFilePath;
    // An older-format reader that stops keeps what it read and goes on with
    // the next table. On type codes 2 and 4 the current-format loaders read
    // this file and fail at its first table of another layout: the load ends
    // there, keeping what was read. Either way the operator is told.
    static constexpr TableLoadStep kStoredResults[] = {
        {"Curve", &frmMain::LoadCurve},
        {"SamplesMeasure", &frmMain::LoadSamplesMeasure},
        {"RSDResult", &frmMain::LoadRSDResult},
        {"DLResult", &frmMain::LoadDLResult},
        {"SampleTest", &frmMain::LoadSampleTest},
    };
    UnreadTables unread;
    RunTableLoadStages(path, {{{}, ConditionLoads()}, {{}, kStoredResults}});
    IndexForm::Unload();
    ReportTablesNotRead(path, unread);
}

void frmMain::DeleteIndexFile_Click()
{
    if (MsgBox(QStringLiteral("您确定要删除这个数据文件吗？"), vbOKCancel + vbExclamation, QStringLiteral("操作提示")) != vbOK)
        return;

    // All twelve tables or none: a table the file lacks, or one whose rows
    // cannot be deleted, leaves the file as it was and is named.
    QString failedTable;
    bool missing = false;
    try {
        auto db = Database::Open(vm.SampleFilePath);
        db->BeginTrans();
        for (const char* name : kOlderTables) {
            failedTable = QString::fromLatin1(name);
            if (!db->TableExists(failedTable)) {
                missing = true;
                throw DbError(dbeTableNotFound);
            }
            auto rs = db->OpenRecordset(failedTable);
            if (rs->RecordCount() > 0) rs->MoveFirst();
            while (!rs->EOF_()) {
                if (IsChosenFileNo(*rs)) rs->Delete();
                rs->MoveNext();
            }
            rs->Close();
        }
        db->CommitTrans();
        db->Close();
        failedTable.clear();
    } catch (const VbError&) {
        // closing the file undoes the open transaction
    }
    if (!failedTable.isEmpty()) {
        const QString text = missing
            ? QStringLiteral("数据文件中没有表“%1”，没有删除任何数据！").arg(failedTable)
            : QStringLiteral("表“%1”中的数据无法删除，没有删除任何数据！").arg(failedTable);
        MsgBox(text, vbOKOnly + vbExclamation, QStringLiteral("操作提示"));
    }
    IndexForm::Unload();
}
